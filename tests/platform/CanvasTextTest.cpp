// Text written straight into a bitmap's pixels: the same picture wherever it lands, cut exactly by
// the bitmap's edges and by a TextRect's rect, at every size including the large ones.
#include "platform/ui/DrawText.h"
#include "platform/ui/Graphics.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>

namespace {

// Checks text output by comparing pixels between pictures the canvas itself draws, so no expected
// image is stored. The parameterised tests draw each case once well inside a reference bitmap,
// draw it again in a second one at another place or through a rect, and compare the two under the
// shift. The later tests, apart from the one that floods the canvas with texts, collect the
// non-white points into sets and shift, turn or filter those to get the expected result. White
// counts as untouched throughout, and the picture that expectations come from has to fit its
// bitmap whole.
constexpr int side = 240;

struct TextCase
{
    // Ends up as the suffix of the test's name, so it has to be unique and made of letters, digits
    // or underscores.
    const char* name;
    const char* face;
    int points;
    TFontStyles style;
    const char* text;
};

const TextCase textCases[] = {
    {"Arial", "Arial", 10, 0, "Hg 12"},
    {"SansSerifBold", "MS Sans Serif", 8, fsBold, "Wy"},
    {"ItalicUnderlined", "Arial", 14, fsItalic | fsUnderline, "fjord"},
    {"MusicFont", "Fretscript", 21, 0, "B#"},
    // Past the size at which the toolkit stops keeping glyph images and fills outlines instead.
    {"Large", "Arial", 60, 0, "Wq"},
};

class TextPicture : public testing::TestWithParam<TextCase>
{
protected:
    TextPicture()
    {
        // Both bitmaps get the same font and brush, so a difference can come only from the place
        // or the clipping. Only the reference is drawn here; target stays blank for the test to
        // fill.
        for (TBitmap* bitmap : {&reference, &target}) {
            bitmap->SetSize(side, side);
            TFont& font = bitmap->Canvas().Font();
            font.SetName(GetParam().face);
            font.SetSize(GetParam().points);
            font.SetStyle(GetParam().style);
            bitmap->Canvas().Brush().SetStyle(bsClear);
        }
        reference.Canvas().TextOut(origin, origin, GetParam().text);
    }

    // Whether target shows the reference text moved from (origin, origin) to (x, y), inside
    // clip and untouched outside it.
    void ExpectMovedReference(int x, int y, const TRect& clip)
    {
        int mismatches = 0;
        for (int ty = 0; ty < side; ++ty)
            for (int tx = 0; tx < side; ++tx) {
                // Goes back from a target pixel to its source: with the text at x = 20, column 25
                // is compared with reference column 25 - 20 + 60 = 65.
                const int rx = tx - x + origin;
                const int ry = ty - y + origin;
                const bool inside = tx >= clip.Left && tx < clip.Right && ty >= clip.Top && ty < clip.Bottom;
                // A source pixel beyond the reference counts as white, which is right only while
                // the reference text is not itself cut.
                const TColor expected = inside && rx >= 0 && rx < side && ry >= 0 && ry < side
                                            ? reference.Canvas().Pixels(rx, ry)
                                            : clWhite;
                // Counting gives one failure per picture instead of up to 240 x 240 messages.
                mismatches += target.Canvas().Pixels(tx, ty) != expected;
            }
        EXPECT_EQ(mismatches, 0) << "text at " << x << ", " << y;
    }

    // Leaves 60 pixels left of and above the text for overhang, and 180 right and below for the
    // largest case.
    static constexpr int origin = 60;
    TBitmap reference;
    TBitmap target;
};

TEST_P(TextPicture, HasItsInkInsideItsCell)
{
    const TSize cell = reference.Canvas().TextExtent(GetParam().text);
    int ink = 0;
    int outside = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            if (reference.Canvas().Pixels(x, y) == clWhite)
                continue;
            ++ink;
            // Italic overhang may reach a little past the advance.
            const int slack = cell.cy / 4;
            // Slack applies to the columns alone: a cell 20 high allows 5 extra on either side,
            // while the rows must keep to the cell exactly.
            outside +=
                x < origin - slack || x >= origin + cell.cx + slack || y < origin || y >= origin + cell.cy;
        }
    // Without this a blank picture would pass, having no ink outside the cell either.
    EXPECT_GT(ink, cell.cy);
    EXPECT_EQ(outside, 0);
}

