/*
 * Moves tool windows between docks, a plain place on their form and floating frames of their own,
 * and lays the docked ones out in rows. Docking and floating go through ChangeDock, which raises
 * the events, hides the window and has MoveToParent swap the parent while both docks hold their
 * layout back. A dock keeps two lists: windows, which hold a row in it whether shown or not, and
 * shown, which it displays. A change to a docked window's place or size ends in LayOutRows, which
 * reads dockRow and dockPos, writes effectiveRow and effectivePos and sets the bounds. A static
 * hook shows and hides the floating frames as the application or their forms change state.
 */
#include "toolbars/TB2Dock.h"

#include "platform/ui/Edges.h"
#include "platform/ui/Forms.h"
#include "platform/ui/SystemSettings.h"
#include "toolbars/TB2FloatingWindow.h"
#include "toolbars/TB2Item.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {
// The grip's width and the offset of its first bar, by CloseButtonWhenDocked, then by style.
struct TGripMeasure
{
    int size;
    int firstBar;
};
// With a close button the grip is 14 in each style, so that the button's square, the grip less 3,
// stays 11 a side.
constexpr TGripMeasure GripMeasures[2][3] = {{{9, 2}, {0, 0}, {6, 1}}, {{14, 3}, {14, 0}, {14, 5}}};

// The cross on a docked close button, rows top down, the leftmost pixel in the highest bit.
constexpr unsigned char CloseMark[8] = {0x00, 0xCC, 0x78, 0x30, 0x78, 0xCC, 0x00, 0x00};

// Along a dock means across the rows: horizontally in a top or bottom dock.
int Along(const TSize& size, bool vertical)
{
    return vertical ? size.cy : size.cx;
}
int Across(const TSize& size, bool vertical)
{
    return vertical ? size.cx : size.cy;
}
// The windows that float in their frames, for the hook to show or hide.
std::vector<TTBCustomDockableWindow*>& FloatingWindows()
{
    // Built on the first call, so the list exists by the time any window enters or leaves it.
    static std::vector<TTBCustomDockableWindow*> windows;
    return windows;
}

// Whether the application holds the activation, as the activation hook last told; a program
// starts active, having just been started by its user.
bool applicationActive = true;

// Listing a window twice, or taking out one that is not listed, changes nothing; callers need not
// know the state beforehand.
void ListFloating(TTBCustomDockableWindow* window, bool floating)
{
    std::vector<TTBCustomDockableWindow*>& windows = FloatingWindows();
    const auto at = std::ranges::find(windows, window);
    if (floating && at == windows.end())
        windows.push_back(window);
    else if (!floating && at != windows.end())
        windows.erase(at);
}
} // namespace

TTBCustomDockableWindow::TTBCustomDockableWindow(TComponent* AOwner) : TWinControl(AOwner)
{
    TB2HookClients().InstallHookClient(HookProc, HookCodes({hcActivateApp, hcWindowPosChanged}), false);
}

// BeginDestroy comes first because ChangeDock, Moved and IsShownInDock all ask Destroying(). The
// window then leaves each list that holds a bare pointer to it: its docks' lists, the dock it is
// the default for and the floating list. When currentDock and lastDock are the same dock, the
// second removal finds nothing to do.
TTBCustomDockableWindow::~TTBCustomDockableWindow()
{
    BeginDestroy();
    for (TTBDock* dock : {currentDock, lastDock})
        if (dock)
            dock->ListWindow(false, this);
    SetDefaultDock(nullptr);
    TB2HookClients().RemoveHookClient(HookProc);
    // Before the frame is deleted, since HookProc goes through floatingParent of each listed
    // window.
    ListFloating(this, false);
    // Out of its frame first: the frame would free its children, this window among them.
    if (Floating())
        SetParent(nullptr);
    delete floatingParent;
}

TForm& TTBCustomDockableWindow::ValidToolWindowParentForm() const
{
    TForm* form = ToolWindowParentForm();
    if (!form)
        throw EInvalidOperation("Control '" + Name() + "' has no parent window");
    return *form;
}

void TTBCustomDockableWindow::SetCurrentDock(TTBDock* value)
{
    // With no dock the window goes straight onto its form, neither docked nor floating.
    ChangeDock(value, false);
}

// Gives the frame to float in, made on demand and owned by this window. While the window floats,
// ToolWindowParentForm answers the frame's own form, so ChangeDock cannot have the frame deleted
// with the window still in it.
TTBFloatingWindowParent& TTBCustomDockableWindow::FloatingFrameFor(TForm& form)
{
    // A frame is kept for the form it was made for; another form needs one of its own.
    if (floatingParent && &floatingParent->ParentForm() != &form) {
        delete floatingParent;
        floatingParent = nullptr;
    }
    if (!floatingParent)
        floatingParent = new TTBFloatingWindowParent(form, *this);
    return *floatingParent;
}

// Takes the window to a dock, to a floating frame or, with neither, onto the form; callers give a
// dock or floating, not both. The events come in the order OnDockChanging, OnRecreating,
// OnDockChangingHidden, OnMove, OnRecreated, OnDockChanged, and a window being destroyed raises
// none of them. Without a dock it throws when the window has no parent form, before anything has
// changed.
void TTBCustomDockableWindow::ChangeDock(TTBDock* dock, bool floating)
{
    TWinControl* newParent = dock;
    if (!dock) {
        TForm& form = ValidToolWindowParentForm();
        newParent = floating ? &FloatingFrameFor(form) : &form;
    }
    // Already in that parent: the field is brought into line, with no event and no layout.
    if (newParent == Parent()) {
        currentDock = dock;
        return;
    }
    const bool notify = !Destroying();
    if (notify && OnDockChanging)
        OnDockChanging(this, floating, dock);
    if (notify && OnRecreating)
        OnRecreating(this);
    {
        // Out of sight while it changes parent, and quiet about the moves that takes.
        THiddenWhileMoving hiddenWhileMoving(*this);
        // The guard lives for this block alone, so the window is shown again and its moves count
        // again before Moved reports the change below.
        MoveToParent(dock, floating, newParent, notify);
    }
    if (Parent())
        Moved();
    if (notify && OnRecreated)
        OnRecreated(this);
    if (notify && OnDockChanged)
        OnDockChanged(this);
}

// Counts rather than flags, so that one guard may sit inside another. The counts go up before
// UpdateVisibility, which reads hiddenCount through ShouldBeShown; it acts on a floating window's
// frame and leaves others alone.
TTBCustomDockableWindow::THiddenWhileMoving::THiddenWhileMoving(TTBCustomDockableWindow& AWindow)
    : window(AWindow)
{
    ++window.hiddenCount;
    ++window.movedSuppressed;
    window.UpdateVisibility();
}

// By now the window may have another parent: UpdateVisibility shows the new frame if it floats,
// and does nothing if it was docked.
TTBCustomDockableWindow::THiddenWhileMoving::~THiddenWhileMoving()
{
    --window.hiddenCount;
    --window.movedSuppressed;
    window.UpdateVisibility();
}

// Reports a move to OnMove unless a guard suppresses it or the window is being destroyed.
void TTBCustomDockableWindow::Moved()
{
    if (movedSuppressed == 0 && OnMove && !Destroying())
        OnMove(this);
}

