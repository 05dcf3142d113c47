#pragma once

#include "platform/vcl/Classes.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Tracking.h"
#include "platform/vcl/Types.h"
#include "toolbars/TB2Item.h"
#include "toolbars/TB2ItemViewer.h"

#include <memory>
#include <vector>

class TWinControl;

// Where a view's items run: in a row (docked at the top or bottom, or not
// docked), in a column (docked at a side), or in a floating window.
enum TTBViewOrientation
{
    tbvoHorizontal,
    tbvoVertical,
    tbvoFloating
};

// View style: a menu bar, whose accelerator underlines stay hidden until
// revealed.
inline constexpr unsigned vsMenuBar = 0x01;
// View states: in a tracking loop; the mouse is over the view's window; draw
// the viewers in index order (right after a popup was created); the
// accelerator underlines were revealed; menu mode (moving the selection opens
// submenus).
inline constexpr unsigned vsModal = 0x01;
inline constexpr unsigned vsMouseInWindow = 0x02;
inline constexpr unsigned vsDrawInOrder = 0x04;
inline constexpr unsigned vsShowAccels = 0x20;
inline constexpr unsigned vsMenuMode = 0x40;

// How a toolbar loop starts: by a mouse press, and in menu mode.
inline constexpr unsigned tlStartedByMouse = 0x01;
inline constexpr unsigned tlMenuMode = 0x02;

// Height of the band a popup's scroll arrow takes at its top or bottom.
inline constexpr int tbMenuScrollArrowHeight = 19;

// The state of one tracking loop: the view it runs on, whether it is over,
// and the item to click once it is over.
struct TTBLoopState
{
    TTBView* RootView = nullptr;
    bool Done = false;
    TTBCustomItem* ClickItem = nullptr;
};

// Clicks the item the loop chose, once the handler now running has returned.
void ExecuteTrackResult(const TTBLoopState& Loop);

// What a layout gives.
struct TTBLayoutResult
{
    int RowCount = 0;
    TPoint TotalSize;
    TPoint BaseSize;
    bool Changed = false;
};

// The children of one item shown in one window: a toolbar's buttons, or a
// menu's entries. The view keeps one viewer per shown position in step with the
// item tree and lays them out in a row, a column, wrapped rows or a scrolling
// menu column.
class TTBView : public TComponent
{
public:
    TTBView(TComponent* AOwner, TTBView* AParentView, TTBCustomItem* AParentItem, TWinControl* AWindow,
            bool AIsToolbar, bool ACustomizing, bool AUsePriorityList);
    ~TTBView() override;

    // Lays the viewers out and resizes the window to the content.
    virtual void UpdatePositions();
    void ValidatePositions();
    void TryValidatePositions();
    virtual void InvalidatePositions();
    TTBLayoutResult CalculatePositions(bool CanMoveControls, TTBViewOrientation AOrientation, int AWrapOffset,
                                       int AChevronOffset, int AChevronSize);
    void BeginUpdate();
    void EndUpdate();
    void RecreateAllViewers();
    void RecreateViewer(int index);

    TTBItemViewer* ViewerAtPoint(TPoint P);
    int IndexOf(const TTBItemViewer* viewer) const;
    TTBView* GetToolbarView();
    bool IsAncestorOf(const TTBView* AView) const;
    void GivePriority(TTBItemViewer* AViewer);
    TTBItemViewer* HighestPriorityViewer() const;
    void Scroll(bool ADown);
    void ScrollSelectedIntoView();
    void InitiateActionAll();

    // The selection: the old viewer is left, the new one entered.
    void Select(TTBItemViewer* Value);
    // Selects from the mouse at the screen point P (none: the mouse is
    // nowhere over the view); with SelectOnHover the viewer under the mouse is
    // selected even when nothing was.
    void UpdateSelection(const TPoint* P, bool SelectOnHover);
    // The next viewer that can be selected, cyclically from CurViewer (none:
    // from the start or the end); none when there is none at all.
    TTBItemViewer* NextSelectable(TTBItemViewer* CurViewer, bool GoForward);
    // The viewer whose accelerator (or, unless AccelOnly, whose caption's first
    // character) is Key, searched from the viewer after Viewer; IsOnlyItem tells
    // whether no other enabled viewer answers to it.
    TTBItemViewer* FindAccel(TTBItemViewer* Viewer, char Key, bool AccelOnly, bool& IsOnlyItem);
    // Reveals the accelerator underlines, or hides them again where the view
    // hides them until the keyboard is used (a menu bar).
    void ShowAccels(bool AShow);
    // A key of the tracking loop; a key the view uses is set to 0.
    void KeyDown(WORD& Key, TShiftState Shift, TTBLoopState& Loop);
    // Runs the tracking loop on this view and gives its result in Loop.
    void TrackLoop(bool MouseDown, bool MenuMode, TTBLoopState& Loop, bool TrackRightButton);
    // A toolbar's loop (options tl...), after which the chosen item is
    // clicked.
    void EnterToolbarLoop(unsigned Options);
    // Ends the view's own hold of the mouse.
    void CancelCapture();

