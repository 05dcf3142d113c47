#pragma once

#include "platform/ui/Classes.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Tracking.h"
#include "platform/ui/Types.h"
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
// View style: the selected entry's hint shows by the pointer while the view tracks, for every
// entry and not only for those whose options ask for it.
inline constexpr unsigned vsShowHints = 0x02;
// View states: in a tracking loop; the mouse is over the view's window; draw
// the viewers in index order (right after a popup was created); the
// accelerator underlines were revealed; menu mode (moving the selection opens
// submenus).
inline constexpr unsigned vsModal = 0x01;
inline constexpr unsigned vsMouseInWindow = 0x02;
inline constexpr unsigned vsDrawInOrder = 0x04;
// A submenu that went to the left of its menu: its own submenus prefer the left too.
inline constexpr unsigned vsOpenedLeft = 0x08;
// The release of the button that popped the menu up is not a choice.
inline constexpr unsigned vsIgnoreFirstMouseUp = 0x10;
inline constexpr unsigned vsShowAccels = 0x20;
inline constexpr unsigned vsMenuMode = 0x40;
// A popup of this view closed during the current tracking: the next one appears without animation.
inline constexpr unsigned vsPopupClosed = 0x80;

// How a toolbar loop starts: by a mouse press, in menu mode, and with the first entry of the
// submenu it opens selected.
inline constexpr unsigned tlStartedByMouse = 0x01;
inline constexpr unsigned tlMenuMode = 0x02;
inline constexpr unsigned tlSelectFirst = 0x04;

// The timers of a popup's view: opening the selected submenu, closing the open one, and scrolling
// up or down while the mouse rests on an arrow. Each runs on the popup's window as window timer
// ViewTimerBaseId + kind.
enum TTBViewTimer
{
    vtOpen,
    vtClose,
    vtScrollUp,
    vtScrollDown
};
inline constexpr UINT ViewTimerBaseId = 9000;
// Milliseconds between the steps of a scroll while the mouse rests on a scroll arrow.
inline constexpr int ScrollTimerInterval = 100;

// Height of the band a popup's scroll arrow takes at its top or bottom.
inline constexpr int tbMenuScrollArrowHeight = 19;

// The state of one tracking loop: the view it runs on, whether it is over, and the item to click
// once it is over.
struct TTBLoopState
{
    TTBView* RootView = nullptr;
    bool Done = false;
    // A press on the toolbar started the loop: the menu it opened is the mouse's, so the Escape
    // that closes it gives the keys back rather than leaving them to walk the toolbar.
    bool StartedByMouse = false;
    // A press on a submenu item whose menu was already open: its release closes the menu.
    bool MouseDownOnMenu = false;
    TTBCustomItem* ClickItem = nullptr;
    // F1 chose the help topic of the innermost selected entry that has one; 0 for none.
    int HelpContext = 0;
};

// Clicks the item the loop chose, once the handler now running has returned, or opens the help
// topic it chose.
void ExecuteTrackResult(const TTBLoopState& Loop);