// Does the move itself, with the window hidden. The order matters: leave the old dock's lists, set
// currentDock, change the parent, drop the old frame, then size for the new place. The layouts
// asked for on the way wait for EndUpdate at the end.
void TTBCustomDockableWindow::MoveToParent(TTBDock* dock, bool floating, TWinControl* newParent, bool notify)
{
    TTBDock* old = currentDock;
    // The first time it floats, the window takes the spot it now has on the screen. This is read
    // before the parent changes, because Left and Top count from the old parent.
    if (floating && !floatPoint && Parent())
        floatPoint = Parent()->ClientToScreen(Point(Left(), Top()));
    // Both docks lay out once, after the move, the new one first.
    for (TTBDock* site : {old, dock})
        if (site)
            site->BeginUpdate();
    if (notify && OnDockChangingHidden)
        OnDockChangingHidden(this, floating, dock);
    // A window that remembers this dock as its last one stays in the dock's windows list and so
    // keeps its row; it leaves the shown list alone. Where ListWindow has already removed it,
    // UpdateShownList finds no change.
    if (old) {
        if (!(useLastDock && lastDock == old))
            old->ListWindow(false, this);
        old->UpdateShownList(this, true);
    }
    currentDock = dock;
    // The length it was squeezed to in the old dock means nothing in the new place.
    shrunkLength = 0;
    SetParent(newParent);
    // Not before SetParent: the frame can go once the window is out of it.
    FreeLeftFloatingParent();
    ListFloating(this, floating);
    // It has no laid-out row until the next layout gives it one; the old dock's row number must
    // not count in the new dock.
    effectiveRow = -1;
    // Needs the new currentDock, whose direction and AllowDrag decide the insets.
    RecalcNCArea();
    if (dock) {
        // With a last dock in use, docking anywhere makes that dock the last one, and SetLastDock
        // takes the window off the one before. ListWindow still has to follow, because SetLastDock
        // returns early when the dock is unchanged.
        if (useLastDock)
            SetLastDock(dock);
        dock->ListWindow(true, this);
    }
    Arrange();
    if (floating) {
        // Arrange has given the frame its size; this puts it in its place without changing that.
        floatingParent->SetBounds(FloatPoint().X, FloatPoint().Y, floatingParent->Width(),
                                  floatingParent->Height());
        // hiddenCount still holds the frame hidden here; it appears when the guard in ChangeDock
        // ends.
        UpdateVisibility();
    }
    for (TTBDock* site : {dock, old})
        if (site)
            site->EndUpdate();
}

// The dock keeps the reverse list, defaultFor, so that its destructor can clear this pointer.
// Setting the same dock again leaves one entry, as the old one is erased first.
void TTBCustomDockableWindow::SetDefaultDock(TTBDock* value)
{
    if (defaultDock)
        std::erase(defaultDock->defaultFor, this);
    defaultDock = value;
    if (value)
        value->defaultFor.push_back(this);
}

// Called from the dock's destructor while it walks its lists, so this clears the window's pointers
// and does not call back into the dock. A second call for the same dock finds nothing left to
// clear.
void TTBCustomDockableWindow::DockGone(const TTBDock* dock)
{
    if (currentDock == dock)
        currentDock = nullptr;
    if (lastDock == dock)
        lastDock = nullptr;
    if (defaultDock == dock)
        defaultDock = nullptr;
}

// An equal value causes no layout. When the window is not docked the value is just stored, and the
// next layout of a dock that lists it reads it.
template <class T> void TTBCustomDockableWindow::StoreAndRearrange(T& field, T value)
{
    if (value == field)
        return;
    field = value;
    Rearrange();
}

void TTBCustomDockableWindow::SetDockRow(int value)
{
    StoreAndRearrange(dockRow, value);
}

void TTBCustomDockableWindow::SetDockPos(int value)
{
    StoreAndRearrange(dockPos, value);
}

void TTBCustomDockableWindow::SetFullSize(bool value)
{
    StoreAndRearrange(fullSize, value);
}

void TTBCustomDockableWindow::SetStretch(bool value)
{
    StoreAndRearrange(stretch, value);
}

void TTBCustomDockableWindow::SetUseLastDock(bool value)
{
    // The flag is set first because SetLastDock reads it: on, it makes the current dock the last
    // one; off, the null goes through and the last dock is forgotten.
    useLastDock = value;
    SetLastDock(value ? currentDock : nullptr);
}

// While the window is docked with a last dock in use, the current dock overrides whatever is
// passed. Passing a dock otherwise turns useLastDock on.
void TTBCustomDockableWindow::SetLastDock(TTBDock* value)
{
    if (useLastDock && currentDock)
        value = currentDock;
    if (value == lastDock)
        return;
    // A floating window keeps its row in its last dock only: the dock it leaves forgets it.
    if (lastDock && lastDock != currentDock)
        lastDock->ListWindow(false, this);
    lastDock = value;
    if (value) {
        useLastDock = true;
        // Listed but not shown, unless the dock is also its parent: the window then holds a row
        // there while it is elsewhere.
        value->ListWindow(true, this);
    }
}

void TTBCustomDockableWindow::SetDragHandleStyle(TTBDragHandleStyle value)
{
    dragHandleStyle = value;
    RecalcNCArea();
}

void TTBCustomDockableWindow::SetCloseButtonWhenDocked(bool value)
{
    closeButtonWhenDocked = value;
    RecalcNCArea();
}

// A redraw is enough, since both border styles take the same 2 pixels a side.
void TTBCustomDockableWindow::SetBorderStyle(TFormBorderStyle value)
{
    borderStyle = value;
    InvalidateNonClient();
}

int TTBCustomDockableWindow::GripSize() const
{
    // The bool and the style serve directly as indexes, so the order of the style's values is tied
    // to the table's columns.
    return GripMeasures[closeButtonWhenDocked][dragHandleStyle].size;
}

// What the frame adds to the content in both directions: 2 pixels of border a side, and the grip
// along the row. In a top dock with a close button that is 4 + 14 = 18 wide and 4 high. Without
// dragging there is no grip.
TSize TTBCustomDockableWindow::GetDockedNCAreaSize() const
{
    if (!currentDock)
        return TSize{0, 0};
    const int grip = currentDock->AllowDrag() ? GripSize() : 0;
    return currentDock->Vertical() ? TSize{4, 4 + grip} : TSize{4 + grip, 4};
}

// In window coordinates, frame included, not client ones. With a grip of 14 the side is 11: in a
// row the square runs from (3, 2) to (14, 13); in a column it starts at ClientWidth() - 9 and ends
// at ClientWidth() + 2, where the 2 pixels of right border begin.
TRect TTBCustomDockableWindow::GetDockedCloseButtonRect(bool LeftRight) const
{
    const int side = GripSize() - 3;
    const TPoint at = LeftRight ? Point(ClientWidth() - side + 2, 3) : Point(3, 2);
    return Rect(at.X, at.Y, at.X + side, at.Y + side);
}

// To be called whenever something GetDockedNCAreaSize depends on changes. With a grip of 14 in a
// row the left inset is 18 - 2 = 16 and the other three are 2. The layout follows because the
// frame counts towards the window's length in its row.
void TTBCustomDockableWindow::RecalcNCArea()
{
    const TSize frame = GetDockedNCAreaSize();
    // The grip sits at the leading side: the left of a row, the top of a column.
    if (!currentDock)
        SetNonClientInsets(TRect{});
    else if (currentDock->Vertical())
        SetNonClientInsets(Rect(2, frame.cy - 2, 2, 2));
    else
        SetNonClientInsets(Rect(frame.cx - 2, 2, 2, 2));
    InvalidateNonClient();
    Rearrange();
}

// Sizes the window to its content for the place it is in. A docked window leaves its bounds to the
// dock's layout, so the size worked out here serves the floating and the undocked case. An
// undocked window keeps the size it has unless autoResize is on.
void TTBCustomDockableWindow::Arrange()
{
    if (!Parent())
        return;
    const bool floating = Floating();
    const TTBDockType type = floating                  ? dtFloating
                             : !currentDock            ? dtNotDocked
                             : currentDock->Vertical() ? dtLeftRight
                                                       : dtTopBottom;
    const TSize size = CalcContentSize(true, type, floating, currentDock);
    if (currentDock) {
        currentDock->LayOutRows();
        return;
    }
    if (!floating && !autoResize)
        return;
    // Marks the resize as the window's own, so that SetBounds does not call SizeChanging for it.
    ++boundsUpdating;
    if (floating) {
        // The frame wraps the content: its client area is the window.
        const TRect insets = GetFloatingNCArea();
        // A content of 100 by 30 in insets of 4, 24, 4 and 4 makes a frame of 108 by 58.
        floatingParent->SetBounds(floatingParent->Left(), floatingParent->Top(),
                                  size.cx + insets.Left + insets.Right, size.cy + insets.Top + insets.Bottom);
        SetBounds(0, 0, size.cx, size.cy);
    } else {
        SetBounds(Left(), Top(), size.cx, size.cy);
    }
    --boundsUpdating;
}

