#pragma once

#include "platform/ui/Controls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "toolbars/TB2Hook.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class TTBDock;
class TTBDragMove;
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

// The dock positions a window may be dragged into, as a set of bits.
using TTBDockableTo = unsigned;
constexpr TTBDockableTo DockableToBit(TTBDockPosition position)
{
    return 1u << position;
}
constexpr TTBDockableTo DockableToAll = 0xF;

// The sides of a dock that show a one-pixel bound line, as a set of bits.
using TTBDockBoundLines = unsigned;
constexpr TTBDockBoundLines blTop = 1;
constexpr TTBDockBoundLines blBottom = 2;
constexpr TTBDockBoundLines blLeft = 4;
constexpr TTBDockBoundLines blRight = 8;

// The grip of a docked window: two bars, none, or one.
enum TTBDragHandleStyle
{
    dhDouble,
    dhNone,
    dhSingle
};

// The state a window's content is measured for.
enum TTBDockType
{
    dtNotDocked,
    dtFloating,
    dtTopBottom,
    dtLeftRight
};

// How a window gives way when its row is too short: not at all, by wrapping its content into more
// lines, or by hiding what does not fit behind a chevron.
enum TTBShrinkMode
{
    smNone,
    smWrap,
    smChevron
};

// What a floating window's frame stays above: its own form only (and it hides with it), or every
// window of the desktop while the window is enabled.
enum TTBFloatingMode
{
    fmOnTopOfParentForm,
    fmOnTopOfAllForms
};

// How far a window may be dragged: anywhere, only between docks, or only within its own dock.
enum TTBDockMode
{
    dmCanFloat,
    dmCannotFloat,
    dmCannotFloatOrChangeDocks
};

// How a stored position is read and written, key by key, within the section of the window of that
// name; ExtraData is what the caller handed to the load or save, passed through untouched.
using TPositionReadIntProc = int (*)(const std::string& ToolbarName, const std::string& Key, int Default,
                                     void* ExtraData);
using TPositionReadStringProc = void (*)(const std::string& ToolbarName, const std::string& Key,
                                         const std::string& Default, std::string& Value, void* ExtraData);
using TPositionWriteIntProc = void (*)(const std::string& ToolbarName, const std::string& Key, int Value,
                                       void* ExtraData);
using TPositionWriteStringProc = void (*)(const std::string& ToolbarName, const std::string& Key,
                                          const std::string& Value, void* ExtraData);

// What a window gets to read or write keys of its own next to the common ones.
struct TTBReadPositionData
{
    TPositionReadIntProc ReadIntProc;
    TPositionReadStringProc ReadStringProc;
    void* ExtraData;
};
struct TTBWritePositionData
{
    TPositionWriteIntProc WriteIntProc;
    TPositionWriteStringProc WriteStringProc;
    void* ExtraData;
};

// A rule of the kit broken by the program (a dock moved to another side while it holds windows).
class EInvalidOperation : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A window that stands on a dock site (a toolbar) in a row, or lies plainly on its form. The dock
// decides its row, its place in the row and its length; the window supplies its content's size
// and draws its docked frame: 2 pixels all round, and a grip (and a close button) at its leading
// side when the dock lets its windows be dragged.
class TTBCustomDockableWindow : public TWinControl
{
public:
    explicit TTBCustomDockableWindow(TComponent* AOwner);
    ~TTBCustomDockableWindow() override;

    TTBDock* CurrentDock() const { return currentDock; }
    // Docks the window there; nil puts it plainly on its form.
    void SetCurrentDock(TTBDock* value);
    int DockRow() const { return dockRow; }
    void SetDockRow(int value);
    // The wanted place along the row, in pixels; the dock pushes a window that would overlap the
    // one before it.
    int DockPos() const { return dockPos; }
    void SetDockPos(int value);
    // Alone in its row, over the whole length of it.
    bool FullSize() const { return fullSize; }
    void SetFullSize(bool value);
    // Takes up the gap after it in its row.
    bool Stretch() const { return stretch; }
    void SetStretch(bool value);

