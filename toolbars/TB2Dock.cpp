#include "toolbars/TB2Dock.h"

#include "platform/vcl/DragOutline.h"
#include "platform/vcl/Edges.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/SystemSettings.h"
#include "platform/vcl/Tracking.h"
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
    static std::vector<TTBCustomDockableWindow*> windows;
    return windows;
}

// Whether the application holds the activation, as the activation hook last told; a program
// starts active, having just been started by its user.
bool applicationActive = true;

// One axis of a resize: the moving edge follows the cursor by Delta, and stops where the length
// would pass Minimum or a positive Maximum, so the opposite edge never moves.
void SizeAxis(int& low, int& high, bool movesLow, bool movesHigh, int delta, int minimum, int maximum)
{
    if (!movesLow && !movesHigh)
        return;
    (movesLow ? low : high) += delta;
    int length = std::max(high - low, minimum);
    if (maximum > 0)
        length = std::min(length, maximum);
    if (movesLow)
        low = high - length;
    else
        high = low + length;
}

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

TTBCustomDockableWindow::~TTBCustomDockableWindow()
{
    BeginDestroy();
    for (TTBDock* dock : {currentDock, lastDock})
        if (dock)
            dock->ListWindow(false, this);
    TB2HookClients().RemoveHookClient(HookProc);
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
    ChangeDock(value, false);
}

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

void TTBCustomDockableWindow::ChangeDock(TTBDock* dock, bool floating)
{
    TWinControl* newParent = dock;
    if (!dock) {
        TForm& form = ValidToolWindowParentForm();
        newParent = floating ? &FloatingFrameFor(form) : &form;
    }
    if (newParent == Parent()) {
        currentDock = dock;
        return;
    }
    TTBDock* old = currentDock;
    // Both docks lay out once, after the move, the new one first.
    for (TTBDock* site : {old, dock})
        if (site)
            site->BeginUpdate();
    if (old) {
        if (!(useLastDock && lastDock == old))
            old->ListWindow(false, this);
        old->UpdateShownList(this, true);
    }
    currentDock = dock;
    shrunkLength = 0;
    SetParent(newParent);
    FreeLeftFloatingParent();
    ListFloating(this, floating);
    effectiveRow = -1;
    RecalcNCArea();
    if (dock) {
        if (useLastDock)
            SetLastDock(dock);
        dock->ListWindow(true, this);
    }
    Arrange();
    if (floating) {
        floatingParent->SetBounds(floatPoint.X, floatPoint.Y, floatingParent->Width(),
                                  floatingParent->Height());
        UpdateVisibility();
    }
    for (TTBDock* site : {dock, old})
        if (site)
            site->EndUpdate();
    if (OnDockChanged && !Destroying())
        OnDockChanged(this);
}

void TTBCustomDockableWindow::DockGone(const TTBDock* dock)
{
    if (currentDock == dock)
        currentDock = nullptr;
    if (lastDock == dock)
        lastDock = nullptr;
    if (defaultDock == dock)
        defaultDock = nullptr;
}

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
    useLastDock = value;
    SetLastDock(value ? currentDock : nullptr);
}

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

void TTBCustomDockableWindow::SetBorderStyle(TFormBorderStyle value)
{
    borderStyle = value;
    InvalidateNonClient();
}

int TTBCustomDockableWindow::GripSize() const
{
    return GripMeasures[closeButtonWhenDocked][dragHandleStyle].size;
}

TSize TTBCustomDockableWindow::GetDockedNCAreaSize() const
{
    if (!currentDock)
        return TSize{0, 0};
    const int grip = currentDock->AllowDrag() ? GripSize() : 0;
    return currentDock->Vertical() ? TSize{4, 4 + grip} : TSize{4 + grip, 4};
}

