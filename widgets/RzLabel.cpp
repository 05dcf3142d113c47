#include "widgets/RzLabel.h"

#include "platform/os/Codec1252.h"
#include "platform/os/Paths.h"
#include "platform/os/Process.h"
#include "platform/ui/DrawText.h"
#include "platform/ui/Messages.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

bool IsBlank(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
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
    double width = 2 * textExtent.X - inside.Width();
    double height = 2 * textExtent.Y - inside.Height();
    if (rotation == roNone && textStyle == tsShadow) {
        width += shadowDepth;
        height += shadowDepth;
    }
    if (rotation == roFlat && angle != 0 && angle != 180) {
        if (textStyle == tsShadow) {
            width += shadowDepth / 2;
            height += shadowDepth / 2;
        }
        // The box around the turned box. Both terms count whatever side of an axis the angle
        // lies, so a text turned by 100 degrees is as tall as one turned by 80.
        const double turn = angle * std::numbers::pi / 180;
        const double across = std::abs(std::sin(turn));
        const double along = std::abs(std::cos(turn));
        const double turnedWidth = across * height + along * width;
        height = along * height + across * width;
        width = turnedWidth;
    }
    return TPoint{RoundHalfEven(width) + 1, RoundHalfEven(height)};
}

void TRzLabel::FitToSize(TPoint size)
{
    const int width = WordWrap() ? Width() : size.X;
    const int left = Alignment() == taRightJustify ? Left() + Width() - width : Left();
    SetBounds(left, Top(), width, size.Y);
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
        r = OffsetRect(r, 0, down);
    }
    // The offset copy of raised, recessed and shadowed text reaches past the text; a right or
    // bottom placed text makes room for it.
    const int room = textStyle == tsShadow ? shadowDepth : 1;
    if (flags & DT_RIGHT)
        r = OffsetRect(r, -room, 0);
    if (layout == tlBottom)
        r = OffsetRect(r, 0, -room);
    return r;
}

void TRzLabel::DrawStyledCopies(int shadowAt, int textAt, const std::function<void(int dx, int dy)>& draw)
{
    TFont& font = LabelCanvas().Font();
    const auto copy = [&](int at, TColor color) {
        font.SetColor(ColorToRGB(color));
        draw(at, at);
    };
    if (!Enabled()) {
        copy(1, clBtnHighlight);
        copy(0, clGrayText);
        return;
    }
    switch (textStyle) {
    case tsRaised:
        if (!lightTextStyle)
            copy(1, shadowColor);
        copy(-1, highlightColor);
        break;
    case tsRecessed:
        copy(1, highlightColor);
        if (!lightTextStyle)
            copy(-1, shadowColor);
        break;
    case tsShadow:
        copy(shadowAt, shadowColor);
        copy(textAt, blinkShown ? blinkColor : Font().Color());
        return;
    case tsNormal:
        break;
    }
    copy(0, blinkShown ? blinkColor : Font().Color());
}

void TRzLabel::DrawStraightText(unsigned flags)
{
    const TRect r = PlaceLabelText(TextArea(), flags);
    DrawStyledCopies(shadowDepth, 0, [&](int dx, int dy) { DrawCaption(OffsetRect(r, dx, dy)); });
}

void TRzLabel::DrawTurnedText(unsigned flags)
{
    TCanvas& canvas = LabelCanvas();
    const std::string& text = Caption();
    const TRect r = TextArea();
    const bool centred = flags & DT_CENTER;
    const bool right = flags & DT_RIGHT;
    const int c = textStyle == tsShadow ? shadowDepth / 2 : 0;
    const int w = canvas.TextWidth(text) + c;
    const int h = canvas.TextHeight("Pp") + c;
    const double q = canvas.TextHeight("Pp") / 4.0;
    const double s = angle * std::numbers::pi / 180 + std::numbers::pi / 2;
    const int cx = Width() / 2;
    const int cy = Height() / 2;
    // Turned text sits with its baseline a quarter of its height off the centre, away from the
    // tops of its letters, so that the letters straddle the centre.
    const int offCentreX = cx - RoundHalfEven(std::cos(s) * q);
    TPoint at{offCentreX, cy + RoundHalfEven(std::sin(s) * q)};
    unsigned align = TA_CENTER | TA_BASELINE;
    switch (angle) {
    case 0:
        at = TPoint{centred ? cx : right ? r.Right - w - c : r.Left + c, cy - h / 2};
        align = centred ? TA_CENTER : TA_LEFT;
        break;
    case 90:
        at = TPoint{offCentreX, centred ? r.Bottom - (r.Bottom - w) / 2
                                : right ? r.Top + w + c
                                        : r.Bottom - c};
        align = TA_BASELINE;
        break;
    case 180:
        at = TPoint{centred ? r.Right - (r.Right - w) / 2 : right ? r.Left + w : r.Right - c, cy - h / 4};
        align = TA_BASELINE;
        break;
    case 270:
        at = TPoint{offCentreX, centred ? (r.Bottom - w) / 2 : right ? r.Bottom - w - c : r.Top + c};
        align = TA_BASELINE;
        break;
    default:
        break;
    }
    canvas.Font() = CreateAngledFont(Font(), angle);
    canvas.SetTextAlign(align);
    DrawStyledCopies(c, -c, [&](int dx, int dy) { canvas.TextRect(r, at.X + dx, at.Y + dy, text); });
}

