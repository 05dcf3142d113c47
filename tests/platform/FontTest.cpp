#include "platform/vcl/Graphics.h"
#include "platform/vcl/MusicFont.h"
#include "tests/support/CaseName.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextInk.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

struct PointSizeCase
{
    int points;
    int height;     // pixels at 96 per inch, negative: the em
    int textHeight; // "Arial": its ascent and descent, each rounded up
};

class PointSizes : public testing::TestWithParam<PointSizeCase>
{
};

const PointSizeCase pointSizeCases[] = {
    {7, -9, 11},
    {8, -11, 13},
    {10, -13, 15},
    {12, -16, 19},
};

TEST_P(PointSizes, AreRealisedAt96PixelsPerInch)
{
    TCanvas canvas;
    canvas.Font().SetName("Arial");
    canvas.Font().SetSize(GetParam().points);
    EXPECT_EQ(canvas.Font().Height(), GetParam().height);
    EXPECT_EQ(canvas.Font().Size(), GetParam().points);
    EXPECT_EQ(canvas.TextHeight("x"), GetParam().textHeight);
    EXPECT_EQ(canvas.TextHeight(""), GetParam().textHeight) << "the cell does not depend on the text";
}

INSTANTIATE_TEST_SUITE_P(Font, PointSizes, testing::ValuesIn(pointSizeCases),
                         [](const auto& info) { return std::to_string(info.param.points) + "pt"; });

TEST(Font, SizeFollowsTheResolutionItIsSetAt)
{
    TFont font;
    font.SetPixelsPerInch(600);
    font.SetSize(10);
    EXPECT_EQ(font.Height(), -83);
    font.SetPixelsPerInch(0);
    EXPECT_EQ(font.PixelsPerInch(), 1) << "never a division by zero";
}

TEST(Font, APositiveHeightAsksForTheWholeCell)
{
    TCanvas canvas;
    canvas.Font().SetName("Arial");
    canvas.Font().SetHeight(13);
    EXPECT_EQ(canvas.TextHeight("x"), 13);
}

// A text's glyphs stand at the sums of the design advances before them, scaled and rounded, and it
// ends at its last glyph's rounded advance. Liberation Sans ("Arial") has 2048 units to the em.
TEST(Font, TextWidthEndsAtTheLastGlyphsRoundedAdvance)
{
    TCanvas canvas;
    canvas.Font().SetName("Arial");
    canvas.Font().SetSize(8); // 11 pixels
    // Digits of 1139 units, 6.12 pixels: the 2 stands at 6 and ends 6 further.
    EXPECT_EQ(canvas.TextWidth("12"), canvas.TextWidth("1") + canvas.TextWidth("2"));
    EXPECT_EQ(canvas.TextWidth("12"), 12);
    EXPECT_EQ(canvas.TextWidth(""), 0);
    // A bold m of 1821 units is 9.78 pixels: the fourth stands at 29.34, 29, and ends 10 further.
    // Four rounded advances would have made 40.
    canvas.Font().SetStyle(fsBold);
    EXPECT_EQ(canvas.TextWidth("m"), 10);
    EXPECT_EQ(canvas.TextWidth("mmmm"), 39);
}

// A print layout measures a word at 11 pixels to the em and the preview draws it at a few: it must
// not ink past the measure scaled, or words laid out side by side run into each other. Widths from the
// font's advance table: "Extraordinarily" 13089 units, its last glyph (y) 1024; "counterrevolutionary"
// 18556 and 1024; "lightning-" 8311 and 682. At 11 pixels the last glyphs stand at 64.80, 94.17 and
// 40.98, rounded 65, 94 and 41, and end 6, 6 and 4 further (5.5 rounded up and 3.66): 71, 100 and 45.
// Rounding each advance instead would make "Extraordinarily" 23 pixels wide at 3 pixels to the em,
// where its measure scaled is 19.4.
struct SmallTextCase
{
    const char* text;
    int measured; // at 11 pixels
    int pixels;
    int width; // at pixels
};

const SmallTextCase smallTextCases[] = {
    {"Extraordinarily", 71, 3, 20},       // the y at 17.67, 18, and 1.5 further, 2
    {"Extraordinarily", 71, 5, 32},       // y at 29.46, 29, 2.5, 3
    {"counterrevolutionary", 100, 3, 28}, // y at 25.68, 26, 1.5, 2
    {"counterrevolutionary", 100, 5, 46}, // y at 42.80, 43, 2.5, 3
    {"counterrevolutionary", 100, 6, 54}, // y at 51.36, 51, 3
    {"lightning-", 45, 3, 12},            // - at 11.18, 11, 1.0, 1
    {"lightning-", 45, 4, 16},            // - at 14.90, 15, 1.33, 1
};