TRect TTBCustomDockableWindow::GetDockedCloseButtonRect(bool LeftRight) const
{
    const int side = GripSize() - 3;
    const TPoint at = LeftRight ? Point(ClientWidth() - side + 2, 3) : Point(3, 2);
    return Rect(at.X, at.Y, at.X + side, at.Y + side);
}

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
    ++boundsUpdating;
    if (floating) {
        // The frame wraps the content: its client area is the window.
        const TRect insets = GetFloatingNCArea();
        floatingParent->SetBounds(floatingParent->Left(), floatingParent->Top(),
                                  size.cx + insets.Left + insets.Right, size.cy + insets.Top + insets.Bottom);
        SetBounds(0, 0, size.cx, size.cy);
    } else {
        SetBounds(Left(), Top(), size.cx, size.cy);
    }
    --boundsUpdating;
}

void TTBCustomDockableWindow::ToggleDockFloat()
{
    if (currentDock) {
        if (dockMode == dmCanFloat) {
            SetFloating(true);
            MoveOnScreen(true);
        }
        return;
    }
    if (lastDock) {
        SetCurrentDock(lastDock);
    } else if (defaultDock) {
        // Before any window at position 0: the start of the row.
        dockRow = 0;
        dockPos = -8;
        SetCurrentDock(defaultDock);
    }
}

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
    TWinControl::SetVisible(value);
    if (currentDock)
        currentDock->UpdateShownList(this);
    UpdateVisibility();
    if (OnVisibleChanged)
        OnVisibleChanged(this);
}

bool TTBCustomDockableWindow::Floating() const
{
    return floatingParent && Parent() == floatingParent;
}

TForm* TTBCustomDockableWindow::ToolWindowParentForm() const
{
    if (Floating())
        return &floatingParent->ParentForm();
    return GetParentForm(const_cast<TTBCustomDockableWindow*>(this));
}

void TTBCustomDockableWindow::SetFloating(bool Value)
{
    if (Value != Floating())
        ChangeDock(nullptr, Value);
}

void TTBCustomDockableWindow::MoveOnScreen(bool OnlyIfFullyOffscreen)
{
    if (!Floating())
        return;
    const TRect frame = floatingParent->BoundsRect();
    const TRect area =
        MonitorWorkAreaAt(Point((frame.Left + frame.Right) / 2, (frame.Top + frame.Bottom) / 2));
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
    SetFloatPoint(Point(left, top));
}

void TTBCustomDockableWindow::TrackSizing(int SizeHandle)
{
    if (!Floating())
        return;
    int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
    GetMinMaxSize(minWidth, minHeight, maxWidth, maxHeight);
    // The limits are the client's: the frame adds its border and caption.
    const TRect insets = GetFloatingNCArea();
    const int frameWidth = insets.Left + insets.Right;
    const int frameHeight = insets.Top + insets.Bottom;
    minWidth += frameWidth;
    minHeight += frameHeight;
    if (maxWidth > 0)
        maxWidth += frameWidth;
    if (maxHeight > 0)
        maxHeight += frameHeight;
    // Handles: left, right, top, top-left, top-right, bottom, bottom-left, bottom-right.
    const bool left = SizeHandle == 0 || SizeHandle == 3 || SizeHandle == 6;
    const bool right = SizeHandle == 1 || SizeHandle == 4 || SizeHandle == 7;
    const bool top = SizeHandle >= 2 && SizeHandle <= 4;
    const bool bottom = SizeHandle >= 5;

    const TRect start = floatingParent->BoundsRect();
    TRect current = start;
    const TPoint from = GetCursorPos();
    SizingBegin(SizeHandle);
    // The content's sizing state goes with the loop, however the loop ends.
    struct TSizingEnd
    {
        TTBCustomDockableWindow& window;
        ~TSizingEnd() { window.SizingEnd(); }
    } sizingEnd{*this};
    TDragOutline outline;
    const int thickness = GetFloatingBorderSize().cx;
    outline.Move(current, thickness);
    bool accept = false;
    try {
        accept = TrackLeftButton(
            *floatingParent,
            [&](TPoint pos) {
                current = start;
                SizeAxis(current.Left, current.Right, left, right, pos.X - from.X, minWidth, maxWidth);
                SizeAxis(current.Top, current.Bottom, top, bottom, pos.Y - from.Y, minHeight, maxHeight);
                SizingTrack(current);
                outline.Move(current, thickness);
            },
            [](WORD key) { return key == VK_ESCAPE; });
    } catch (...) {
        outline.Move(TRect{}, thickness);
        throw;
    }
    outline.Move(TRect{}, thickness);
    if (!accept)
        return;
    SizingApply();
    ++boundsUpdating;
    floatPoint = Point(current.Left, current.Top);
    floatingParent->SetBounds(current.Left, current.Top, current.Width(), current.Height());
    SetBounds(0, 0, current.Width() - frameWidth, current.Height() - frameHeight);
    --boundsUpdating;
    MoveOnScreen(true);
}

