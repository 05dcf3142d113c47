// How a view selects its viewers, takes keys and runs the modal loop in which a toolbar button is
// pressed or a menu is used.

#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Hints.h"
#include "platform/ui/SystemSettings.h"
#include "toolbars/TB2Common.h"
#include "toolbars/TB2Item.h"
#include "toolbars/TB2Popup.h"
#include "toolbars/TB2View.h"

#include <cctype>
#include <climits>
#include <string>
#include <vector>

namespace {
// Marks the last mouse position as unknown, so that the loop works the hover out again after the
// capture changed hands.
constexpr int UnknownPosition = INT_MIN;

// The loops' view of the mouse, shared by all views: the last position a loop acted on. Where the
// input being handled happened is the pointer's place at the last mouse event (GetCursorPos), also
// for the press that starts a loop, which no loop has seen yet.
struct TMouseRecord
{
    // Only X is ever set to or compared with UnknownPosition; Y carries no meaning while X holds
    // that value.
    TPoint lastPos{UnknownPosition, 0};
    // The window that took the mouse for the outermost loop, and how many loops share it.
    HWND captureWindow = 0;
    int captureCount = 0;
};

TMouseRecord& Mouse()
{
    static TMouseRecord mouse;
    return mouse;
}

TPoint ClientPoint(const TTBView& view, TPoint screen)
{
    return view.Window()->ScreenToClient(screen);
}

bool InClientArea(const TTBView& view, TPoint screen)
{
    const TPoint p = ClientPoint(view, screen);
    const TRect client = view.Window()->ClientRect();
    return PtInRect(client, p);
}

// A viewer the keyboard or the mouse may move to.
bool Selectable(const TTBItemViewer& viewer)
{
    // Clipped viewers pass although they are not drawn, so the keyboard can reach entries that
    // need scrolling to. Enabled is not tested: a disabled viewer can be selected, and the methods
    // that act on the selection test it themselves.
    return (viewer.Show || viewer.Clipped) && viewer.Item->Visible() &&
           (viewer.Item->ItemStyle() & sfSelectable);
}

// The accelerator of a caption: the character after its last single "&" ("&&" is an "&"); 0 for
// none.
char Accelerator(const std::string& caption)
{
    char found = 0;
    // Stopping one short of the end makes a trailing "&" count for nothing, and the extra ++i
    // takes "&&" as one pair. In "&A && &B" the first pair gives A, the second is skipped, and the
    // third replaces A with B.
    for (size_t i = 0; i + 1 < caption.size(); ++i)
        if (caption[i] == '&') {
            ++i;
            if (caption[i] != '&')
                found = caption[i];
        }
    return found;
}

bool SameLetter(char a, char b)
{
    // The casts matter: toupper is undefined for negative values, which a plain char above 127 can
    // be.
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
}

void TakeMouse(TTBView& view)
{
    TMouseRecord& mouse = Mouse();
    // An inner loop only raises the count, so the capture stays with the outermost loop's window.
    // Each call needs one GiveBackMouse, or the count never returns to 0.
    if (mouse.captureCount++ == 0) {
        mouse.captureWindow = view.Window()->Handle();
        SetCapture(mouse.captureWindow);
    }
}

void GiveBackMouse()
{
    TMouseRecord& mouse = Mouse();
    // The last loop gives the capture back only when its window still holds it.
    if (--mouse.captureCount == 0 && GetCapture() == mouse.captureWindow)
        ReleaseCapture();
}
} // namespace

void TTBItemViewer::Entering()
{
    if (Item->OnSelect)
        Item->OnSelect(Item, this, true);
}

void TTBItemViewer::Leaving()
{
    if (Item->OnSelect)
        Item->OnSelect(Item, this, false);
}

void TTBItemViewer::LosingCapture()
{
    View->InvalidateViewer(this);
}