namespace {

// Where the arc's centre lies across a length, by its column (or row) of the nine centre points:
// at the band's inner edge, halfway, or at the far band's inner edge.
int ArcCentre(int place, int length, int band)
{
    return place == 0 ? band : place == 1 ? length / 2 : length - band;
}

// The arc's radius across a length: half of it around a centre halfway along, else all of it,
// less the band on both sides.
int ArcRadius(int place, int length, int band)
{
    return (place == 1 ? length / 2 : length) - 2 * band;
}

} // namespace

void TRzLabel::DrawArcText()
{
    TCanvas& canvas = LabelCanvas();
    const int band = edge.BandWidth;
    const int column = centerPoint % 3;
    const int row = centerPoint / 3;
    const TPoint centre{ArcCentre(column, Width(), band), ArcCentre(row, Height(), band)};
    const int rx = ArcRadius(column, Width(), band);
    const int ry = ArcRadius(row, Height(), band);
    // The characters step along by a part of the horizontal radius: a label too narrow for any
    // radius has no arc to lay them on.
    if (rx <= 0)
        return;
    const int t = canvas.TextHeight("Yy");
    const double step = (canvas.TextWidth("w") + 2) / static_cast<double>(rx);
    const TFont upright = Font();
    canvas.SetTextAlign(TA_CENTER | TA_BASELINE);
    double a = angle * std::numbers::pi / 180;
    const std::string& text = Caption();
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = std::min(Utf8SequenceLength(text[i]), text.size() - i);
        const std::string character = text.substr(i, length);
        const int x = centre.X - RoundHalfEven(std::sin(a) * (rx - t));
        const int y = centre.Y - RoundHalfEven(std::cos(a) * (ry - t));
        canvas.Font() = upright;
        canvas.Font().SetEscapement(RoundHalfEven(a * 1800 / std::numbers::pi));
        DrawStyledCopies(shadowDepth, 0, [&](int dx, int dy) { canvas.TextOut(x + dx, y + dy, character); });
        a -= step;
        i += length;
    }
}

void TRzLabel::Paint()
{
    TCanvas& canvas = LabelCanvas();
    const TRect inside = edge.Paint(canvas, Rect(0, 0, Width(), Height()));
    if (!transparent)
        FillWith(canvas, inside, color);
    canvas.Brush().SetStyle(bsClear);
    canvas.Font() = Font();
    canvas.SetTextAlign(TA_LEFT | TA_TOP);
    const unsigned flags = Alignment() == taRightJustify ? DT_RIGHT
                           : Alignment() == taCenter     ? DT_CENTER
                                                         : DT_LEFT;
    switch (rotation) {
    case roNone:
        DrawStraightText(flags);
        break;
    case roFlat:
        DrawTurnedText(flags);
        break;
    case roCurve:
        DrawArcText();
        break;
    }
    canvas.SetTextAlign(TA_LEFT | TA_TOP);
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
    const std::string target = IsBlank(url) ? Caption() : url;
    if (IsBlank(target))
        return;
    const bool visitedBefore = visited;
    // A page of the web that no program opened may still be opened by one the user picks, where
    // the desktop offers its chooser; then nothing more is said.
    const bool page = AnsiSameText(ExtractFileExt(target), ".htm");
    const auto failed = [target, page, visitedBefore, label = std::weak_ptr(self), told = OnOpenFailed] {
        if (const auto alive = label.lock())
            (*alive)->SetVisited(visitedBefore);
        if (page && OfferOpenWith(target))
            return;
        if (told)
            told(target);
    };
    if (OpenUrl(target, failed))
        SetVisited(true);
    else if (page)
        OfferOpenWith(target);
}