// Turning it on fits the window at once; turning it off leaves the size as it is.
void TTBCustomDockableWindow::SetAutoResize(bool value)
{
    autoResize = value;
    if (value)
        Arrange();
}

void TTBCustomDockableWindow::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // A size that comes from outside goes to SizeChanging before it is applied; a plain move, or a
    // size set with boundsUpdating raised, does not.
    if (boundsUpdating == 0 && (AWidth != Width() || AHeight != Height()))
        SizeChanging(AWidth, AHeight);
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

// A docked window floats if its dockMode lets it, and otherwise stays. An undocked one goes to its
// last dock, or failing that to its default dock; with neither, nothing happens.
void TTBCustomDockableWindow::ToggleDockFloat()
{
    if (currentDock) {
        if (dockMode == dmCanFloat) {
            SetFloating(true);
            // The remembered float point may lie off the screen by now; a frame still partly
            // visible is left where it is.
            MoveOnScreen(true);
        }
        return;
    }
    if (lastDock) {
        SetCurrentDock(lastDock);
    } else if (defaultDock) {
        // Before any window at position 0: the start of the row.
        dockRow = 0;
        // Set directly, not through SetDockPos: there is no current dock to lay out yet. PlaceRow
        // raises the -8 to 0 when it finds the place.
        dockPos = -8;
        SetCurrentDock(defaultDock);
    }
}

// Closing hides the window and does not free it. canClose starts out true, so without an
// OnCloseQuery handler it closes.
void TTBCustomDockableWindow::RequestClose()
{
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    if (!canClose)
        return;
    Hide();
    if (OnClose)
        OnClose(this);
}

void TTBCustomDockableWindow::SetVisible(bool value)
{
    if (value == Visible())
        return;
    // The base goes first, since both the dock's shown list and the frame's visibility are decided
    // from Visible(). A hidden window stays in the dock's windows list and keeps its row.
    TWinControl::SetVisible(value);
    if (currentDock)
        currentDock->UpdateShownList(this);
    UpdateVisibility();
    if (OnVisibleChanged)
        OnVisibleChanged(this);
}

// Both parts are needed: ChangeDock makes the frame before the window moves into it, and the frame
// still exists for a moment after the window has left.
bool TTBCustomDockableWindow::Floating() const
{
    return floatingParent && Parent() == floatingParent;
}

// For a floating window this is the form its frame was made for, not the frame.
TForm* TTBCustomDockableWindow::ToolWindowParentForm() const
{
    if (Floating())
        return &floatingParent->ParentForm();
    return GetParentForm(const_cast<TTBCustomDockableWindow*>(this));
}

// False takes a floating window onto its form, not into a dock; a docked window is not floating,
// so false leaves it docked.
void TTBCustomDockableWindow::SetFloating(bool Value)
{
    if (Value != Floating())
        ChangeDock(nullptr, Value);
}

// Brings the frame back into the work area of the monitor found from the frame's centre. With an
// area from 0 to 1000, a frame from 950 to 1150 is shifted by -150 and starts at 800; one from 100
// to 1300 would start at -200 and is held at 0.
void TTBCustomDockableWindow::MoveOnScreen(bool OnlyIfFullyOffscreen)
{
    if (!Floating())
        return;
    const TRect frame = floatingParent->BoundsRect();
    const TRect area =
        MonitorWorkAreaAt(Point((frame.Left + frame.Right) / 2, (frame.Top + frame.Bottom) / 2));
    // Strict comparisons: a frame that merely shares an edge with the work area counts as off it.
    const bool touches = frame.Left < area.Right && area.Left < frame.Right && frame.Top < area.Bottom &&
                         area.Top < frame.Bottom;
    if (OnlyIfFullyOffscreen && touches)
        return;
    // Pulled back over the far edges first, then the near ones: a frame larger than the work area
    // keeps its top-left corner, and with it its caption, inside.
    const int shiftX = frame.Right > area.Right ? area.Right - frame.Right : 0;
    const int shiftY = frame.Bottom > area.Bottom ? area.Bottom - frame.Bottom : 0;
    const int left = std::max(frame.Left + shiftX, area.Left);
    const int top = std::max(frame.Top + shiftY, area.Top);
    // Stores the corrected point as well, so the window floats there the next time.
    SetFloatPoint(Point(left, top));
}

// Decides whether the window should be on the screen. Beyond its own Visible and hiddenCount, a
// floating window depends on its form, when it floats on top of that form, and on the application
// being active, when it hides while inactive.
bool TTBCustomDockableWindow::ShouldBeShown() const
{
    if (!Visible() || hiddenCount > 0)
        return false;
    if (!Floating())
        return true;
    const TForm& form = floatingParent->ParentForm();
    if (floatingMode == fmOnTopOfParentForm && (!form.Visible() || form.WindowState() == wsMinimized))
        return false;
    return !hideWhenInactive || applicationActive;
}

// Brings the frame into line with ShouldBeShown, to be called after any change that it reads.
void TTBCustomDockableWindow::UpdateVisibility()
{
    // A frame that stays up while the application is inactive draws its caption as inactive; one
    // that hides then does not need to.
    const bool inactive = Floating() && !hideWhenInactive && !applicationActive;
    // Stored even when the window does not float, so that the flag does not keep a stale value for
    // the next frame.
    if (StoreChanged(inactiveCaption, inactive) && Floating())
        floatingParent->RedrawNCArea();
    if (!Floating())
        return;
    const bool shown = ShouldBeShown();
    if (shown) {
        // Owner and topmost state are settled before the frame appears.
        floatingParent->UpdateOwner();
        UpdateTopmost();
    }
    floatingParent->SetVisible(shown);
}

// On top of all forms, the frame is topmost while the window is enabled; otherwise it follows its
// form's StaysOnTop. The frame is touched when the state differs, not on each call.
void TTBCustomDockableWindow::UpdateTopmost()
{
    const bool topmost =
        floatingMode == fmOnTopOfAllForms ? Enabled() : floatingParent->ParentForm().StaysOnTop();
    if (topmost != floatingParent->StaysOnTop())
        floatingParent->SetToolWindowOnTop(topmost);
}

void TTBCustomDockableWindow::SetFloatingMode(TTBFloatingMode value)
{
    if (value == floatingMode)
        return;
    floatingMode = value;
    UpdateVisibility();
}

void TTBCustomDockableWindow::SetHideWhenInactive(bool value)
{
    hideWhenInactive = value;
    UpdateVisibility();
}

// One procedure for all windows: it goes through the floating list instead of a window of its own.
// An activation change concerns each listed window, a change of a form's state the frames on top
// of that form.
void TTBCustomDockableWindow::HookProc(THookProcCode Code, HWND Wnd, WPARAM WParam, LPARAM LParam)
{
    // WParam is nonzero when the application is being activated. It is stored before the loop, as
    // ShouldBeShown reads it.
    if (Code == hcActivateApp)
        applicationActive = WParam != 0;
    if (Code == hcWindowPosChanged) {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(LParam);
        // Plain moves and changes of order arrive in great numbers and alter nothing here;
        // showing, hiding and a changed frame can.
        if (!(pos->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED)))
            return;
    }
    // A copy: showing or hiding a frame is itself a change of place the hook hears of.
    const std::vector<TTBCustomDockableWindow*> windows = FloatingWindows();
    // A listed window has a frame to reach its form through: MoveToParent lists it once it is in
    // one, and the destructor takes it off before deleting the frame.
    for (TTBCustomDockableWindow* window : windows) {
        // A form going away takes its windows with it: there is nothing left to show.
        const TForm& form = window->floatingParent->ParentForm();
        if (form.Destroying())
            continue;
        // A frame above every window does not follow its form.
        if (Code == hcActivateApp || (window->floatingMode == fmOnTopOfParentForm && form.Handle() == Wnd))
            window->UpdateVisibility();
    }
}