class TTBPopupWindow;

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
    // The first viewer a menu opened from the keyboard selects: the first selectable one that is
    // not sfNotFirst, unless all are.
    TTBItemViewer* FirstSelectable();
    // A key of the tracking loop; a key the view uses is set to 0.
    void KeyDown(WORD& Key, TShiftState Shift, TTBLoopState& Loop);
    // Runs the tracking loop on this view and gives its result in Loop.
    void TrackLoop(bool MouseDown, bool MenuMode, TTBLoopState& Loop, bool TrackRightButton,
                   bool SelectFirst);
    // A toolbar's loop (options tl...), after which the chosen item is
    // clicked.
    void EnterToolbarLoop(unsigned Options);
    // Ends the view's own hold of the mouse.
    void CancelCapture();

    // Opens the selected item's submenu (beside a menu entry, below or beside a toolbar button),
    // with its first entry selected when asked; true when a submenu is open afterwards.
    bool OpenSubmenu(bool SelectFirst);
    // Closes the open submenu and those opened from it.
    void CloseChildPopups();
    // Inside the kit: the popup window just created for OpenViewer's submenu, or its closing.
    void SetOpenPopup(TTBItemViewer* AViewer, TTBPopupWindow* APopup);
    void PopupDestroyed(const TTBPopupWindow* APopup);
    TTBPopupWindow* OpenPopup() const { return openPopup; }
    // The view of the open submenu, if any.
    TTBView* OpenViewerView() const;

    // The view's timers run only on a popup's window.
    void StartTimer(TTBViewTimer Kind, int Milliseconds);
    void StopTimer(TTBViewTimer Kind);
    void StopAllTimers();
    bool TimerActive(TTBViewTimer Kind) const { return (activeTimers & (1u << Kind)) != 0; }
    void TimerTick(TTBViewTimer Kind);

    // The work area the view's popups stay in; empty for none yet.
    const TRect& MonitorRect() const { return monitorRect; }
    void SetMonitorRect(const TRect& value) { monitorRect = value; }

    // Paints every viewer onto the canvas of the view's window.
    void DrawAll(TCanvas& Canvas);
    void DrawItem(TCanvas& Canvas, TTBItemViewer* Viewer);
    void InvalidateViewer(TTBItemViewer* AViewer);

    // The popup of a chevron shows, as toolbar buttons, the items that the toolbar view hid off its
    // edge; set before the popup is laid out.
    TTBView* ChevronParentView() const { return chevronParentView; }
    void SetChevronParentView(TTBView* value);

    // The item whose viewer collects what does not fit; none but on toolbars.
    virtual TTBCustomItem* GetChevronItem() const { return nullptr; }
    virtual TRect GetMargins(TTBViewOrientation AOrientation) const;
    virtual const TFont& GetFont() const;
    // Makes the window's client area the size the layout came to.
    virtual void SetSize(int AWidth, int AHeight);
    // Gives the off-screen canvas a viewer paints on, of the viewer's size, what the window shows
    // behind the viewer at ViewerRect: the view's background colour.
    virtual void EraseViewerBackground(TCanvas& Canvas, const TRect& ViewerRect) const;
    // The colour behind the viewers: the background colour set, else the toolbars' or the menus'.
    TColor GroundColor() const;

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
    // The deepest view of the open submenus below this one.
    TTBView* DeepestOpenView();
    // The view of the loop's open menus whose window the screen point is over; none when none.
    TTBView* PopupViewAt(TPoint P);
    // The view and viewer the mouse acts on.
    TTBView* ViewUnderMouse(TTBItemViewer*& Viewer);
    // Follows the mouse at P through the open menus: selections, submenu timers, scroll arrows.
    void UpdateHover(TPoint P, bool SelectOnHover);
    // Passes the pointer at P on to the hint of the deepest selected entry, when its view or the
    // entry shows hints; otherwise no hint shows.
    void PassHint(TPoint P);
    void HoverView(TPoint P, bool SelectOnHover, int ShowDelay, const TTBView& Root);
    // Moves the selection to the next selectable viewer and shows it.
    void SelectNext(TTBItemViewer* From, bool GoForward);
    // Enter on the selected viewer: opens its submenu, or chooses it and ends the loop. A submenu
    // that is open already gets its first entry selected.
    void ExecuteSelected(TTBLoopState& Loop);
    // Escape and Left in a submenu: its parent closes it, and leaves menu mode when a toolbar.
    void BackOneLevel();
    // Left or Right where a horizontal toolbar is above: it moves to its neighbour and opens its
    // submenu, or closes.
    void ToolbarNeighbour(TTBView& Toolbar, bool GoForward);

    TTBView* parentView;
    TTBView* chevronParentView = nullptr;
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
    TTBPopupWindow* openPopup = nullptr;
    TRect monitorRect;
    unsigned activeTimers = 0;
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
