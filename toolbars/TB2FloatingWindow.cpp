/*
 * Draws and runs the frame around a floating window, and holds the loops that follow a pressed
 * mouse button. Hit tests answer with sizing codes or with codes for the caption and the close
 * button; these come back with the press messages and choose between sizing, moving and closing.
 * Hit testing and painting take the caption and button rectangles from the same two methods, so
 * what is drawn is what reacts. The close button is followed by TrackCloseButton, which is built
 * on TrackLeftButton, while sizing and moving are handed to the held window.
 */
#include "toolbars/TB2FloatingWindow.h"

#include "platform/ui/Edges.h"
#include "platform/ui/SystemSettings.h"
#include "platform/ui/Tracking.h"

namespace {
// The sizing code of a point on the frame's border: corners reach corner pixels along each edge.
LRESULT SizingCode(TPoint at, TSize border, int width, int height, int corner)
{
    // Corners take precedence along an edge. With a corner of 22 on an edge 200 long, positions 0
    // to 21 give low, 22 to 177 middle and 178 onwards high.
    const auto along = [&](int position, int length, LRESULT low, LRESULT middle, LRESULT high) {
        if (position < corner)
            return low;
        return position >= length - corner ? high : middle;
    };
    if (at.X >= 0 && at.X < border.cx)
        return along(at.Y, height, HTTOPLEFT, HTLEFT, HTBOTTOMLEFT);
    // This zone is one pixel wider than the left one: with a width of 300 and a border of 4 it
    // covers X 295 to 299, against 0 to 3 on the left.
    if (at.X >= width - border.cx - 1 && at.X < width)
        return along(at.Y, height, HTTOPRIGHT, HTRIGHT, HTBOTTOMRIGHT);
    if (at.Y >= 0 && at.Y < border.cy)
        return along(at.X, width, HTTOPLEFT, HTTOP, HTTOPRIGHT);
    if (at.Y >= height - border.cy - 1 && at.Y < height)
        return along(at.X, width, HTBOTTOMLEFT, HTBOTTOM, HTBOTTOMRIGHT);
    return HTNOWHERE;
}

// A caption shaded from left at its left column to right at its right one, column by column.
void FillCaptionGradient(TCanvas& canvas, const TRect& area, TColor left, TColor right)
{
    const int columns = area.Width();
    const auto channel = [&](int shift, int column) {
        const int from = (int(left) >> shift) & 0xFF;
        const int to = (int(right) >> shift) & 0xFF;
        // Dividing by columns - 1 makes the last column reach the end colour exactly: 0 to 200
        // over 5 columns gives 0, 50, 100, 150, 200. A single column keeps the start colour, which
        // avoids a division by zero.
        return columns > 1 ? from + (to - from) * column / (columns - 1) : from;
    };
    for (int column = 0; column < columns; ++column) {
        canvas.Pen().SetColor(
            static_cast<TColor>(channel(0, column) | channel(8, column) << 8 | channel(16, column) << 16));
        canvas.MoveTo(area.Left + column, area.Top);
        canvas.LineTo(area.Left + column, area.Bottom);
    }
}

// The cross of a caption's close button, from corner to corner of its inside.
void DrawCloseMark(TCanvas& canvas, const TRect& inside)
{
    const int size = std::min(inside.Width(), inside.Height());
    for (int i = 0; i < size; ++i) {
        canvas.SetPixels(inside.Left + i, inside.Top + i, ColorToRGB(clBtnText));
        canvas.SetPixels(inside.Left + size - 1 - i, inside.Top + i, ColorToRGB(clBtnText));
    }
}
} // namespace

TTBFloatingWindowParent::TTBFloatingWindowParent(TForm& ParentForm, TTBCustomDockableWindow& DockableWindow)
    : TForm(nullptr), parentForm(ParentForm), dockableWindow(DockableWindow)
{
    MakeToolWindow(&ParentForm);
    UpdateNCArea();
}

void TTBFloatingWindowParent::UpdateNCArea()
{
    SetNonClientInsets(dockableWindow.GetFloatingNCArea());
}

void TTBFloatingWindowParent::UpdateOwner()
{
    TWinControl* owner = dockableWindow.FloatingMode() == fmOnTopOfAllForms ? nullptr : &parentForm;
    // Setting the same owner again would hide the frame for nothing, so only a change goes
    // through.
    if (owner != ToolWindowOwner())
        MakeToolWindow(owner);
}

TRect TTBFloatingWindowParent::GetCaptionRect(bool InWindowCoordinates, bool WithoutCloseButton) const
{
    const int caption = SystemSettings().SmallCaptionHeight;
    // With a small caption height of 19 the bar is 18 high, and a client width of 150 leaves 132
    // of it beside the close button.
    TRect rect = Rect(0, 0, ClientWidth(), caption - 1);
    if (WithoutCloseButton)
        rect.Right -= caption - 1;
    if (!InWindowCoordinates)
        return rect;
    const TSize border = dockableWindow.GetFloatingBorderSize();
    return OffsetRect(rect, border.cx, border.cy);
}

