/*
 * Paints a 2 x 2 picture onto a white 6 x 4 bitmap through two drawing functions that share one
 * signature, and compares the result as rows of letters. ColourOf turns letters into colours to
 * build the picture, and Rows goes the other way to read the canvas back, so a failure prints as a
 * small readable picture.
 */
#include "widgets/RzGrafx.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Letters for the colours of these pictures: R red, O olive (the transparent one), B blue, G green,
// W white.
TColor ColourOf(char letter)
{
    switch (letter) {
    case 'R':
        return clRed;
    case 'O':
        return clOlive;
    case 'B':
        return clBlue;
    case 'G':
        return clGreen;
    default:
        return clWhite;
    }
}

std::vector<std::string> Rows(const TBitmap& bitmap)
{
    std::vector<std::string> rows;
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::string row;
        for (int x = 0; x < bitmap.Width(); ++x) {
            const TColor shown = bitmap.Canvas().Pixels(x, y);
            // A colour outside the five letters stays '?', so a blended or wrong pixel fails the
            // comparison instead of passing as white.
            char letter = '?';
            for (char candidate : std::string("ROBGW"))
                if (ColourOf(candidate) == shown)
                    letter = candidate;
            row += letter;
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(TransparentDrawing, ThePictureCoversTheCanvasExceptWhereItHasTheTransparentColour)
{
    TBitmap picture;
    picture.SetSize(2, 2);
    const char* letters[] = {"RO", "BG"};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            picture.Canvas().SetPixels(x, y, ColourOf(letters[y][x]));

    struct Case
    {
        const char* name;
        void (*draw)(TCanvas&, const TBitmap&, const TRect&, TColor);
        TRect dest;
        std::vector<std::string> shown;
    };
    // Olive leaves the white canvas showing: stretched, the top row RO doubles to RRWW, and the
    // two columns beyond the 4 x 4 target stay W.
    const Case cases[] = {
        {"stretched to twice its size",
         DrawStretchedTransparent,
         Rect(0, 0, 4, 4),
         {"RRWWWW", "RRWWWW", "BBGGWW", "BBGGWW"}},
        // Tiles start at (1, 0); the last column and row of tiles are cut at the right and bottom.
        {"tiled", DrawTiledTransparent, Rect(1, 0, 6, 3), {"WRWRWR", "WBGBGB", "WRWRWR", "WWWWWW"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap canvas;
        canvas.Canvas().Brush().SetColor(clWhite);
        canvas.SetSize(6, 4);
        c.draw(canvas.Canvas(), picture, c.dest, clOlive);
        EXPECT_EQ(Rows(canvas), c.shown);
    }
}

} // namespace