// A press ends in one of three ways: a disabled item ignores it (or ends the loop, on the root
// toolbar), the button part captures the mouse and leaves the choice to MouseUp, and anything else
// tries to open the submenu.
void TTBItemViewer::MouseDown(TShiftState Shift, int X, int Y, TTBLoopState& Loop)
{
    if (!Item->Enabled()) {
        if (IsToolbarStyle() && View == Loop.RootView)
            Loop.Done = true;
        return;
    }
    if (IsPtInButtonPart(X, Y)) {
        // A menu entry's button part waits for the release.
        if (!IsToolbarStyle())
            return;
        // With vsMenuMode still set, HoverView would open a combo's submenu again while its button
        // is held down.
        if (View->GetToolbarView() == View)
            View->SetState(View->State() & ~vsMenuMode);
        View->CloseChildPopups();
        View->SetCapture(true);
        View->InvalidateViewer(this);
        return;
    }
    TTBView* toolbar = View->GetToolbarView();
    // Read before the flag is set below, so it tells a first press from a second. The first press
    // on a title finds it clear, and the release leaves the menu open. The second finds it set,
    // OpenSubmenu returns true because the menu is already open, and MouseUp then ends the loop.
    const bool menuWasOpen = toolbar && (toolbar->State() & vsMenuMode);
    if (!View->OpenSubmenu(false))
        return;
    if (toolbar) {
        toolbar->SetState(toolbar->State() | vsMenuMode);
        Loop.MouseDownOnMenu = menuWasOpen;
    }
    // A double click on a submenu item chooses its default entry.
    if ((Shift & ssDouble) && !(Item->ItemStyle() & sfCombo)) {
        TTBView* submenu = View->OpenViewerView();
        for (int i = 0; submenu && i < submenu->ViewerCount(); ++i) {
            TTBItemViewer* entry = submenu->Viewers(i);
            TTBCustomItem* item = entry->Item;
            if (entry->Show && item->Enabled() && item->Visible() && (item->ItemStyle() & sfSelectable) &&
                (item->EffectiveOptions() & tboDefault)) {
                submenu->Select(entry);
                Loop.ClickItem = item;
                Loop.Done = true;
                return;
            }
        }
    }
}

void TTBItemViewer::MouseUp(int X, int Y, TTBLoopState& Loop)
{
    // CancelCapture clears this flag, so it is read first. MouseOverSelected below is still the
    // value UpdateHover worked out before the capture went, so a captured button released outside
    // its button part does not count as clicked.
    const bool wasCaptured = View->Capture();
    View->CancelCapture();
    if (View->MouseOverSelected() && Item->Enabled() && !(Item->ItemStyle() & sfNoClick)) {
        // An item without a submenu is button all over, a combo only in its button part, and any
        // other submenu item nowhere.
        const bool buttonPart =
            !(Item->ItemStyle() & sfSubmenu) || ((Item->ItemStyle() & sfCombo) && IsPtInButtonPart(X, Y));
        if (buttonPart) {
            // A toolbar button needs the press to have begun on it. A menu entry does not, so one
            // can press a title, drag down and release on an entry to choose it.
            if (wasCaptured || !IsToolbarStyle()) {
                Loop.ClickItem = Item;
                Loop.Done = true;
            }
        } else if (View == Loop.RootView && Loop.MouseDownOnMenu)
            // The second press on a menu's title closes the menu on its release.
            Loop.Done = true;
    } else if (View == Loop.RootView && !View->IsPopup())
        Loop.Done = true;
}

void TTBView::CancelCapture()
{
    if (!capture)
        return;
    capture = false;
    // Forgetting the position makes HandleLoopInput hover again at the end of the same input,
    // since the capture had pinned the selection while the pointer may have moved to another
    // viewer.
    Mouse().lastPos = TPoint{UnknownPosition, 0};
    if (selected)
        selected->LosingCapture();
}

bool TTBView::IsOverSelected(TPoint P)
{
    if (!selected || !InClientArea(*this, P))
        return false;
    const TPoint client = ClientPoint(*this, P);
    if (ViewerAtPoint(client) != selected)
        return false;
    // While the mouse is captured only the button part counts, so a held combo button stops being
    // "over" once the pointer slides onto its arrow.
    return !capture || selected->IsPtInButtonPart(client.X - selected->BoundsRect.Left,
                                                  client.Y - selected->BoundsRect.Top);
}

void TTBView::Select(TTBItemViewer* Value)
{
    // Selecting the same viewer again is not a no-op: it refreshes mouseOverSelected, and a held
    // button is repainted as the pointer slides off it and back. OnSelect is not called in this
    // case.
    if (Value == selected) {
        const bool over = IsOverSelected(GetCursorPos());
        if (over != mouseOverSelected) {
            mouseOverSelected = over;
            if (selected && capture && (selected->Item->ItemStyle() & sfRepaintOnPush))
                InvalidateViewer(selected);
        }
        return;
    }
    // The capture goes while selected is still the old viewer, so that LosingCapture reaches it.
    // Leaving follows, then the change, and Entering comes last, when the view already reports the
    // new selection.
    CancelCapture();
    TTBItemViewer* old = selected;
    if (old)
        old->Leaving();
    selected = Value;
    mouseOverSelected = IsOverSelected(GetCursorPos());
    for (TTBItemViewer* viewer : {old, Value})
        if (viewer && (viewer->Item->ItemStyle() & sfRepaintOnSelect))
            InvalidateViewer(viewer);
    if (Value)
        Value->Entering();
}

