#pragma once

#include "platform/ui/Classes.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Types.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// The result of a modal form, which its buttons give it too (the values stand in Forms.h).
using TModalResult = int;

// Mouse cursors, with the platform's numbers.
using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

enum TMouseButton
{
    mbLeft,
    mbRight,
    mbMiddle
};

// The keys and buttons held during a key or mouse event, as a set of bits.
using TShiftState = unsigned;
constexpr TShiftState ssShift = 1;
constexpr TShiftState ssAlt = 2;
constexpr TShiftState ssCtrl = 4;
constexpr TShiftState ssLeft = 8;
constexpr TShiftState ssRight = 16;
constexpr TShiftState ssMiddle = 32;
constexpr TShiftState ssDouble = 64;

// How a control places its text within its width.
enum TAlignment
{
    taLeftJustify,
    taRightJustify,
    taCenter
};

// A control with an alignment other than alNone fills that side of its parent, in the order
// top, bottom, left, right, then the rest for alClient.
enum TAlign
{
    alNone,
    alTop,
    alBottom,
    alLeft,
    alRight,
    alClient
};

using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
// MousePos is the pointer in screen coordinates; a handler that sets Handled keeps the wheel
// from the control under the pointer.
using TMouseWheelUpDownEvent =
    std::function<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;
// A handler that sets Key to 0 swallows the key.
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
// Key is the typed character as a Windows-1252 byte; a handler that sets it to 0 swallows it.
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;

// Where the pointer is, in a drag, relative to the control that hears of it.
enum TDragState
{
    dsDragEnter,
    dsDragLeave,
    dsDragMove
};
// Source is the control that began the drag; X, Y are in the Sender's client coordinates. A
// handler that sets Accept shows the drag cursor, otherwise the no-drop one.
using TDragOverEvent =
    std::function<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;

class TWinControl;
class TControlImpl;
class TDockTree;

// A visible element of a window. Its parent shows it; its owner frees it. Every control sits on
// a toolkit widget that the layer keeps out of sight.
class TControl : public TComponent
{
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    TWinControl* Parent() const { return parent; }
    // Moves the control, with its children and its window handle, into AParent's client area
    // (none: out of every parent) at its own bounds: nothing of it is made anew, so messages
    // posted to its handle still reach it. The old parent lets it go and lays its aligned
    // children out before the new one takes it; the control stays hidden until it stands in its
    // new parent, then shows as Visible says. A control that must act around the move (a
    // toolbar changing docks) overrides it.
    virtual void SetParent(TWinControl* AParent);

    int Left() const { return bounds.Left; }
    int Top() const { return bounds.Top; }
    int Width() const { return bounds.Width(); }
    int Height() const { return bounds.Height(); }
    void SetLeft(int value) { SetBounds(value, Top(), Width(), Height()); }
    void SetTop(int value) { SetBounds(Left(), value, Width(), Height()); }
    void SetWidth(int value) { SetBounds(Left(), Top(), value, Height()); }
    void SetHeight(int value) { SetBounds(Left(), Top(), Width(), value); }
    // A control that keeps one of its edges where it is when it is resized overrides it.
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TRect BoundsRect() const { return bounds; }
    int ClientWidth() const { return ClientRect().Width(); }
    int ClientHeight() const { return ClientRect().Height(); }
    // The part of the control its children and its own drawing use: the whole of it, unless the
    // control keeps some for itself (scroll bars).
    virtual TRect ClientRect() const { return Rect(0, 0, Width(), Height()); }
    // A point of this control's client area on the screen, and back.
    TPoint ClientToScreen(const TPoint& Point) const;
    TPoint ScreenToClient(const TPoint& Point) const;