    // Remembers the dock it left (LastDock) and keeps its row there, to come back to it.
    bool UseLastDock() const { return useLastDock; }
    void SetUseLastDock(bool value);
    TTBDock* LastDock() const { return lastDock; }
    // A dock turns UseLastDock on.
    void SetLastDock(TTBDock* value);
    // Where a window that knows no last dock goes back to.
    TTBDock* DefaultDock() const { return defaultDock; }
    void SetDefaultDock(TTBDock* value);

    TTBDragHandleStyle DragHandleStyle() const { return dragHandleStyle; }
    void SetDragHandleStyle(TTBDragHandleStyle value);
    bool CloseButtonWhenDocked() const { return closeButtonWhenDocked; }
    void SetCloseButtonWhenDocked(bool value);
    // bsSingle: a raised edge round the docked frame; bsNone: a plain one.
    TFormBorderStyle BorderStyle() const { return borderStyle; }
    void SetBorderStyle(TFormBorderStyle value);

    // What the dock computed at its last layout: the row and place the window is shown at (-1
    // before any layout), and its thickness across the row.
    int EffectiveRow() const { return effectiveRow; }
    int EffectivePos() const { return effectivePos; }

    // Docked: the frame around the content, (4, 4) plus the grip along the dock.
    virtual TSize GetDockedNCAreaSize() const;
    // The grip's width, by CloseButtonWhenDocked and DragHandleStyle.
    int GripSize() const;
    // The close button of the grip, in window coordinates.
    TRect GetDockedCloseButtonRect(bool LeftRight) const;
    // The content's natural client size in the current state.
    virtual TSize GetBaseSize() = 0;
    // The content's client size for that state; with Arrange the content is laid out for it too.
    virtual TSize CalcContentSize(bool Arrange, TTBDockType DockType, bool Floating, TTBDock* Dock) = 0;
    // The shortest the content may be squeezed along its row.
    virtual int GetMinShrinkSize() { return 0; }
    // The limits of the client size when floating; 0 for none.
    virtual void GetMinMaxSize(int& /*MinClientWidth*/, int& /*MinClientHeight*/, int& /*MaxClientWidth*/,
                               int& /*MaxClientHeight*/)
    {
    }
    virtual TTBShrinkMode GetShrinkMode() { return smNone; }
    // Whether the window answers the form's menu keys (Alt, Alt with a letter, F10) and its dialog
    // keys; floating outside the form, it hears them from the dock it came from. A menu bar does.
    virtual bool TakesMenuKeys() const { return false; }
    // The frame's sizing loop lets the content choose the sizes it takes: SizingBegin before the
    // loop with the handle, SizingTrack with each frame the mouse proposes (on the screen; the
    // content may change it), SizingApply once a size is accepted and SizingEnd after the loop.
    virtual void SizingBegin(int /*SizeHandle*/) {}
    virtual void SizingTrack(TRect& /*Frame*/) {}
    virtual void SizingApply() {}
    virtual void SizingEnd() {}
    // The window's size is about to change to NewWidth x NewHeight by a setting of the program or
    // the user, not by the kit's own placing of it.
    virtual void SizeChanging(int /*NewWidth*/, int /*NewHeight*/) {}
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    // Takes the content's size, or lets the dock lay out when docked; lying plainly on its form,
    // only with AutoResize (the content is laid out all the same).
    void Arrange();
    bool AutoResize() const { return autoResize; }
    // Turning it on arranges at once.
    void SetAutoResize(bool value);
    // A docked window floats (unless its DockMode forbids it); a window that is not docked goes back
    // where it came from: LastDock, else the start of DefaultDock's first row.
    void ToggleDockFloat();
    TTBDockMode DockMode() const { return dockMode; }
    void SetDockMode(TTBDockMode value) { dockMode = value; }
    // The docks a drag may put the window into, by their positions; any dock takes it otherwise.
    TTBDockableTo DockableTo() const { return dockableTo; }
    void SetDockableTo(TTBDockableTo value) { dockableTo = value; }
    // A drag moves the window itself at each step rather than an outline of it.
    bool SmoothDrag() const { return smoothDrag; }
    void SetSmoothDrag(bool value) { smoothDrag = value; }
    // Docked in a dock that lets its windows be dragged, or floating.
    bool IsDraggable() const;
    // Moves the window with the mouse, pressed at (X, Y) of its client area, until the left button
    // is released: over a dock it docks there, in the row the drop points at or a new one, and
    // elsewhere it floats (Ctrl held keeps it from docking). Escape or another click of the left
    // button leaves it where it was (in outline mode; a smooth drag stays where its last step put
    // it).
    void TrackMove(int X, int Y);
    // A floating window hides while the application is inactive.
    bool HideWhenInactive() const { return hideWhenInactive; }
    void SetHideWhenInactive(bool value);
    // A floating window that stays shown while the application is inactive has its frame's
    // caption drawn inactive, as the desktop draws the captions of an inactive program's windows.
    bool InactiveCaption() const { return inactiveCaption; }
    // Resizes the floating frame by one of its edges or corners (SizeHandle: HTLEFT..HTBOTTOMRIGHT
    // less HTLEFT), following the mouse with an outline until the left button is released; Escape
    // or another click of the left button leaves the size as it was. Does nothing unless floating.
    void TrackSizing(int SizeHandle);
    // Brings a floating frame into the work area of its monitor; with OnlyIfFullyOffscreen only
    // when none of it is left there.
    void MoveOnScreen(bool OnlyIfFullyOffscreen);
    // The close query, then hiding.
    void RequestClose();