// P is a screen point, or null for a pointer that is nowhere. The method builds a candidate from
// the present selection and the viewer under the pointer, lets a capture or an open submenu
// overrule it, and leaves the change itself to Select.
void TTBView::UpdateSelection(const TPoint* P, bool SelectOnHover)
{
    ValidatePositions();
    const bool wasOver = (state & vsMouseInWindow) != 0;
    // A menu, or a toolbar in its loop, starts from its present selection, so one made by the
    // keyboard survives the pointer being elsewhere. A toolbar outside a loop starts from nothing
    // and so loses its highlight when the pointer leaves.
    TTBItemViewer* candidate = isPopup || (state & vsModal) ? selected : nullptr;
    const bool over = P && InClientArea(*this, *P);
    if (over) {
        // Inside the window, an empty spot selects nothing, except on a toolbar in its loop, which
        // keeps its button.
        if (!(state & vsModal) || isPopup)
            candidate = nullptr;
        state |= vsMouseInWindow;
        if (SelectOnHover || selected)
            if (TTBItemViewer* under = ViewerAtPoint(ClientPoint(*this, *P)))
                candidate = under;
    } else
        state &= ~vsMouseInWindow;
    // A held button keeps the selection wherever the pointer goes; only mouseOverSelected changes.
    if (capture)
        candidate = selected;
    if (isPopup) {
        // Leaving a menu drops its selection, unless it is the entry whose submenu is open.
        if (wasOver && !over && !capture && candidate && candidate != openViewer)
            candidate = nullptr;
        // Reaching a submenu confirms its entry in the menu it opened from.
        if (over && parentView) {
            // On the way to the submenu the pointer may have crossed other entries, selecting them
            // and starting the timers that would close this very menu. Selecting openViewer again
            // and stopping both timers undoes that.
            parentView->Select(parentView->openViewer);
            parentView->StopTimer(vtOpen);
            parentView->StopTimer(vtClose);
        }
    }
    Select(candidate);
}

TTBItemViewer* TTBView::NextSelectable(TTBItemViewer* CurViewer, bool GoForward)
{
    ValidatePositions();
    const int count = ViewerCount();
    if (count == 0)
        return nullptr;
    // Going back is a step of count - 1 modulo count, which keeps the index from turning negative:
    // with 4 viewers, back from 0 is (0 + 3) % 4 = 3. Without CurViewer the start is chosen so
    // that the first step lands on index 0 going forward and on the last one going back. CurViewer
    // is tried last, so a sole selectable viewer is returned again.
    const int step = GoForward ? 1 : count - 1;
    int start = CurViewer ? IndexOf(CurViewer) : (GoForward ? count - 1 : 0);
    for (int i = (start + step) % count, n = 0; n < count; i = (i + step) % count, ++n)
        if (Selectable(*Viewers(i)))
            return Viewers(i);
    return nullptr;
}

// Takes the first selectable viewer not marked sfNotFirst. When all of them are marked, the walk
// comes round to where it began and that first one is returned after all; null means nothing is
// selectable.
TTBItemViewer* TTBView::FirstSelectable()
{
    TTBItemViewer* first = NextSelectable(nullptr, true);
    for (TTBItemViewer* viewer = first; viewer;) {
        if (!(viewer->Item->ItemStyle() & sfNotFirst))
            return viewer;
        viewer = NextSelectable(viewer, true);
        if (viewer == first)
            break;
    }
    return first;
}

// Looks from the viewer after Viewer, wrapping round, so that repeating a key steps through the
// entries sharing it. IsOnlyItem tells the caller whether the match may be carried out at once or
// only selected.
TTBItemViewer* TTBView::FindAccel(TTBItemViewer* Viewer, char Key, bool AccelOnly, bool& IsOnlyItem)
{
    ValidatePositions();
    IsOnlyItem = false;
    const int count = ViewerCount();
    const int from = Viewer ? IndexOf(Viewer) : -1;
    // Pass 1 matches accelerators, pass 2 the first character of captions without one.
    const auto matches = [&](const TTBItemViewer& viewer, bool accelPass) {
        if (!Selectable(viewer) || !viewer.CaptionShown())
            return false;
        const std::string caption = viewer.GetCaptionText();
        const char accel = Accelerator(caption);
        if (accelPass)
            return accel != 0 && SameLetter(accel, Key);
        return accel == 0 && Key != ' ' && !caption.empty() && SameLetter(caption[0], Key);
    };
    const auto search = [&](int after, bool accelPass, bool enabled) -> TTBItemViewer* {
        for (int n = 1; n <= count; ++n) {
            // Without a Viewer, after is -1 and the search begins at (-1 + 1 + count) % count = 0.
            // With after 2 of 5 viewers the order is 3, 4, 0, 1, 2, so the starting viewer comes
            // last. An empty view never enters the loop, hence never divides by 0.
            TTBItemViewer* viewer = Viewers((after + n + count) % count);
            if (viewer->Item->Enabled() == enabled && matches(*viewer, accelPass))
                return viewer;
        }
        return nullptr;
    };
    for (bool accelPass : {true, false}) {
        if (!accelPass && AccelOnly)
            break;
        if (TTBItemViewer* found = search(from, accelPass, true)) {
            // Searching on from the match returns to it only if no other enabled viewer matches.
            // With the same letter on viewers 1 and 3, the first search gives 1 and the second
            // gives 3, so the entry is not unique.
            IsOnlyItem = search(IndexOf(found), accelPass, true) == found;
            return found;
        }
        if (TTBItemViewer* found = search(from, accelPass, false)) {
            // A disabled match counts only when no enabled one exists in this pass. Reported as
            // unique, it makes HandleLoopInput press Return on it, and ExecuteSelected then ends
            // the loop with nothing chosen.
            IsOnlyItem = true;
            return found;
        }
    }
    return nullptr;
}

