/*
 * Draws a row of ticks as plain lines on a canvas that the owner has set. Draw settles which edge
 * the ticks stand on and where each one falls, then hands it to DrawTick, which adds the partner
 * line of the groove styles. GetScaleSize tells the owner how deep a rectangle the scale needs.
 */
#include "audio/MMScale.h"

#include <cmath>
#include <cstdlib>

// The canvas and OnChange stay this object's own. The fields are set directly, not through their
// setters, so that Changed runs once for all of them.
void TMMCustomScale::Assign(const TMMCustomScale& Source)
{
    visible = Source.visible;
    color = Source.color;
    style = Source.style;
    tickCount = Source.tickCount;
    enlargeEvery = Source.enlargeEvery;
    size = Source.size;
    origin = Source.origin;
    connect = Source.connect;
    Changed();
}

void TMMCustomScale::Changed()
{
    if (OnChange)
        OnChange(this);
}

int TMMCustomScale::GetScaleSize() const
{
    int result = size;
    if (connect) {
        ++result;
        if (style != stColor)
            ++result;
    }
    return result;
}

TCanvas& TMMCustomScale::NeededCanvas() const
{
    if (!canvas)
        throw EMMScaleError("Canvas needed for this operation");
    return *canvas;
}

void TMMCustomScale::Draw(const TRect& Rect, bool Side)
{
    NeededCanvas();
    const int left = Rect.Left;
    const int top = Rect.Top;
    const int right = Rect.Right;
    const int bottom = Rect.Bottom;
    const bool horizontal = Rect.Height() < Rect.Width();
    const float length = static_cast<float>(horizontal ? Rect.Width() : Rect.Height());
    const bool nearEdge = (origin == soInner) == Side;
    // A groove's partner line takes one more pixel beside the connecting line.
    const int k = connect && style != stColor ? 1 : 0;
    if (connect) {
        if (horizontal) {
            const int y = nearEdge ? bottom - k : top - 1;
            DrawTick(left, y, right + 1, y, color);
        } else {
            const int x = nearEdge ? right - 1 - k : left;
            DrawTick(x, top + 1, x, bottom + 1, color);
        }
    }
    // The ticks enclose tickCount - 1 gaps, so the last falls on the far end: 11 ticks over 100
    // pixels stand 10 apart. The minimum of 2 ticks keeps the divisor above 0.
    const float spacing = length / static_cast<float>(tickCount - 1);
    for (int c = 0; c < tickCount; ++c) {
        const float p = spacing * static_cast<float>(c);
        // With size 7 and enlargeEvery 5, ticks 0, 5 and 10 are 7 pixels long and the others 3.
        const int m = c % enlargeEvery == 0 ? size : size / 2;
        if (horizontal) {
            const int x = static_cast<int>(static_cast<float>(left) + p);
            if (nearEdge)
                DrawTick(x, bottom - m, x, bottom, color);
            else
                DrawTick(x, top, x, top + m, color);
        } else {
            // Halves go to the even neighbour, as the default rounding does.
            const int y = static_cast<int>(std::lrint(static_cast<float>(top) + p));
            if (nearEdge)
                DrawTick(right - m - k, y, right - k, y, color);
            else
                DrawTick(left + k, y, left + m + k, y, color);
        }
    }
}

void TMMCustomScale::DrawTick(int X1, int Y1, int X2, int Y2, TColor Color)
{
    TCanvas& target = NeededCanvas();
    const auto line = [&](int dx, int dy, TColor lineColor) {
        target.Pen().SetColor(lineColor);
        target.MoveTo(X1 + dx, Y1 + dy);
        target.LineTo(X2 + dx, Y2 + dy);
    };
    if (style == stColor) {
        line(0, 0, Color);
        return;
    }
    const bool lowered = style == stLowered;
    line(0, 0, lowered ? clBlack : clWhite);
    const int dy = Y1 - Y2;
    // An upright line has no dx and borrows dy, so it counts as steep and rising, and its partner
    // goes to the right.
    const int dx = X2 - X1 == 0 ? dy : X2 - X1;
    // A steep line's partner stands beside it, to the right when it rises to the right; a flat
    // line's below it. A tick of no length counts as rising.
    int shiftX = 0;
    int shiftY = 0;
    if (std::abs(dy) >= std::abs(dx))
        shiftX = dy == 0 || (dy > 0) == (dx > 0) ? 1 : -1;
    else
        shiftY = 1;
    line(shiftX, shiftY, lowered ? clWhite : clBlack);
}