    bool Visible() const { return visible; }
    virtual void SetVisible(bool value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, and so are all its parents up to a window of its own.
    bool Showing() const;

    bool Enabled() const { return enabled; }
    // A change sends the control CM_ENABLEDCHANGED.
    void SetEnabled(bool value);

    TAlign Align() const { return align; }
    void SetAlign(TAlign value);

    const std::string& Caption() const { return caption; }
    // A change sends the control CM_TEXTCHANGED.
    void SetCaption(const std::string& value);

    const std::string& Hint() const { return hint; }
    void SetHint(const std::string& value);

    TCursor Cursor() const { return cursor; }
    void SetCursor(TCursor value);

    int HelpContext() const { return helpContext; }
    void SetHelpContext(int value) { helpContext = value; }

    // The font of the text the control shows. It may be changed in place; the widget takes it
    // up before it next paints or measures.
    TFont& Font() { return font; }
    const TFont& Font() const { return font; }

    void Invalidate();
    void Repaint();
    void Refresh() { Repaint(); }

    // Delivers a message to this control at once. A handler registered for the message number
    // answers it; otherwise the control's own default handling does.
    LRESULT Perform(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);
    // An empty handler removes the one registered for that number.
    void SetMessageHandler(UINT Msg, TMessageHandler Handler);
    // What every message Perform delivers passes through first: at the start the control's own
    // dispatch to its handlers and default handling. A procedure put in its place keeps the one
    // it replaced and passes on what it does not take; an empty one brings the control's own back.
    const TMessageHandler& WindowProc() const { return windowProc; }
    void SetWindowProc(TMessageHandler Value);

    // Fires OnClick, as a click of the user does.
    virtual void Click();
    // Fires OnDblClick, as a double click of the user does. A control that acts on a double click
    // itself overrides it and calls this first, so that its event still fires.
    virtual void DblClick();

    // Starts dragging this control, from a mouse-down handler: until the left button is released,
    // each move of the pointer calls OnDragOver of the control under it in the same window. A drag
    // that is not immediate starts only once the pointer has moved a few pixels away.
    void BeginDrag(bool Immediate);
    bool Dragging() const;

    // The dock site whose dock manager places this control, or none.
    TWinControl* HostDockSite() const { return hostDockSite; }
    // Docks the control into NewDockSite, whose dock manager then places it in a zone of its own
    // with a grabber beside it; none takes it out of its site and leaves it parentless. A site
    // without a dock manager takes it as a plain child.
    void ManualDock(TWinControl* NewDockSite);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    // Fires after the control's width or height changed, once its children are laid out again.
    TNotifyEvent OnResize;
    TDragOverEvent OnDragOver;

    // Inside the layer: the widget under the control.
    TControlImpl& Impl() const { return *impl; }

protected:
    // For the layer's controls, which sit on a widget of their own kind.
    TControl(TComponent* AOwner, std::unique_ptr<TControlImpl> AImpl);

    // What the control does with a message that has no registered handler.
    virtual void DefaultHandler(TMessage& Message);

    // A release of the left button over the control clicks it, unless the control decides itself
    // when it is clicked.
    void SetClickOnRelease(bool value);

    // The mouse as the control hears of it; each fires its event. A control that reacts to the
    // mouse itself overrides them and calls these, so that its event still fires.
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);

private:
    friend class TControlImpl;
    friend class TWinControl;

    // Tells OnResize when the size differs from the one the bounds had before.
    void Resized(const TRect& before);
    // The registered handler of the message, else the default handling.
    void Dispatch(TMessage& Message);

    std::unique_ptr<TControlImpl> impl;
    TWinControl* parent = nullptr;
    TWinControl* hostDockSite = nullptr;
    TRect bounds;
    bool visible = true;
    bool enabled = true;
    TAlign align = alNone;
    std::string caption;
    std::string hint;
    TCursor cursor = crDefault;
    int helpContext = 0;
    TFont font;
    std::map<UINT, TMessageHandler> messageHandlers;
    TMessageHandler windowProc;
};

// A control that has a window handle, holds child controls, and takes the keyboard focus.
// Freeing it frees its child controls first.
class TWinControl : public TControl
{
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    HWND Handle() const { return handle; }

    int ControlCount() const { return static_cast<int>(controls.size()); }
    TControl* Controls(int index) const { return controls.at(static_cast<size_t>(index)); }
    // Delivers the message, without parameters, to each child control in turn.
    void NotifyControls(UINT Msg);

    // True while this control and every parent up to its window are visible and enabled.
    bool CanFocus() const;
    bool Focused() const;
    // Makes this control its form's active control and gives it the keyboard focus.
    void SetFocus();

    // Makes this parentless control a popup: a window of its own at its bounds on the screen,
    // above every other window, without a frame, out of the taskbar, and never active: showing it
    // or clicking in it leaves the keyboard with the active form. It starts hidden. Menus open in
    // such windows.
    void MakePopup();
    // Makes this parentless control a tool window of Owner's window (none: of no window): a window
    // of its own at its bounds on the screen, kept above its owner, without a frame (it draws its
    // own), out of the taskbar and never active, as a popup is. Calling it again changes the
    // owner; a tool window outlives its owner, as a window of no owner. A form made a tool window
    // ignores its border style. It starts hidden. Toolbars float in such windows.
    void MakeToolWindow(TWinControl* Owner);
    // The owner of a tool window, or none.
    TWinControl* ToolWindowOwner() const;
    // Keeps a tool window above every window of the desktop, or no longer; shown or hidden, it
    // stays so.
    void SetToolWindowOnTop(bool value);