    // Stored positions: a window keeps keys of its own after the common ones, and is told when all
    // of its position was read.
    virtual void WritePositionData(const TTBWritePositionData& /*Data*/) {}
    virtual void ReadPositionData(const TTBReadPositionData& /*Data*/) {}
    virtual void ReadPositionDone(const TTBReadPositionData& /*Data*/) {}

    // Fires OnVisibleChanged, after the dock arranged itself, when the visibility changes.
    void SetVisible(bool value) override;
    TNotifyEvent OnVisibleChanged;
    std::function<void(TObject* Sender, bool& CanClose)> OnCloseQuery;
    // The window or its floating frame moved, or the window changed parent.
    TNotifyEvent OnMove;
    // Fires OnMove, unless the window is changing parent.
    void Moved();
    TNotifyEvent OnClose;
    // Around each change of parent, in this order: OnDockChanging (Floating: the window is going
    // into its floating frame; DockingTo: the dock it goes to, if any), OnRecreating,
    // OnDockChangingHidden, then, once it stands in its new place, OnRecreated and OnDockChanged.
    using TTBDockChangingEvent = std::function<void(TObject* Sender, bool Floating, TTBDock* DockingTo)>;
    TTBDockChangingEvent OnDockChanging;
    TNotifyEvent OnRecreating;
    TTBDockChangingEvent OnDockChangingHidden;
    TNotifyEvent OnRecreated;
    TNotifyEvent OnDockChanged;

    // Floating: the window stands alone in a small frame of its own above its form, made the first
    // time and kept while the window floats; not floating, it lies plainly on its form.
    bool Floating() const;
    void SetFloating(bool Value);
    TTBFloatingWindowParent* FloatingWindowParent() const { return floatingParent; }
    // Where the floating frame stands on the screen. Until a place is given, the window floats
    // where it stands.
    TPoint FloatPoint() const { return floatPoint.value_or(TPoint{}); }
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
    TTBFloatingMode FloatingMode() const { return floatingMode; }
    // A floating frame takes its new owner, stacking and visibility at once.
    void SetFloatingMode(TTBFloatingMode value);
    // A click on the floating frame of a window above its own form activates that form when another
    // window (of this program or another) is active.
    bool ActivateParent() const { return activateParent; }
    void SetActivateParent(bool value) { activateParent = value; }
    // The frame's border on every side, wider when it sizes the window.
    virtual TSize GetFloatingBorderSize() const;
    // What the frame keeps around the window on each side: its border, and the caption on top.
    TRect GetFloatingNCArea() const;