void TTBView::ShowAccels(bool AShow)
{
    // Only a menu bar ever hides its underlines, and only when the system setting does not ask for
    // them throughout; for other views AShow makes no difference.
    const bool shown = AShow || !(style & vsMenuBar) || SystemSettings().KeyboardCues;
    if (shown == ((state & vsShowAccels) != 0))
        return;
    state ^= vsShowAccels;
    for (const auto& viewer : viewers)
        if (viewer->CaptionShown() && Accelerator(viewer->GetCaptionText()) != 0)
            InvalidateViewer(viewer.get());
}

void TTBView::SelectNext(TTBItemViewer* From, bool GoForward)
{
    Select(NextSelectable(From, GoForward));
    ScrollSelectedIntoView();
}

// Makes the open popup match the selection: another entry's popup is closed even if the selected
// one has none to open. The result says whether a popup is open now, also when it was open before,
// in which case SelectFirst has no effect.
bool TTBView::OpenSubmenu(bool SelectFirst)
{
    StopTimer(vtOpen);
    StopTimer(vtClose);
    if (selected != openViewer) {
        CloseChildPopups();
        if (selected && selected->Item->Enabled() && (selected->Item->ItemStyle() & sfSubmenu))
            selected->Item->CreatePopup(this, selected, !isToolbar, SelectFirst, false, TPoint{},
                                        TTBPopupAlignment::Left);
    }
    return openPopup != nullptr;
}

void TTBView::CloseChildPopups()
{
    if (!openPopup)
        return;
    // The deepest popup goes first. Both pointers are cleared before the delete, so nothing
    // running during the destruction can reach the dying popup through this view, and
    // PopupDestroyed called for it returns at once.
    openPopup->View()->CloseChildPopups();
    TTBPopupWindow* popup = openPopup;
    TTBItemViewer* viewer = openViewer;
    openPopup = nullptr;
    openViewer = nullptr;
    state |= vsPopupClosed;
    delete popup;
    if (viewer)
        InvalidateViewer(viewer);
}

void TTBView::SetOpenPopup(TTBItemViewer* AViewer, TTBPopupWindow* APopup)
{
    openViewer = AViewer;
    openPopup = APopup;
    if (AViewer)
        InvalidateViewer(AViewer);
}

void TTBView::PopupDestroyed(const TTBPopupWindow* APopup)
{
    // A popup that is no longer the open one must not clear the pointers, which may already belong
    // to its successor.
    if (openPopup != APopup)
        return;
    openPopup = nullptr;
    if (openViewer)
        InvalidateViewer(openViewer);
    openViewer = nullptr;
}

TTBView* TTBView::OpenViewerView() const
{
    return openPopup ? openPopup->View() : nullptr;
}

void TTBView::StartTimer(TTBViewTimer Kind, int Milliseconds)
{
    // Views that are not popups have no timers, so a call for them does nothing. The activeTimers
    // bit is set only past this test, which is why StopTimer can use window without testing it.
    if (!isPopup || !window)
        return;
    StopTimer(Kind);
    SetTimer(window->Handle(), ViewTimerBaseId + Kind, static_cast<UINT>(Milliseconds));
    activeTimers |= 1u << Kind;
}

void TTBView::StopTimer(TTBViewTimer Kind)
{
    if (!TimerActive(Kind))
        return;
    KillTimer(window->Handle(), ViewTimerBaseId + Kind);
    activeTimers &= ~(1u << Kind);
}