    // Paints every viewer onto the canvas of the view's window.
    void DrawAll(TCanvas& Canvas);
    void DrawItem(TCanvas& Canvas, TTBItemViewer* Viewer);
    void InvalidateViewer(TTBItemViewer* AViewer);

    // The item whose viewer collects what does not fit; none but on toolbars.
    virtual TTBCustomItem* GetChevronItem() const { return nullptr; }
    virtual TRect GetMargins(TTBViewOrientation AOrientation) const;
    virtual const TFont& GetFont() const;
    // Makes the window's client area the size.
    virtual void SetSize(int AWidth, int AHeight);

    int ViewerCount() const { return static_cast<int>(viewers.size()); }
    TTBItemViewer* Viewers(int index) const { return viewers.at(static_cast<size_t>(index)).get(); }
    TTBCustomItem* ParentItem() const { return parentItem; }
    TTBView* ParentView() const { return parentView; }
    TTBCustomItem* EffectiveParentItem() const { return effectiveParentItem; }
    TWinControl* Window() const { return window; }
    bool IsPopup() const { return isPopup; }
    bool IsToolbar() const { return isToolbar; }
    bool Customizing() const { return customizing; }
    bool Capture() const { return capture; }
    void SetCapture(bool value) { capture = value; }
    TTBItemViewer* Selected() const { return selected; }
    void SetSelected(TTBItemViewer* value);
    TTBItemViewer* OpenViewer() const { return openViewer; }
    bool MouseOverSelected() const { return mouseOverSelected; }
    void SetMouseOverSelected(bool value) { mouseOverSelected = value; }
    unsigned State() const { return state; }
    void SetState(unsigned value) { state = value; }
    unsigned Style() const { return style; }
    void SetStyle(unsigned value) { style = value; }
    TColor BackgroundColor() const { return backgroundColor; }
    void SetBackgroundColor(TColor value) { backgroundColor = value; }

    TTBViewOrientation Orientation() const { return orientation; }
    void SetOrientation(TTBViewOrientation value);
    int WrapOffset() const { return wrapOffset; }
    void SetWrapOffset(int value);
    int ChevronOffset() const { return chevronOffset; }
    void SetChevronOffset(int value);
    int ChevronSize() const { return chevronSize; }
    void SetChevronSize(int value);
    int MaxHeight() const { return maxHeight; }
    void SetMaxHeight(int value);
    int ScrollOffset() const { return scrollOffset; }
    bool ShowUpArrow() const { return showUpArrow; }
    bool ShowDownArrow() const { return showDownArrow; }
    bool Validated() const { return validated; }
    // The natural size of the content, and the size the last layout gave the
    // window.
    TPoint BaseSize() const { return baseSize; }
    TPoint Size() const { return size; }
    void SetFont(const TFont& value);

private:
    // Stores a value the layout depends on; a new one makes the layout out of date.
    template <class T> void SetLayoutValue(T& field, T value);
    void SetEffectiveParentItem(TTBCustomItem* value);
    void LinkNotification(TTBCustomItem* Sender, bool Relayed, TTBCustomItem* Item, int Index,
                          TTBItemChangeKind Kind);
    void ItemInserted(TTBCustomItem* Sender, TTBCustomItem* Item, int Index);
    void ItemDeleting(TTBCustomItem* Sender, TTBCustomItem* Item);
    void InsertViewer(size_t index, std::unique_ptr<TTBItemViewer> viewer);
    void DeleteViewer(size_t index);
    void AddEmbeddedViewers(TTBCustomItem* group, std::vector<std::unique_ptr<TTBItemViewer>>& into);
    void ForgetViewer(const TTBItemViewer* viewer);
    // Whether the screen point P is over the window and its viewer is the
    // selected one (and, while captured, over its button part).
    bool IsOverSelected(TPoint P);
    // Handles one input of the loop running on this view.
    TTrackVerdict HandleLoopInput(const TTrackInput& Input, TTBLoopState& Loop, bool TrackRightButton);
    // Moves the selection to the next selectable viewer and shows it.
    void SelectNext(TTBItemViewer* From, bool GoForward);
    TTBItemViewer* ViewerUnderMouse();

    TTBView* parentView;
    TTBCustomItem* parentItem;
    TTBCustomItem* effectiveParentItem = nullptr;
    TWinControl* window;
    bool isToolbar;
    bool isPopup;
    bool customizing;
    bool usePriorityList;
    TColor backgroundColor = clDefault;
    TPoint baseSize;
    TPoint size;
    bool capture = false;
    int chevronOffset = 0;
    int chevronSize = 0;
    int internalViewersAtEnd = 0;
    int maxHeight = 0;
    bool mouseOverSelected = false;
    TTBItemViewer* openViewer = nullptr;
    std::vector<TTBItemViewer*> priorityList;
    TTBViewOrientation orientation = tbvoHorizontal;
    int scrollOffset = 0;
    TTBItemViewer* selected = nullptr;
    bool showDownArrow = false;
    bool showUpArrow = false;
    unsigned state = 0;
    unsigned style = 0;
    int updating = 0;
    bool validated = false;
    std::vector<std::unique_ptr<TTBItemViewer>> viewers;
    int wrapOffset = 0;
    TFont font;
};