// Remembered even while the window is docked; MoveToParent uses it when the window next floats.
void TTBCustomDockableWindow::SetFloatPoint(TPoint value)
{
    floatPoint = value;
    if (Floating())
        floatingParent->SetBounds(value.X, value.Y, floatingParent->Width(), floatingParent->Height());
}

// Does nothing while the window is still in the frame or has none.
void TTBCustomDockableWindow::FreeLeftFloatingParent()
{
    if (!floatingParent || Parent() == floatingParent)
        return;
    // The frame may be what docked the window (a drag or double-click on its caption), still in
    // its own handler: then it goes once that has returned.
    if (floatingParent->Handling()) {
        floatingParent->Hide();
        floatingParent->Release();
    } else {
        delete floatingParent;
    }
    // Cleared on both ways, a released frame included, so the next float makes a new one.
    floatingParent = nullptr;
}

// The caption is part of GetFloatingNCArea, so the frame must work out its insets again, as it
// must for resizable; the close button changes no size and is just redrawn.
void TTBCustomDockableWindow::SetShowCaption(bool value)
{
    showCaption = value;
    if (Floating())
        floatingParent->UpdateNCArea();
}

void TTBCustomDockableWindow::SetCloseButton(bool value)
{
    closeButton = value;
    if (Floating())
        floatingParent->RedrawNCArea();
}

void TTBCustomDockableWindow::SetResizable(bool value)
{
    resizable = value;
    if (Floating())
        floatingParent->UpdateNCArea();
}

TSize TTBCustomDockableWindow::GetFloatingBorderSize() const
{
    return resizable ? SystemSettings().FrameSize : SystemSettings().FixedFrameSize;
}

// The insets Arrange puts around the content: the border on each side, with the caption's height
// added at the top.
TRect TTBCustomDockableWindow::GetFloatingNCArea() const
{
    const TSize border = GetFloatingBorderSize();
    const int caption = showCaption ? SystemSettings().SmallCaptionHeight : 0;
    return Rect(border.cx, border.cy + caption, border.cx, border.cy);
}

void TTBCustomDockableWindow::Rearrange()
{
    if (currentDock)
        currentDock->LayOutRows();
}

// Draws in window coordinates, where the client area begins after the border and the grip. One set
// of numbers in row terms serves both directions, as turned swaps the axes for a column. Without
// fill, the dock's background stays visible between the bars.
void TTBCustomDockableWindow::DrawGrip(TCanvas& canvas, bool leftRight, bool fill) const
{
    const int grip = GripSize();
    const int extent = leftRight ? ClientWidth() : ClientHeight();
    // The grip area in row terms: along from 2, across from 2; turned for a column.
    const auto turned = [leftRight](int along0, int across0, int along1, int across1) {
        return leftRight ? Rect(across0, along0, across1, along1) : Rect(along0, across0, along1, across1);
    };
    canvas.Brush().SetColor(ColorToRGB(clBtnFace));
    if (fill)
        canvas.FillRect(turned(2, 2, grip + 2, extent + 2));
    if (dragHandleStyle == dhNone)
        return;
    const bool withClose = closeButtonWhenDocked;
    // The bars leave room for the close button. With a grip of 14 they start at 14 in a row, below
    // a button that ends at 13; in a column they stop at extent - 10, before a button that starts
    // at extent - 9.
    int from = !leftRight && withClose ? grip : 2;
    int to = leftRight && withClose ? extent - grip + 4 : extent + 2;
    if (dragHandleStyle == dhSingle) {
        ++from;
        --to;
    }
    // The table counts from the inside of the border, hence the 2.
    int bar = GripMeasures[withClose][dragHandleStyle].firstBar + 2;
    for (int count = dragHandleStyle == dhDouble ? 2 : 1; count > 0; --count, bar += 3) {
        TRect edge = turned(bar, from, bar + 3, to);
        DrawEdge(canvas, edge, BDR_RAISEDINNER, BF_RECT);
        // The light side runs on to the bar's far end, over the corner the shadow side takes.
        const TRect whole = turned(bar, from, bar + 3, to);
        const TPoint corner =
            leftRight ? Point(whole.Right - 1, whole.Top) : Point(whole.Left, whole.Bottom - 1);
        canvas.SetPixels(corner.X, corner.Y, ColorToRGB(clBtnHighlight));
    }
}

void TTBCustomDockableWindow::DrawCloseButton(TCanvas& canvas, bool leftRight) const
{
    TRect button = GetDockedCloseButtonRect(leftRight);
    if (closeButtonPressed)
        DrawEdge(canvas, button, BDR_SUNKENOUTER, BF_RECT);
    else if (closeButtonHot)
        DrawEdge(canvas, button, BDR_RAISEDINNER, BF_RECT);
    // Pressed, the cross moves with the sunken edge by one pixel down and right.
    const int offset = closeButtonPressed ? 1 : 0;
    const TPoint mark = Point(button.Left + 2 + offset, button.Top + 2 + offset);
    const TColor text = ColorToRGB(clBtnText);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (CloseMark[y] & (0x80 >> x))
                canvas.SetPixels(mark.X + x, mark.Y + y, text);
}

// Also guards the calls to the dock's PaintBackground, which uses the background without asking
// whether there is one.
bool TTBCustomDockableWindow::DockBackgroundShown() const
{
    return currentDock && currentDock->HasBackground() && currentDock->BackgroundOnToolbars();
}

void TTBCustomDockableWindow::PaintClientBackground(TCanvas& Canvas)
{
    if (DockBackgroundShown()) {
        // The screen position tells the dock which part of the pattern lies here, so that it joins
        // up with what the dock paints around the window.
        currentDock->PaintBackground(Canvas, ClientToScreen(Point(0, 0)),
                                     TSize{ClientWidth(), ClientHeight()});
        return;
    }
    Canvas.Brush().SetStyle(bsSolid);
    Canvas.Brush().SetColor(ColorToRGB(clBtnFace));
    Canvas.FillRect(ClientRect());
}

// Draws the frame of a docked window; elsewhere there is none. The background goes first, the edge
// and the grip over it. Without a background, the second ring of the border is filled with the
// face colour, since nothing else paints it.
void TTBCustomDockableWindow::PaintNonClient(TCanvas& Canvas)
{
    if (!currentDock)
        return;
    TRect frame = Rect(0, 0, Width(), Height());
    const bool withBackground = DockBackgroundShown();
    // The background fills the whole band inside the outer ring; the client area does not show
    // what the band's canvas holds there.
    if (withBackground)
        currentDock->PaintBackground(Canvas, currentDock->ClientToScreen(Point(Left(), Top())),
                                     TSize{Width(), Height()});
    Canvas.Brush().SetColor(ColorToRGB(clBtnFace));
    if (borderStyle == bsSingle)
        DrawEdge(Canvas, frame, BDR_RAISEDINNER, BF_RECT);
    else
        Canvas.FrameRect(frame);
    if (!withBackground)
        Canvas.FrameRect(Rect(1, 1, Width() - 1, Height() - 1));
    if (!currentDock->AllowDrag())
        return;
    const bool leftRight = currentDock->Vertical();
    DrawGrip(Canvas, leftRight, !withBackground);
    if (closeButtonWhenDocked)
        DrawCloseButton(Canvas, leftRight);
}

