/*
 * Tests a canvas that draws into a bitmap in memory, from the headers and palettes beneath it to
 * pixels, spans, lines, arcs and copies. TDrawnCanvas does the common setup: it fixes depth and
 * size, opens drawing, picks red, and closes drawing when it is destroyed; its Picture() turns the
 * pixels into text rows to compare. Drawing runs between BeginDraw and EndDraw, and the depth
 * cannot change in between. Reading a pixel outside the bitmap gives -1, which the size tests use
 * to find its edges.
 */
#include "audio/MMDIBCv.h"

#include "tests/support/FilledBitmap.h"

#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Index 249 is pure red in the system palette, the colour every 8-bit case draws in.
constexpr int RedIndex = 249;

// A canvas of the size and depth, drawing in red from BeginDraw on; EndDraw when it goes.
struct TDrawnCanvas
{
    TDrawnCanvas(int width, int height, int bits = 8) : canvas(nullptr)
    {
        // Depth and size are set first, because the canvas refuses a new bitmap once it is open
        // for drawing.
        canvas.SetBitsPerPixel(bits);
        canvas.SetBounds(0, 0, width, height);
        canvas.BeginDraw();
        canvas.SetDrawColor(clRed);
    }
    // Closes drawing on every way out of a test, while the canvas member still exists.
    ~TDrawnCanvas() { canvas.EndDraw(); }

    // The canvas row by row: '#' for a pixel that is not black, '.' for a black one.
    std::vector<std::string> Picture() const
    {
        std::vector<std::string> rows;
        for (int y = 0; y < canvas.Height(); ++y) {
            std::string row;
            for (int x = 0; x < canvas.Width(); ++x)
                row += canvas.DIBGetPixel(x, y) == 0 ? '.' : '#';
            rows.push_back(row);
        }
        return rows;
    }

    TMMDIBCanvas canvas;
};

using TRows = std::vector<std::string>;

TEST(MMDIB, BitmapHeadersTakeTheirSizesDepthsAndColourCounts)
{
    struct TCase
    {
        int bits, width, height;
        bool withImage;
        int expectedBits;
        std::uint32_t imageSize, colorsUsed;
    };
    // Rows are whole 32-bit words: 10 pixels of 8 bits take 12 bytes, 5 of 24 bits 16, 33 of
    // 1 bit 8; an empty size is one pixel, and 16 bits become 24.
    const TCase cases[] = {
        {8, 10, 3, true, 8, 36, 256}, {24, 5, 2, true, 24, 32, 0}, {16, 0, 0, true, 24, 4, 0},
        {4, 3, 1, false, 4, 0, 16},   {1, 33, 2, true, 1, 16, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.bits);
        const auto info = CreateBitmapInfo(c.bits, DIBTopDown, c.width, c.withImage, c.height);
        ASSERT_TRUE(info);
        const BITMAPINFOHEADER& h = info->Header;
        EXPECT_EQ(h.biSize, 40u);
        EXPECT_EQ(h.biWidth, c.width < 1 ? 1 : c.width);
        // A top-down bitmap is marked by a negative height, so 3 rows are stored as -3.
        EXPECT_EQ(h.biHeight, -(c.height < 1 ? 1 : c.height));
        EXPECT_EQ(h.biPlanes, 1);
        EXPECT_EQ(h.biBitCount, c.expectedBits);
        EXPECT_EQ(h.biSizeImage, c.imageSize);
        EXPECT_EQ(h.biClrUsed, c.colorsUsed);
        EXPECT_EQ(info->Image.size(), c.imageSize);
        // Header, pixels and four bytes for each colour: the first case takes 40 + 36 + 4 x 256 =
        // 1100 bytes.
        EXPECT_EQ(DIBTotalSize(h), 40 + c.imageSize + 4 * c.colorsUsed);
    }
}