    // Docked in a dock whose background its windows show.
    bool DockBackgroundShown() const;

protected:
    // Asks the dock to arrange its windows again, after the window's size or place changed.
    void Rearrange();
    // The length the dock gave the window when shorter than its full length, else 0.
    int ShrunkLength() const { return shrunkLength; }
    void PaintNonClient(TCanvas& Canvas) override;
    void DefaultHandler(TMessage& Message) override;
    // Paints the client area's background on Canvas, which covers it: the dock's background when
    // the window shows it, else the window's colour.
    void PaintClientBackground(TCanvas& Canvas);
    // A left press on an empty spot of the client area drags the window; a double click there
    // docks or floats it.
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // Whether the client point is content that takes the mouse itself rather than dragging the
    // window: by default a visible child control not ignored for dragging.
    virtual bool ContentHitTest(int X, int Y);
    virtual bool IgnoreControlForDrag(const TControl& /*Control*/) const { return false; }

private:
    friend class TTBDock;
    friend class TTBDragMove;

    // A property the dock's layout depends on: a change lays the dock out again.
    template <class T> void StoreAndRearrange(T& field, T value);
    // The frame changed (grip, close button, dock): the band and the dock's layout follow.
    void RecalcNCArea();
    // The one place the window changes parent: to the dock, else to its floating frame or its form.
    void ChangeDock(TTBDock* dock, bool floating);
    // The part of ChangeDock done while the window is hidden.
    void MoveToParent(TTBDock* dock, bool floating, TWinControl* newParent, bool notify);
    // Hides the window and holds back its move notices for as long as it lives.
    class THiddenWhileMoving
    {
    public:
        explicit THiddenWhileMoving(TTBCustomDockableWindow& AWindow);
        ~THiddenWhileMoving();
        THiddenWhileMoving(const THiddenWhileMoving&) = delete;
        THiddenWhileMoving& operator=(const THiddenWhileMoving&) = delete;

    private:
        TTBCustomDockableWindow& window;
    };
    // The window's form, or EInvalidOperation when it stands on none.
    TForm& ValidToolWindowParentForm() const;
    // The window's frame for floating above the form, made (or made again for another form) here.
    TTBFloatingWindowParent& FloatingFrameFor(TForm& form);
    // Fill: the grip's area gets the window's colour first (without a background showing there).
    void DrawGrip(TCanvas& canvas, bool leftRight, bool fill) const;
    void DrawCloseButton(TCanvas& canvas, bool leftRight) const;
    // The dock went away: nothing may point at it any more.
    void DockGone(const TTBDock* dock);
    // A frame the window has left is freed.
    void FreeLeftFloatingParent();
    // A floating frame shows only while its form shows, not minimised, and (with HideWhenInactive)
    // while the application is active.
    bool ShouldBeShown() const;
    void UpdateVisibility();
    // A frame above every window stays so while the window is enabled; one above its form is above
    // everything exactly while the form is.
    void UpdateTopmost();
    static void HookProc(THookProcCode Code, HWND Wnd, WPARAM WParam, LPARAM LParam);