TRect TTBFloatingWindowParent::GetCloseButtonRect(bool InWindowCoordinates) const
{
    TRect rect = GetCaptionRect(InWindowCoordinates, false);
    // The width is the caption height less 1, the same amount GetCaptionRect cuts off, so caption
    // and button meet without a gap or an overlap.
    rect.Left = rect.Right - SystemSettings().SmallCaptionHeight + 1;
    return rect;
}

void TTBFloatingWindowParent::SetCloseButtonDown(bool value)
{
    // TrackCloseButton reports at each mouse move; only a change is worth a repaint.
    if (value == closeButtonDown)
        return;
    closeButtonDown = value;
    RedrawNCArea();
}

LRESULT TTBFloatingWindowParent::HitTest(TPoint Screen) const
{
    const TPoint at{Screen.X - Left(), Screen.Y - Top()};
    if (dockableWindow.ShowCaption() && PtInRect(GetCaptionRect(true, false), at))
        return dockableWindow.CloseButton() && PtInRect(GetCloseButtonRect(true), at) ? HTTBCloseButton
                                                                                      : HTTBCaption;
    if (!dockableWindow.Resizable())
        return HTNOWHERE;
    const TSize border = dockableWindow.GetFloatingBorderSize();
    return SizingCode(at, border, Width(), Height(), SystemSettings().SmallCaptionHeight + border.cx - 1);
}

void TTBFloatingWindowParent::DefaultHandler(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_MOVE:
        // The base class handles the move before the window hears of it. Moves made while the
        // window is not in this frame, before it is put in or after it is taken out, are not
        // passed on.
        TForm::DefaultHandler(Message);
        if (dockableWindow.Parent() == this)
            dockableWindow.Moved();
        break;
    case WM_NCHITTEST:
        TForm::DefaultHandler(Message);
        if (Message.Result != HTCLIENT)
            Message.Result = HitTest(TPoint{LParamX(Message.LParam), LParamY(Message.LParam)});
        break;
    case WM_NCLBUTTONDOWN:
        // The eight sizing codes are consecutive, so subtracting HTLEFT gives the handle number
        // TrackSizing expects: HTTOPLEFT is 13 and HTLEFT 10, which makes 3.
        if (const auto code = static_cast<LRESULT>(Message.WParam); code >= HTLEFT && code <= HTBOTTOMRIGHT) {
            if (dockableWindow.Resizable())
                dockableWindow.TrackSizing(static_cast<int>(code - HTLEFT));
        } else if (code == HTTBCloseButton) {
            const TRect button = OffsetRect(GetCloseButtonRect(true), Left(), Top());
            if (TrackCloseButton(*this, button, [this](bool inside) { SetCloseButtonDown(inside); }))
                dockableWindow.RequestClose();
        } else if (code == HTTBCaption) {
            // The message carries screen coordinates, while TrackMove takes a point in the held
            // window's client coordinates.
            const TPoint at =
                dockableWindow.ScreenToClient(TPoint{LParamX(Message.LParam), LParamY(Message.LParam)});
            WhileHandling([&] { dockableWindow.TrackMove(at.X, at.Y); });
        }
        break;
    case WM_NCLBUTTONDBLCLK:
        if (static_cast<LRESULT>(Message.WParam) == HTTBCaption)
            WhileHandling([this] { dockableWindow.ToggleDockFloat(); });
        break;
    case WM_MOUSEACTIVATE:
        // The frame never takes the activation; a press on it brings its form to the front
        // instead, so that the keys typed next go to the form.
        if (dockableWindow.FloatingMode() == fmOnTopOfParentForm && dockableWindow.ActivateParent() &&
            Screen->ActiveForm() != &parentForm)
            parentForm.SetFocus();
        break;
    case WM_CLOSE:
        // Closing a floating toolbar's frame (Alt+F4 in it) closes the form it belongs to.
        parentForm.Perform(WM_CLOSE);
        break;
    default:
        TForm::DefaultHandler(Message);
    }
}

void TTBFloatingWindowParent::WhileHandling(const std::function<void()>& Action)
{
    // A count rather than a flag, so that a nested action does not end the outer one's handling;
    // it drops on an exception too.
    ++handling;
    try {
        Action();
    } catch (...) {
        --handling;
        throw;
    }
    --handling;
}