TEST(MMDIB, TheColourTableRepeatsTheSixteenStandardColours)
{
    const auto info = CreateBitmapInfo(8, DIBBottomUp, 1, false, 1);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Header.biHeight, 1);
    // 9 is red and 13 magenta, again at 25 and 29; stored blue first.
    for (int i : {9, 25}) {
        EXPECT_EQ(info->Colors[i].rgbRed, 255);
        EXPECT_EQ(info->Colors[i].rgbGreen, 0);
        EXPECT_EQ(info->Colors[i].rgbBlue, 0);
    }
    EXPECT_EQ(info->Colors[29].rgbBlue, 255);
    EXPECT_EQ(info->Colors[29].rgbGreen, 0);
    // Entry 7 is the light grey at 192, while entry 3 uses the half intensity of 128.
    EXPECT_EQ(info->Colors[7].rgbGreen, 192);
    EXPECT_EQ(info->Colors[3].rgbRed, 128);
    EXPECT_EQ(info->Colors[3].rgbGreen, 128);
    EXPECT_EQ(info->Colors[3].rgbBlue, 0);
}

TEST(MMDIB, AnImageBeyondAThirtyTwoBitSizeIsRefused)
{
    // Rows of 300000 bytes times 100000 rows make 30000000000 bytes, far above the 4294967295 that
    // 32 bits hold. The same size without an image is accepted, since no pixel memory is asked
    // for.
    EXPECT_FALSE(CreateBitmapInfo(24, DIBBottomUp, 100000, true, 100000));
    EXPECT_TRUE(CreateBitmapInfo(24, DIBBottomUp, 100000, false, 100000));
}

TEST(MMDIB, TheSystemPaletteHoldsTheTwentyStaticColours)
{
    const TLogPalette palette = CreateSystemPalette();
    EXPECT_EQ(palette.palVersion, 0x300);
    EXPECT_EQ(palette.palNumEntries, 256);
    const auto rgb = [&](int i) {
        const PALETTEENTRY& e = palette.palPalEntry[i];
        return std::vector<int>{e.peRed, e.peGreen, e.peBlue};
    };
    // The static colours sit ten at each end of the palette, 0 to 9 and 246 to 255; entry 100 lies
    // in between and is black.
    EXPECT_EQ(rgb(8), (std::vector<int>{192, 220, 192}));
    EXPECT_EQ(rgb(9), (std::vector<int>{166, 202, 240}));
    EXPECT_EQ(rgb(100), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(rgb(246), (std::vector<int>{255, 251, 240}));
    EXPECT_EQ(rgb(247), (std::vector<int>{160, 160, 164}));
    EXPECT_EQ(rgb(255), (std::vector<int>{255, 255, 255}));
}

TEST(MMDIBCanvas, AnEmptySideGetsOnePixel)
{
    struct TCase
    {
        int width, height, dibWidth, dibHeight;
    };
    const TCase cases[] = {{0, 0, 1, 1}, {0, 5, 1, 5}, {5, -3, 5, 1}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.width);
        TDrawnCanvas d(c.width, c.height);
        // The last expected pixel can be read while one column or row further gives -1, which
        // together pin the size exactly.
        EXPECT_EQ(d.canvas.DIBGetPixel(c.dibWidth - 1, c.dibHeight - 1), 0);
        EXPECT_EQ(d.canvas.DIBGetPixel(c.dibWidth, 0), -1);
        EXPECT_EQ(d.canvas.DIBGetPixel(0, c.dibHeight), -1);
    }
}

TEST(MMDIBCanvas, OnlyEightAndTwentyFourBitsAreTaken)
{
    TMMDIBCanvas canvas(nullptr);
    try {
        canvas.SetBitsPerPixel(16);
        FAIL();
    } catch (const EMMDIBError& error) {
        EXPECT_STREQ(error.what(), "Bitlength not supported yet");
    }
    // The refused depth leaves the canvas at its initial 8 bits.
    EXPECT_EQ(canvas.BitsPerPixel(), 8);
    canvas.SetBitsPerPixel(24);
    EXPECT_EQ(canvas.BitsPerPixel(), 24);
}

