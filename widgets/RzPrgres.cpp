/*
 * Holds a progress percentage, set directly or worked out from parts, and paints it as a solid bar
 * or as a row of segments. Whichever way progress arrives, it ends in SetPercent, which fires
 * OnChange. Painting goes from the outside in: each border or ring returns the rectangle it
 * leaves, and the bar gets the last one. The orientation is worked out again at each SetBounds, so
 * a resize replaces one set by hand.
 */
#include "widgets/RzPrgres.h"

#include <algorithm>
#include <cmath>

TRzProgressBar::TRzProgressBar(TComponent* AOwner) : TGraphicControl(AOwner)
{
    Font().SetColor(barColor);
    SetBounds(0, 0, 200, 24);
}

void TRzProgressBar::SetPercent(int value)
{
    if (percent == value)
        return;
    // Stored before OnChange runs, so a handler that reads Percent already sees the new value.
    percent = value;
    if (OnChange)
        OnChange(this, percent);
    Invalidate();
}

void TRzProgressBar::SetTotalParts(long value)
{
    if (totalParts == value)
        return;
    totalParts = value;
    partsComplete = 0;
    SetPercent(0);
}

void TRzProgressBar::SetPartsComplete(long value)
{
    value = std::min(value, totalParts);
    if (partsComplete == value)
        return;
    partsComplete = value;
    // Of 8 parts, 1 is 12.5 percent and becomes 12, while 3 is 37.5 and becomes 38. A total of 0
    // is kept away from the division.
    if (totalParts != 0)
        SetPercent(RoundHalfEven(static_cast<double>(partsComplete) / totalParts * 100));
}

void TRzProgressBar::SetBarStyle(TBarStyle value)
{
    // Both settings below are overwritten even when the style stays the same, so a caller who
    // wants others must set them after the style.
    barStyle = value;
    showPercent = value == bsTraditional;
    interiorOffset = value == bsLED ? 1 : 0;
    Invalidate();
}

void TRzProgressBar::SetBarColor(TColor value)
{
    barColor = value;
    Font().SetColor(value);
    Invalidate();
}

void TRzProgressBar::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    SetOrientation(Width() < Height() ? orVertical : orHorizontal);
}

void TRzProgressBar::Paint()
{
    TCanvas& canvas = Canvas();
    canvas.Font().Assign(Font());
    TRect rect = PaintStyledBorder(canvas, ClientRect(), borderOuter);
    rect = PaintBevelRings(canvas, rect, borderColor, borderColor, sdAllSides, borderWidth);
    rect = PaintStyledBorder(canvas, rect, borderInner);
    rect = PaintBevelRings(canvas, rect, backColor, backColor, sdAllSides, interiorOffset);
    if (barStyle == bsLED)
        PaintLedBar(rect);
    else
        PaintPercentBar(rect);
}

void TRzProgressBar::PaintPercentBar(const TRect& rect)
{
    TCanvas& canvas = Canvas();
    const std::string text = showPercent ? std::to_string(percent) + "%" : std::string();
    TRect filled = rect;
    TRect rest = rect;
    if (percent >= 100) {
        rest = Rect(rect.Right, rect.Top, rect.Right, rect.Bottom);
    } else if (orientation == orVertical) {
        filled.Top = rect.Bottom - RoundHalfEven(percent * rect.Height() / 100.0);
        rest.Bottom = filled.Top;
    } else {
        // In a rectangle from 1 to 199, 25 percent of the 198 pixels is 49.5, rounded to 50; the
        // filled part ends at 51 and the rest starts there, without a gap.
        filled.Right = rect.Left + RoundHalfEven(percent * rect.Width() / 100.0);
        rest.Left = filled.Right;
    }
    // Centred on half of the right edge, not on the middle of the bar, as the bar always has been.
    const int x = rect.Right / 2 - canvas.TextWidth(text) / 2;
    const int y = rect.Top + (rect.Height() - canvas.TextHeight("X")) / 2;
    // The same text twice, each clipped to its part, so that it changes colour where the bar ends.
    const auto paintPart = [&](const TRect& part, TColor ground, TColor ink) {
        canvas.Brush().SetColor(ground);
        canvas.Brush().SetStyle(bsSolid);
        canvas.Font().SetColor(ink);
        canvas.TextRect(part, x, y, text);
    };
    paintPart(filled, barColor, backColor);
    paintPart(rest, backColor, barColor);
}

void TRzProgressBar::PaintLedBar(const TRect& rect)
{
    TCanvas& canvas = Canvas();
    const bool vertical = orientation == orVertical;
    const int length = vertical ? rect.Height() : rect.Width();
    int count = numSegments;
    // With a length of 196 and 20 segments, each is 9 long and the 16 pixels left over hold one
    // more, so 21 segments take 189 and the margin is 3.
    int segment = length / count;
    // A short bar shows fewer, wider segments; then the segments fill what room is left.
    if (length <= 80 && count > 10) {
        segment = length / 10;
        count = 10;
    }
    if (segment > 0)
        count += (length - segment * count) / segment;
    const int margin = (length - segment * count) / 2;

    // Without a pen a rectangle fills one pixel less right and below, which the + 1 make up for.
    canvas.Pen().SetStyle(psClear);
    canvas.Brush().SetColor(backColor);
    canvas.Brush().SetStyle(bsSolid);
    if (vertical) {
        canvas.Rectangle(rect.Left, rect.Top, rect.Right + 1, rect.Top + margin + 1);
        canvas.Rectangle(rect.Left, rect.Bottom - margin - 1, rect.Right + 1, rect.Bottom + 1);
    } else {
        canvas.Rectangle(rect.Left - 1, rect.Top, rect.Left + margin + 1, rect.Bottom + 1);
        // Starting one pixel further in takes up an odd remainder: 196 less 189 leaves 7, of which
        // 3 go left and 4 right. After an even one, the last segment is drawn over that pixel.
        canvas.Rectangle(rect.Right - margin - 1, rect.Top, rect.Right + 1, rect.Bottom + 1);
    }

    // The back-colour pen draws the gaps between segments; a vertical bar fills from the bottom.
    const int lit = percent * count / 100;
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetColor(backColor);
    for (int i = 0; i < count; ++i) {
        // The number of lit segments is rounded down, so one lights only when its whole share is
        // reached: of 21 segments, 50 percent lights 10 and 99 percent 20.
        canvas.Brush().SetColor(i < lit ? barColor : backColor);
        if (vertical)
            canvas.Rectangle(rect.Left, rect.Top + margin + segment * (count - i - 1), rect.Right,
                             rect.Top + margin + segment * (count - i));
        else
            canvas.Rectangle(rect.Left + margin + segment * i, rect.Top,
                             rect.Left + margin + segment * (i + 1), rect.Bottom);
    }
}