TEST_P(TextPicture, IsCutByTheBitmapEdges)
{
    const TSize cell = reference.Canvas().TextExtent(GetParam().text);
    // Half the cell hangs over the left, top, right and bottom edge in turn. A cell 41 wide starts
    // at -20 on the left and at 240 - 20 = 220 on the right.
    const TPoint places[] = {
        {-cell.cx / 2, 20}, {20, -cell.cy / 2}, {side - cell.cx / 2, 20}, {20, side - cell.cy / 2}};
    for (const TPoint& at : places) {
        // The target is reused for all four places, so the previous text must be wiped. That takes
        // a solid brush; the clear one is put back so that the text paints no background.
        target.Canvas().Brush().SetStyle(bsSolid);
        target.Canvas().FillRect(Rect(0, 0, side, side));
        target.Canvas().Brush().SetStyle(bsClear);
        target.Canvas().TextOut(at.X, at.Y, GetParam().text);
        ExpectMovedReference(at.X, at.Y, Rect(0, 0, side, side));
    }
}

TEST_P(TextPicture, IsCutByTheRectOfTextRect)
{
    const TSize cell = reference.Canvas().TextExtent(GetParam().text);
    // Cuts the text on the left, top and right, with the bottom left open. A 60 x 30 cell gives
    // columns 80 to 91 and rows from 70; the added 2 keeps the rect from being empty for a very
    // narrow text.
    const TRect clip = Rect(origin + cell.cx / 3, origin + cell.cy / 3, origin + cell.cx / 2 + 2, side);
    target.Canvas().TextRect(clip, origin, origin, GetParam().text);
    ExpectMovedReference(origin, origin, clip);
}

