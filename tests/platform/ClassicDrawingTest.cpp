#include "platform/ui/DrawText.h"
#include "platform/ui/Edges.h"
#include "platform/ui/SystemSettings.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

// A plain colour that none of the system colours is, so that untouched pixels stand out.
constexpr TColor ground = 0x123456;

// A bitmap of the ground colour whose pixels are compared with pictures drawn in letters.
class Picture
{
public:
    Picture(int width, int height)
    {
        bitmap.Canvas().Brush().SetColor(ground);
        bitmap.SetSize(width, height);
    }

    TCanvas& Canvas() { return bitmap.Canvas(); }

    // Each letter stands for a system colour, '.' for the ground, '#' for black.
    std::vector<std::string> Rows(const TRect& area)
    {
        const std::map<TColor, char> letters = {{ColorToRGB(cl3DLight), 'L'},
                                                {ColorToRGB(cl3DDkShadow), 'D'},
                                                {ColorToRGB(clBtnHighlight), 'H'},
                                                {ColorToRGB(clBtnShadow), 'S'},
                                                {ColorToRGB(clBtnFace), 'F'},
                                                {ground, '.'},
                                                {clBlack, '#'}};
        std::vector<std::string> rows;
        for (int y = area.Top; y < area.Bottom; ++y) {
            std::string row;
            for (int x = area.Left; x < area.Right; ++x) {
                const auto found = letters.find(Canvas().Pixels(x, y));
                row += found == letters.end() ? '?' : found->second;
            }
            rows.push_back(row);
        }
        return rows;
    }

private:
    TBitmap bitmap;
};

} // namespace

TEST(ClassicDrawing, TheEdgeColoursAreFiveDistinctColours)
{
    // The edge pictures below tell the rings apart only while the palette does.
    const std::vector<TColor> colours = {ColorToRGB(cl3DLight), ColorToRGB(cl3DDkShadow),
                                         ColorToRGB(clBtnHighlight), ColorToRGB(clBtnShadow),
                                         ColorToRGB(clBtnFace)};
    for (size_t i = 0; i < colours.size(); ++i)
        for (size_t j = i + 1; j < colours.size(); ++j)
            EXPECT_NE(colours[i], colours[j]) << i << " " << j;
}

TEST(ClassicDrawing, EverySystemColourIndexResolvesToAPlainColour)
{
    for (unsigned index = 0; index <= 30; ++index) {
        const TColor resolved = ColorToRGB(static_cast<TColor>(0xFF000000u | index));
        EXPECT_EQ(resolved & ~0xFFFFFF, 0) << index;
    }
    EXPECT_EQ(ColorToRGB(static_cast<TColor>(0xFF000019u)), clBlack); // the unused index
    EXPECT_EQ(ColorToRGB(static_cast<TColor>(0xFF00001Fu)), static_cast<TColor>(0xFF00001Fu));
    EXPECT_NE(ColorToRGB(clGrayText), ColorToRGB(clMenuText));
    EXPECT_NE(ColorToRGB(clHighlight), ColorToRGB(clHighlightText));
}

struct EdgeCase
{
    const char* name;
    unsigned edge;
    unsigned flags;
    std::vector<std::string> rows; // the 8 x 7 picture around the rectangle (1, 1)-(7, 6)
    TRect adjusted;
};

class Edges : public testing::TestWithParam<EdgeCase>
{
};

const EdgeCase edgeCases[] = {
    {"RaisedBothRings",
     EDGE_RAISED,
     BF_RECT,
     {"........", ".LLLLLD.", ".LHHHSD.", ".LH..SD.", ".LSSSSD.", ".DDDDDD.", "........"},
     {1, 1, 7, 6}},
    {"RaisedInnerAloneLiesOnTheBorder",
     BDR_RAISEDINNER,
     BF_RECT,
     {"........", ".HHHHHS.", ".H....S.", ".H....S.", ".H....S.", ".SSSSSS.", "........"},
     {1, 1, 7, 6}},
    {"SunkenOuterFilledAndAdjusted",
     BDR_SUNKENOUTER,
     BF_RECT | BF_MIDDLE | BF_ADJUST,
     {"........", ".SSSSSH.", ".SFFFFH.", ".SFFFFH.", ".SFFFFH.", ".HHHHHH.", "........"},
     {2, 2, 6, 5}},
    {"SunkenBothRings",
     EDGE_SUNKEN,
     BF_RECT | BF_ADJUST,
     {"........", ".SSSSSH.", ".SDDDLH.", ".SD..LH.", ".SLLLLH.", ".HHHHHH.", "........"},
     {3, 3, 5, 4}},
    {"EtchedTopRunsTheWholeWidth",
     EDGE_ETCHED,
     BF_TOP,
     {"........", ".SSSSSS.", ".HHHHHH.", "........", "........", "........", "........"},
     {1, 1, 7, 6}},
    {"EtchedLeftRunsTheWholeHeight",
     EDGE_ETCHED,
     BF_LEFT,
     {"........", ".SH.....", ".SH.....", ".SH.....", ".SH.....", ".SH.....", "........"},
     {1, 1, 7, 6}},
};