void TTBCustomDockableWindow::DefaultHandler(TMessage& Message)
{
    // The base goes first, because the hit test below starts from the result it leaves.
    TWinControl::DefaultHandler(Message);
    if (Message.Msg == CM_ENABLEDCHANGED && floatingMode == fmOnTopOfAllForms && Floating()) {
        UpdateTopmost();
        return;
    }
    if (Message.Msg == WM_MOVE) {
        // Lined up with the dock's parent, the background under the window shifts as it moves.
        if (DockBackgroundShown()) {
            InvalidateNonClient();
            Invalidate();
        }
        Moved();
        return;
    }
    // What follows concerns the frame of a docked window; the frame of a floating one is a window
    // of its own.
    if (!currentDock)
        return;
    // The mouse messages below that use a point carry it in screen coordinates. For other messages
    // these values mean nothing, and no case uses them.
    const TPoint screen = Point(LParamX(Message.LParam), LParamY(Message.LParam));
    const TPoint client = ScreenToClient(screen);
    const TRect insets = NonClientInsets();
    // The close button's rectangle counts from the window's corner, so the left and top insets are
    // added to the client point.
    const TPoint inWindow = Point(client.X + insets.Left, client.Y + insets.Top);
    const TRect close = GetDockedCloseButtonRect(currentDock->Vertical());
    const bool overClose = PtInRect(close, inWindow);
    switch (Message.Msg) {
    case WM_NCHITTEST:
        // Whatever is not client area counts as grip, the plain border too, so the window can be
        // dragged by its edge; whether it may be is asked when the button goes down.
        if (Message.Result != HTCLIENT)
            Message.Result =
                closeButtonWhenDocked && currentDock->AllowDrag() && overClose ? HTTBCloseButton : HTTBGrip;
        break;
    case WM_NCLBUTTONDOWN:
        if (static_cast<LRESULT>(Message.WParam) == HTTBCloseButton) {
            closeButtonTracking = true;
            closeButtonPressed = true;
            InvalidateNonClient();
        } else if (static_cast<LRESULT>(Message.WParam) == HTTBGrip && IsDraggable()) {
            TrackMove(client.X, client.Y);
        }
        break;
    case WM_NCMOUSEMOVE: {
        // Hot follows the hit code, pressed the pointer's place while the press lasts: sliding off
        // the button lets it up, sliding back pushes it in again. It repaints on a change, not on
        // each mouse move.
        const bool hot = static_cast<LRESULT>(Message.WParam) == HTTBCloseButton;
        const bool pressed = closeButtonTracking && overClose;
        if (hot != closeButtonHot || pressed != closeButtonPressed) {
            closeButtonHot = hot;
            closeButtonPressed = pressed;
            InvalidateNonClient();
        }
        break;
    }
    case WM_NCLBUTTONUP:
        if (closeButtonTracking) {
            // The state is cleared before RequestClose, whose handlers may hide or move the
            // window. Letting go outside the button cancels the press.
            closeButtonTracking = false;
            closeButtonPressed = false;
            InvalidateNonClient();
            if (overClose)
                RequestClose();
        }
        break;
    case WM_NCMOUSELEAVE:
        // While the press is tracked the state is left for the button's release to settle.
        if (closeButtonHot && !closeButtonTracking) {
            closeButtonHot = false;
            InvalidateNonClient();
        }
        break;
    case WM_NCLBUTTONDBLCLK:
        if (static_cast<LRESULT>(Message.WParam) == HTTBGrip && currentDock->AllowDrag())
            ToggleDockFloat();
        break;
    case WM_NCRBUTTONUP:
        currentDock->RightClicked(*this, client.X, client.Y);
        break;
    default:
        break;
    }
}

// A docked window needs its dock's permission; a floating one can be dragged in any case.
bool TTBCustomDockableWindow::IsDraggable() const
{
    return (currentDock && currentDock->AllowDrag()) || Floating();
}

// True when a visible child lies under the client point, so that the press is not taken for a
// drag. Children that IgnoreControlForDrag names count as empty space.
bool TTBCustomDockableWindow::ContentHitTest(int X, int Y)
{
    for (int i = 0; i < ControlCount(); ++i) {
        const TControl& control = *Controls(i);
        if (control.Visible() && !IgnoreControlForDrag(control) &&
            PtInRect(control.BoundsRect(), Point(X, Y)))
            return true;
    }
    return false;
}

void TTBCustomDockableWindow::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TWinControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !IsDraggable() || ContentHitTest(X, Y))
        return;
    // A double click on empty space docks or floats the window and must not start a drag as well.
    if (Shift & ssDouble) {
        ToggleDockFloat();
        return;
    }
    TrackMove(X, Y);
    // The loop took the release: the control hears that the button went up.
    MouseUp(mbLeft, 0, -1, -1);
}

TTBDock::TTBDock(TComponent* AOwner) : TWinControl(AOwner), surface(*this, [this] { return PaintClient(); })
{
    SetPosition(dpTop);
    // Gives a right click on the dock's empty part the same menu as one on a window's frame.
    OnMouseUp = [this](TObject*, TMouseButton button, TShiftState, int X, int Y) {
        if (button == mbRight)
            RightClicked(*this, X, Y);
    };
}

// Clears each pointer a window may still hold to this dock. The three loops overlap on purpose: a
// listed window need not be a child, a child need not be listed, and a window may know the dock
// just as its default. The background must forget the handler, which captures this dock.
TTBDock::~TTBDock()
{
    BeginDestroy();
    if (background)
        background->RemoveChangeHandler(this);
    for (TTBCustomDockableWindow* window : windows)
        window->DockGone(this);
    for (TTBCustomDockableWindow* window : defaultFor)
        window->DockGone(this);
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* window = dynamic_cast<TTBCustomDockableWindow*>(Controls(i)))
            window->DockGone(this);
}

void TTBDock::SetPosition(TTBDockPosition value)
{
    // Windows inside have insets and lengths worked out for the dock's direction, so the side can
    // change just while the dock is empty.
    if (value != position && ControlCount() > 0)
        throw EInvalidOperation("Cannot change Position of a TTBDock if it already contains controls");
    position = value;
    // Indexed by the position, so the order must match that of TTBDockPosition's values.
    static constexpr TAlign sides[] = {alTop, alBottom, alLeft, alRight};
    SetAlign(sides[value]);
    LayOutRows();
}

void TTBDock::SetAllowDrag(bool value)
{
    if (value == allowDrag)
        return;
    allowDrag = value;
    // Each RecalcNCArea asks for a layout; held back, they become a single one at EndUpdate.
    BeginUpdate();
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* window = dynamic_cast<TTBCustomDockableWindow*>(Controls(i)))
            window->RecalcNCArea();
    EndUpdate();
}

void TTBDock::SetBoundLines(TTBDockBoundLines value)
{
    if (value == boundLines)
        return;
    boundLines = value;
    const auto line = [value](TTBDockBoundLines side) { return value & side ? 1 : 0; };
    // A line takes one pixel off the client area on its side; the layout adds these insets to the
    // dock's thickness.
    SetNonClientInsets(Rect(line(blLeft), line(blTop), line(blRight), line(blBottom)));
    InvalidateNonClient();
    LayOutRows();
}

void TTBDock::SetFixAlign(bool value)
{
    if (value == fixAlign)
        return;
    fixAlign = value;
    LayOutRows();
}

void TTBDock::SetLimitToOneRow(bool value)
{
    if (value == limitToOneRow)
        return;
    limitToOneRow = value;
    LayOutRows();
}

// Lays out when the outermost BeginUpdate ends, and then just if something asked meanwhile. A call
// without a matching BeginUpdate is ignored.
void TTBDock::EndUpdate()
{
    if (updates > 0 && --updates == 0 && layoutRequested)
        LayOutRows();
}

void TTBDock::RightClicked(const TControl& control, int X, int Y) const
{
    if (popupMenu) {
        // X and Y are in the client coordinates of the control clicked, a window or the dock, so
        // that control converts them.
        const TPoint at = control.ClientToScreen(TPoint{X, Y});
        popupMenu->Popup(at.X, at.Y);
    }
}

void TTBDock::AlignControls()
{
    // The form realigns all of its sides whenever one dock changes its thickness; a dock still the
    // size its last layout left it has nothing to lay out again.
    if (layoutRequested || laidOutSize != TSize{Width(), Height()})
        LayOutRows();
}

void TTBDock::SetBackground(TTBBasicBackground* value)
{
    if (value == background)
        return;
    if (background)
        background->RemoveChangeHandler(this);
    background = value;
    if (background) {
        // The dock does not own the background: FreeNotification brings word when it is freed, the
        // handler when it changes.
        background->FreeNotification(this);
        background->AddChangeHandler(this, [this] { RefreshBackground(); });
    }
    RefreshBackground();
}