TEST(MMDIBCanvas, EightBitColoursAreTheNearestStaticEntries)
{
    struct TCase
    {
        // Red is in the low byte of a TColor, so 0x0000C8 is (200, 0, 0).
        TColor color;
        int index;
    };
    // (200, 0, 0) lies 55 from red and 72 from maroon; (10, 10, 10) nearest to black, entry 0.
    const TCase cases[] = {{clRed, 249},  {clLime, 250}, {0x0000C8, 249},
                           {clMaroon, 1}, {0x0A0A0A, 0}, {clWhite, 255}};
    TDrawnCanvas d(1, 1);
    for (const TCase& c : cases) {
        d.canvas.SetDrawColor(c.color);
        d.canvas.DIBFillRect(Rect(0, 0, 1, 1));
        EXPECT_EQ(d.canvas.DIBGetPixel(0, 0), c.index) << std::hex << c.color;
    }
}

TEST(MMDIBCanvas, TwentyFourBitPixelsAreStoredBlueGreenRedBottomRowFirst)
{
    TDrawnCanvas d(2, 2, 24);
    // Blue 3, green 2 and red 1: three different values, so that a wrong byte order shows.
    d.canvas.SetDrawColor(0x030201);
    d.canvas.DIBFillRect(Rect(0, 0, 1, 1));
    EXPECT_EQ(d.canvas.DIBGetPixel(0, 0), 0x030201);
    // Rows of 6 bytes padded to 8; the top row is the second in memory.
    const std::uint8_t* bits = d.canvas.Bits();
    // bits[11] is already the blue byte of the pixel to the right, and bits[0] starts the bottom
    // row; the fill must leave both at 0.
    EXPECT_EQ((std::vector<int>{bits[8], bits[9], bits[10], bits[11], bits[0]}),
              (std::vector<int>{3, 2, 1, 0, 0}));
}

TEST(MMDIBCanvas, RecreatingWhileDrawingIsRefused)
{
    // The canvas is taken from a control because the expected message opens with the class name of
    // its owner.
    TMMDIBGraphicControl control(nullptr);
    TMMDIBCanvas& canvas = control.DIBCanvas();
    canvas.BeginDraw();
    try {
        canvas.SetBitsPerPixel(24);
        ADD_FAILURE();
    } catch (const EMMDIBError& error) {
        EXPECT_STREQ(error.what(),
                     "TMMDIBGraphicControl: Attempt to create new DIB while initialized for drawing");
    }
    EXPECT_EQ(canvas.BitsPerPixel(), 8);
    // The very call refused above succeeds once drawing has ended.
    canvas.EndDraw();
    canvas.SetBitsPerPixel(24);
    EXPECT_EQ(canvas.BitsPerPixel(), 24);
}

