// How a view selects its viewers, takes keys and runs the modal loop in which a toolbar button is
// pressed or a menu is used.

#include "platform/vcl/Controls.h"
#include "platform/vcl/SystemSettings.h"
#include "toolbars/TB2Item.h"
#include "toolbars/TB2View.h"

#include <cctype>
#include <climits>
#include <string>

namespace {
// Marks the last mouse position as unknown, so that the loop works the hover out again after the
// capture changed hands.
constexpr int UnknownPosition = INT_MIN;

// The loops' view of the mouse, shared by all views: where the input being handled happened, and
// the last position a loop acted on.
struct TMouseRecord
{
    TPoint messagePos;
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
    return p.X >= client.Left && p.X < client.Right && p.Y >= client.Top && p.Y < client.Bottom;
}

// A viewer the keyboard or the mouse may move to.
bool Selectable(const TTBItemViewer& viewer)
{
    return (viewer.Show || viewer.Clipped) && viewer.Item->Visible() &&
           (viewer.Item->ItemStyle() & sfSelectable);
}

// The accelerator of a caption: the character after its last single "&" ("&&" is an "&"); 0 for
// none.
char Accelerator(const std::string& caption)
{
    char found = 0;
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
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
}

void TakeMouse(TTBView& view)
{
    TMouseRecord& mouse = Mouse();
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

void TTBItemViewer::MouseDown(TShiftState, int X, int Y, TTBLoopState& Loop)
{
    if (!Item->Enabled()) {
        if (IsToolbarStyle() && View == Loop.RootView)
            Loop.Done = true;
        return;
    }
    // A press on a menu entry's button part waits for the release; opening a submenu needs the
    // popup windows, which the press does not reach yet.
    if (!IsPtInButtonPart(X, Y) || !IsToolbarStyle())
        return;
    if (View->GetToolbarView() == View)
        View->SetState(View->State() & ~vsMenuMode);
    View->SetCapture(true);
    View->InvalidateViewer(this);
}

void TTBItemViewer::MouseUp(int X, int Y, TTBLoopState& Loop)
{
    const bool wasCaptured = View->Capture();
    View->CancelCapture();
    if (View->MouseOverSelected() && Item->Enabled() && !(Item->ItemStyle() & sfNoClick)) {
        const bool clicks =
            !(Item->ItemStyle() & sfSubmenu) || ((Item->ItemStyle() & sfCombo) && IsPtInButtonPart(X, Y));
        // The arrow part of a submenu item opens the submenu on the press, not the release.
        if (clicks && (wasCaptured || !IsToolbarStyle())) {
            Loop.ClickItem = Item;
            Loop.Done = true;
        }
    } else if (View == Loop.RootView && !View->IsPopup())
        Loop.Done = true;
}

void TTBView::CancelCapture()
{
    if (!capture)
        return;
    capture = false;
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
    return !capture || selected->IsPtInButtonPart(client.X - selected->BoundsRect.Left,
                                                  client.Y - selected->BoundsRect.Top);
}

void TTBView::Select(TTBItemViewer* Value)
{
    if (Value == selected) {
        const bool over = IsOverSelected(Mouse().messagePos);
        if (over != mouseOverSelected) {
            mouseOverSelected = over;
            if (selected && capture && (selected->Item->ItemStyle() & sfRepaintOnPush))
                InvalidateViewer(selected);
        }
        return;
    }
    CancelCapture();
    TTBItemViewer* old = selected;
    if (old)
        old->Leaving();
    selected = Value;
    mouseOverSelected = IsOverSelected(Mouse().messagePos);
    for (TTBItemViewer* viewer : {old, Value})
        if (viewer && (viewer->Item->ItemStyle() & sfRepaintOnSelect))
            InvalidateViewer(viewer);
    if (Value)
        Value->Entering();
}

void TTBView::UpdateSelection(const TPoint* P, bool SelectOnHover)
{
    ValidatePositions();
    TTBItemViewer* candidate = isPopup || (state & vsModal) ? selected : nullptr;
    if (P && InClientArea(*this, *P)) {
        if (!(state & vsModal) || isPopup)
            candidate = nullptr;
        state |= vsMouseInWindow;
        if (SelectOnHover || selected)
            if (TTBItemViewer* under = ViewerAtPoint(ClientPoint(*this, *P)))
                candidate = under;
    } else
        state &= ~vsMouseInWindow;
    if (capture)
        candidate = selected;
    Select(candidate);
}

TTBItemViewer* TTBView::NextSelectable(TTBItemViewer* CurViewer, bool GoForward)
{
    ValidatePositions();
    const int count = ViewerCount();
    if (count == 0)
        return nullptr;
    const int step = GoForward ? 1 : count - 1;
    int start = CurViewer ? IndexOf(CurViewer) : (GoForward ? count - 1 : 0);
    for (int i = (start + step) % count, n = 0; n < count; i = (i + step) % count, ++n)
        if (Selectable(*Viewers(i)))
            return Viewers(i);
    return nullptr;
}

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
            IsOnlyItem = search(IndexOf(found), accelPass, true) == found;
            return found;
        }
        if (TTBItemViewer* found = search(from, accelPass, false)) {
            IsOnlyItem = true;
            return found;
        }
    }
    return nullptr;
}