void TTBView::StopAllTimers()
{
    for (TTBViewTimer kind : {vtOpen, vtClose, vtScrollUp, vtScrollDown})
        StopTimer(kind);
}

void TTBView::TimerTick(TTBViewTimer Kind)
{
    switch (Kind) {
    case vtOpen:
        // Closing first clears openViewer, so OpenSubmenu cannot take the selected entry for one
        // already open. OpenSubmenu also stops both timers; a window timer repeats until it is
        // killed, which is why vtClose below has to stop its own.
        CloseChildPopups();
        OpenSubmenu(false);
        break;
    case vtClose:
        StopTimer(vtClose);
        CloseChildPopups();
        break;
    case vtScrollUp:
    case vtScrollDown: {
        const bool down = Kind == vtScrollDown;
        if (down ? showDownArrow : showUpArrow)
            Scroll(down);
        else
            StopTimer(Kind);
        break;
    }
    }
}

// Carries out the selection as Return does: a submenu opens and the loop goes on, while a plain
// item or a combo becomes ClickItem and ends it. With nothing selected, or a disabled item, the
// loop ends without a choice.
void TTBView::ExecuteSelected(TTBLoopState& Loop)
{
    if (!selected || !selected->Item->Enabled()) {
        Loop.Done = true;
        return;
    }
    if (!(selected->Item->ItemStyle() & sfCombo) && OpenSubmenu(true)) {
        if (isToolbar)
            state |= vsMenuMode;
        // The mouse may have opened it with nothing selected: the keys go on from its first entry.
        if (TTBView* submenu = OpenViewerView(); !submenu->selected)
            submenu->SelectNext(nullptr, true);
        return;
    }
    GivePriority(selected);
    Loop.ClickItem = selected->Item;
    Loop.Done = true;
}

// Needs a parentView, so it must not be called on the loop's root. Clearing vsMenuMode on a
// toolbar leaves the title selected with its menu closed, and hovering over other titles no longer
// opens theirs.
void TTBView::BackOneLevel()
{
    // Closing frees this view: only the parent is used.
    TTBView* parent = parentView;
    if (parent->isToolbar)
        parent->state &= ~vsMenuMode;
    parent->CloseChildPopups();
}

void TTBView::ToolbarNeighbour(TTBView& Toolbar, bool GoForward)
{
    Toolbar.Select(Toolbar.NextSelectable(Toolbar.selected, GoForward));
    // In menu mode the open menu travels along: OpenSubmenu closes the old title's popup before
    // opening the new one. When the key came from inside that popup, the view that called this
    // method is gone on return.
    if ((Toolbar.state & vsMenuMode) && Toolbar.selected &&
        !(Toolbar.selected->Item->ItemStyle() & sfNoAutoOpen))
        Toolbar.OpenSubmenu(true);
    else
        Toolbar.CloseChildPopups();
}

// Sets Key to 0 for a key it handled. Any other key comes back unchanged with no menu closed, so
// the caller may go on using this view and try the key as an accelerator.
void TTBView::KeyDown(WORD& Key, TShiftState Shift, TTBLoopState& Loop)
{
    TTBView* toolbar = GetToolbarView();
    const bool horizontalToolbar = toolbar && toolbar->orientation != tbvoVertical;
    switch (Key) {
    case VK_TAB:
        SelectNext(selected, !(Shift & ssShift));
        break;
    case VK_RETURN:
        // Nothing is chosen yet in a submenu the mouse opened: Return is for the entry the pointer
        // rests on in the menu it opened from, such as a split entry whose submenu opened beside it.
        // That may close this view.
        if (!selected && parentView)
            parentView->ExecuteSelected(Loop);
        else
            ExecuteSelected(Loop);
        break;
    case VK_MENU:
    case VK_F10:
        Loop.Done = true;
        break;
    case VK_ESCAPE:
        // Closing the last menu open ends a loop the mouse began: the keys go back to the window.
        if (this == Loop.RootView || (Loop.StartedByMouse && parentView == Loop.RootView))
            Loop.Done = true;
        else
            BackOneLevel();
        break;
    case VK_HOME:
    case VK_END:
        SelectNext(nullptr, Key == VK_HOME);
        break;
    case VK_LEFT:
    case VK_RIGHT:
        if (toolbar == this && orientation == tbvoVertical) {
            if (OpenSubmenu(true))
                state |= vsMenuMode;
        } else if (Key == VK_RIGHT && isPopup && OpenSubmenu(true)) {
            // The entry's submenu opened.
        } else if (horizontalToolbar) {
            // Right on an entry without a submenu moves to the next title from any depth. Left
            // moves to the previous title only from the toolbar or a first-level menu; from a
            // submenu two levels down it closes just that submenu.
            if (Key == VK_RIGHT || toolbar == this || parentView == toolbar)
                ToolbarNeighbour(*toolbar, Key == VK_RIGHT);
            else
                BackOneLevel();
        } else if (Key == VK_LEFT && this != Loop.RootView)
            BackOneLevel();
        break;
    case VK_UP:
    case VK_DOWN:
        if (toolbar == this && horizontalToolbar) {
            if (OpenSubmenu(true))
                state |= vsMenuMode;
        } else
            SelectNext(selected, Key == VK_DOWN);
        break;
    case VK_F1:
        // The entry the user points at says most; a submenu's own topic covers entries without one.
        for (const TTBView* view = this; view; view = view->parentView)
            if (view->selected && view->selected->Item->HelpContext() != 0) {
                Loop.HelpContext = view->selected->Item->HelpContext();
                Loop.Done = true;
                break;
            }
        break;
    default:
        return;
    }
    // This view may have been freed above, so nothing but the caller's variable is touched here.
    Key = 0;
}