    TTBDock* currentDock = nullptr;
    TTBDock* lastDock = nullptr;
    TTBDock* defaultDock = nullptr;
    int dockRow = 0;
    int dockPos = -1;
    bool fullSize = false;
    bool stretch = false;
    bool useLastDock = true;
    TTBDragHandleStyle dragHandleStyle = dhSingle;
    bool closeButtonWhenDocked = false;
    TFormBorderStyle borderStyle = bsSingle;
    int effectiveRow = -1;
    int effectivePos = 0;
    // The length the dock gave it when shorter than its full length, else 0.
    int shrunkLength = 0;
    int lastRowSize = 0;
    // Above 0 while the kit places the window, which must then not react to its own move.
    int boundsUpdating = 0;
    // Above 0 while the window changes parent: it stays hidden, and its moves are not told.
    int hiddenCount = 0;
    int movedSuppressed = 0;
    bool closeButtonHot = false;
    // A press on the close button is followed until its release, which closes only over it.
    bool closeButtonTracking = false;
    bool closeButtonPressed = false;
    TTBFloatingWindowParent* floatingParent = nullptr;
    std::optional<TPoint> floatPoint;
    bool showCaption = true;
    bool closeButton = true;
    bool resizable = true;
    TTBDockMode dockMode = dmCanFloat;
    TTBDockableTo dockableTo = DockableToAll;
    bool smoothDrag = true;
    // A drop asks the dock for a row of the window's own, before the row it names.
    bool insertRowBefore = false;
    // A smooth drag is under way: its steps do not make the dock's layout the windows' own.
    bool smoothDragging = false;
    bool hideWhenInactive = true;
    bool inactiveCaption = false;
    TTBFloatingMode floatingMode = fmOnTopOfParentForm;
    bool autoResize = true;
    bool activateParent = true;
};

// A painter of the background docks (and the windows docked in them) share. The kit has no
// painter of its own: a program that wants a picture behind its toolbars derives one.
class TTBBasicBackground : public TComponent
{
public:
    using TComponent::TComponent;

    // Paints the background over Rect of the canvas, the pattern starting at Rect's top-left
    // corner; what lies outside the canvas is left out.
    virtual void PaintTo(TCanvas& Canvas, const TRect& Rect) = 0;
    // Handler is called under Key whenever the background changes.
    virtual void AddChangeHandler(const void* Key, std::function<void()> Handler) = 0;
    // The desktop's colours changed: a background built from them rebuilds itself.
    virtual void SysColorChanged() = 0;
    virtual void RemoveChangeHandler(const void* Key) = 0;
    // Whether there is anything to paint: an inactive background leaves the plain colour.
    virtual bool IsActive() = 0;
};

// A dock site: an edge of a form holding dockable windows in rows. It wraps windows that do not
// fit into new rows (or squeezes the shrinkable ones), stretches full-size and stretch windows,
// and takes the thickness of its rows: 0 when it shows no window (1 with FixAlign). A bottom or
// right dock keeps its outer edge. A right-click on it, or on an empty part of its toolbars, pops
// its menu up.
class TTBDock : public TWinControl
{
public:
    explicit TTBDock(TComponent* AOwner);
    ~TTBDock() override;

    TTBDockPosition Position() const { return position; }
    // Aligns the dock to that side of its parent; raises while it holds controls.
    void SetPosition(TTBDockPosition value);
    bool Vertical() const { return position == dpLeft || position == dpRight; }
    // Windows docked here show a grip.
    bool AllowDrag() const { return allowDrag; }
    void SetAllowDrag(bool value);
    TTBDockBoundLines BoundLines() const { return boundLines; }
    void SetBoundLines(TTBDockBoundLines value);
    bool FixAlign() const { return fixAlign; }
    void SetFixAlign(bool value);
    // Every window goes into row 0; nothing wraps.
    bool LimitToOneRow() const { return limitToOneRow; }
    void SetLimitToOneRow(bool value);

    // While at least one update is open, the dock does not lay out; closing the last one lays out
    // once if anything asked for it meanwhile.
    void BeginUpdate() { ++updates; }
    void EndUpdate();

    TTBPopupMenu* PopupMenu() const { return popupMenu; }
    void SetPopupMenu(TTBPopupMenu* value) { popupMenu = value; }