void TTBView::ShowAccels(bool AShow)
{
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

void TTBView::KeyDown(WORD& Key, TShiftState Shift, TTBLoopState& Loop)
{
    TTBView* toolbar = GetToolbarView();
    const bool horizontalToolbar = toolbar == this && orientation != tbvoVertical;
    switch (Key) {
    case VK_TAB:
        SelectNext(selected, !(Shift & ssShift));
        break;
    case VK_RETURN:
        if (selected && selected->Item->Enabled()) {
            // An item that opens a submenu waits for the popup windows.
            if ((selected->Item->ItemStyle() & (sfSubmenu | sfCombo)) == sfSubmenu)
                break;
            GivePriority(selected);
            Loop.ClickItem = selected->Item;
        }
        Loop.Done = true;
        break;
    case VK_MENU:
    case VK_F10:
    case VK_ESCAPE:
        // In a submenu Escape goes back one level; without popup windows every view is the
        // loop's root.
        Loop.Done = true;
        break;
    case VK_HOME:
    case VK_END:
        SelectNext(nullptr, Key == VK_HOME);
        break;
    case VK_LEFT:
    case VK_RIGHT:
        // On a vertical toolbar these open the submenu, as Up and Down do on a horizontal one.
        if (toolbar == this && orientation == tbvoVertical)
            return;
        SelectNext(selected, Key == VK_RIGHT);
        break;
    case VK_UP:
    case VK_DOWN:
        if (horizontalToolbar)
            return;
        SelectNext(selected, Key == VK_DOWN);
        break;
    default:
        return;
    }
    Key = 0;
}

TTBItemViewer* TTBView::ViewerUnderMouse()
{
    return capture || mouseOverSelected ? selected : nullptr;
}

TTrackVerdict TTBView::HandleLoopInput(const TTrackInput& Input, TTBLoopState& Loop, bool TrackRightButton)
{
    TMouseRecord& mouse = Mouse();
    const auto hover = [&](bool selectOnHover) { UpdateSelection(&Input.Pos, selectOnHover); };
    if (Input.Kind != tiKeyDown && Input.Kind != tiTimer)
        mouse.messagePos = Input.Pos;
    const bool tracked = Input.Button == mbLeft || (Input.Button == mbRight && TrackRightButton);
    const TShiftState held = ssLeft | (TrackRightButton ? ssRight : 0);
    switch (Input.Kind) {
    case tiMouseDown:
    case tiDblClick:
        if (Input.Button == mbMiddle || (Input.Kind == tiDblClick && Input.Button == mbRight))
            return tvSwallow;
        // A press elsewhere ends the loop and reaches what is there.
        if (isPopup || !InClientArea(*this, Input.Pos))
            return tvEnd;
        hover(true);
        if (Input.Button == mbLeft && isToolbar &&
            (!ViewerUnderMouse() || (selected->Item->ItemStyle() & sfNoClick)))
            return tvEnd;
        if (!tracked)
            return tvDispatch;
        if (TTBItemViewer* viewer = ViewerUnderMouse()) {
            const TPoint p = ClientPoint(*this, Input.Pos);
            viewer->MouseDown(Input.Shift | (Input.Kind == tiDblClick ? ssDouble : 0),
                              p.X - viewer->BoundsRect.Left, p.Y - viewer->BoundsRect.Top, Loop);
        }
        mouse.lastPos = Input.Pos;
        break;
    case tiMouseUp:
        if (Input.Button == mbMiddle)
            return tvSwallow;
        if (!tracked)
            return tvDispatch;
        hover(false);
        if (TTBItemViewer* viewer = ViewerUnderMouse()) {
            const TPoint p = ClientPoint(*this, Input.Pos);
            viewer->MouseUp(p.X - viewer->BoundsRect.Left, p.Y - viewer->BoundsRect.Top, Loop);
        } else if (!isPopup && isToolbar)
            Loop.Done = true;
        break;
    case tiMouseMove:
        if (Input.Pos.X != mouse.lastPos.X || Input.Pos.Y != mouse.lastPos.Y) {
            mouse.lastPos = Input.Pos;
            hover(true);
        }
        break;
    case tiMouseWheel:
        break;
    case tiKeyDown: {
        if (Input.Shift & held)
            break;
        WORD key = Input.Key;
        KeyDown(key, Input.Shift, Loop);
        if (key == 0 || Loop.Done || Input.Char == 0)
            break;
        bool unique = false;
        if (TTBItemViewer* found = FindAccel(selected, Input.Char, false, unique)) {
            Select(found);
            if (unique) {
                WORD enter = VK_RETURN;
                KeyDown(enter, 0, Loop);
            }
            ScrollSelectedIntoView();
        } else
            MessageBeep();
        break;
    }
    case tiTimer:
        return tvDispatch;
    }
    if (mouse.lastPos.X == UnknownPosition) {
        mouse.lastPos = mouse.messagePos;
        UpdateSelection(&mouse.lastPos, true);
    }
    if (Loop.Done)
        EndTracking();
    return tvSwallow;
}

void TTBView::TrackLoop(bool MouseDown, bool MenuMode, TTBLoopState& Loop, bool TrackRightButton)
{
    ValidatePositions();
    state = MenuMode ? state | vsMenuMode : state & ~vsMenuMode;
    state |= vsModal;
    TakeMouse(*this);
    const auto end = [this] {
        CancelCapture();
        state &= ~vsModal;
        GiveBackMouse();
    };
    try {
        if (MouseDown && selected) {
            const TPoint p = ClientPoint(*this, Mouse().messagePos);
            selected->MouseDown(0, p.X - selected->BoundsRect.Left, p.Y - selected->BoundsRect.Top, Loop);
        }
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
    state &= vsShowAccels;
    TTBLoopState loop;
    loop.RootView = this;
    const auto after = [this] {
        const TPoint cursor = GetCursorPos();
        UpdateSelection(&cursor, true);
        ShowAccels(false);
        Select(nullptr);
    };
    try {
        TrackLoop(Options & tlStartedByMouse, Options & tlMenuMode, loop, false);
    } catch (...) {
        after();
        throw;
    }
    after();
    ExecuteTrackResult(loop);
}

void ExecuteTrackResult(const TTBLoopState& Loop)
{
    if (Loop.ClickItem)
        Loop.ClickItem->PostClick();
}