TTBView* TTBView::DeepestOpenView()
{
    TTBView* view = this;
    while (TTBView* below = view->OpenViewerView())
        view = below;
    return view;
}

TTBView* TTBView::PopupViewAt(TPoint P)
{
    for (TTBView* view = this; view; view = view->OpenViewerView()) {
        if (!view->isPopup)
            continue;
        // The frame around a popup's viewers belongs to the popup too.
        const TWinControl* frame = view->window->Parent();
        const TRect r = frame ? frame->BoundsRect() : view->window->BoundsRect();
        if (PtInRect(r, P))
            return view;
    }
    return nullptr;
}

// Relies on the flags the last UpdateHover left, so it has to be called after one. A capture wins
// over a selection under the pointer, and that over a window the pointer is merely in; in this
// last case a view is returned with Viewer null.
TTBView* TTBView::ViewUnderMouse(TTBItemViewer*& Viewer)
{
    Viewer = nullptr;
    for (TTBView* view = this; view; view = view->OpenViewerView())
        if (view->capture) {
            Viewer = view->selected;
            return view;
        }
    for (TTBView* view = this; view; view = view->OpenViewerView())
        if (view->selected && view->mouseOverSelected) {
            Viewer = view->selected;
            return view;
        }
    for (TTBView* view = this; view; view = view->OpenViewerView())
        if (view->state & vsMouseInWindow)
            return view;
    return nullptr;
}

void TTBView::HoverView(TPoint P, bool SelectOnHover, int ShowDelay, const TTBView& Root)
{
    const TTBItemViewer* before = selected;
    UpdateSelection(&P, SelectOnHover);
    const bool over = (state & vsMouseInWindow) != 0;
    if (over && selected != openViewer &&
        (openPopup || (selected && (selected->Item->ItemStyle() & sfSubmenu)))) {
        if (isToolbar) {
            if (this != &Root && !capture)
                state |= vsMenuMode;
            if (state & vsMenuMode)
                OpenSubmenu(false);
        } else if (!TimerActive(vtOpen)) {
            // The close timer starts once, when the pointer leaves the open entry, while the open
            // timer starts afresh with each new entry. With a delay of 400, reaching one entry at
            // 0 and another at 200 closes the old submenu at 400 and opens the new one at 600.
            StartTimer(vtClose, ShowDelay);
            StartTimer(vtOpen, ShowDelay);
        } else if (selected != before)
            StartTimer(vtOpen, ShowDelay);
    }
    const int y = ClientPoint(*this, P).Y;
    // The test of over is needed because y alone would also match a pointer above or beside the
    // menu.
    const bool onUpArrow = over && showUpArrow && y < tbMenuScrollArrowHeight;
    const bool onDownArrow = over && showDownArrow && y >= window->ClientHeight() - tbMenuScrollArrowHeight;
    for (const auto& [arrow, on] : {std::pair{vtScrollUp, onUpArrow}, std::pair{vtScrollDown, onDownArrow}}) {
        if (!on)
            StopTimer(arrow);
        else if (!TimerActive(arrow))
            StartTimer(arrow, ScrollTimerInterval);
    }
}

void TTBView::UpdateHover(TPoint P, bool SelectOnHover)
{
    const int delay = GetMenuShowDelay();
    for (TTBView* view = this; view; view = view->OpenViewerView())
        if (view->capture) {
            view->HoverView(P, SelectOnHover, delay, *this);
            // A held button shows no hint.
            CancelHint();
            return;
        }
    // The views are gathered beforehand because HoverView can close the popups below its view.
    // Going from the deepest up, those have had their turn by then, and popups opened on the way
    // are not visited.
    std::vector<TTBView*> open;
    for (TTBView* view = this; view; view = view->OpenViewerView())
        open.push_back(view);
    // From the deepest menu up: a menu the mouse reached settles the one it opened from.
    for (auto view = open.rbegin(); view != open.rend(); ++view)
        (*view)->HoverView(P, SelectOnHover, delay, *this);
    PassHint(P);
}