bool TTBCustomDockableWindow::ShouldBeShown() const
{
    if (!Visible())
        return false;
    if (!Floating())
        return true;
    const TForm& form = floatingParent->ParentForm();
    if (!form.Visible() || form.WindowState() == wsMinimized)
        return false;
    return !hideWhenInactive || applicationActive;
}

void TTBCustomDockableWindow::UpdateVisibility()
{
    if (Floating())
        floatingParent->SetVisible(ShouldBeShown());
}

void TTBCustomDockableWindow::SetHideWhenInactive(bool value)
{
    hideWhenInactive = value;
    UpdateVisibility();
}

void TTBCustomDockableWindow::HookProc(THookProcCode Code, HWND Wnd, WPARAM WParam, LPARAM LParam)
{
    if (Code == hcActivateApp)
        applicationActive = WParam != 0;
    if (Code == hcWindowPosChanged) {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(LParam);
        if (!(pos->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED)))
            return;
    }
    // A copy: showing or hiding a frame is itself a change of place the hook hears of.
    const std::vector<TTBCustomDockableWindow*> windows = FloatingWindows();
    for (TTBCustomDockableWindow* window : windows) {
        // A form going away takes its windows with it: there is nothing left to show.
        const TForm& form = window->floatingParent->ParentForm();
        if (!form.Destroying() && (Code == hcActivateApp || form.Handle() == Wnd))
            window->UpdateVisibility();
    }
}

void TTBCustomDockableWindow::SetFloatPoint(TPoint value)
{
    floatPoint = value;
    if (Floating())
        floatingParent->SetBounds(value.X, value.Y, floatingParent->Width(), floatingParent->Height());
}

void TTBCustomDockableWindow::FreeLeftFloatingParent()
{
    if (!floatingParent || Parent() == floatingParent)
        return;
    delete floatingParent;
    floatingParent = nullptr;
}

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

void TTBCustomDockableWindow::DrawGrip(TCanvas& canvas, bool leftRight) const
{
    const int grip = GripSize();
    const int extent = leftRight ? ClientWidth() : ClientHeight();
    // The grip area in row terms: along from 2, across from 2; turned for a column.
    const auto turned = [leftRight](int along0, int across0, int along1, int across1) {
        return leftRight ? Rect(across0, along0, across1, along1) : Rect(along0, across0, along1, across1);
    };
    canvas.Brush().SetColor(ColorToRGB(clBtnFace));
    canvas.FillRect(turned(2, 2, grip + 2, extent + 2));
    if (dragHandleStyle == dhNone)
        return;
    const bool withClose = closeButtonWhenDocked;
    int from = !leftRight && withClose ? grip : 2;
    int to = leftRight && withClose ? extent - grip + 4 : extent + 2;
    if (dragHandleStyle == dhSingle) {
        ++from;
        --to;
    }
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
    const int offset = closeButtonPressed ? 1 : 0;
    const TPoint mark = Point(button.Left + 2 + offset, button.Top + 2 + offset);
    const TColor text = ColorToRGB(clBtnText);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (CloseMark[y] & (0x80 >> x))
                canvas.SetPixels(mark.X + x, mark.Y + y, text);
}

