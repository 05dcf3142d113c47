#include "toolbars/TB2DockDrag.h"

#include <algorithm>
#include <cstdint>

namespace {
// Number * Numerator / Denominator, rounded half away from zero, for a positive denominator.
int MulDiv(int Number, int Numerator, int Denominator)
{
    const std::int64_t product = std::int64_t{Number} * Numerator;
    const std::int64_t half = Denominator / 2;
    return static_cast<int>((product >= 0 ? product + half : product - half) / Denominator);
}

// The reference rectangle's extent less one, the span the grab point moves over; a window a pixel
// wide or high has none, and counts as two pixels rather than dividing by zero.
int Span(int extent)
{
    return std::max(extent - 1, 1);
}
} // namespace

TRect DragOutlineAt(TPoint Cursor, TSize Size, const TTBDragGrab& Grab)
{
    const int left = Cursor.X - MulDiv(Size.cx - 1, Grab.At.X, Span(Grab.Reference.cx));
    const int top = Cursor.Y - MulDiv(Size.cy - 1, Grab.At.Y, Span(Grab.Reference.cy));
    return Rect(left, top, left + Size.cx, top + Size.cy);
}

bool DockHitTest(const TRect& DockRect, bool Vertical, TPoint Cursor, const TRect& Outline,
                 const TTBDragGrab& Grab)
{
    constexpr int SnapZone = 25;
    const TRect zone = Rect(DockRect.Left - 3, DockRect.Top - 3, DockRect.Right + 3, DockRect.Bottom + 3);
    const int a = MulDiv(SnapZone, Grab.At.X, Span(Grab.Reference.cx));
    const int b = MulDiv(SnapZone, Grab.At.Y, Span(Grab.Reference.cy));
    if (Cursor.X < zone.Left - (SnapZone - a) || Cursor.X >= zone.Right + a)
        return false;
    if (Vertical && (Cursor.Y < zone.Top || Cursor.Y >= zone.Bottom))
        return false;
    if (Cursor.Y < zone.Top - (SnapZone - b) || Cursor.Y >= zone.Bottom + b)
        return false;
    return Outline.Left < zone.Right && zone.Left < Outline.Right && Outline.Top < zone.Bottom &&
           zone.Top < Outline.Bottom;
}

TTBDropRow RowAtDragOffset(const std::vector<TTBDragRow>& Rows, int Offset, bool DraggedFullSize)
{
    int sum = 0;
    for (int i = 0; i < static_cast<int>(Rows.size()); ++i) {
        const TTBDragRow& row = Rows[i];
        if (row.Thickness == 0)
            continue;
        const int edge = DraggedFullSize || row.FullSize ? row.Thickness / 2 : row.Thickness / 4;
        if (Offset < sum + edge)
            return {i, true};
        sum += row.Thickness;
        if (!row.FullSize && Offset < sum - edge)
            return {i, false};
    }
    return {static_cast<int>(Rows.size()), false};
}
