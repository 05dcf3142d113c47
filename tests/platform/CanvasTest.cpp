/*
 * Checks drawing by reading pixels back. Cases draw with the pen, brush and font of a white 40 by
 * 40 bitmap's canvas, then look at chosen pixels, at the bounds of everything that is not white,
 * or at the set of colours present. Pen and brush settings last from one call to the next, so a
 * case that draws twice paints the bitmap white in between where old ink would disturb the result.
 * Further cases load, copy, resize and mirror whole bitmaps, use a canvas that has no bitmap, and
 * resolve system colours.
 */
#include "platform/ui/Graphics.h"

#include <gtest/gtest.h>
#include <set>
#include <string_view>

namespace {

// A white bitmap to draw on, read back through the canvas's own pixels.
class CanvasTest : public testing::Test
{
protected:
    // The helpers and the pixel count in the line test loop to 40 as well, so another size has to
    // be changed there too.
    CanvasTest() { bitmap.SetSize(40, 40); }

    TCanvas& Canvas() { return bitmap.Canvas(); }

    // The smallest rectangle holding every pixel that is not white (Right and Bottom outside).
    TRect InkBounds()
    {
        // Starts inside out, so the first inked pixel sets all four sides. A bitmap without ink
        // gives back (40, 40, 0, 0), which fails any comparison with a real rectangle.
        TRect bounds{40, 40, 0, 0};
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                if (Canvas().Pixels(x, y) != clWhite) {
                    bounds.Left = std::min(bounds.Left, x);
                    bounds.Top = std::min(bounds.Top, y);
                    // One past the pixel, to keep the right side outside: a lone pixel at (3, 3)
                    // gives (3, 3)-(4, 4).
                    bounds.Right = std::max(bounds.Right, x + 1);
                    bounds.Bottom = std::max(bounds.Bottom, y + 1);
                }
        return bounds;
    }

    // Comparing the whole set also catches stray colours at places that no case looks at, such as
    // the blended shades of a smoothed edge.
    std::set<TColor> Colours()
    {
        std::set<TColor> colours;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                colours.insert(Canvas().Pixels(x, y));
        return colours;
    }

