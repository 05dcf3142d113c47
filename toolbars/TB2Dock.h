#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

#include <string>

class TTBDock;
class TTBFloatingWindowParent;
class TTBPopupMenu;

// The kit's own answers to WM_NCHITTEST over the frame of a dockable window, docked or floating;
// the sizing edges of a floating frame answer the layer's HTLEFT..HTBOTTOMRIGHT.
constexpr LRESULT HTTBGrip = 2000;
constexpr LRESULT HTTBCloseButton = 2001;
constexpr LRESULT HTTBCaption = 2002;

// Where a dock site stands in its parent; it fills that side.
enum TTBDockPosition
{
    dpTop,
    dpBottom,
    dpLeft,
    dpRight
};

// A window that stands on a dock site (a toolbar): its dock, its row there and its place in the
// row, and whether it shows. Every change makes the dock arrange its windows again.
class TTBCustomDockableWindow : public TWinControl
{
public:
    explicit TTBCustomDockableWindow(TComponent* AOwner) : TWinControl(AOwner) {}
    ~TTBCustomDockableWindow() override;

    TTBDock* CurrentDock() const { return currentDock; }
    // Puts the window on the dock (nil takes it off any).
    void SetCurrentDock(TTBDock* value);
    int DockRow() const { return dockRow; }
    void SetDockRow(int value);
    // The window's order in its row: windows of a row stand left to right (top to bottom on a
    // side dock) by DockPos.
    int DockPos() const { return dockPos; }
    void SetDockPos(int value);

    // Fires OnVisibleChanged, after the dock arranged itself, when the visibility changes.
    void SetVisible(bool value) override;
    TNotifyEvent OnVisibleChanged;

    // Floating: the window stands alone in a small frame of its own above its form, made the first
    // time and kept while the window floats; not floating, it lies plainly on its form.
    bool Floating() const;
    void SetFloating(bool Value);
    TTBFloatingWindowParent* FloatingWindowParent() const { return floatingParent; }
    // Where the floating frame stands on the screen.
    TPoint FloatPoint() const { return floatPoint; }
    void SetFloatPoint(TPoint value);
    // The form the window belongs to, floating or not; none when it stands on no form.
    TForm* ToolWindowParentForm() const;
    // The frame has a caption bar, with a close button in it, and borders that size it.
    bool ShowCaption() const { return showCaption; }
    void SetShowCaption(bool value);
    bool CloseButton() const { return closeButton; }
    void SetCloseButton(bool value);
    bool Resizable() const { return resizable; }
    void SetResizable(bool value);
    // The frame's border on every side, wider when it sizes the window.
    virtual TSize GetFloatingBorderSize() const;
    // What the frame keeps around the window on each side: its border, and the caption on top.
    TRect GetFloatingNCArea() const;
    // A close button was clicked: the window hides unless OnCloseQuery refuses, then OnClose fires.
    void RequestClose();
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnClose;

protected:
    // Asks the dock to arrange its windows again, after the window's size or place changed.
    void Rearrange();
    // Told when the window came to another dock, before that dock arranges: a toolbar turns
    // between a row and a column.
    virtual void Docked() {}

private:
    // A frame the window has left is freed.
    void FreeLeftFloatingParent();

    TTBDock* currentDock = nullptr;
    int dockRow = 0;
    int dockPos = 0;
    TTBFloatingWindowParent* floatingParent = nullptr;
    TPoint floatPoint;
    bool showCaption = true;
    bool closeButton = true;
    bool resizable = true;
};

// A dock site: it stacks the rows of its visible windows (row by row from its edge, each row as
// high as its highest window; columns on a side dock) and takes the size of its rows, 0 when it
// shows no window. A right-click on it, or on an empty part of its toolbars, pops its menu up.
class TTBDock : public TWinControl
{
public:
    explicit TTBDock(TComponent* AOwner);

    TTBDockPosition Position() const { return position; }
    // Aligns the dock to that side of its parent.
    void SetPosition(TTBDockPosition value);
    bool Vertical() const { return position == dpLeft || position == dpRight; }

    // While at least one update is open, the dock does not arrange; closing the last one arranges.
    void BeginUpdate() { ++updates; }
    void EndUpdate();

    TTBPopupMenu* PopupMenu() const { return popupMenu; }
    void SetPopupMenu(TTBPopupMenu* value) { popupMenu = value; }
    // Inside the kit: the right button went up at that point of one of the dock's controls.
    void RightClicked(const TControl& control, int X, int Y) const;

    // Places the visible windows and sizes the dock (at once unless an update is open).
    void ArrangeToolbars();

private:
    TTBDockPosition position = dpTop;
    int updates = 0;
    TTBPopupMenu* popupMenu = nullptr;
};

// Every dockable window owned by the window keeps its visibility, dock (by the dock's name), row
// and place in the section named section + the window's name, under the keys "Visible" (1 or 0),
// "DockedTo", "DockRow" and "DockPos". Loading reads the file once and leaves what a file does not
// hold as it is (a window without a section, a key that is missing, a dock of a name the window
// does not own); the docks arrange once, at the end. Saving writes the file once.
void LoadToolbarPositionsFromIni(TComponent& window, const std::string& iniPath, const std::string& section);
void SaveToolbarPositionsToIni(TComponent& window, const std::string& iniPath, const std::string& section);