void TTBDock::SetBackgroundOnToolbars(bool value)
{
    if (value == backgroundOnToolbars)
        return;
    backgroundOnToolbars = value;
    RefreshBackground();
}

bool TTBDock::HasBackground() const
{
    return background && background->IsActive();
}

// Needs a background; the callers ask HasBackground first. Example: a canvas whose corner lies at
// (30, 10) in the parent gets a rectangle starting at (-30, -10), so its first pixel shows the
// pattern 30 across and 10 down.
void TTBDock::PaintBackground(TCanvas& Canvas, TPoint CanvasOrigin, TSize Size) const
{
    // The pattern starts at the parent's client origin, wherever the canvas lies, so that it runs
    // on unbroken from the dock into its windows and the other docks.
    const TPoint origin = Parent() ? Parent()->ScreenToClient(CanvasOrigin) : TPoint{};
    background->PaintTo(Canvas, Rect(-origin.X, -origin.Y, Size.cx, Size.cy));
}

// The shown windows are redrawn too, because they may paint the dock's background in their frame
// and client area.
void TTBDock::RefreshBackground()
{
    Invalidate();
    for (TTBCustomDockableWindow* window : shown) {
        window->InvalidateNonClient();
        window->Invalidate();
    }
}

bool TTBDock::PaintClient()
{
    TCanvas& canvas = surface.Canvas();
    if (HasBackground()) {
        PaintBackground(canvas, ClientToScreen(Point(0, 0)), TSize{ClientWidth(), ClientHeight()});
        return true;
    }
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(ColorToRGB(clBtnFace));
    canvas.FillRect(ClientRect());
    return true;
}

// The background is being freed, so its pointer is dropped before the redraw, which then falls
// back to the plain face colour.
void TTBDock::Notification(TComponent* AComponent)
{
    TWinControl::Notification(AComponent);
    if (AComponent == background) {
        background = nullptr;
        RefreshBackground();
    }
}

void TTBDock::SetParent(TWinControl* AParent)
{
    // Checked before the base is called, so a refused parent leaves the dock where it was.
    if (dynamic_cast<TTBCustomDockableWindow*>(AParent) || dynamic_cast<TTBDock*>(AParent))
        throw EInvalidOperation("A TTBDock control cannot be placed inside a tool window or another TTBDock");
    TWinControl::SetParent(AParent);
}

// Offers a menu message to the listed windows that float, in list order, until one gives a nonzero
// answer. A floating window is still listed here when this is its last dock.
bool TTBDock::RelayMenuMessage(TMessage& Message)
{
    // A copy: a window may leave the dock while it answers (a menu command that docks it).
    const std::vector<TTBCustomDockableWindow*> listed = windows;
    for (TTBCustomDockableWindow* window : listed) {
        if (!window->TakesMenuKeys() || !window->Floating() || !window->Showing() || !window->Enabled())
            continue;
        if (const LRESULT answer = window->Perform(Message.Msg, Message.WParam, Message.LParam)) {
            Message.Result = answer;
            return true;
        }
    }
    return false;
}

void TTBDock::DefaultHandler(TMessage& Message)
{
    // A floating window is no control of the form any more: the form's menu and dialog keys reach
    // it through here.
    const bool menuMessage =
        Message.Msg == WM_SYSCOMMAND || Message.Msg == CM_DIALOGKEY || Message.Msg == CM_DIALOGCHAR;
    // The windows are asked first; a message one of them answered does not reach the dock's own
    // handling.
    if (menuMessage && RelayMenuMessage(Message))
        return;
    TWinControl::DefaultHandler(Message);
    if (Message.Msg == CM_SYSCOLORCHANGE && background)
        background->SysColorChanged();
    // Lined up with the parent, the pattern under the dock shifts as the dock moves.
    if (Message.Msg == WM_MOVE && HasBackground())
        RefreshBackground();
}

void TTBDock::PaintNonClient(TCanvas& Canvas)
{
    // An empty dock is 0 thick: it draws no lines.
    if (shown.empty())
        return;
    // With all four lines on a dock of 100 by 30, the top line spans x 0 to 100, the left y 1 to
    // 30, the bottom x 1 to 100 and the right y 1 to 29.
    TRect rest = Rect(0, 0, Width(), Height());
    const auto line = [&Canvas](TColor color, const TRect& rect) {
        Canvas.Brush().SetColor(ColorToRGB(color));
        Canvas.FillRect(rect);
    };
    // Each line takes its row or column off what the next one spans.
    if (boundLines & blTop)
        line(clBtnShadow, Rect(rest.Left, rest.Top, rest.Right, rest.Top + 1));
    rest.Top += boundLines & blTop ? 1 : 0;
    if (boundLines & blLeft)
        line(clBtnShadow, Rect(rest.Left, rest.Top, rest.Left + 1, rest.Bottom));
    rest.Left += boundLines & blLeft ? 1 : 0;
    if (boundLines & blBottom)
        line(clBtnHighlight, Rect(rest.Left, rest.Bottom - 1, rest.Right, rest.Bottom));
    rest.Bottom -= boundLines & blBottom ? 1 : 0;
    if (boundLines & blRight)
        line(clBtnHighlight, Rect(rest.Right - 1, rest.Top, rest.Right, rest.Bottom));
}

// Adds a window to those that hold a row here, or takes it out, then brings the shown list into
// line. A removed window is forced out of the shown list even if it is still a child.
void TTBDock::ListWindow(bool Add, TTBCustomDockableWindow* window)
{
    const auto found = std::find(windows.begin(), windows.end(), window);
    if (Add && found == windows.end())
        windows.push_back(window);
    else if (!Add && found != windows.end())
        windows.erase(found);
    UpdateShownList(window, !Add);
}

bool TTBDock::IsShownInDock(const TTBCustomDockableWindow* window) const
{
    return window->Parent() == this && window->Visible() && !window->Destroying();
}

// Keeps shown a subset of windows, which LayOutRows relies on as it goes through windows. Without
// a change there is neither layout nor event; with one, the layout comes first, so that the
// handler finds the new places.
void TTBDock::UpdateShownList(TTBCustomDockableWindow* window, bool ForceHidden)
{
    const bool show = !ForceHidden && IsShownInDock(window) &&
                      std::find(windows.begin(), windows.end(), window) != windows.end();
    const auto found = std::find(shown.begin(), shown.end(), window);
    if (show == (found != shown.end()))
        return;
    if (show)
        shown.push_back(window);
    else
        shown.erase(found);
    LayOutRows();
    if (OnInsertRemoveBar && !Destroying())
        OnInsertRemoveBar(this, show, window);
}

// Hidden windows count as well, since they hold their rows. It takes the rows last laid out or the
// rows asked for, and gives -1 when nothing is listed.
int TTBDock::GetHighestRow(bool UseEffective) const
{
    int highest = -1;
    for (const TTBCustomDockableWindow* window : windows)
        highest = std::max(highest, UseEffective ? window->effectiveRow : window->dockRow);
    return highest;
}

// Shown windows alone give thickness, so a row held just by hidden ones gives 0.
int TTBDock::GetRowThickness(int Row) const
{
    if (Row < 0)
        return 0;
    int thickness = 0;
    for (const TTBCustomDockableWindow* window : shown)
        if (window->effectiveRow == Row)
            thickness = std::max(thickness, Vertical() ? window->Width() : window->Height());
    return thickness;
}

bool TTBDock::RowHoldsFullSize(int Row) const
{
    return std::ranges::any_of(shown, [Row](const TTBCustomDockableWindow* window) {
        return window->effectiveRow == Row && window->fullSize;
    });
}

// Turns the places last laid out into the places asked for, so that a later layout starts from
// what is on the screen.
void TTBDock::FreezePositions()
{
    for (TTBCustomDockableWindow* window : shown) {
        window->dockRow = window->effectiveRow;
        window->dockPos = window->effectivePos;
    }
}