void TTBView::PassHint(TPoint P)
{
    // The loop holds the mouse: the hint handling hears of the pointer only through it.
    const TTBView* shown = nullptr;
    for (const TTBView* view = this; view; view = view->OpenViewerView())
        if (view->selected)
            shown = view;
    // An entry whose own menu is open shows no hint: the hint would lie over that menu.
    const bool menuOpen = shown && shown->selected == shown->openViewer;
    if (shown && !menuOpen &&
        ((shown->style & vsShowHints) || (shown->selected->Item->EffectiveOptions() & tboShowHint)))
        HintMouseMove(*shown->window, P);
    else
        CancelHint();
}

namespace {
// Where a screen point lies in a viewer of a view.
TPoint InViewer(const TTBView& view, const TTBItemViewer& viewer, TPoint screen)
{
    const TPoint p = ClientPoint(view, screen);
    return TPoint{p.X - viewer.BoundsRect.Left, p.Y - viewer.BoundsRect.Top};
}
} // namespace

// Handles one input for the whole chain of open views, with this view as the root. tvSwallow keeps
// the input from its window, tvDispatch passes it on, and tvEnd ends the loop over a press that
// belongs elsewhere. A loop finished by Loop.Done still swallows the input that finished it.
TTrackVerdict TTBView::HandleLoopInput(const TTrackInput& Input, TTBLoopState& Loop, bool TrackRightButton)
{
    TMouseRecord& mouse = Mouse();
    const bool tracked = Input.Button == mbLeft || (Input.Button == mbRight && TrackRightButton);
    const TShiftState held = ssLeft | (TrackRightButton ? ssRight : 0);
    TTBItemViewer* viewer = nullptr;
    switch (Input.Kind) {
    case tiMouseDown:
    case tiDblClick:
        if (Input.Button == mbMiddle || (Input.Kind == tiDblClick && Input.Button == mbRight))
            return tvSwallow;
        // A press outside the menus ends the loop and reaches what is there.
        if (!PopupViewAt(Input.Pos)) {
            if (isPopup || !InClientArea(*this, Input.Pos))
                return tvEnd;
            if (Input.Button == mbLeft && isToolbar) {
                UpdateHover(Input.Pos, true);
                ViewUnderMouse(viewer);
                if (!viewer || (viewer->Item->ItemStyle() & sfNoClick))
                    return tvEnd;
            }
        }
        if (!tracked)
            return tvDispatch;
        CancelHint();
        state &= ~vsIgnoreFirstMouseUp;
        UpdateHover(Input.Pos, true);
        if (TTBView* view = ViewUnderMouse(viewer); view && viewer) {
            const TPoint p = InViewer(*view, *viewer, Input.Pos);
            viewer->MouseDown(Input.Shift | (Input.Kind == tiDblClick ? ssDouble : 0), p.X, p.Y, Loop);
        }
        // Also overwrites the unknown position a cancelled capture may have left, so the press is
        // not followed by a second hover below.
        mouse.lastPos = Input.Pos;
        break;
    case tiMouseUp:
        if (Input.Button == mbMiddle)
            return tvSwallow;
        if (!tracked)
            return tvDispatch;
        // Without selecting on hover, a release picks nothing in a view that has no selection yet.
        UpdateHover(Input.Pos, false);
        if (TTBView* view = ViewUnderMouse(viewer); view && viewer) {
            const TPoint p = InViewer(*view, *viewer, Input.Pos);
            viewer->MouseUp(p.X, p.Y, Loop);
        } else if (!PopupViewAt(Input.Pos)) {
            if (state & vsIgnoreFirstMouseUp)
                state &= ~vsIgnoreFirstMouseUp;
            else
                Loop.Done = true;
        }
        break;
    case tiMouseMove:
        // Windows also sends mouse moves when the pointer has not moved, for instance when a
        // window appears beneath it. Acting on those would replace a selection just made by the
        // keyboard.
        if (Input.Pos.X != mouse.lastPos.X || Input.Pos.Y != mouse.lastPos.Y) {
            mouse.lastPos = Input.Pos;
            UpdateHover(Input.Pos, true);
        }
        break;
    case tiMouseWheel:
        break;
    case tiKeyUp:
        CancelHint();
        return tvDispatch;
    case tiKeyDown: {
        CancelHint();
        // Keys other than F1 are swallowed while a tracked button is held, so a menu cannot be
        // closed by the keyboard in the middle of a press.
        if ((Input.Shift & held) && Input.Key != VK_F1)
            break;
        TTBView* deepest = DeepestOpenView();
        WORD key = Input.Key;
        // The key may close the deepest menu: deepest is not used after it.
        deepest->KeyDown(key, Input.Shift, Loop);
        // A key left non-zero was not handled, so deepest still exists and can be searched.
        if (key == 0 || Loop.Done || Input.Char == 0)
            break;
        bool unique = false;
        if (TTBItemViewer* found = deepest->FindAccel(deepest->selected, Input.Char, false, unique)) {
            deepest->Select(found);
            if (unique) {
                WORD enter = VK_RETURN;
                deepest->KeyDown(enter, 0, Loop);
            }
            // Enter may have opened a submenu, but the menu stays.
            found->View->ScrollSelectedIntoView();
        } else
            MessageBeep();
        break;
    }
    case tiTimer: {
        if (Input.TimerId < ViewTimerBaseId || Input.TimerId > ViewTimerBaseId + vtScrollDown)
            return tvDispatch;
        TTBView* view = this;
        // Each popup numbers its timers alike, so the window handle decides whose timer it is. A
        // tick for a popup no longer in the chain is passed on.
        while (view && !(view->isPopup && view->window->Handle() == Input.Window))
            view = view->OpenViewerView();
        if (!view)
            return tvDispatch;
        view->TimerTick(static_cast<TTBViewTimer>(Input.TimerId - ViewTimerBaseId));
        break;
    }
    }
    if (mouse.lastPos.X == UnknownPosition) {
        mouse.lastPos = GetCursorPos();
        UpdateHover(mouse.lastPos, true);
    }
    if (Loop.Done)
        EndTracking();
    return tvSwallow;
}