TEST_P(Edges, DrawTheClassicRings)
{
    Picture picture(8, 7);
    picture.Canvas().Pen().SetColor(clRed);
    TRect rect{1, 1, 7, 6};
    DrawEdge(picture.Canvas(), rect, GetParam().edge, GetParam().flags);
    EXPECT_EQ(picture.Rows(Rect(0, 0, 8, 7)), GetParam().rows);
    EXPECT_EQ(rect, GetParam().adjusted);
    EXPECT_EQ(picture.Canvas().Pen().Color(), clRed);
}

INSTANTIATE_TEST_SUITE_P(ClassicDrawing, Edges, testing::ValuesIn(edgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClassicDrawing, DitherAlternatesHighlightAndFaceFromTheCanvasOrigin)
{
    Picture picture(7, 5);
    FillDither(picture.Canvas(), Rect(1, 1, 5, 4), clBtnFace, clBtnHighlight);
    const std::vector<std::string> expected = {".......", ".HFHF..", ".FHFH..", ".HFHF..", "......."};
    EXPECT_EQ(picture.Rows(Rect(0, 0, 7, 5)), expected);
}

TEST(ClassicDrawing, MenuArrowIsATriangleCentredInTheCheckBox)
{
    Picture picture(13, 13);
    DrawMenuArrow(picture.Canvas(), Rect(0, 0, 13, 13), clBlack);
    const std::vector<std::string> expected = {
        ".............", ".............", ".............", "....#........", "....##.......",
        "....###......", "....####.....", "....###......", "....##.......", "....#........",
        ".............", ".............", "............."};
    EXPECT_EQ(picture.Rows(Rect(0, 0, 13, 13)), expected);
}

TEST(ClassicDrawing, AcceleratorMarkersAreStripped)
{
    struct Case
    {
        const char* caption;
        const char* text;
        size_t accelerator;
        size_t length;
    };
    const Case cases[] = {
        {"&File", "File", 0, 1},
        {"Save &As...", "Save As...", 5, 1},
        {"Fish && Chips", "Fish & Chips", 0, 0},
        {"No marker", "No marker", 0, 0},
        {"End&", "End", 0, 0},
        {"&\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9", 0, 2},
    };
    for (const Case& c : cases) {
        const TStrippedText stripped = StripAccelerators(c.caption);
        EXPECT_EQ(stripped.text, c.text) << c.caption;
        EXPECT_EQ(stripped.accelerator, c.accelerator) << c.caption;
        EXPECT_EQ(stripped.acceleratorLength, c.length) << c.caption;
    }
}

namespace {

// Arial of a 13-pixel em, as the stand-in face has it: its tables give an ascent of
// 1854 x 13 / 2048 = 11.8, rounded up to 12, a descent of 434 x 13 / 2048 = 2.8, rounded up to
// 3, and an "F" 1251 x 13 / 2048 = 7.9, so 8 pixels wide.
void UseArial13(TCanvas& canvas)
{
    canvas.Font().SetName("Arial");
    canvas.Font().SetHeight(-13);
    canvas.Font().SetColor(clBlack);
    canvas.Brush().SetStyle(bsClear);
}

} // namespace

TEST(ClassicDrawing, TextMetricsComeFromTheFontTables)
{
    TCanvas canvas;
    UseArial13(canvas);
    const TTextMetric metric = GetTextMetric(canvas);
    EXPECT_EQ(metric.Ascent, 12);
    EXPECT_EQ(metric.Descent, 3);
    EXPECT_EQ(metric.Height, 15);
    // The line gap of 67 units is 0.4 pixels here and 1.3 at a 40-pixel em.
    EXPECT_EQ(metric.ExternalLeading, 0);
    canvas.Font().SetHeight(-40);
    EXPECT_EQ(GetTextMetric(canvas).ExternalLeading, 1);
}

TEST(ClassicDrawing, TheAcceleratorIsUnderlinedOneRowBelowTheBaselineUnlessHidden)
{
    // Row 13 (ascent + 1) holds only the underline: "File" has no descenders.
    struct Case
    {
        unsigned format;
        std::string row13;
    };
    const Case cases[] = {
        {DT_LEFT, "#######........."},
        {DT_HIDEPREFIX, "................"},
    };
    for (const Case& c : cases) {
        Picture picture(40, 16);
        UseArial13(picture.Canvas());
        DrawText(picture.Canvas(), "&File", Rect(0, 0, 40, 16), c.format);
        EXPECT_EQ(picture.Rows(Rect(0, 13, 16, 14))[0], c.row13) << c.format;
    }
}

TEST(ClassicDrawing, TextIsPlacedByTheFormat)
{
    // "File" is 8 + 3 + 3 + 7 pixels wide (advances 1251, 455, 455, 1139 units); the box is 15
    // high; in a rectangle 41 wide and 25 high the centred text starts at (41 - 21) / 2 = 10 and
    // (25 - 15) / 2 = 5, so its underline is on row 5 + 13 = 18 from column 10 to 16.
    struct Case
    {
        unsigned format;
        int underlineLeft;
        int underlineRow;
    };
    const Case cases[] = {
        {DT_LEFT, 0, 13},
        {DT_CENTER | DT_VCENTER | DT_SINGLELINE, 10, 18},
        {DT_RIGHT, 20, 13},
    };
    for (const Case& c : cases) {
        Picture picture(41, 25);
        UseArial13(picture.Canvas());
        DrawText(picture.Canvas(), "&File", Rect(0, 0, 41, 25), c.format);
        const std::string row = picture.Rows(Rect(0, c.underlineRow, 41, c.underlineRow + 1))[0];
        EXPECT_EQ(row.find('#'), size_t(c.underlineLeft)) << c.format << " " << row;
        EXPECT_EQ(row.rfind('#'), size_t(c.underlineLeft + 6)) << c.format << " " << row;
    }
}

TEST(ClassicDrawing, BrokenLinesRunDownFromTheTop)
{
    // "File File" (21, a space, 21) does not fit 30 pixels: each word takes a line 15 high,
    // centred at (30 - 21) / 2 = 4, the first at the top although vertical centring is asked for;
    // the underlines lie on rows 13 and 15 + 13.
    const unsigned format = DT_WORDBREAK | DT_CENTER | DT_VCENTER;
    Picture picture(30, 40);
    UseArial13(picture.Canvas());
    EXPECT_EQ(CalcTextRect(picture.Canvas(), "&File &File", Rect(0, 0, 30, 40), format), Rect(0, 0, 21, 30));
    EXPECT_EQ(DrawText(picture.Canvas(), "&File &File", Rect(0, 0, 30, 40), format), 30);
    for (const int row : {13, 28}) {
        const std::string line = picture.Rows(Rect(0, row, 30, row + 1))[0];
        EXPECT_EQ(line.find('#'), 4u) << row << " " << line;
        EXPECT_EQ(line.rfind('#'), 10u) << row << " " << line;
    }
    // A single line keeps the words together.
    EXPECT_EQ(
        CalcTextRect(picture.Canvas(), "&File &File", Rect(0, 0, 30, 40), format | DT_SINGLELINE).Height(),
        15);
}

TEST(ClassicDrawing, RotatedTextReadsDownwardsWithItsUnderlineBesideTheLetter)
{
    // "&F" turned is 15 wide and 8 high; centred in (10, 20)-(29, 34) its box starts at
    // (10 + 2, 20 + 3). The underline, row 13 of the upright text, becomes column 15 - 1 - 13 = 1
    // of the box, running down the 7 rows of the F less one.
    for (const bool hidden : {false, true}) {
        Picture picture(40, 40);
        UseArial13(picture.Canvas());
        DrawRotatedText(picture.Canvas(), "&F", Rect(10, 20, 29, 34), hidden);
        const auto rows = picture.Rows(Rect(0, 0, 40, 40));
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                const bool inBox = x >= 12 && x < 27 && y >= 23 && y < 31;
                if (!inBox) {
                    EXPECT_EQ(rows[y][x], '.') << x << "," << y;
                } else if (x == 13) {
                    EXPECT_EQ(rows[y][x], !hidden && y < 30 ? '#' : '.') << x << "," << y;
                }
            }
    }
}

TEST(ClassicDrawing, OffScreenPaintingLaysThePaintOverTheBackgroundInTheArea)
{
    Picture picture(6, 5);
    PaintOffScreen(
        picture.Canvas(), Rect(2, 1, 5, 4),
        [](TCanvas& canvas) {
            canvas.Brush().SetColor(clBlack);
            canvas.FillRect(Rect(0, 0, 3, 3));
        },
        [](TCanvas& canvas) { canvas.SetPixels(1, 1, ColorToRGB(clBtnFace)); });
    const std::vector<std::string> expected = {"......", "..###.", "..#F#.", "..###.", "......"};
    EXPECT_EQ(picture.Rows(Rect(0, 0, 6, 5)), expected);
}