// With two rows 26 thick, an offset of 30 falls in row 1 and one of 52 gives 2, a new row past the
// last. A row of no thickness is passed over for offsets from 0 up.
int TTBDock::RowAtOffset(int Offset) const
{
    const int highest = GetHighestRow(true);
    int sum = 0;
    for (int row = 0; row <= highest; ++row) {
        sum += GetRowThickness(row);
        if (sum > Offset)
            return row;
    }
    return highest + 1;
}

// Keeps the edge on the form's border in place: a bottom dock growing from 26 to 52 moves its top
// up by 26, a right dock moves its left likewise. A dock with any other alignment than the four
// sides or none is left alone.
void TTBDock::ApplyDockSize(int width, int height)
{
    int left = Left();
    int top = Top();
    if (Align() == alBottom)
        top += Height() - height;
    else if (Align() == alRight)
        left += Width() - width;
    else if (Align() != alNone && Align() != alTop && Align() != alLeft)
        return;
    SetBounds(left, top, width, height);
}

namespace {
// What the layout works out for one window of the dock.
struct TRowSlot
{
    TTBCustomDockableWindow* window;
    bool shown;
    int row;       // -1 when not shown in the dock
    int insertRow; // the row it keeps, shown or not
    // Free space kept before the window.
    int gap = 0;
    // How far the window's wanted place reaches back into the one before it.
    int overlap = 0;
    // Unsqueezed, frame included; length starts from it and is what PlaceRow changes.
    int fullLength = 0;
    int length = 0;
    int minLength = 0;
    TTBShrinkMode mode = smNone;
    int position = 0;
    // The content is to be arranged again once the window has its new bounds.
    bool rearrange = false;
    TSize size{};
};

// Takes what is over off the gaps of the row's windows up to last, the nearest first.
void RemoveGaps(std::vector<TRowSlot*>& row, size_t last, int limit)
{
    // Gaps of 10 and 20 before two windows of 50 make 130; with a limit of 110, the 20 over come
    // off the second gap and the first stays. When the gaps do not suffice, the rest stays over.
    int over = -limit;
    for (size_t i = 0; i <= last; ++i)
        over += row[i]->gap + row[i]->length;
    for (size_t i = last + 1; over > 0 && i-- > 0;) {
        const int taken = std::min(row[i]->gap, over);
        row[i]->gap -= taken;
        over -= taken;
    }
}

// Shrinks the window by up to wanted, not below its minimum; gives back what it gave up.
int GiveUp(TRowSlot& slot, int wanted)
{
    // Not negative, as the layout caps minLength at the full length and a window shrinks no
    // further than that.
    const int given = std::min(wanted, slot.length - slot.minLength);
    slot.length -= given;
    return given;
}

// Finds the places along the row, then squeezes or stretches the windows to its length. A window
// being dragged (Dragged) keeps its place: the windows before it give way. True when a row of more
// than one window, the dragged one among them, overflows.
bool PlaceRow(std::vector<TRowSlot*>& row, int available, int excess, const TTBCustomDockableWindow* dragged)
{
    // First pass. end is where the last window stops once pushed along, previousEnd where it would
    // stop at its wanted place, and minStart the least room the windows before need when squeezed
    // to their minimum.
    int end = 0;
    int previousEnd = 0;
    int minStart = 0;
    int shift = 0;
    size_t draggedAt = row.size();
    int draggedWanted = 0;
    for (size_t i = 0; i < row.size(); ++i) {
        TRowSlot* slot = row[i];
        const TTBCustomDockableWindow& window = *slot->window;
        // A full-size or stretching window at the head of the row starts at 0, whatever its
        // position says.
        int wanted = end == 0 && (window.FullSize() || window.Stretch()) ? 0 : window.DockPos() + shift;
        wanted = std::max(wanted, minStart);
        if (&window == dragged) {
            draggedAt = i;
            draggedWanted = wanted;
        }
        // After a window of 50, a position of 70 leaves a gap of 20, while one of 30 gives an
        // overlap of 20. When the row is too long no gap is kept; the later windows' wanted places
        // move on by that space instead.
        if (end < wanted) {
            if (excess <= 0)
                slot->gap = wanted - end;
            else
                shift += wanted - end;
            end = wanted;
        } else if (wanted < previousEnd) {
            slot->overlap = previousEnd - wanted;
        }
        end += slot->length;
        previousEnd = wanted + slot->length;
        minStart += slot->minLength;
    }
    if (row.empty())
        return false;
    // The lengths fit, but the gaps may not. Those before the dragged window give way first, just
    // enough for it to stand where it is wanted; then the whole row is pulled inside the available
    // length.
    if (excess < 0) {
        if (draggedAt > 0 && draggedAt < row.size())
            RemoveGaps(row, draggedAt - 1, draggedWanted);
        RemoveGaps(row, row.size() - 1, available);
    }
    const bool overflowed = excess > 0 && row.size() > 1 && draggedAt < row.size();
    if (excess > 0) {
        // A window pushed over its predecessor takes the room from the chevron windows before it,
        // back to the dragged window at most: that one is where the user puts it.
        int carry = 0;
        // Example: with 130 available, a chevron window of 100 with a minimum of 30 is followed by
        // one of 50 wanted at 80. The excess and the overlap are both 20, so the first shrinks to
        // 80 and the second gets its place.
        for (size_t i = 0; i < row.size(); ++i) {
            carry = std::min(carry + row[i]->overlap, excess);
            for (size_t j = i; carry > 0 && j-- > 0;) {
                if (row[j]->mode == smChevron) {
                    const int given = GiveUp(*row[j], carry);
                    excess -= given;
                    carry -= given;
                }
                if (row[j]->window == dragged)
                    break;
            }
        }
        // What is still over comes off the chevron windows from the end of the row backwards. A
        // wrapping window gives way just when it is alone. Any excess left after that runs past
        // the end of the row.
        for (size_t i = row.size(); excess > 0 && i-- > 0;)
            if (row[i]->mode == smChevron || (row[i]->mode == smWrap && row.size() == 1))
                excess -= GiveUp(*row[i], excess);
    }
    int run = 0;
    for (size_t i = 0; i < row.size(); ++i) {
        TRowSlot& slot = *row[i];
        const TTBCustomDockableWindow& window = *slot.window;
        // Such a window takes in the gap before it. A stretching one also takes the gap after it,
        // or at the end of the row the rest of the length: alone at 100 with 300 available, it
        // becomes 300.
        if (window.FullSize() || window.Stretch()) {
            slot.length += slot.gap;
            slot.gap = 0;
        }
        run += slot.gap;
        if (window.FullSize())
            slot.length = std::max(slot.length, available);
        if (window.Stretch()) {
            if (i + 1 < row.size()) {
                slot.length += row[i + 1]->gap;
                row[i + 1]->gap = 0;
            } else {
                slot.length = std::max(slot.length, available - run);
            }
        }
        slot.position = run;
        run += slot.length;
    }
    return overflowed;
}
} // namespace