void TTBFloatingWindowParent::PaintNonClient(TCanvas& Canvas)
{
    TRect frame = Rect(0, 0, Width(), Height());
    DrawEdge(Canvas, frame, EDGE_RAISED, BF_RECT | BF_ADJUST);
    Canvas.Brush().SetColor(ColorToRGB(clBtnFace));
    Canvas.FillRect(frame);
    if (!dockableWindow.ShowCaption())
        return;
    const bool closeButton = dockableWindow.CloseButton();
    const TRect caption = GetCaptionRect(true, closeButton);
    const bool inactive = dockableWindow.InactiveCaption();
    const TColor captionColor = ColorToRGB(inactive ? clInactiveCaption : clActiveCaption);
    // With gradient captions the caption shades towards its gradient colour, which the square
    // round the close button continues.
    const bool gradient = SystemSettings().GradientCaptions;
    const TColor gradientColor = ColorToRGB(inactive ? clGradientInactiveCaption : clGradientActiveCaption);
    if (gradient) {
        FillCaptionGradient(Canvas, caption, captionColor, gradientColor);
    } else {
        Canvas.Brush().SetColor(captionColor);
        Canvas.FillRect(caption);
    }
    Canvas.Font().SetColor(ColorToRGB(inactive ? clInactiveCaptionText : clCaptionText));
    Canvas.Font().SetStyle(fsBold);
    // With a clear brush the text does not paint a background over the gradient. The brush is made
    // solid again because the close button is filled later.
    Canvas.Brush().SetStyle(bsClear);
    Canvas.TextRect(caption, caption.Left + 2, caption.Top + (caption.Height() - Canvas.TextHeight("Ag")) / 2,
                    dockableWindow.Caption());
    Canvas.Brush().SetStyle(bsSolid);
    const TRect full = GetCaptionRect(true, false);
    Canvas.Pen().SetColor(ColorToRGB(clBtnFace));
    // The bar is one pixel shorter than the caption height; this line fills the row left below it.
    Canvas.MoveTo(full.Left, full.Bottom);
    Canvas.LineTo(full.Right, full.Bottom);
    if (!closeButton)
        return;
    const TRect close = GetCloseButtonRect(true);
    Canvas.Brush().SetColor(gradient ? gradientColor : captionColor);
    Canvas.FillRect(close);
    TRect button = Rect(close.Left, close.Top + 2, close.Right - 2, close.Bottom - 2);
    DrawEdge(Canvas, button, closeButtonDown ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
    // A pressed button moves its cross one pixel right and down; all four sides shift together, so
    // its size stays the same.
    const int shift = closeButtonDown ? 1 : 0;
    DrawCloseMark(Canvas, Rect(button.Left + 2 + shift, button.Top + 2 + shift, button.Right - 2 + shift,
                               button.Bottom - 2 + shift));
}

bool TrackLeftButton(TWinControl& Window, const std::function<void(TPoint Pos)>& Moved,
                     const std::function<bool(WORD Key, bool Down)>& KeyEnds)
{
    bool released = false;
    const HWND handle = Window.Handle();
    SetCapture(handle);
    // The capture is released only if this window still has it, so one taken by another window
    // meanwhile is left alone.
    const auto finish = [handle] {
        if (GetCapture() == handle)
            ReleaseCapture();
    };
    try {
        TrackInput([&](const TTrackInput& input) {
            switch (input.Kind) {
            case tiMouseMove:
                Moved(input.Pos);
                return tvSwallow;
            case tiMouseUp:
                if (input.Button != mbLeft)
                    return tvSwallow;
                // The release position is reported before the loop ends, so callers hold the final
                // position; TrackCloseButton relies on this for its inside test.
                Moved(input.Pos);
                // Set nowhere else, so the other ways out of the loop, a lost capture included,
                // return false.
                released = true;
                return tvEnd;
            case tiMouseDown:
            case tiDblClick:
                // Another left press gives up: the loop takes it, and nothing else hears it.
                if (input.Button == mbLeft)
                    EndTracking();
                return tvSwallow;
            case tiKeyDown:
            case tiKeyUp:
                // The key is used up: ending on it must not hand it on.
                if (KeyEnds(input.Key, input.Kind == tiKeyDown))
                    EndTracking();
                return tvSwallow;
            case tiMouseWheel:
                return tvSwallow;
            case tiTimer:
                // Timers go on running while the button is held, unlike the mouse and key input
                // swallowed above.
                return tvDispatch;
            }
            return tvDispatch;
        });
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return released;
}

bool TrackCloseButton(TWinControl& Window, const TRect& Button,
                      const std::function<void(bool Inside)>& Pressed)
{
    // The pointer may have moved since the press, so the first state comes from where it is now.
    bool inside = PtInRect(Button, GetCursorPos());
    Pressed(inside);
    bool released = false;
    try {
        released = TrackLeftButton(
            Window,
            [&](TPoint pos) {
                inside = PtInRect(Button, pos);
                Pressed(inside);
            },
            [](WORD, bool) { return false; });
    } catch (...) {
        Pressed(false);
        throw;
    }
    Pressed(false);
    return released && inside;
}
