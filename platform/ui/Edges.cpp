/*
 * Bevelled edges, a two-colour dither and a submenu arrow are painted from lines, fills and single
 * pixels. DrawEdge splits its edge bits into two rings, gets their colours from Ring, draws the
 * chosen sides through Line, and then fills or hands back the inside as the flags ask. Colours
 * pass through ColorToRGB on their way to the canvas. The pen and brush that the drawing changes
 * are saved first and put back.
 */
#include "platform/ui/Edges.h"

#include <algorithm>

namespace {

// The two colours of one ring, or none when the ring is not drawn.
struct RingColours
{
    bool drawn = false;
    TColor topLeft = clBlack;
    TColor bottomRight = clBlack;
};

// A ring's colours from its two bits (raised, sunken) and whether it is the outer or the inner
// kind; a ring asked to be both raised and sunken is not drawn.
RingColours Ring(unsigned bits, bool outer)
{
    if (bits == 1)
        return outer ? RingColours{true, cl3DLight, cl3DDkShadow}
                     : RingColours{true, clBtnHighlight, clBtnShadow};
    if (bits == 2)
        return outer ? RingColours{true, clBtnShadow, clBtnHighlight}
                     : RingColours{true, cl3DDkShadow, cl3DLight};
    return {};
}

// Changes the pen's colour and position and leaves them so; DrawEdge saves both around its calls
// and supplies the fresh pen that the lines are drawn with.
void Line(TCanvas& canvas, TColor color, int x1, int y1, int x2, int y2)
{
    canvas.Pen().SetColor(ColorToRGB(color));
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
}

} // namespace

void DrawEdge(TCanvas& canvas, TRect& rect, unsigned edge, unsigned flags)
{
    // EDGE_ETCHED is 6: the low two bits give 2, a sunken outer ring, and the next two give 1, a
    // raised inner one.
    const unsigned outerBits = edge & 3u;
    const unsigned innerBits = (edge >> 2) & 3u;
    RingColours outer = Ring(outerBits, true);
    RingColours inner = Ring(innerBits, false);
    // An edge of the inner kind alone lies on the border, where the outer ring would be.
    if (outerBits == 0) {
        // The ring moves to the border but keeps the colours of the inner kind, and it counts as
        // one ring when the inside is worked out.
        outer = inner;
        inner = {};
    }

    const TPen savedPen = canvas.Pen();
    const TPoint savedPos = canvas.PenPos();
    canvas.Pen() = TPen();
    const bool left = flags & BF_LEFT, top = flags & BF_TOP, right = flags & BF_RIGHT,
               bottom = flags & BF_BOTTOM;
    const TRect r = rect;
    if (outer.drawn) {
        // The order matters: bottom and right come after top and left and paint over the corner
        // pixels they share with them.
        if (top)
            Line(canvas, outer.topLeft, r.Left, r.Top, r.Right, r.Top);
        if (left)
            Line(canvas, outer.topLeft, r.Left, r.Top, r.Left, r.Bottom);
        if (bottom)
            Line(canvas, outer.bottomRight, r.Left, r.Bottom - 1, r.Right, r.Bottom - 1);
        if (right)
            Line(canvas, outer.bottomRight, r.Right - 1, r.Top, r.Right - 1, r.Bottom);
    }
    if (inner.drawn) {
        // The inner ring keeps off a corner only where both sides meeting there have an edge.
        const int topLeft = top && left, topRight = top && right, bottomLeft = bottom && left,
                  bottomRight = bottom && right;
        // In a rectangle 10 wide with all sides drawn, the inner top line goes from x = 1 to 9;
        // with BF_TOP alone it goes from 0 to 10.
        if (top)
            Line(canvas, inner.topLeft, r.Left + topLeft, r.Top + 1, r.Right - topRight, r.Top + 1);
        if (left)
            Line(canvas, inner.topLeft, r.Left + 1, r.Top + topLeft, r.Left + 1, r.Bottom - bottomLeft);
        if (bottom)
            Line(canvas, inner.bottomRight, r.Left + bottomLeft, r.Bottom - 2, r.Right - bottomRight,
                 r.Bottom - 2);
        if (right)
            Line(canvas, inner.bottomRight, r.Right - 2, r.Top + topRight, r.Right - 2,
                 r.Bottom - bottomRight);
    }
    canvas.Pen() = savedPen;
    canvas.MoveTo(savedPos.X, savedPos.Y);

    if (flags & (BF_MIDDLE | BF_ADJUST)) {
        // Only sides that were asked for move inwards. With two rings, (0, 0, 20, 20) becomes (2,
        // 2, 18, 18) for BF_RECT but (0, 2, 20, 20) for BF_TOP alone; a ring that is not drawn
        // takes no room.
        const int rings = int(outer.drawn) + int(inner.drawn);
        TRect inside = rect;
        inside.Left += left ? rings : 0;
        inside.Top += top ? rings : 0;
        inside.Right -= right ? rings : 0;
        inside.Bottom -= bottom ? rings : 0;
        if (flags & BF_MIDDLE) {
            const TBrush savedBrush = canvas.Brush();
            canvas.Brush().SetStyle(bsSolid);
            canvas.Brush().SetColor(ColorToRGB(clBtnFace));
            canvas.FillRect(inside);
            canvas.Brush() = savedBrush;
        }
        // The caller's rectangle is written only here, so without BF_ADJUST it keeps its value.
        if (flags & BF_ADJUST)
            rect = inside;
    }
}

void FillDither(TCanvas& canvas, const TRect& rect, TColor face, TColor highlight)
{
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return;
    const TBrush savedBrush = canvas.Brush();
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(ColorToRGB(face));
    canvas.FillRect(rect);
    canvas.Brush() = savedBrush;
    const TColor light = ColorToRGB(highlight);
    // The start of each row is shifted so that x + y is even. With Left = 3, row 4 starts at x = 4
    // and row 5 at x = 3, and steps of 2 keep the parity.
    for (int y = rect.Top; y < rect.Bottom; ++y)
        for (int x = rect.Left + ((rect.Left + y) & 1); x < rect.Right; x += 2)
            canvas.SetPixels(x, y, light);
}

void DrawMenuArrow(TCanvas& canvas, const TRect& box, TColor color)
{
    constexpr int columns = 4;
    // Each column loses one pixel at both ends, so four columns need a first one of 7 for the last
    // to be 1.
    constexpr int tallest = 2 * columns - 1;
    // In a box of 13 by 13 at the origin, left is 4 and top is 3: column 0 covers rows 3 to 9 and
    // column 3 only row 6. A box smaller than the glyph does not clip it.
    const int left = box.Left + (box.Width() - columns) / 2;
    const int top = box.Top + (box.Height() - tallest) / 2;
    const TColor ink = ColorToRGB(color);
    for (int column = 0; column < columns; ++column)
        for (int y = top + column; y < top + tallest - column; ++y)
            canvas.SetPixels(left + column, y, ink);
}