    TBitmap bitmap;
};

struct ShapeCase
{
    const char* name;
    TPenStyle pen;
    TBrushStyle brush;
    TRect expected; // for the shape (5, 6)-(15, 20)
};

// The parameter comes in through the interface class because CanvasTest already derives from
// testing::Test, and TestWithParam would bring in that base a second time.
class ShapeEdges : public CanvasTest, public testing::WithParamInterface<ShapeCase>
{
};

// With a pen the outline's last column is 14 and its last row 19, so the bounds end at 15 and 20.
// Without one the fill stops at column 13 and row 18.
const ShapeCase shapeCases[] = {
    {"PenAndBrush", psSolid, bsSolid, {5, 6, 15, 20}},
    {"PenOnly", psSolid, bsClear, {5, 6, 15, 20}},
    {"BrushOnlyIsOnePixelSmaller", psClear, bsSolid, {5, 6, 14, 19}},
};

TEST_P(ShapeEdges, RectangleLeavesOutRightAndBottom)
{
    Canvas().Pen().SetStyle(GetParam().pen);
    Canvas().Brush().SetStyle(GetParam().brush);
    // Setting the colour after the style must not turn a clear brush solid again: PenOnly expects
    // white inside.
    Canvas().Brush().SetColor(clRed);
    Canvas().Rectangle(5, 6, 15, 20);
    EXPECT_EQ(InkBounds(), GetParam().expected);
    if (GetParam().pen == psSolid) {
        EXPECT_EQ(Canvas().Pixels(5, 6), clBlack);
        EXPECT_EQ(Canvas().Pixels(14, 19), clBlack);
        EXPECT_EQ(Canvas().Pixels(10, 12), GetParam().brush == bsSolid ? clRed : clWhite);
    }
}

TEST_P(ShapeEdges, EllipseLeavesOutRightAndBottom)
{
    Canvas().Pen().SetStyle(GetParam().pen);
    Canvas().Brush().SetStyle(GetParam().brush);
    Canvas().Brush().SetColor(clRed);
    Canvas().Ellipse(5, 6, 15, 20);
    // The ellipse touches all four sides of its box, so its bounds equal those of the rectangle.
    EXPECT_EQ(InkBounds(), GetParam().expected);
    EXPECT_EQ(Canvas().Pixels(5, 6), clWhite) << "an ellipse does not reach its box's corners";
}

INSTANTIATE_TEST_SUITE_P(Canvas, ShapeEdges, testing::ValuesIn(shapeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CanvasTest, FillRectAndFrameRectUseTheBrushAndLeaveOutRightAndBottom)
{
    Canvas().Brush().SetColor(clBlue);
    Canvas().Pen().SetColor(clRed);
    Canvas().FillRect(Rect(2, 3, 8, 9));
    EXPECT_EQ(InkBounds(), Rect(2, 3, 8, 9));
    // The pen is red, so the absence of red shows that FillRect draws no outline.
    EXPECT_EQ(Colours(), (std::set<TColor>{clWhite, clBlue}));

    Canvas().Brush().SetColor(clWhite);
    Canvas().FillRect(Rect(0, 0, 40, 40));
    Canvas().Brush().SetColor(clGreen);
    Canvas().FrameRect(Rect(10, 10, 20, 15));
    EXPECT_EQ(InkBounds(), Rect(10, 10, 20, 15));
    // The frame is one pixel thick and leaves the inside as it was; (19, 14) is its last corner.
    EXPECT_EQ(Canvas().Pixels(15, 12), clWhite);
    EXPECT_EQ(Canvas().Pixels(19, 14), clGreen);
}

TEST_F(CanvasTest, AWidePenFrameIsCentredOnTheOutline)
{
    Canvas().Pen().SetWidth(3);
    Canvas().Brush().SetStyle(bsClear);
    Canvas().Rectangle(10, 10, 20, 20);
    // The outline runs along columns 10 and 19, and a width of 3 adds one pixel on each side: 9 to
    // 11 and 18 to 20. The bounds therefore end at 21, and (12, 12) is the first pixel inside the
    // frame.
    EXPECT_EQ(InkBounds(), Rect(9, 9, 21, 21));
    EXPECT_EQ(Canvas().Pixels(11, 11), clBlack);
    EXPECT_EQ(Canvas().Pixels(12, 12), clWhite);
}

struct LineCase
{
    const char* name;
    // The end's offset from the start at (20, 20); below 20 either way, it keeps the line on the
    // bitmap.
    int dx, dy;
};

class LineEnds : public CanvasTest, public testing::WithParamInterface<LineCase>
{
};

// Eight compass directions, then two uneven slopes, one with y as the longer axis and one with x.
const LineCase lineCases[] = {
    {"East", 7, 0},        {"West", -7, 0},      {"South", 0, 7},      {"North", 0, -7}, {"SouthEast", 7, 7},
    {"NorthWest", -7, -7}, {"NorthEast", 7, -7}, {"SouthWest", -7, 7}, {"Steep", 3, -7}, {"Shallow", -7, 2},
};

TEST_P(LineEnds, LineToDrawsTheStartAndLeavesOutTheEnd)
{
    const int x0 = 20, y0 = 20;
    const int x1 = x0 + GetParam().dx, y1 = y0 + GetParam().dy;
    Canvas().MoveTo(x0, y0);
    Canvas().LineTo(x1, y1);
    EXPECT_EQ(Canvas().Pixels(x0, y0), clBlack);
    EXPECT_EQ(Canvas().Pixels(x1, y1), clWhite);
    // One pixel per step along the longer axis, the end excluded.
    int count = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            count += Canvas().Pixels(x, y) == clBlack;
    // Steep, with offsets 3 and -7, must give 7 pixels: a gap would make fewer, and a doubled step
    // more.
    EXPECT_EQ(count, std::max(std::abs(GetParam().dx), std::abs(GetParam().dy)));
    const TRect ink = InkBounds();
    EXPECT_GE(ink.Left, std::min(x0, x1));
    EXPECT_LE(ink.Right, std::max(x0, x1) + 1);
    EXPECT_GE(ink.Top, std::min(y0, y1));
    EXPECT_LE(ink.Bottom, std::max(y0, y1) + 1);
    // The pen moves to the end although that pixel is not drawn, so a following LineTo starts by
    // drawing it.
    EXPECT_EQ(Canvas().PenPos(), Point(x1, y1));
}

INSTANTIATE_TEST_SUITE_P(Canvas, LineEnds, testing::ValuesIn(lineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CanvasTest, APolylineLeavesOutOnlyItsLastPoint)
{
    Canvas().Polyline({{5, 5}, {10, 5}, {10, 10}});
    // The corner is the end of the first segment, which leaves it out, and the start of the
    // second, which draws it.
    EXPECT_EQ(Canvas().Pixels(10, 5), clBlack);
    EXPECT_EQ(Canvas().Pixels(10, 9), clBlack);
    EXPECT_EQ(Canvas().Pixels(10, 10), clWhite);
    // Unlike LineTo, Polyline leaves the pen position where it was.
    EXPECT_EQ(Canvas().PenPos(), Point(0, 0));
}

TEST_F(CanvasTest, APolygonIsClosedAndFilled)
{
    Canvas().Brush().SetColor(clRed);
    Canvas().Polygon({{5, 5}, {15, 5}, {15, 15}, {5, 15}});
    // A polygon's outline passes through the given points themselves, so column and row 15 are
    // inked and the bounds end at 16. Rectangle would stop one pixel earlier.
    EXPECT_EQ(InkBounds(), Rect(5, 5, 16, 16));
    EXPECT_EQ(Canvas().Pixels(5, 10), clBlack) << "closing edge";
    EXPECT_EQ(Canvas().Pixels(10, 10), clRed);
}

TEST_F(CanvasTest, AnArcRunsCounterClockwiseFromStartToEnd)
{
    // From three o'clock to twelve: only the upper right quarter.
    Canvas().Arc(10, 10, 31, 31, 30, 20, 20, 0);
    // The box is centred on (20, 20). The end point (20, 0) lies beyond the ellipse and gives just
    // a direction. The limits allow a pixel or so around the centre, while a clockwise arc would
    // reach the left and bottom of the box.
    const TRect ink = InkBounds();
    EXPECT_GE(ink.Left, 19);
    EXPECT_LE(ink.Bottom, 22);
    EXPECT_GE(ink.Right, 30);
    EXPECT_LE(ink.Top, 11);
}

// Rays of one direction leave nothing out: the whole ellipse is drawn, its pixels from the box's
// left and top up to one short of its right and bottom.
TEST_F(CanvasTest, AnArcWhoseRaysCoincideIsTheWholeEllipse)
{
    const struct
    {
        int endX;
        int endY;
    } ends[] = {{30, 20}, {40, 20}}; // the start point itself, and further out on the same ray
    for (const auto& end : ends) {
        // Without this the second pass would still find the ellipse of the first and pass whatever
        // it drew.
        Canvas().FillRect(Rect(0, 0, 40, 40)); // the brush is white
        Canvas().Arc(10, 10, 31, 31, 30, 20, end.endX, end.endY);
        EXPECT_EQ(InkBounds(), Rect(10, 10, 31, 31)) << end.endX;
        for (const TPoint p : {TPoint{10, 20}, TPoint{30, 20}, TPoint{20, 10}, TPoint{20, 30}})
            EXPECT_EQ(Canvas().Pixels(p.X, p.Y), clBlack) << p.X << "," << p.Y;
    }
}

TEST_F(CanvasTest, DottedLinesAlternateThreePixelsAndFillGapsOnlyWithASolidBrush)
{
    Canvas().Pen().SetStyle(psDot);
    Canvas().Brush().SetColor(clYellow);
    Canvas().MoveTo(0, 1);
    Canvas().LineTo(12, 1);
    Canvas().Brush().SetStyle(bsClear);
    Canvas().MoveTo(0, 3);
    Canvas().LineTo(12, 3);
    // One period is three pixels of dash and three of gap, so twelve columns hold two. Column 7
    // gives 7 % 6 = 1, a dash, and column 10 gives 4, a gap.
    const TColor opaque[] = {clBlack, clBlack, clBlack, clYellow, clYellow, clYellow};
    const TColor transparent[] = {clBlack, clBlack, clBlack, clWhite, clWhite, clWhite};
    for (int x = 0; x < 12; ++x) {
        EXPECT_EQ(Canvas().Pixels(x, 1), opaque[x % 6]) << x;
        EXPECT_EQ(Canvas().Pixels(x, 3), transparent[x % 6]) << x;
    }
    EXPECT_EQ(Canvas().Pixels(12, 1), clWhite);
}

TEST_F(CanvasTest, NotXorPenRestoresThePictureWhenDrawnTwice)
{
    Canvas().Brush().SetColor(clSilver);
    // Silver to the left of column 20 and white to its right, so that the rectangle crosses two
    // grounds.
    Canvas().FillRect(Rect(0, 0, 20, 40));
    Canvas().Pen().SetMode(pmNotXor);
    Canvas().Pen().SetColor(clYellow);
    Canvas().Brush().SetStyle(bsClear);
    Canvas().Rectangle(5, 5, 30, 30);
    EXPECT_NE(Canvas().Pixels(5, 5), clSilver);
    // The mode writes the inverse of pixel XOR pen, which undoes itself. Where the pen's channel
    // is 0, a channel of 0xC0 becomes 0x3F and then 0xC0 again.
    Canvas().Rectangle(5, 5, 30, 30);
    EXPECT_EQ(Canvas().Pixels(5, 5), clSilver);
    EXPECT_EQ(Canvas().Pixels(29, 29), clWhite);
}

TEST_F(CanvasTest, NothingIsAntialiased)
{
    Canvas().Brush().SetStyle(bsClear);
    Canvas().Ellipse(2, 2, 19, 13);
    Canvas().Arc(20, 2, 38, 15, 38, 2, 20, 15);
    Canvas().Pen().SetWidth(3);
    Canvas().MoveTo(2, 20);
    Canvas().LineTo(37, 29);
    Canvas().Polygon({{3, 30}, {15, 38}, {9, 25}});
    Canvas().Font().SetName("Arial");
    Canvas().Font().SetSize(12);
    Canvas().Font().SetStyle(fsItalic);
    Canvas().TextOut(18, 18, "Sw&");
    Canvas().Font().SetName("Fretscript");
    Canvas().TextOut(25, 0, "B");
    // Curves, a wide slanted line, a polygon and text in two fonts are all on the bitmap by now;
    // smoothing in any of them would leave greys here.
    EXPECT_EQ(Colours(), (std::set<TColor>{clBlack, clWhite}));
}

TEST_F(CanvasTest, TextIsPlacedByTheTopLeftOfItsCell)
{
    Canvas().Font().SetName("Arial");
    Canvas().Font().SetSize(10);
    Canvas().Brush().SetColor(clRed);
    Canvas().TextOut(4, 7, "Hg");
    const TSize cell = Canvas().TextExtent("Hg");
    // A solid brush fills the whole text cell, so the bounds are the cell itself and not the
    // shapes of the letters.
    EXPECT_EQ(InkBounds(), Rect(4, 7, 4 + cell.cx, 7 + cell.cy));
    EXPECT_EQ(Canvas().PenPos(), Point(4 + cell.cx, 7));

    // Transparent text keeps its ink inside the same cell.
    Canvas().Brush().SetColor(clWhite);
    Canvas().FillRect(Rect(0, 0, 40, 40));
    Canvas().Brush().SetStyle(bsClear);
    Canvas().TextOut(4, 7, "Hg");
    const TRect ink = InkBounds();
    EXPECT_GE(ink.Left, 4);
    EXPECT_GE(ink.Top, 7);
    EXPECT_LE(ink.Right, 4 + cell.cx);
    EXPECT_LE(ink.Bottom, 7 + cell.cy);
    // Proves that something was drawn: on an empty picture the bounds are inside out and would
    // pass the four checks above.
    EXPECT_GT(ink.Height(), cell.cy / 2);
}

TEST_F(CanvasTest, TextRectClipsAndFillsTheWholeRect)
{
    Canvas().Font().SetName("Arial");
    Canvas().Font().SetSize(12);
    Canvas().Brush().SetColor(clAqua);
    Canvas().TextRect(Rect(5, 5, 12, 30), 6, 6, "WWWW");
    // Four wide letters do not fit in 7 columns, so the right bound shows the clipping. The lower
    // bound shows that the fill goes on below the text.
    EXPECT_EQ(InkBounds(), Rect(5, 5, 12, 30));
    EXPECT_EQ(Canvas().Pixels(5, 29), clAqua);
    // TextRect leaves the pen position alone, whereas TextOut moves it to the end of the text.
    EXPECT_EQ(Canvas().PenPos(), Point(0, 0));
}

TEST_F(CanvasTest, PixelsOutsideTheBitmapReadAsInvalidAndAreNotWritten)
{
    Canvas().SetPixels(-1, 3, clRed);
    Canvas().SetPixels(40, 3, clRed);
    Canvas().SetPixels(3, 3, clRed);
    EXPECT_EQ(Canvas().Pixels(3, 3), clRed);
    EXPECT_EQ(Canvas().Pixels(-1, 3), clInvalidPixel);
    EXPECT_EQ(Canvas().Pixels(40, 39), clInvalidPixel);
    // The two writes outside must be dropped and not wrap round into a neighbouring row.
    EXPECT_EQ(InkBounds(), Rect(3, 3, 4, 4));
}

TEST_F(CanvasTest, BitmapsCopyStretchAndDraw)
{
    TBitmap source;
    source.SetSize(2, 2);
    source.Canvas().SetPixels(0, 0, clRed);
    source.Canvas().SetPixels(1, 1, clBlue);

    Canvas().Draw(10, 10, source);
    EXPECT_EQ(Canvas().Pixels(10, 10), clRed);
    EXPECT_EQ(Canvas().Pixels(11, 11), clBlue);

    // Doubles the picture, so each source pixel becomes a 2 by 2 block: (21, 21) is still the red
    // one, (22, 22) is blue and (22, 21) comes from the white pixel at (1, 0).
    Canvas().StretchDraw(Rect(20, 20, 24, 24), source);
    EXPECT_EQ(Canvas().Pixels(21, 21), clRed);
    EXPECT_EQ(Canvas().Pixels(22, 22), clBlue);
    EXPECT_EQ(Canvas().Pixels(22, 21), clWhite);

    Canvas().CopyRect(Rect(0, 0, 1, 1), source.Canvas(), Rect(1, 1, 2, 2));
    EXPECT_EQ(Canvas().Pixels(0, 0), clBlue);

    // A copy within one canvas reads the pixels as they were before it.
    Canvas().CopyRect(Rect(11, 10, 13, 12), Canvas(), Rect(10, 10, 12, 12));
    // The copy moves two columns one to the right, so column 11 is both read and written. Writing
    // the first column before reading the second would lose the blue pixel at (11, 11).
    EXPECT_EQ(Canvas().Pixels(11, 10), clRed);
    EXPECT_EQ(Canvas().Pixels(12, 11), clBlue);
}

// A 2 x 1 PNG of colour type 6 (red, green, blue and alpha, 8 bits each): an opaque red pixel
// and a fully transparent one. The first 33 bytes are the signature and the header chunk.
const unsigned char redThenClearPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0xf4,
    0x22, 0x7f, 0x8a, 0x00, 0x00, 0x00, 0x11, 0x49, 0x44, 0x41, 0x54, 0x08, 0xd7, 0x63, 0xf8,
    0xcf, 0xc0, 0xf0, 0x9f, 0x81, 0x81, 0x81, 0x01, 0x00, 0x0c, 0xfc, 0x01, 0xff, 0xed, 0x3c,
    0x64, 0x59, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Gives a view of the array without copying it. A smaller count makes a file that is cut short; it
// must not exceed the array's size.
std::string_view PngBytes(std::size_t count = sizeof redThenClearPng)
{
    return {reinterpret_cast<const char*>(redThenClearPng), count};
}

TEST_F(CanvasTest, APictureFromImageBytesLetsTheGroundShowWhereItIsTransparent)
{
    TBitmap picture;
    ASSERT_TRUE(picture.LoadFromImageBytes(PngBytes()));
    EXPECT_EQ(picture.Width(), 2);
    EXPECT_EQ(picture.Height(), 1);

    Canvas().Draw(5, 5, picture);
    EXPECT_EQ(Canvas().Pixels(5, 5), clRed);
    EXPECT_EQ(Canvas().Pixels(6, 5), clWhite);

    // At twice the size the red pixel fills columns 10 and 11 and the transparent one 12 and 13,
    // where the white ground must stay.
    Canvas().StretchDraw(Rect(10, 10, 14, 12), picture);
    EXPECT_EQ(Canvas().Pixels(11, 11), clRed);
    EXPECT_EQ(Canvas().Pixels(12, 10), clWhite);
}

TEST(Bitmap, ImageBytesThatEncodeNoPictureAreRefusedAndChangeNothing)
{
    const struct
    {
        const char* name;
        std::string_view bytes;
    } cases[] = {
        {"nothing", {}},
        {"text", "not a picture"},
        {"signature only", PngBytes(8)},
        {"header without pixels", PngBytes(33)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap bitmap;
        // A size and a red pixel set beforehand make it visible if a refused load has cleared or
        // resized the bitmap.
        bitmap.SetSize(3, 2);
        bitmap.Canvas().SetPixels(0, 0, clRed);
        EXPECT_FALSE(bitmap.LoadFromImageBytes(c.bytes));
        EXPECT_EQ(bitmap.Width(), 3);
        EXPECT_EQ(bitmap.Height(), 2);
        EXPECT_EQ(bitmap.Canvas().Pixels(0, 0), clRed);
    }
}

TEST_F(CanvasTest, ResizingKeepsPixelsAndFillsNewAreaWithTheBrush)
{
    Canvas().SetPixels(39, 39, clRed);
    Canvas().Brush().SetColor(clGreen);
    bitmap.SetSize(50, 45);
    // The old pixels keep their coordinates and are not repainted with the new brush. Only what
    // lies beyond column or row 39 is filled with green.
    EXPECT_EQ(Canvas().Pixels(39, 39), clRed);
    EXPECT_EQ(Canvas().Pixels(0, 0), clWhite);
    EXPECT_EQ(Canvas().Pixels(49, 44), clGreen);
    EXPECT_EQ(Canvas().ClipRect(), Rect(0, 0, 50, 45));

    // A width of 0 is accepted and leaves no pixel at all, so even (0, 0) reads as invalid
    // afterwards.
    bitmap.SetSize(0, 10);
    EXPECT_EQ(bitmap.Width(), 0);
    Canvas().Rectangle(0, 0, 5, 5); // nothing to draw on, and no harm done
    EXPECT_EQ(Canvas().Pixels(0, 0), clInvalidPixel);
}

TEST(Bitmap, AMirroredCopyReversesTheColumnsAndTakesTheSourceSize)
{
    // A 5 x 2 picture: red in column 0 of row 0, blue in column 3 of row 1, the rest white.
    TBitmap source;
    source.SetSize(5, 2);
    source.Canvas().SetPixels(0, 0, clRed);
    source.Canvas().SetPixels(3, 1, clBlue);
    TBitmap mirrored;
    // Larger than the source in both directions, so the sizes checked below can come only from the
    // source.
    mirrored.SetSize(9, 9);
    mirrored.Canvas().Rectangle(0, 0, 9, 9); // drawing in progress on the target is ended first

    mirrored.AssignMirrored(source);

    ASSERT_EQ(mirrored.Width(), 5);
    ASSERT_EQ(mirrored.Height(), 2);
    // In a width of 5, column x moves to 4 - x: red from 0 to 4, blue from 3 to 1. The rows stay
    // as they are.
    EXPECT_EQ(mirrored.Canvas().Pixels(4, 0), clRed);
    EXPECT_EQ(mirrored.Canvas().Pixels(0, 0), clWhite);
    EXPECT_EQ(mirrored.Canvas().Pixels(1, 1), clBlue);
    EXPECT_EQ(mirrored.Canvas().Pixels(3, 1), clWhite);
    EXPECT_EQ(source.Canvas().Pixels(0, 0), clRed) << "the source stays as it was";
}

TEST(FreeCanvas, DrawsNothingButMeasuresText)
{
    // This canvas belongs to no bitmap, so drawing has no effect, yet fonts can be measured.
    TCanvas canvas;
    canvas.Rectangle(0, 0, 10, 10);
    canvas.TextOut(0, 0, "abc");
    EXPECT_EQ(canvas.Pixels(0, 0), clInvalidPixel);
    EXPECT_GT(canvas.TextWidth("abc"), 0);
    // TextOut advances the pen even though it leaves no ink.
    EXPECT_EQ(canvas.PenPos(), Point(canvas.TextWidth("abc"), 0));
    EXPECT_EQ(canvas.ClipRect(), TRect{});
}

} // namespace

namespace {

// The sum of the three channels, from 0 for black to 765 for white. It does not depend on which
// channel is red or blue, and is enough to tell lighter from darker.
int Brightness(TColor colour)
{
    return (colour & 0xFF) + ((colour >> 8) & 0xFF) + ((colour >> 16) & 0xFF);
}

} // namespace

TEST(SystemColors, ResolveToPlainColoursOfTheirRolesAndLeaveOthersAsTheyAre)
{
    for (TColor plain : {clBlack, clWhite, clRed, TColor{0x123456}})
        EXPECT_EQ(ColorToRGB(plain), plain);

    const TColor face = ColorToRGB(clBtnFace);
    const TColor shadow = ColorToRGB(clBtnShadow);
    const TColor highlight = ColorToRGB(clBtnHighlight);
    const TColor text = ColorToRGB(clWindowText);
    // A resolved colour must fit in 24 bits, with nothing left above the three channels to mark it
    // as a system colour.
    for (TColor resolved : {face, shadow, highlight, text})
        EXPECT_EQ(resolved & ~0xFFFFFF, 0) << std::hex << resolved;
    // A bevel's shadow lies below the face and its highlight above it; text stands out from the face.
    EXPECT_LT(Brightness(shadow), Brightness(face));
    EXPECT_GT(Brightness(highlight), Brightness(face));
    EXPECT_NE(text, face);
}
