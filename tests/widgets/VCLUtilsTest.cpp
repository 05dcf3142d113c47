/*
 * Draws a 2 x 2 picture onto a blue 4 x 4 bitmap and compares the outcome letter by letter. Blue
 * is in neither the picture nor the transparent colours, so a 'B' marks a pixel the drawing left
 * alone.
 */
#include "widgets/VCLUtils.h"

#include "tests/support/FilledBitmap.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Rows(const TBitmap& bitmap)
{
    std::vector<std::string> rows;
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::string row;
        for (int x = 0; x < bitmap.Width(); ++x) {
            const TColor c = bitmap.Canvas().Pixels(x, y);
            row += c == clRed ? 'R' : c == clLime ? 'G' : c == clBlue ? 'B' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(DrawBitmapTransparent, LeavesTheTransparentColourOut)
{
    // Red and green crosswise; the bottom-left pixel is green.
    TBitmap picture;
    FillBitmap(picture, 2, 2, clRed);
    picture.Canvas().SetPixels(1, 0, clLime);
    picture.Canvas().SetPixels(0, 1, clLime);

    struct Place
    {
        int x, y, width, height;
    };
    struct Case
    {
        const char* name;
        TColor transparent;
        Place dest;
        TRect source;
        std::vector<std::string> rows;
    };
    // A zero width and height mean the picture's own size, and an empty source means the whole
    // picture. In the first case green is left out, so the red pixels (0, 0) and (1, 1) land at
    // (1, 1) and (2, 2). In the last, source column 1 holds green over red; red is left out, and
    // just one green pixel arrives.
    const Case cases[] = {
        {"default takes the bottom-left colour, own size",
         clDefault,
         {1, 1, 0, 0},
         {},
         {"BBBB", "BRBB", "BBRB", "BBBB"}},
        {"none draws everything", clNone, {0, 0, 0, 0}, {}, {"RGBB", "GRBB", "BBBB", "BBBB"}},
        {"stretched twice as wide", clRed, {0, 0, 4, 2}, {}, {"BBGG", "GGBB", "BBBB", "BBBB"}},
        {"one source column", clRed, {0, 0, 1, 2}, {1, 0, 2, 2}, {"GBBB", "BBBB", "BBBB", "BBBB"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap target;
        FillBitmap(target, 4, 4, clBlue);
        DrawBitmapRectTransparent(target.Canvas(), c.dest.x, c.dest.y, c.dest.width, c.dest.height, c.source,
                                  picture, c.transparent);
        EXPECT_EQ(c.rows, Rows(target));
    }
}

} // namespace
