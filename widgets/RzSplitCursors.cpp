#include "widgets/RzSplitCursors.h"

#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"

#include <vector>

namespace {
// Left out of the cursor: the picture's bottom-left pixel has it, and no drawing reaches it.
constexpr TColor Background = clFuchsia;
constexpr int CursorSize = 32;
// The middle of the gap between the two lines of the bar, where the cursor points.
constexpr TPoint Centre{15, 15};

// Draws the cursor for a vertical bar, or turned a quarter for a horizontal one (x and y swapped).
void DrawSplit(TCanvas& canvas, bool turned, bool hotSpot)
{
    const auto at = [turned](int x, int y) { return turned ? TPoint{y, x} : TPoint{x, y}; };
    const auto polygon = [&](std::vector<TPoint> points) {
        for (TPoint& point : points)
            point = at(point.X, point.Y);
        canvas.Polygon(points);
    };
    canvas.Pen().SetColor(clBlack);
    canvas.Brush().SetColor(clWhite);
    // The two arrows, pointing away from the bar.
    polygon({{1, 15}, {6, 10}, {6, 13}, {12, 13}, {12, 17}, {6, 17}, {6, 20}});
    polygon({{29, 15}, {24, 10}, {24, 13}, {18, 13}, {18, 17}, {24, 17}, {24, 20}});
    // The bar: two black lines with the gap the cursor points into.
    canvas.Brush().SetColor(clBlack);
    for (const int x : {13, 16}) {
        const TPoint from = at(x, 5);
        const TPoint to = at(x + 2, 26);
        canvas.FillRect(Rect(from.X, from.Y, to.X, to.Y));
    }
    if (hotSpot) {
        const TPoint from = at(12, 26);
        const TPoint to = at(19, 31);
        canvas.Ellipse(from.X, from.Y, to.X, to.Y);
    }
}

void Register(TCursor slot, bool turned, bool hotSpot)
{
    TBitmap picture;
    picture.Canvas().Brush().SetColor(Background);
    picture.SetSize(CursorSize, CursorSize);
    DrawSplit(picture.Canvas(), turned, hotSpot);
    Screen->SetCursorPicture(slot, picture, Centre);
}
} // namespace

TCursor RzSplitCursor(bool VerticalBar, bool HotSpot)
{
    static const bool registered = [] {
        Register(crRzSplitHorz, false, false);
        Register(crRzSplitHorzHotSpot, false, true);
        Register(crRzSplitVert, true, false);
        Register(crRzSplitVertHotSpot, true, true);
        return true;
    }();
    (void)registered;
    if (VerticalBar)
        return HotSpot ? crRzSplitHorzHotSpot : crRzSplitHorz;
    return HotSpot ? crRzSplitVertHotSpot : crRzSplitVert;
}