    // A dock site takes controls docked into it (TControl::ManualDock); with UseDockManager its
    // dock manager lays them out over the client area and draws a grabber beside each. The
    // manager exists while both are set.
    bool DockSite() const { return dockSite; }
    void SetDockSite(bool value);
    bool UseDockManager() const { return useDockManager; }
    void SetUseDockManager(bool value);
    TDockTree* DockManager() const { return dockManager.get(); }

    // Makes Picture the control as it shows now, its children included, at its size.
    void PaintTo(TBitmap& Picture) const;
    // Holds back the painting of the control and its children while a batch of changes is made;
    // when the last lock goes, the control is painted once, whole. Locks nest.
    void LockDrawing();
    void UnlockDrawing();

    // A popup's opacity, from 0 (not seen) to 255 (opaque, as it starts).
    int PopupOpacity() const;
    void SetPopupOpacity(int value);

    // Shows Picture in place of what the control paints, moved by Offset and cut to the rectangle
    // it then covers: elsewhere the control shows nothing, and what lies below its window shows
    // through. A popup slides in this way. ShowOwnPicture returns to the control's own painting.
    void ShowPicture(const TBitmap& Picture, TPoint Offset);
    void ShowOwnPicture();

    // The band the control keeps for itself around its client area (a frame, a grip), so many
    // pixels on each side (Left, Top, Right and Bottom give the widths, not a rectangle). The
    // client area, where the children and the control's own painting go, shrinks by the band;
    // client coordinates start at its inner corner. PaintNonClient paints the band; the mouse
    // over it reaches the control as non-client messages (WM_NCHITTEST, then WM_NCLBUTTONDOWN and
    // the others of Messages.h with the hit code in WParam).
    TRect NonClientInsets() const { return insets; }
    void SetNonClientInsets(const TRect& Insets);
    // Paints the band again, leaving the client area as it is.
    void InvalidateNonClient();
    TRect ClientRect() const override;

    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;

protected:
    TWinControl(TComponent* AOwner, std::unique_ptr<TControlImpl> AImpl);

    // Lays the aligned children out over the client area, after any change of size or of the
    // children. A control that keeps a part of its client area for itself places that part and
    // lays the children out over the rest with AlignControlsWithin.
    virtual void AlignControls() { AlignControlsWithin(ClientRect()); }

    // The keys as the control hears of them, after the form's key preview; each fires its event.
    // A control that reacts to keys itself overrides them and calls these, so that its events
    // still fire; setting Key to 0 keeps it from the toolkit's own handling.
    virtual void KeyDown(WORD& Key, TShiftState Shift);
    virtual void KeyPress(char& Key);
    virtual void KeyUp(WORD& Key, TShiftState Shift);
    // A child that is not aligned changed its own size; a parent that fits its content hears of it.
    virtual void ChildResized(TControl* child) { (void)child; }
    // A child control came (inserted) or went; a parent that keeps a record of its children hears of it.
    virtual void ControlListChanged(TControl* control, bool inserted)
    {
        (void)control;
        (void)inserted;
    }
    void AlignControlsWithin(TRect Area);

    // Paints the band on a canvas that covers the whole control, (0, 0) at its top-left corner;
    // what it draws over the client area does not show.
    virtual void PaintNonClient(TCanvas& Canvas) { (void)Canvas; }
    // The dock manager of this site; a site that draws its docked controls' frames its own way
    // gives a manager of its own.
    virtual std::unique_ptr<TDockTree> CreateDockManager();
    // WM_NCHITTEST: HTCLIENT over the client area, HTNOWHERE over the band.
    void DefaultHandler(TMessage& Message) override;

private:
    friend class TControl;
    friend class TControlImpl;

    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);

    HWND handle = 0;
    std::vector<TControl*> controls;
    bool aligning = false;
    TRect insets;
    int drawingLocks = 0;
    bool dockSite = false;
    bool useDockManager = false;
    std::unique_ptr<TDockTree> dockManager;

    // Makes or drops the dock manager as DockSite and UseDockManager say.
    void UpdateDockManager();
};