void TTBView::TrackLoop(bool MouseDown, bool MenuMode, TTBLoopState& Loop, bool TrackRightButton,
                        bool SelectFirst)
{
    ValidatePositions();
    state = MenuMode ? state | vsMenuMode : state & ~vsMenuMode;
    state |= vsModal;
    TakeMouse(*this);
    // Both ways out run this, normal and by exception, so that TakeMouse is matched and vsModal
    // does not stay set, which would make EnterToolbarLoop refuse every later loop.
    const auto end = [this] {
        CancelHint();
        CancelCapture();
        state &= ~vsModal;
        GiveBackMouse();
    };
    try {
        // The press that started the loop came before it, so it is replayed here on the selected
        // viewer. It may already finish the loop, as on a disabled button, and then no input is
        // waited for.
        if (MouseDown && selected) {
            const TPoint p = InViewer(*this, *selected, GetCursorPos());
            selected->MouseDown(0, p.X, p.Y, Loop);
        }
        if (!Loop.Done && MenuMode)
            OpenSubmenu(SelectFirst);
        if (!Loop.Done)
            ::TrackInput(
                [&](const TTrackInput& input) { return HandleLoopInput(input, Loop, TrackRightButton); });
    } catch (...) {
        end();
        throw;
    }
    end();
}

void TTBView::EnterToolbarLoop(unsigned Options)
{
    if (!isToolbar || (state & vsModal))
        return;
    // Flags left from an earlier use, such as vsMenuMode or vsMouseInWindow, are dropped; only the
    // state of the underlines carries over.
    state &= vsShowAccels;
    TTBLoopState loop;
    loop.RootView = this;
    loop.StartedByMouse = (Options & tlStartedByMouse) != 0;
    const auto after = [this] {
        StopAllTimers();
        CloseChildPopups();
        const TPoint cursor = GetCursorPos();
        // Brings vsMouseInWindow in line with where the pointer is now; the selection this may
        // make is dropped again by the last step.
        UpdateSelection(&cursor, true);
        ShowAccels(false);
        Select(nullptr);
    };
    try {
        TrackLoop(Options & tlStartedByMouse, Options & tlMenuMode, loop, false, Options & tlSelectFirst);
    } catch (...) {
        after();
        throw;
    }
    after();
    // Runs after the menus are closed and the mouse is given back, so the chosen item does not act
    // inside the loop. An exception skips it.
    ExecuteTrackResult(loop);
}

void ExecuteTrackResult(const TTBLoopState& Loop)
{
    // A chosen item takes precedence over a help request; a cancelled loop has neither and does
    // nothing.
    if (Loop.ClickItem)
        Loop.ClickItem->PostClick();
    else if (Loop.HelpContext != 0)
        Application->HelpContext(Loop.HelpContext);
}