TEST(MMDIBCanvas, SpansCoverTheirStartAndStopBeforeTheirEnd)
{
    struct TCase
    {
        const char* name;
        std::function<void(TMMDIBCanvas&)> draw;
        TRows picture;
    };
    // Rows take x1, x2, y and columns x, y1, y2. The ends are put in order first, so DIBHLine(5,
    // 1, 1) sets x 1 to 4. The clipped fill also has its corners reversed: (8, 5, 4, 2) becomes x
    // 4 to 7 and y 2 to 4, of which a canvas of 6 x 4 keeps x 4 and 5, y 2 and 3.
    const TCase cases[] = {
        {"empty span",
         [](TMMDIBCanvas& c) { c.DIBHLine(5, 5, 0); },
         {"......", "......", "......", "......"}},
        {"reversed span",
         [](TMMDIBCanvas& c) { c.DIBHLine(5, 1, 1); },
         {"......", ".####.", "......", "......"}},
        {"column", [](TMMDIBCanvas& c) { c.DIBVLine(2, 3, 1); }, {"......", "..#...", "..#...", "......"}},
        {"short dashed row",
         [](TMMDIBCanvas& c) { c.DIBDashedHLine(0, 3, 0); },
         {"......", "......", "......", "......"}},
        {"short dashed column",
         [](TMMDIBCanvas& c) { c.DIBDashedVLine(0, 0, 3); },
         {"#.....", "#.....", "#.....", "......"}},
        {"dotted row",
         [](TMMDIBCanvas& c) { c.DIBDottedHLine(0, 6, 2, 2); },
         {"......", "......", "#..#..", "......"}},
        {"frame",
         [](TMMDIBCanvas& c) { c.DIBFrameRect(1, 0, 5, 4); },
         {".####.", ".#..#.", ".#..#.", ".####."}},
        {"dotted fill",
         [](TMMDIBCanvas& c) { c.DIBFillRectEx(Rect(0, 0, 4, 4), true); },
         {"#.#...", "......", "#.#...", "......"}},
        {"clipped fill",
         [](TMMDIBCanvas& c) { c.DIBFillRect(Rect(8, 5, 4, 2)); },
         {"......", "......", "....##", "....##"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TDrawnCanvas d(6, 4);
        // The dotted row's last argument is the gap: 2 skips two pixels, so x 0 and 3 are set. The
        // dotted fill sets every second pixel of every second row. At three pixels the dashed
        // calls differ: the row stays black, the column is set in full.
        c.draw(d.canvas);
        EXPECT_EQ(d.Picture(), c.picture);
    }
}

TEST(MMDIBCanvas, LinesLeaveOutTheirRightHandOrLowerEnd)
{
    struct TCase
    {
        const char* name;
        // Which end is left out depends on position, not on drawing order: going up from y 8 to y
        // 2 sets y 2 to 7 and omits the starting point.
        int width, height, x1, y1, x2, y2;
        TRows picture;
    };
    // Clipping comes before the end is left out: -2 to 9 on four columns becomes 0 to 3, and 3
    // itself is not drawn, so three pixels remain. The steep line sets y 0 to 4 and moves one
    // column right at y 2 and again at y 4.
    const TCase cases[] = {
        {"row", 12, 1, 0, 0, 10, 0, {"##########.."}},
        {"column upwards",
         5,
         9,
         3,
         8,
         3,
         2,
         {".....", ".....", "...#.", "...#.", "...#.", "...#.", "...#.", "...#.", "....."}},
        // Drawn from its left end; the error reaches zero after one step and then every third.
        {"shallow", 8, 3, 6, 2, 0, 0, {"##......", "..###...", ".....#.."}},
        {"steep", 4, 6, 0, 0, 2, 5, {"#...", "#...", ".#..", ".#..", "..#.", "...."}},
        {"clipped at both ends", 4, 3, -2, 1, 9, 1, {"....", "###.", "...."}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TDrawnCanvas d(c.width, c.height);
        d.canvas.DIBMoveTo(c.x1, c.y1);
        d.canvas.DIBLineTo(c.x2, c.y2);
        EXPECT_EQ(d.Picture(), c.picture);
    }
}

TEST(MMDIBCanvas, ALineAlongTheClipRightEdgeWritesNothingPastTheRow)
{
    // 12 pixels of 8 bits fill a row without padding: column 12 would be the next row's first
    // pixel in memory.
    TDrawnCanvas d(12, 4);
    // Columns run from 0 to 11, so x 12 counts as outside, whichever way the line is drawn. A
    // pixel written there would show up in column 0 of a neighbouring row.
    d.canvas.DIBLine(12, 0, 12, 4);
    d.canvas.DIBLine(12, 3, 12, 0);
    EXPECT_EQ(d.Picture(), (TRows{"............", "............", "............", "............"}));
    // A line running out past the right edge stops a column earlier, its end left out.
    d.canvas.DIBLine(10, 1, 14, 1);
    EXPECT_EQ(d.Picture()[1], "..........#.");
}

TEST(MMDIBCanvas, AnXorLineDrawnTwiceIsGone)
{
    TDrawnCanvas d(6, 4);
    d.canvas.DIBXorLine(0, 0, 5, 3);
    // Black XOR the complement of 249.
    EXPECT_EQ(d.canvas.DIBGetPixel(0, 0), 6);
    // 6 XOR 6 is 0, so the second pass restores black without the old pixels having been saved.
    d.canvas.DIBXorLine(0, 0, 5, 3);
    EXPECT_EQ(d.Picture(), (TRows{"......", "......", "......", "......"}));
}

TEST(MMDIBCanvas, ACopyOverItselfReadsNoPixelItHasWritten)
{
    struct TCase
    {
        const char* name;
        // Answers for a destination pixel: true with the source position filled in, false where
        // the copy does not reach.
        int destX, destY, width, height, sourceX, sourceY;
        // Where the pixel at (x, y) comes from, or none where it stays.
        std::function<bool(int x, int y, int& fromX, int& fromY)> origin;
    };
    const TCase cases[] = {
        {"one to the right", 1, 0, 6, 3, 0, 0,
         [](int x, int y, int& fx, int& fy) {
             fx = x - 1;
             fy = y;
             return x >= 1 && x <= 6 && y < 3;
         }},
        {"one down", 0, 1, 8, 3, 0, 0,
         [](int x, int y, int& fx, int& fy) {
             fx = x;
             fy = y - 1;
             return y >= 1;
         }},
        {"one up and left", 0, 0, 7, 3, 1, 1,
         [](int x, int y, int& fx, int& fy) {
             fx = x + 1;
             fy = y + 1;
             return x < 7 && y < 3;
         }},
        {"nothing wide", 1, 0, 0, 3, 0, 0, [](int, int, int&, int&) { return false; }},
    };
    // Gives each of the 32 pixels its own value, from 1 to 38, so a pixel fetched from the wrong
    // place is recognised.
    const auto pattern = [](int x, int y) { return 10 * y + x + 1; };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TDrawnCanvas d(8, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
                d.canvas.DIBSetPixel(x, y, pattern(x, y));
        // Source and destination are the same memory. For the copy to the right, a plain
        // left-to-right pass would write 1 to x 1, read it back for x 2 and smear it along the
        // row, so the order must suit the direction of the shift.
        d.canvas.DIBCopyRect(d.canvas.Bits(), c.destX, c.destY, c.width, c.height, c.sourceX, c.sourceY);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 8; ++x) {
                int fx = x;
                int fy = y;
                if (!c.origin(x, y, fx, fy)) {
                    // The case may have changed fx and fy before answering false; a pixel not
                    // copied is compared with its own old value.
                    fx = x;
                    fy = y;
                }
                EXPECT_EQ(d.canvas.DIBGetPixel(x, y), pattern(fx, fy)) << x << "," << y;
            }
        }
    }
}

TEST(MMDIBCanvas, FilledEllipsesAndArcsFollowTheCircle)
{
    TDrawnCanvas e(7, 7);
    // Centre 3 and radius 2 reach from 1 to 5 both ways; the outermost rows narrow to three
    // pixels.
    e.canvas.DIBFillEllipse(3, 3, 2, 2);
    EXPECT_EQ(e.Picture(),
              (TRows{".......", "..###..", ".#####.", ".#####.", ".#####.", "..###..", "......."}));

    // From 3 o'clock clockwise to 12 o'clock: the upper right quarter keeps only its ends.
    TDrawnCanvas a(17, 17);
    // Centre (8, 8), angles 0 to 90, radii 4. Starting at (12, 8), the arc passes (8, 12) and (4,
    // 8) and ends at (8, 4). On the diagonals 4 x 0.707 = 2.83 rounds to 3, hence (11, 11), (5,
    // 11) and (5, 5) are set, while (11, 5) lies in the open quarter.
    a.canvas.DIBArc(8, 8, 0, 90, 4, 4);
    const auto set = [&](int x, int y) { return a.canvas.DIBGetPixel(x, y) == RedIndex; };
    EXPECT_TRUE(set(12, 8));
    EXPECT_TRUE(set(8, 4));
    EXPECT_FALSE(set(11, 5));
    EXPECT_FALSE(set(10, 5));
    for (const auto& [x, y] : {std::pair{8, 12}, std::pair{4, 8}, std::pair{11, 11}, std::pair{5, 5},
                               std::pair{5, 11}, std::pair{10, 11}})
        EXPECT_TRUE(set(x, y)) << x << "," << y;
}

TEST(MMDIBCanvas, TheFrameIsCopiedInTheColoursOfThePalette)
{
    // The same 2 x 2 frame copied whole to (1, 1), and from (-1, -1) to (0, 0): what lies
    // outside the frame is left as it was.
    for (const auto& [x, y, sourceX, sourceY] : {std::tuple{1, 1, 0, 0}, std::tuple{0, 0, -1, -1}}) {
        TBitmap target;
        FillBitmap(target, 4, 4, clWhite);
        {
            TDrawnCanvas d(2, 2);
            d.canvas.DIBSetPixel(0, 0, RedIndex);
            d.canvas.DIBSetPixel(1, 1, 252);
            // 3 x 3 pixels are asked of a 2 x 2 frame. Starting at source (-1, -1), frame pixel
            // (0, 0) lands on target (1, 1), the same place as in the first case, so both share
            // the checks below.
            d.canvas.CopyToDC(target.Canvas(), x, y, 3, 3, sourceX, sourceY);
        }
        const TCanvas& pixels = target.Canvas();
        EXPECT_EQ(pixels.Pixels(1, 1), clRed);
        EXPECT_EQ(pixels.Pixels(2, 2), clBlue);
        // An undrawn frame pixel is copied as black; it is not treated as transparent.
        EXPECT_EQ(pixels.Pixels(2, 1), clBlack);
        EXPECT_EQ(pixels.Pixels(0, 0), clWhite);
        EXPECT_EQ(pixels.Pixels(3, 3), clWhite);
        EXPECT_EQ(pixels.Pixels(3, 1), clWhite);
    }
}

TEST(MMDIBCanvas, TheBackGroundIsStretchedOrTiled)
{
    TBitmap picture;
    FillBitmap(picture, 2, 1, clRed);
    picture.Canvas().SetPixels(1, 0, clBlue);
    struct TCase
    {
        bool stretch;
        int width;
        std::vector<TColor> row;
    };
    // Stretched to 4 columns, each of the two picture pixels fills two; tiled over 5, the pair
    // repeats and its last copy is cut after the red one.
    const TCase cases[] = {{true, 4, {clRed, clRed, clBlue, clBlue}},
                           {false, 5, {clRed, clBlue, clRed, clBlue, clRed}}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.stretch);
        TMMDIBCanvas canvas(nullptr);
        // At 24 bits a pixel reads back as its colour, so it can be compared without going through
        // palette indexes.
        canvas.SetBitsPerPixel(24);
        canvas.SetStretchBackGround(c.stretch);
        canvas.SetBackGroundBitmap(&picture);
        canvas.SetBounds(0, 0, c.width, 2);
        canvas.BeginDraw();
        // The background is already laid out at the canvas's size, so it is copied one to one.
        // Both rows must match although the picture is one pixel high.
        canvas.DIBCopyRect(canvas.BackGroundBits(), 0, 0, c.width, 2, 0, 0);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < c.width; ++x)
                EXPECT_EQ(canvas.DIBGetPixel(x, y), c.row[x]) << x << "," << y;
        // This canvas is set up by hand, without TDrawnCanvas, so drawing has to be closed here.
        canvas.EndDraw();
    }
}

} // namespace
