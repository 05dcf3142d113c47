#include "audio/MMCursors.h"

#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

namespace {
// Left out of the cursor: the picture's bottom-left pixel has it, and no drawing reaches it.
constexpr TColor Background = clFuchsia;
constexpr int CursorSize = 32;
constexpr TPoint Centre{15, 15};

enum TShape
{
    shPointer,
    shArrow,
    shDoubleArrow,
    shFourArrows,
    shCrossHair,
    shGlass,
    shTextBar,
    shSplitBar,
    shMarker,
};

enum TBadge
{
    bdNone,
    bdPlus,
    bdMinus,
    bdCross,
    bdDot,
};

struct TKitCursor
{
    TShape shape;
    // Eighths of a turn clockwise, for the arrows and the bar.
    int turn;
    TBadge badge;
    TPoint hotSpot;
};

constexpr TKitCursor KitCursors[KitCursorCount] = {
    {shPointer, 0, bdNone, {0, 0}},     {shPointer, 0, bdPlus, {0, 0}},
    {shPointer, 0, bdMinus, {0, 0}},    {shPointer, 0, bdCross, {0, 0}},
    {shPointer, 0, bdDot, {0, 0}},      {shArrow, 0, bdNone, {29, 15}},
    {shArrow, 1, bdNone, {25, 25}},     {shArrow, 2, bdNone, {15, 29}},
    {shArrow, 3, bdNone, {5, 25}},      {shArrow, 4, bdNone, {1, 15}},
    {shArrow, 5, bdNone, {5, 5}},       {shArrow, 6, bdNone, {15, 1}},
    {shArrow, 7, bdNone, {25, 5}},      {shDoubleArrow, 0, bdNone, Centre},
    {shDoubleArrow, 2, bdNone, Centre}, {shDoubleArrow, 1, bdNone, Centre},
    {shDoubleArrow, 3, bdNone, Centre}, {shFourArrows, 0, bdNone, Centre},
    {shCrossHair, 0, bdNone, Centre},   {shCrossHair, 0, bdPlus, Centre},
    {shCrossHair, 0, bdMinus, Centre},  {shGlass, 0, bdNone, {10, 10}},
    {shGlass, 0, bdPlus, {10, 10}},     {shGlass, 0, bdMinus, {10, 10}},
    {shTextBar, 0, bdNone, {15, 15}},   {shTextBar, 0, bdPlus, {15, 15}},
    {shSplitBar, 0, bdNone, Centre},    {shSplitBar, 2, bdNone, Centre},
    {shMarker, 0, bdNone, {15, 29}},    {shMarker, 0, bdPlus, {15, 29}},
    {shMarker, 0, bdMinus, {15, 29}},
};

// The points turned about a point by eighths of a turn clockwise (y grows downwards).
std::vector<TPoint> Turned(std::vector<TPoint> points, int turn, TPoint about = Centre)
{
    const double angle = turn * std::numbers::pi / 4;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (TPoint& p : points) {
        const double x = p.X - about.X;
        const double y = p.Y - about.Y;
        p = TPoint{about.X + static_cast<int>(std::lround(x * c - y * s)),
                   about.Y + static_cast<int>(std::lround(x * s + y * c))};
    }
    return points;
}

// Outlined black, filled white: readable on light and dark ground alike.
void Outlined(TCanvas& canvas, const std::vector<TPoint>& points)
{
    canvas.Pen().SetColor(clBlack);
    canvas.Brush().SetColor(clWhite);
    canvas.Polygon(points);
}

// An arrow from the centre to the east edge, turned.
void Arrow(TCanvas& canvas, int turn)
{
    Outlined(canvas, Turned({{15, 13}, {22, 13}, {22, 8}, {29, 15}, {22, 22}, {22, 17}, {15, 17}}, turn));
}

void DoubleArrow(TCanvas& canvas, int turn)
{
    Outlined(
        canvas,
        Turned({{1, 15}, {8, 8}, {8, 13}, {22, 13}, {22, 8}, {29, 15}, {22, 22}, {22, 17}, {8, 17}, {8, 22}},
               turn));
}

void SolidRects(TCanvas& canvas, std::initializer_list<TRect> rects)
{
    canvas.Brush().SetColor(clBlack);
    for (const TRect& rect : rects)
        canvas.FillRect(rect);
}

void DrawShape(TCanvas& canvas, const TKitCursor& cursor)
{
    switch (cursor.shape) {
    case shPointer:
        Outlined(canvas, {{0, 0}, {0, 17}, {4, 13}, {7, 20}, {10, 19}, {7, 12}, {12, 12}});
        return;
    case shArrow:
        Arrow(canvas, cursor.turn);
        return;
    case shDoubleArrow:
        DoubleArrow(canvas, cursor.turn);
        return;
    case shFourArrows:
        for (int turn = 0; turn < 8; turn += 2)
            Arrow(canvas, turn);
        return;
    case shCrossHair:
        // Open in the middle, so the point aimed at stays visible.
        SolidRects(canvas,
                   {Rect(15, 2, 16, 12), Rect(15, 19, 16, 29), Rect(2, 15, 12, 16), Rect(19, 15, 29, 16)});
        return;
    case shGlass:
        canvas.Pen().SetColor(clBlack);
        canvas.Pen().SetWidth(2);
        canvas.Brush().SetColor(clWhite);
        canvas.Ellipse(2, 2, 19, 19);
        canvas.Pen().SetWidth(1);
        Outlined(canvas, {{16, 18}, {18, 16}, {27, 25}, {25, 27}});
        return;
    case shTextBar:
        // The stem and the serifs either side of its two ends.
        SolidRects(canvas, {Rect(15, 6, 16, 25), Rect(12, 5, 15, 6), Rect(16, 5, 19, 6), Rect(12, 25, 15, 26),
                            Rect(16, 25, 19, 26)});
        return;
    case shSplitBar:
        DoubleArrow(canvas, cursor.turn);
        Outlined(canvas, Turned({{13, 4}, {17, 4}, {17, 27}, {13, 27}}, cursor.turn));
        return;
    case shMarker:
        SolidRects(canvas, {Rect(15, 2, 16, 22)});
        // Edges at 45 degrees, which the outline and the filling meet without a gap.
        Outlined(canvas, {{8, 22}, {22, 22}, {15, 29}});
        return;
    }
}

// A small sign about (24, 24), clear of every shape's hot spot, outlined like the shapes so that
// it stands out on them.
void DrawBadge(TCanvas& canvas, TBadge badge)
{
    constexpr TPoint middle{24, 24};
    const std::vector<TPoint> plus{{23, 19}, {25, 19}, {25, 23}, {29, 23}, {29, 25}, {25, 25},
                                   {25, 29}, {23, 29}, {23, 25}, {19, 25}, {19, 23}, {23, 23}};
    switch (badge) {
    case bdNone:
        return;
    case bdPlus:
        Outlined(canvas, plus);
        return;
    case bdMinus:
        Outlined(canvas, {{19, 23}, {29, 23}, {29, 25}, {19, 25}});
        return;
    case bdCross:
        Outlined(canvas, Turned(plus, 1, middle));
        return;
    case bdDot:
        Outlined(canvas, {{22, 22}, {26, 22}, {26, 26}, {22, 26}});
        return;
    }
}
} // namespace

void LoadKitCursors()
{
    static const bool loaded = [] {
        for (int i = 0; i < KitCursorCount; ++i) {
            TBitmap picture;
            picture.Canvas().Brush().SetColor(Background);
            picture.SetSize(CursorSize, CursorSize);
            DrawShape(picture.Canvas(), KitCursors[i]);
            DrawBadge(picture.Canvas(), KitCursors[i].badge);
            Screen->SetCursorPicture(crKitFirst + i, picture, KitCursors[i].hotSpot);
        }
        return true;
    }();
    (void)loaded;
}
