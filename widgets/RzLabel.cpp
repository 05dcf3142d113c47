#include "widgets/RzLabel.h"

#include "platform/os/Process.h"
#include "platform/vcl/DrawText.h"
#include "platform/vcl/Messages.h"

#include <algorithm>

namespace {

bool IsBlank(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

TRect Offset(TRect r, int dx, int dy)
{
    return Rect(r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy);
}

} // namespace

TRzLabel::TRzLabel(TComponent* AOwner) : TLabel(AOwner)
{
    JoinBlinkingControls(this);
}

TRzLabel::~TRzLabel()
{
    LeaveBlinkingControls(this);
}

void TRzLabel::SetAngle(int value)
{
    // Every font we draw with is an outline font, so any angle can be drawn in it.
    value = (value % 360 + 360) % 360;
    if (value == angle)
        return;
    angle = value;
    if (angle != 0 && rotation == roNone)
        rotation = roFlat;
    AdjustSize();
    Invalidate();
}

void TRzLabel::SetRotation(TRotation value)
{
    if (value == rotation)
        return;
    rotation = value;
    if (value != roCurve)
        angle = 0;
    if (value == roFlat)
        centerPoint = cpCenter;
    Invalidate();
}

void TRzLabel::SetBlinking(bool value)
{
    if (value == blinking)
        return;
    blinking = value;
    if (!blinking)
        blinkShown = false;
    Invalidate();
}

WORD TRzLabel::BlinkIntervalOff() const
{
    return BlinkingControls->IntervalOff();
}

void TRzLabel::SetBlinkIntervalOff(WORD value)
{
    BlinkingControls->SetIntervalOff(value);
}

WORD TRzLabel::BlinkIntervalOn() const
{
    return BlinkingControls->IntervalOn();
}

void TRzLabel::SetBlinkIntervalOn(WORD value)
{
    BlinkingControls->SetIntervalOn(value);
}

void TRzLabel::SetBlinkPhase(int state)
{
    blinkShown = state == 1;
    Repaint();
}

void TRzLabel::SetFlyByEnabled(bool value)
{
    if (value == flyByEnabled)
        return;
    flyByEnabled = value;
    if (!flyByEnabled)
        Font().SetColor(colorBeforeFlyBy);
    Invalidate();
}

TRect TRzLabel::ShrinkLabelByBorders(const TRect& rect) const
{
    return edge.ShrinkByBorders(InsetRect(rect, edge.BandWidth));
}

TPoint TRzLabel::SizeAround(TPoint textExtent) const
{
    // What the edge takes off a rectangle is what it adds around the text.
    const TRect whole = Rect(0, 0, textExtent.X, textExtent.Y);
    const TRect inside = ShrinkLabelByBorders(whole);
    return TPoint{2 * textExtent.X - inside.Width(), 2 * textExtent.Y - inside.Height()};
}

void TRzLabel::DefaultHandler(TMessage& Message)
{
    TLabel::DefaultHandler(Message);
    switch (Message.Msg) {
    case CM_QUERYBLINK:
        Message.Result = blinking ? 1 : 0;
        break;
    case CM_BLINKTOGGLE:
        if (blinking)
            SetBlinkPhase(static_cast<int>(Message.WParam));
        break;
    case CM_MOUSEENTER:
        if (flyByEnabled) {
            colorBeforeFlyBy = Font().Color();
            Font().SetColor(flyByColor);
            Invalidate();
        }
        if (OnMouseEnter)
            OnMouseEnter(this);
        break;
    case CM_MOUSELEAVE:
        if (flyByEnabled) {
            Font().SetColor(colorBeforeFlyBy);
            Invalidate();
        }
        if (OnMouseLeave)
            OnMouseLeave(this);
        break;
    default:
        break;
    }
}

TRect TRzLabel::PlaceLabelText(TRect r, unsigned flags)
{
    const int height = Height() - edge.BandWidth;
    if (layout != tlTop) {
        const int bottom = r.Top + CaptionHeight(r.Width());
        const int down = layout == tlBottom ? height - bottom : (height - bottom) / 2;
        r = Offset(r, 0, down);
    }
    // The offset copy of raised, recessed and shadowed text reaches past the text; a right or
    // bottom placed text makes room for it.
    const int room = textStyle == tsShadow ? shadowDepth : 1;
    if (flags & DT_RIGHT)
        r = Offset(r, -room, 0);
    if (layout == tlBottom)
        r = Offset(r, 0, -room);
    return r;
}

void TRzLabel::DrawCopy(const TRect& r, int dx, int dy, TColor textColor)
{
    LabelCanvas().Font().SetColor(ColorToRGB(textColor));
    DrawCaption(Offset(r, dx, dy));
}

void TRzLabel::Paint()
{
    TCanvas& canvas = LabelCanvas();
    const TRect inside = edge.Paint(canvas, Rect(0, 0, Width(), Height()));
    if (!transparent)
        FillWith(canvas, inside, color);
    canvas.Brush().SetStyle(bsClear);
    canvas.Font() = Font();
    const unsigned flags = Alignment() == taRightJustify ? DT_RIGHT
                           : Alignment() == taCenter     ? DT_CENTER
                                                         : DT_LEFT;
    const TRect r = PlaceLabelText(TextArea(), flags);
    if (!Enabled()) {
        DrawCopy(r, 1, 1, clBtnHighlight);
        DrawCopy(r, 0, 0, clGrayText);
        return;
    }
    switch (textStyle) {
    case tsRaised:
        if (!lightTextStyle)
            DrawCopy(r, 1, 1, shadowColor);
        DrawCopy(r, -1, -1, highlightColor);
        break;
    case tsRecessed:
        DrawCopy(r, 1, 1, highlightColor);
        if (!lightTextStyle)
            DrawCopy(r, -1, -1, shadowColor);
        break;
    case tsShadow:
        DrawCopy(r, shadowDepth, shadowDepth, shadowColor);
        break;
    case tsNormal:
        break;
    }
    DrawCopy(r, 0, 0, blinkShown ? blinkColor : Font().Color());
}

TRzURLLabel::TRzURLLabel(TComponent* AOwner) : TRzLabel(AOwner)
{
    SetCursor(crHandPoint);
    Font().SetStyle(Font().Style() | fsUnderline);
    UpdateLinkColor();
}

void TRzURLLabel::UpdateLinkColor()
{
    Font().SetColor(visited ? visitedColor : unvisitedColor);
    Invalidate();
}

void TRzURLLabel::SetVisited(bool value)
{
    visited = value;
    UpdateLinkColor();
}

void TRzURLLabel::SetVisitedColor(TColor value)
{
    visitedColor = value;
    UpdateLinkColor();
}

void TRzURLLabel::SetUnvisitedColor(TColor value)
{
    unvisitedColor = value;
    UpdateLinkColor();
}

void TRzURLLabel::Click()
{
    TRzLabel::Click();
    const std::string& target = IsBlank(url) ? Caption() : url;
    if (!IsBlank(target) && OpenUrl(target))
        SetVisited(true);
}
