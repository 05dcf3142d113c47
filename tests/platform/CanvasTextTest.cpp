// Text written straight into a bitmap's pixels: the same picture wherever it lands, cut exactly by
// the bitmap's edges and by a TextRect's rect, at every size including the large ones.
#include "platform/vcl/Graphics.h"

#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int side = 240;

struct TextCase
{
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
                const int rx = tx - x + origin;
                const int ry = ty - y + origin;
                const bool inside = tx >= clip.Left && tx < clip.Right && ty >= clip.Top && ty < clip.Bottom;
                const TColor expected = inside && rx >= 0 && rx < side && ry >= 0 && ry < side
                                            ? reference.Canvas().Pixels(rx, ry)
                                            : clWhite;
                mismatches += target.Canvas().Pixels(tx, ty) != expected;
            }
        EXPECT_EQ(mismatches, 0) << "text at " << x << ", " << y;
    }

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
            outside +=
                x < origin - slack || x >= origin + cell.cx + slack || y < origin || y >= origin + cell.cy;
        }
    EXPECT_GT(ink, cell.cy);
    EXPECT_EQ(outside, 0);
}

TEST_P(TextPicture, IsCutByTheBitmapEdges)
{
    const TSize cell = reference.Canvas().TextExtent(GetParam().text);
    const TPoint places[] = {
        {-cell.cx / 2, 20}, {20, -cell.cy / 2}, {side - cell.cx / 2, 20}, {20, side - cell.cy / 2}};
    for (const TPoint& at : places) {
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
    again.Canvas().FillRect(Rect(0, 0, 60, 30));
    again.Canvas().TextOut(2, 2, "Am7");
    EXPECT_EQ(again.Canvas().TextWidth("Am7"), width);
    int mismatches = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            mismatches += first.Canvas().Pixels(x, y) != again.Canvas().Pixels(x, y);
    EXPECT_EQ(mismatches, 0);
}

} // namespace