INSTANTIATE_TEST_SUITE_P(Canvas, TextPicture, testing::ValuesIn(textCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CanvasText, ATextDrawsTheSameAfterThousandsOfOthers)
{
    TBitmap first;
    TBitmap again;
    for (TBitmap* bitmap : {&first, &again}) {
        bitmap->SetSize(60, 30);
        bitmap->Canvas().Font().SetName("Arial");
    }
    first.Canvas().TextOut(2, 2, "Am7");
    const int width = first.Canvas().TextWidth("Am7");
    // More distinct texts than a font keeps laid out.
    for (int i = 0; i < 5000; ++i)
        again.Canvas().TextOut(0, 0, std::to_string(i));
    // Removes what the numbers left behind, so that the comparison sees only the last text.
    again.Canvas().FillRect(Rect(0, 0, 60, 30));
    again.Canvas().TextOut(2, 2, "Am7");
    EXPECT_EQ(again.Canvas().TextWidth("Am7"), width);
    int mismatches = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            mismatches += first.Canvas().Pixels(x, y) != again.Canvas().Pixels(x, y);
    EXPECT_EQ(mismatches, 0);
}

// The points a text sets on a white 200 x 200 bitmap, drawn at (100, 100) by draw.
std::set<std::pair<int, int>> InkOf(const std::function<void(TCanvas&)>& draw)
{
    // A new bitmap for each call keeps an alignment or escapement set by one draw from reaching
    // the next.
    TBitmap bitmap;
    bitmap.SetSize(200, 200);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font().SetName("Arial");
    canvas.Font().SetSize(10);
    canvas.Brush().SetStyle(bsClear);
    draw(canvas);
    std::set<std::pair<int, int>> ink;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (canvas.Pixels(x, y) != clWhite)
                ink.insert({x, y});
    return ink;
}

TEST(CanvasText, TextAlignPlacesTheNamedPointOfTheText)
{
    const char* text = "Hg 12";
    const auto upright = InkOf([&](TCanvas& c) { c.TextOut(100, 100, text); });
    // Empty ink would make every comparison below hold trivially.
    ASSERT_FALSE(upright.empty());
    // Has to use the same face and size as InkOf, since the expected shifts are computed from its
    // measurements.
    TCanvas measure;
    measure.Font().SetName("Arial");
    measure.Font().SetSize(10);
    const int width = measure.TextWidth(text);
    const int height = measure.TextHeight(text);
    const int ascent = GetTextMetric(measure).Ascent;
    struct Case
    {
        unsigned align;
        int dx;
        int dy;
    };
    // dx and dy are the shift from the default placement. A width of 31 centres with dx = -15, the
    // division dropping the half; the baseline case lifts the text by its ascent.
    const Case cases[] = {
        {TA_LEFT | TA_TOP, 0, 0},
        {TA_CENTER | TA_TOP, -width / 2, 0},
        {TA_RIGHT | TA_BASELINE, -width, -ascent},
        {TA_LEFT | TA_BOTTOM, 0, -height},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        std::set<std::pair<int, int>> expected;
        for (const auto& [x, y] : upright)
            expected.insert({x + c.dx, y + c.dy});
        EXPECT_EQ(InkOf([&](TCanvas& canvas) {
                      canvas.SetTextAlign(c.align);
                      canvas.TextOut(100, 100, text);
                  }),
                  expected);
    }
}

TEST(CanvasText, AnEscapementTurnsTheTextAboutItsPoint)
{
    // Each pixel at (u, v) from the point turns counter-clockwise about the point with the square
    // it covers: a quarter turn takes the square right of and below the point above and right of it.
    struct Case
    {
        // In tenths of a degree, counter-clockwise when positive.
        int escapement;
        std::function<std::pair<int, int>(int u, int v)> turned;
    };
    const Case cases[] = {
        {900,
         [](int u, int v) {
             // The extra 1 is there because a pixel is named by its top left corner, and the turn
             // makes another corner the top left one. The pixel at (3, 5) from the point lands on
             // (105, 96).
             return std::pair{100 + v, 100 - u - 1};
         }},
        {1800,
         [](int u, int v) {
             return std::pair{100 - u - 1, 100 - v - 1};
         }},
        {2700,
         [](int u, int v) {
             return std::pair{100 - v - 1, 100 + u};
         }},
        {-900,
         [](int u, int v) {
             // A quarter turn clockwise is the same as three quarters counter-clockwise, hence the
             // mapping used for 2700.
             return std::pair{100 - v - 1, 100 + u};
         }},
    };
    // The second alignment puts the point inside the text, with ink on both sides of it, so
    // turning about the text's corner instead would show.
    for (const unsigned align : {TA_LEFT | TA_TOP, TA_CENTER | TA_BASELINE}) {
        const auto upright = InkOf([&](TCanvas& c) {
            c.SetTextAlign(align);
            c.TextOut(100, 100, "Hg 12");
        });
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.escapement << " aligned " << align);
            std::set<std::pair<int, int>> expected;
            for (const auto& [x, y] : upright)
                expected.insert(c.turned(x - 100, y - 100));
            EXPECT_EQ(InkOf([&](TCanvas& canvas) {
                          canvas.SetTextAlign(align);
                          canvas.Font().SetEscapement(c.escapement);
                          canvas.TextOut(100, 100, "Hg 12");
                      }),
                      expected);
        }
    }
}

TEST(CanvasText, TurnedTextIsCutByTheRectOfTextRect)
{
    // Turned a quarter, the text runs up from the point with its letters right of it;
    // the rect keeps only its lower half.
    const auto whole = InkOf([](TCanvas& c) {
        c.Font().SetEscapement(900);
        c.TextOut(100, 100, "Hg 12");
    });
    std::set<std::pair<int, int>> expected;
    for (const auto& point : whole)
        if (point.second >= 90)
            expected.insert(point);
    // Together with the next check this makes sure that the rect removes some ink and keeps some,
    // so neither ignoring the rect nor drawing nothing can pass.
    ASSERT_LT(expected.size(), whole.size());
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(InkOf([](TCanvas& c) {
                  c.Font().SetEscapement(900);
                  // The rect spans the full width and reaches the bottom, so only its top edge at
                  // row 90 cuts, matching the filter above.
                  c.TextRect(Rect(0, 90, 200, 200), 100, 100, "Hg 12");
              }),
              expected);
}

} // namespace