TEST(Font, ALongWordDrawnSmallKeepsToItsMeasureScaled)
{
    for (const SmallTextCase& c : smallTextCases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.pixels));
        TCanvas canvas;
        canvas.Font().SetName("Arial");
        canvas.Font().SetHeight(-11);
        EXPECT_EQ(canvas.TextWidth(c.text), c.measured);
        canvas.Font().SetHeight(-c.pixels);
        EXPECT_EQ(canvas.TextWidth(c.text), c.width);
        const int right = InkRight(canvas.Font(), c.text);
        EXPECT_GE(right, 0) << "something is drawn";
        EXPECT_LT(right, c.width) << "the ink stays inside the text's width";
        EXPECT_LE(right + 1, c.measured * c.pixels / 11.0 + 1) << "the ink stays inside the measure scaled";
    }
}

struct FaceCase
{
    const char* asked;
    const char* realised;
};

class FaceMapping : public testing::TestWithParam<FaceCase>
{
};

const FaceCase faceCases[] = {
    {"Arial", "Liberation Sans"}, {"MS Sans Serif", "DejaVu Sans"}, {"Small Fonts", "DejaVu Sans"},
    {"arial", "Liberation Sans"}, {"Courier", "Liberation Mono"},   {"Courier New", "Liberation Mono"},
};

int WidthIn(const std::string& face, int points)
{
    TCanvas canvas;
    canvas.Font().SetName(face);
    canvas.Font().SetSize(points);
    return canvas.TextWidth("Hamburgefonstiv 0123456789");
}

TEST_P(FaceMapping, GivesTheStandInsMetrics)
{
    for (int points : {7, 8, 12})
        EXPECT_EQ(WidthIn(GetParam().asked, points), WidthIn(GetParam().realised, points)) << points;
}

INSTANTIATE_TEST_SUITE_P(Font, FaceMapping, testing::ValuesIn(faceCases),
                         [](const auto& info) { return CaseName(info.param.asked); });

TEST(Font, TheTwoStandInsDiffer)
{
    // Otherwise the mapping test above could not tell them apart.
    EXPECT_NE(WidthIn("Liberation Sans", 12), WidthIn("DejaVu Sans", 12));
}

std::vector<char32_t> MappedCharacters()
{
    std::ifstream map(FRETSCRIPT_SOURCE_DIR "/resources/fonts/Fretscript.map");
    std::vector<char32_t> characters;
    std::string line;
    while (std::getline(map, line)) {
        std::istringstream fields(line.substr(0, line.find('#')));
        std::string code;
        if (fields >> code && code.rfind("U+", 0) == 0)
            characters.push_back(char32_t(std::stoul(code.substr(2), nullptr, 16)));
    }
    return characters;
}

TEST(MusicFont, HasEveryMappedCharacter)
{
    const std::vector<char32_t> characters = MappedCharacters();
    ASSERT_GE(characters.size(), 18u);
    for (char32_t character : characters)
        EXPECT_TRUE(MusicFontSupports(character)) << "U+" << std::hex << unsigned(character);
}

TEST(MusicFont, DoesNotCountCharactersOnlyAFallbackHas)
{
    EXPECT_FALSE(MusicFontSupports(U'z'));
}

TEST(MusicFont, CellIsSymmetricAroundTheBaseline)
{
    // Glyphs are centred on their origin, so drawing a head with its cell centred on a staff
    // step centres the head there.
    TBitmap bitmap;
    bitmap.SetSize(40, 80);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font().SetName(MusicFontFace);
    canvas.Font().SetSize(21);
    canvas.Brush().SetStyle(bsClear);
    const int h = canvas.TextHeight("B");
    canvas.TextOut(5, 40 - h / 2, "B");
    int top = 80, bottom = -1;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 40; ++x)
            if (canvas.Pixels(x, y) == clBlack) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(bottom, top) << "the head was drawn";
    EXPECT_NEAR((top + bottom) / 2.0, 39.5, 1.0);
}

TEST(MusicFont, LoadingAMissingFileFailsQuietly)
{
    EXPECT_FALSE(LoadMusicFont("/nonexistent/Fretscript.otf"));
}

// The program may stand in a folder whose name is no UTF-8; what is no font, such as a pipe of
// the font's name, is refused without waiting on it.
TEST(MusicFont, TheFontIsReadWhateverTheFolderIsNamedAndOnlyFromAFile)
{
    TempFolder folder;
    const std::string program = folder.File("program-\xFF/");
    std::filesystem::create_directories(program + "fonts");
    std::filesystem::copy_file(std::string(FRETSCRIPT_PROGRAM_DIR "/") + MusicFontFile,
                               program + MusicFontFile);
    EXPECT_TRUE(LoadMusicFont(program + MusicFontFile));
    ASSERT_EQ(mkfifo(folder.File("pipe.otf").c_str(), 0644), 0);
    EXPECT_FALSE(LoadMusicFont(folder.File("pipe.otf")));
    WriteTestFile(folder.File("text.otf"), "no font");
    EXPECT_FALSE(LoadMusicFont(folder.File("text.otf")));
}

} // namespace