void TTBCustomDockableWindow::PaintNonClient(TCanvas& Canvas)
{
    if (!currentDock)
        return;
    TRect frame = Rect(0, 0, Width(), Height());
    Canvas.Brush().SetColor(ColorToRGB(clBtnFace));
    if (borderStyle == bsSingle)
        DrawEdge(Canvas, frame, BDR_RAISEDINNER, BF_RECT);
    else
        Canvas.FrameRect(frame);
    Canvas.FrameRect(Rect(1, 1, Width() - 1, Height() - 1));
    if (!currentDock->AllowDrag())
        return;
    const bool leftRight = currentDock->Vertical();
    DrawGrip(Canvas, leftRight);
    if (closeButtonWhenDocked)
        DrawCloseButton(Canvas, leftRight);
}

void TTBCustomDockableWindow::DefaultHandler(TMessage& Message)
{
    TWinControl::DefaultHandler(Message);
    if (!currentDock)
        return;
    const TPoint screen = Point(LParamX(Message.LParam), LParamY(Message.LParam));
    const TPoint client = ScreenToClient(screen);
    const TRect insets = NonClientInsets();
    const TPoint inWindow = Point(client.X + insets.Left, client.Y + insets.Top);
    const TRect close = GetDockedCloseButtonRect(currentDock->Vertical());
    const bool overClose = inWindow.X >= close.Left && inWindow.X < close.Right && inWindow.Y >= close.Top &&
                           inWindow.Y < close.Bottom;
    switch (Message.Msg) {
    case WM_NCHITTEST:
        if (Message.Result != HTCLIENT)
            Message.Result =
                closeButtonWhenDocked && currentDock->AllowDrag() && overClose ? HTTBCloseButton : HTTBGrip;
        break;
    case WM_NCLBUTTONDOWN:
        if (static_cast<LRESULT>(Message.WParam) == HTTBCloseButton) {
            closeButtonTracking = true;
            closeButtonPressed = true;
            InvalidateNonClient();
        }
        break;
    case WM_NCMOUSEMOVE: {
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
            closeButtonTracking = false;
            closeButtonPressed = false;
            InvalidateNonClient();
            if (overClose)
                RequestClose();
        }
        break;
    case WM_NCMOUSELEAVE:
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

TTBDock::TTBDock(TComponent* AOwner) : TWinControl(AOwner)
{
    SetPosition(dpTop);
    OnMouseUp = [this](TObject*, TMouseButton button, TShiftState, int X, int Y) {
        if (button == mbRight)
            RightClicked(*this, X, Y);
    };
}

TTBDock::~TTBDock()
{
    BeginDestroy();
    for (TTBCustomDockableWindow* window : windows)
        window->DockGone(this);
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* window = dynamic_cast<TTBCustomDockableWindow*>(Controls(i)))
            window->DockGone(this);
}

void TTBDock::SetPosition(TTBDockPosition value)
{
    if (value != position && ControlCount() > 0)
        throw EInvalidOperation("Cannot change Position of a TTBDock if it already contains controls");
    position = value;
    static constexpr TAlign sides[] = {alTop, alBottom, alLeft, alRight};
    SetAlign(sides[value]);
    LayOutRows();
}

void TTBDock::SetAllowDrag(bool value)
{
    if (value == allowDrag)
        return;
    allowDrag = value;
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

void TTBDock::EndUpdate()
{
    if (updates > 0 && --updates == 0 && layoutRequested)
        LayOutRows();
}

void TTBDock::RightClicked(const TControl& control, int X, int Y) const
{
    if (popupMenu) {
        const TPoint at = control.ClientToScreen(TPoint{X, Y});
        popupMenu->Popup(at.X, at.Y);
    }
}

void TTBDock::AlignControls()
{
    LayOutRows();
}

void TTBDock::PaintNonClient(TCanvas& Canvas)
{
    // An empty dock is 0 thick: it draws no lines.
    if (shown.empty())
        return;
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

int TTBDock::GetHighestRow(bool UseEffective) const
{
    int highest = -1;
    for (const TTBCustomDockableWindow* window : windows)
        highest = std::max(highest, UseEffective ? window->effectiveRow : window->dockRow);
    return highest;
}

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
    int gap = 0;
    int overlap = 0;
    int fullLength = 0;
    int length = 0;
    int minLength = 0;
    TTBShrinkMode mode = smNone;
    int position = 0;
    bool rearrange = false;
    TSize size{};
};

// Takes what is over off the gaps of the row's windows up to last, the nearest first.
void RemoveGaps(std::vector<TRowSlot*>& row, size_t last, int limit)
{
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
    const int given = std::min(wanted, slot.length - slot.minLength);
    slot.length -= given;
    return given;
}

// Finds the places along the row, then squeezes or stretches the windows to its length.
void PlaceRow(std::vector<TRowSlot*>& row, int available, int excess)
{
    int end = 0;
    int previousEnd = 0;
    int minStart = 0;
    int shift = 0;
    for (TRowSlot* slot : row) {
        const TTBCustomDockableWindow& window = *slot->window;
        int wanted = end == 0 && (window.FullSize() || window.Stretch()) ? 0 : window.DockPos() + shift;
        wanted = std::max(wanted, minStart);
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
        return;
    if (excess < 0)
        RemoveGaps(row, row.size() - 1, available);
    if (excess > 0) {
        // A window pushed over its predecessor takes the room from the chevron windows before it.
        int carry = 0;
        for (size_t i = 0; i < row.size(); ++i) {
            carry = std::min(carry + row[i]->overlap, excess);
            for (size_t j = i; carry > 0 && j-- > 0;)
                if (row[j]->mode == smChevron) {
                    const int given = GiveUp(*row[j], carry);
                    excess -= given;
                    carry -= given;
                }
        }
        for (size_t i = row.size(); excess > 0 && i-- > 0;)
            if (row[i]->mode == smChevron || (row[i]->mode == smWrap && row.size() == 1))
                excess -= GiveUp(*row[i], excess);
    }
    int run = 0;
    for (size_t i = 0; i < row.size(); ++i) {
        TRowSlot& slot = *row[i];
        const TTBCustomDockableWindow& window = *slot.window;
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
}
} // namespace

void TTBDock::LayOutRows()
{
    if (updates > 0) {
        layoutRequested = true;
        return;
    }
    ++updates;
    const bool vertical = Vertical();
    const TRect insets = NonClientInsets();
    const int ncWidth = insets.Left + insets.Right;
    const int ncHeight = insets.Top + insets.Bottom;
    if (shown.empty()) {
        const int thickness = fixAlign ? 1 : 0;
        vertical ? ApplyDockSize(thickness, Height()) : ApplyDockSize(Width(), thickness);
        --updates;
        layoutRequested = false;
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
    }
    std::stable_sort(slots.begin(), slots.end(), [](const TRowSlot& a, const TRowSlot& b) {
        return a.window->dockRow != b.window->dockRow ? a.window->dockRow < b.window->dockRow
                                                      : a.window->dockPos < b.window->dockPos;
    });
    int highest = GetHighestRow(false);
    // Moves every slot from first on, but except, whose rows are at least from one row further.
    const auto pushDown = [&slots](const TRowSlot* except, size_t first, int from) {
        for (size_t i = first; i < slots.size(); ++i) {
            TRowSlot& slot = slots[i];
            if (&slot == except || slot.insertRow < from)
                continue;
            ++slot.insertRow;
            if (slot.row >= from)
                ++slot.row;
        }
    };
    // A full-size window takes its row alone: the others of the row move below it.
    for (int r = 0; r <= highest; ++r)
        for (TRowSlot& slot : slots)
            if (slot.insertRow == r && slot.window->fullSize &&
                std::any_of(slots.begin(), slots.end(),
                            [&](const TRowSlot& other) { return &other != &slot && other.insertRow == r; })) {
                pushDown(&slot, 0, r);
                ++highest;
            }
    // Rows nobody keeps close up; a window shown elsewhere keeps its row here.
    for (int r = 0; r <= highest;) {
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
    for (int r = 0; r <= highest; ++r) {
        std::vector<TRowSlot*> row;
        int needed = 0;
        int fullSum = 0;
        for (size_t i = 0; i < slots.size(); ++i) {
            TRowSlot& slot = slots[i];
            if (slot.row != r)
                continue;
            TTBCustomDockableWindow& window = *slot.window;
            slot.fullLength =
                Along(window.GetBaseSize(), vertical) + Along(window.GetDockedNCAreaSize(), vertical);
            slot.length = slot.fullLength;
            slot.mode = window.GetShrinkMode();
            slot.minLength = std::min(window.GetMinShrinkSize(), slot.fullLength);
            needed += slot.mode == smChevron ? slot.minLength : slot.fullLength;
            if (needed > available && !row.empty() && !limitToOneRow) {
                // This window and every later one wrap to the next row.
                pushDown(nullptr, i, r);
                ++highest;
                break;
            }
            row.push_back(&slot);
            fullSum += slot.fullLength;
        }
        PlaceRow(row, available, fullSum - available);
    }
    for (TRowSlot& slot : slots) {
        slot.window->effectiveRow = slot.insertRow;
        slot.window->effectivePos = slot.position;
    }
    int total = 0;
    for (int r = 0; r <= highest; ++r) {
        int thickness = 0;
        for (TRowSlot& slot : slots) {
            if (slot.row != r)
                continue;
            TTBCustomDockableWindow& window = *slot.window;
            const int shrunk = slot.length < slot.fullLength ? slot.length : 0;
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
        if (thickness != 0)
            thickness += 4;
        for (TRowSlot& slot : slots) {
            if (slot.row != r)
                continue;
            TTBCustomDockableWindow& window = *slot.window;
            ++window.boundsUpdating;
            if (vertical)
                window.SetBounds(total, slot.position, thickness, slot.length);
            else
                window.SetBounds(slot.position, total, slot.length, thickness);
            if (slot.rearrange)
                window.CalcContentSize(true, vertical ? dtLeftRight : dtTopBottom, false, this);
            --window.boundsUpdating;
        }
        total += thickness;
    }
    vertical ? ApplyDockSize(ncWidth + total, Height()) : ApplyDockSize(Width(), ncHeight + total);
    --updates;
    layoutRequested = false;
}

namespace {
// The components of kind T that the window owns, in the order they were made.
template <class T> std::vector<T*> Owned(const TComponent& window)
{
    std::vector<T*> found;
    for (int i = 0; i < window.ComponentCount(); ++i)
        if (auto* component = dynamic_cast<T*>(window.Components(i)))
            found.push_back(component);
    return found;
}
} // namespace

void LoadToolbarPositionsFromIni(TComponent& window, const std::string& iniPath, const std::string& section)
{
    const TMemIniFile ini(iniPath);
    const std::vector<TTBDock*> docks = Owned<TTBDock>(window);
    for (TTBDock* dock : docks)
        dock->BeginUpdate();
    for (TTBCustomDockableWindow* toolbar : Owned<TTBCustomDockableWindow>(window)) {
        const std::string name = section + toolbar->Name();
        if (!ini.SectionExists(name))
            continue;
        if (auto* dock = dynamic_cast<TTBDock*>(window.FindComponent(ini.ReadString(name, "DockedTo", ""))))
            toolbar->SetCurrentDock(dock);
        toolbar->SetDockRow(ini.ReadInteger(name, "DockRow", toolbar->DockRow()));
        toolbar->SetDockPos(ini.ReadInteger(name, "DockPos", toolbar->DockPos()));
        toolbar->SetVisible(ini.ReadBool(name, "Visible", toolbar->Visible()));
    }
    for (TTBDock* dock : docks)
        dock->EndUpdate();
}

void SaveToolbarPositionsToIni(TComponent& window, const std::string& iniPath, const std::string& section)
{
    TMemIniFile ini(iniPath);
    for (const TTBCustomDockableWindow* toolbar : Owned<TTBCustomDockableWindow>(window)) {
        const std::string name = section + toolbar->Name();
        ini.WriteBool(name, "Visible", toolbar->Visible());
        ini.WriteString(name, "DockedTo", toolbar->CurrentDock() ? toolbar->CurrentDock()->Name() : "");
        ini.WriteInteger(name, "DockRow", toolbar->DockRow());
        ini.WriteInteger(name, "DockPos", toolbar->DockPos());
    }
    ini.UpdateFile();
}