    // The background painted behind the rows, lined up with the dock's parent so that it runs on
    // across docks; docked windows paint it too while BackgroundOnToolbars.
    TTBBasicBackground* Background() const { return background; }
    void SetBackground(TTBBasicBackground* value);
    bool BackgroundOnToolbars() const { return backgroundOnToolbars; }
    void SetBackgroundOnToolbars(bool value);
    // A background is set and active.
    bool HasBackground() const;
    // Paints the background over Size of Canvas, whose top-left corner lies at CanvasOrigin on the
    // screen: a part of the dock or of one of its windows, lined up with the dock's parent.
    void PaintBackground(TCanvas& Canvas, TPoint CanvasOrigin, TSize Size) const;
    // Inside the kit: the right button went up at that point of one of the dock's controls.
    void RightClicked(const TControl& control, int X, int Y) const;

    // Places the shown windows in their rows and sizes the dock (once the updates are closed).
    void LayOutRows();
    // A dock stands on a form or a panel: inside a dockable window or another dock it raises
    // EInvalidOperation and keeps its parent.
    void SetParent(TWinControl* AParent) override;
    // Called with the window that started or stopped showing here, and whether it started.
    std::function<void(TObject* Sender, bool Inserting, TTBCustomDockableWindow* Bar)> OnInsertRemoveBar;
    // Asked while a window is dragged over the dock whether it may dock here; Accept starts true.
    std::function<void(TObject* Sender, TTBCustomDockableWindow* Bar, bool& Accept)> OnRequestDock;

    // The highest row of the listed windows (their effective rows, or DockRow), -1 without any.
    int GetHighestRow(bool UseEffective) const;
    // The thickness of a row's shown windows across the dock.
    int GetRowThickness(int Row) const;
    // Whether a shown window of the row is FullSize.
    bool RowHoldsFullSize(int Row) const;
    // Every shown window takes the row and place it is shown at as its DockRow and DockPos.
    void FreezePositions();
    // The row at that distance from the dock's inner edge of its client area.
    int RowAtOffset(int Offset) const;

private:
    friend class TTBCustomDockableWindow;
    friend class TTBDragMove;

    // Adds the window to the dock's windows (docked here, or floating with this as last dock), or
    // takes it out.
    void ListWindow(bool Add, TTBCustomDockableWindow* window);
    // Shows the window in the dock or not, as it is (never with ForceHidden), laying out on a change.
    void UpdateShownList(TTBCustomDockableWindow* window, bool ForceHidden = false);
    bool IsShownInDock(const TTBCustomDockableWindow* window) const;
    void ApplyDockSize(int width, int height);
    void AlignControls() override;
    void PaintNonClient(TCanvas& Canvas) override;
    void Notification(TComponent* AComponent) override;
    void DefaultHandler(TMessage& Message) override;
    // Paints the dock and its windows' frames again after the background changed.
    void RefreshBackground();
    // The client area: the background, else the dock's colour.
    bool PaintClient();
    // Hands the form's menu or dialog key on to the windows of the dock that float, showing and
    // enabled, and take menu keys, until one answers it; true when one did.
    bool RelayMenuMessage(TMessage& Message);

    TControlSurface surface;
    TTBBasicBackground* background = nullptr;
    bool backgroundOnToolbars = true;
    TTBDockPosition position = dpTop;
    bool allowDrag = true;
    TTBDockBoundLines boundLines = 0;
    bool fixAlign = false;
    bool limitToOneRow = false;
    int updates = 0;
    bool layoutRequested = false;
    // The dock's size when its last layout ended.
    TSize laidOutSize{-1, -1};
    TTBPopupMenu* popupMenu = nullptr;
    // While a window of the dock is dragged: the window, whether its row overflowed at the last
    // layout, and whether the drag squeezes its row rather than letting it pass its neighbours.
    TTBCustomDockableWindow* draggingWindow = nullptr;
    bool rowOverflowed = false;
    bool squeezeDrag = false;
    // The next layout makes the rows and places it works out the windows' own.
    bool commitPositions = false;
    std::vector<TTBCustomDockableWindow*> windows;
    std::vector<TTBCustomDockableWindow*> shown;
    // The windows that would go back to this dock: they must forget it when it goes.
    std::vector<TTBCustomDockableWindow*> defaultFor;
};