// Lays the dock out in two passes: first the rows and the places along them, then the sizes, each
// row's thickness and the bounds. The asked places, dockRow and dockPos, are kept apart from the
// results, effectiveRow and effectivePos, so a window pushed aside goes back when there is room
// again. While updates are held back it just notes the request.
void TTBDock::LayOutRows()
{
    if (updates > 0) {
        layoutRequested = true;
        return;
    }
    // Moving the windows and the dock can ask for a layout again; with the count raised, such
    // calls note a request instead of running this inside itself.
    ++updates;
    const bool vertical = Vertical();
    const TRect insets = NonClientInsets();
    const int ncWidth = insets.Left + insets.Right;
    const int ncHeight = insets.Top + insets.Bottom;
    const auto done = [this] {
        --updates;
        // Requests noted during the layout came from its own moves and are dropped. EndUpdate in
        // place of this would lay out again.
        layoutRequested = false;
        commitPositions = false;
        laidOutSize = TSize{Width(), Height()};
    };
    if (shown.empty()) {
        // An empty dock collapses to nothing, or to one pixel with fixAlign.
        const int thickness = fixAlign ? 1 : 0;
        vertical ? ApplyDockSize(thickness, Height()) : ApplyDockSize(Width(), thickness);
        done();
        return;
    }
    const int available = std::max(0, vertical ? Height() - ncHeight : Width() - ncWidth);
    if (limitToOneRow)
        for (TTBCustomDockableWindow* window : windows)
            window->dockRow = 0;
    std::vector<TRowSlot> slots;
    slots.reserve(windows.size());
    for (TTBCustomDockableWindow* window : windows) {
        const bool isShown = std::find(shown.begin(), shown.end(), window) != shown.end();
        slots.push_back(TRowSlot{window, isShown, isShown ? window->dockRow : -1, window->dockRow});
        // A window not shown here keeps its place.
        slots.back().position = window->dockPos;
    }
    // Stable, so windows with the same row and position stay in list order.
    std::stable_sort(slots.begin(), slots.end(), [](const TRowSlot& a, const TRowSlot& b) {
        return a.window->dockRow != b.window->dockRow ? a.window->dockRow < b.window->dockRow
                                                      : a.window->dockPos < b.window->dockPos;
    });
    // Squeezing, the dragged window keeps its place among its neighbours (the list is in the order
    // the drag's start committed), pushing them along rather than passing them.
    if (squeezeDrag && draggingWindow) {
        const auto listed = std::ranges::find(windows, draggingWindow);
        const auto sorted = std::ranges::find(slots, draggingWindow, &TRowSlot::window);
        if (listed != windows.end() && sorted != slots.end()) {
            // slots and windows have the same length, so an index in one serves in the other. The
            // rotation shifts the windows in between by one and keeps their order.
            const auto to = slots.begin() + (listed - windows.begin());
            if (to < sorted)
                std::rotate(to, sorted, sorted + 1);
            else
                std::rotate(sorted, sorted + 1, to + 1);
        }
    }
    int highest = GetHighestRow(false);
    // Moves every slot from first on, but except, whose rows are at least from one row further.
    const auto pushDown = [&slots](const TRowSlot* except, size_t first, int from) {
        for (size_t i = first; i < slots.size(); ++i) {
            TRowSlot& slot = slots[i];
            // Hidden windows move along through insertRow; their row of -1 lies below any from and
            // stays.
            if (&slot == except || slot.insertRow < from)
                continue;
            ++slot.insertRow;
            if (slot.row >= from)
                ++slot.row;
        }
    };
    // A window dropped between rows, then a full-size window, takes its row alone: the others of the
    // row move below it.
    const auto ownRows = [&](auto takesOwnRow) {
        // highest grows as rows are split, so the windows pushed down are looked at in turn. With
        // a full-size window and two others in row 0, it keeps row 0, the two go to row 1 and the
        // former row 1 becomes row 2.
        for (int r = 0; r <= highest; ++r)
            for (TRowSlot& slot : slots)
                if (slot.insertRow == r && takesOwnRow(*slot.window) &&
                    std::any_of(slots.begin(), slots.end(), [&](const TRowSlot& other) {
                        return &other != &slot && other.insertRow == r;
                    })) {
                    pushDown(&slot, 0, r);
                    ++highest;
                }
    };
    if (!limitToOneRow)
        ownRows([](const TTBCustomDockableWindow& window) { return window.insertRowBefore; });
    ownRows([](const TTBCustomDockableWindow& window) { return window.fullSize; });
    // Rows nobody keeps close up; a window shown elsewhere keeps its row here.
    for (int r = 0; r <= highest;) {
        // r stays where it is after a row has been closed up, because the next row now has that
        // number.
        if (std::any_of(slots.begin(), slots.end(),
                        [r](const TRowSlot& slot) { return slot.insertRow == r; })) {
            ++r;
            continue;
        }
        for (TRowSlot& slot : slots) {
            if (slot.insertRow > r)
                --slot.insertRow;
            if (slot.row > r)
                --slot.row;
        }
        --highest;
    }
    // highest may grow here as well: windows that do not fit form a further row, which the loop
    // then reaches.
    for (int r = 0; r <= highest; ++r) {
        std::vector<TRowSlot*> row;
        int needed = 0;
        int fullSum = 0;
        for (size_t i = 0; i < slots.size(); ++i) {
            TRowSlot& slot = slots[i];
            if (slot.row != r)
                continue;
            TTBCustomDockableWindow& window = *slot.window;
            // A content of 120 in a top dock with a grip of 14 makes 138.
            slot.fullLength =
                Along(window.GetBaseSize(), vertical) + Along(window.GetDockedNCAreaSize(), vertical);
            slot.length = slot.fullLength;
            slot.mode = window.GetShrinkMode();
            slot.minLength = std::min(window.GetMinShrinkSize(), slot.fullLength);
            // A chevron window counts with its minimum, as PlaceRow can squeeze it that far before
            // the row has to wrap.
            needed += slot.mode == smChevron ? slot.minLength : slot.fullLength;
            // The first window of a row stays however long it is; otherwise it would be passed on
            // from row to row without end.
            if (needed > available && !row.empty() && !limitToOneRow) {
                // This window and every later one wrap to the next row.
                pushDown(nullptr, i, r);
                ++highest;
                break;
            }
            row.push_back(&slot);
            fullSum += slot.fullLength;
        }
        if (PlaceRow(row, available, fullSum - available, draggingWindow))
            rowOverflowed = true;
    }
    for (TRowSlot& slot : slots) {
        // Set for hidden windows too: they get their row after the renumbering and their unchanged
        // position.
        slot.window->effectiveRow = slot.insertRow;
        slot.window->effectivePos = slot.position;
        // Holds for one layout, as done clears it. The list is put into the sorted order along
        // with the places.
        if (commitPositions) {
            slot.window->dockRow = slot.insertRow;
            slot.window->dockPos = slot.position;
        }
    }
    if (commitPositions)
        std::ranges::transform(slots, windows.begin(), &TRowSlot::window);
    int total = 0;
    for (int r = 0; r <= highest; ++r) {
        int thickness = 0;
        for (TRowSlot& slot : slots) {
            if (slot.row != r)
                continue;
            TTBCustomDockableWindow& window = *slot.window;
            // 0 stands for a window at its full length.
            const int shrunk = slot.length < slot.fullLength ? slot.length : 0;
            // A changed length asks for a new content size. CalcContentSize is given no length, so
            // the new one is stored on the window before the call. A wrapped window squeezed to
            // the same length as before keeps the size it has.
            if (slot.mode != smNone && shrunk != window.shrunkLength) {
                window.shrunkLength = shrunk;
                slot.size = window.CalcContentSize(false, vertical ? dtLeftRight : dtTopBottom, false, this);
                slot.rearrange = true;
            } else if (slot.mode == smWrap && shrunk != 0) {
                slot.size = TSize{window.ClientWidth(), window.ClientHeight()};
            } else {
                slot.size = window.GetBaseSize();
            }
            window.shrunkLength = shrunk;
            window.lastRowSize = Across(slot.size, vertical);
            thickness = std::max(thickness, window.lastRowSize);
        }
        // The border's 2 pixels a side, as in GetDockedNCAreaSize. A row with nothing shown stays
        // at 0 and takes no room.
        if (thickness != 0)
            thickness += 4;
        // A loop of its own, because each window in the row gets the thickness of the thickest
        // one, known just now.
        for (TRowSlot& slot : slots) {
            if (slot.row != r)
                continue;
            TTBCustomDockableWindow& window = *slot.window;
            // Keeps SetBounds from treating the new length as a resize from outside.
            ++window.boundsUpdating;
            if (vertical)
                window.SetBounds(total, slot.position, thickness, slot.length);
            else
                window.SetBounds(slot.position, total, slot.length, thickness);
            // After SetBounds, so that the content is arranged within the new bounds.
            if (slot.rearrange)
                window.CalcContentSize(true, vertical ? dtLeftRight : dtTopBottom, false, this);
            --window.boundsUpdating;
        }
        total += thickness;
    }
    // Only the thickness changes; the length along the dock remains what the form gave it.
    vertical ? ApplyDockSize(ncWidth + total, Height()) : ApplyDockSize(Width(), ncHeight + total);
    done();
}
