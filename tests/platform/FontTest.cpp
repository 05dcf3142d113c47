#include "platform/ui/Graphics.h"
#include "platform/ui/MusicFont.h"
#include "render/uDessinPartition.h"
#include "tests/support/CaseName.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextInk.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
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

// The blank between two words' ink is the first word's last glyph's right side bearing, the space
// and the next word's left side bearing. Hinting may widen a glyph by more than a pixel (a small s of
// DejaVu Sans takes 7 pixels at 11 to the em where its design gives it 5.73): set at its design
// advance it must not eat into the space after it. Bearings from the fonts' advance and glyph
// tables, in their 2048 units to the em: the space is 651 units in DejaVu Sans ("MS Sans Serif"),
// 569 in Liberation Sans ("Arial"); the next word's t has a left bearing of 55 and 31. At 11 pixels
// the blank after an s is (100 + 651 + 55) * 11 / 2048 = 4.33 pixels in DejaVu Sans and
// (74 + 569 + 31) * 11 / 2048 = 3.62 in Liberation Sans; whole pixels, give or take one, hold 4
// and 3 at least. Every letter is tried after prefixes that leave the pen at many fractions.
struct BearingCase
{
    char letter;
    int dejaVu;     // the letter's right side bearing, in DejaVu Sans
    int liberation; // and in Liberation Sans
};

const BearingCase bearingCases[] = {
    {'a', 186, 0},   {'b', 112, 86},  {'c', 127, 54},  {'d', 186, 132}, {'e', 109, 91},  {'f', -39, -3},
    {'g', 186, 132}, {'h', 174, 133}, {'i', 192, 138}, {'j', 192, 138}, {'k', 6, -3},    {'l', 192, 137},
    {'m', 174, 135}, {'n', 174, 133}, {'o', 112, 86},  {'p', 112, 86},  {'q', 186, 131}, {'r', 0, 34},
    {'s', 100, 74},  {'t', 49, 15},   {'u', 186, 136}, {'v', 61, 7},    {'w', 86, -5},   {'x', 67, 22},
    {'y', 61, 4},    {'z', 88, 74},   {'A', 17, 4},    {'B', 145, 108}, {'C', 111, 78},  {'D', 121, 98},
    {'E', 131, 88},  {'F', 119, 82},  {'G', 168, 153}, {'H', 201, 167}, {'I', 201, 189}, {'J', 201, 152},
    {'K', -43, 23},  {'L', 11, 68},   {'M', 200, 168}, {'N', 201, 167}, {'O', 115, 98},  {'P', 70, 108},
    {'Q', 115, 98},  {'R', 59, 95},   {'S', 114, 94},  {'T', -6, 47},   {'U', 178, 158}, {'V', 17, 9},
    {'W', 67, 7},    {'X', 64, 43},   {'Y', -4, 45},   {'Z', 92, 64},
};

TEST(Font, ASpaceKeepsItsWidthAfterEveryLetter)
{
    struct Face
    {
        const char* name;
        int space;
        int nextBearing; // of the t that begins the next word
        int BearingCase::*bearing;
    };
    const Face faces[] = {{"MS Sans Serif", 651, 55, &BearingCase::dejaVu},
                          {"Arial", 569, 31, &BearingCase::liberation}};
    const std::string before = "Do you really want to ";
    for (const Face& face : faces) {
        TFont font;
        font.SetName(face.name);
        font.SetHeight(-11);
        for (const BearingCase& c : bearingCases) {
            const double designed = (c.*face.bearing + face.space + face.nextBearing) * 11 / 2048.0;
            for (size_t length = 0; length <= before.size(); ++length) {
                const std::string word = before.substr(0, length) + c.letter;
                SCOPED_TRACE(std::string(face.name) + ": \"" + word + " t\"");
                const int right = InkRight(font, word);
                ASSERT_GE(right, 0);
                const std::vector<bool> both = InkedColumns(font, word + " t");
                const int next = int(std::find(both.begin() + right + 1, both.end(), true) - both.begin());
                EXPECT_GE(next - right - 1, designed - 1) << "a blank of " << designed << " pixels by design";
            }
        }
    }
}

// Inside a word the blank between two letters' ink is no wider than the font's hinted cells would
// leave: the first letter's hinted advance less its ink, and the second letter's ink left of its
// origin (none where the hinted cells overlap the ink). A hinted letter narrower than its design
// advance (a v of Liberation Sans at 8 pixels takes 3 where its design gives it 4.00, an i of DejaVu
// Sans 2 for 2.22) must not leave its share as a gap that reads as a word broken apart ("count errev
// olutionary"). The hinted advances of each face at each size are the font's own, as its hinting
// instructions set them; the ink is each letter's picture drawn alone. As for the space above, the
// blank is counted from the rightmost ink of the word so far.
struct HintedCellsCase
{
    const char* face;
    int pixels;
    const char* advances; // of the letters of hintedLetters, in order
};

const char hintedLetters[] = "abcdefghijklmnopqrstuvwxyzE-";

const HintedCellsCase hintedCellsCases[] = {
    {"MS Sans Serif", 6, "4434424422326444423244544342"},
    {"MS Sans Serif", 7, "4444424422427444434344644443"},
    {"MS Sans Serif", 8, "5545535522528555534355755453"},
    {"MS Sans Serif", 9, "6666636633539666645465755663"},
    {"Arial", 6, "3333323311315333323233433342"},
    {"Arial", 7, "4444424422326444424243533352"},
    {"Arial", 8, "4444425422326444534243533453"},
    {"Arial", 9, "5555545522528555535356656463"},
};

TEST(Font, ALettersBlankInsideAWordIsNoWiderThanItsHintedCellLeaves)
{
    const char* const words[] = {"counterrevolutionary", "internationalisation", "lightning-",
                                 "Extraordinarily", "telecommunications"};
    for (const HintedCellsCase& c : hintedCellsCases) {
        TFont font;
        font.SetName(c.face);
        font.SetHeight(-c.pixels);
        for (const char* word : words) {
            const std::string text = word;
            for (size_t i = 1; i < text.size(); ++i) {
                SCOPED_TRACE(std::string(c.face) + " at " + std::to_string(c.pixels) + ": \"" +
                             text.substr(0, i) + "|" + text.substr(i) + "\"");
                const char before = text[i - 1];
                const std::vector<bool> after = InkedColumns(font, std::string(1, text[i]));
                const int advance = c.advances[std::string(hintedLetters).find(before)] - '0';
                const int beforeRight = InkRight(font, std::string(1, before));
                const int afterLeft = int(std::find(after.begin(), after.end(), true) - after.begin());
                const int allowed = advance - (beforeRight + 1) + afterLeft;
                const int right = InkRight(font, text.substr(0, i));
                const std::vector<bool> both = InkedColumns(font, text.substr(0, i + 1));
                const int next = int(std::find(both.begin() + right + 1, both.end(), true) - both.begin());
                // An "r" whose hinted cell leaves no blank before an "n" still keeps one, taken
                // from the word's other blanks, or the two read as an "m".
                EXPECT_LE(next - right - 1, std::max(text.compare(i - 1, 2, "rn") == 0 ? 1 : 0, allowed));
            }
        }
    }
}

// At a few pixels to the em even the hinted cells leave uneven blanks inside a word: a "v" or a "w"
// of 8 or 9 pixels inks a column less than its cell, the next letter keeps its own blank column, and
// "counterrevolutionary" read as "counterrev olutionary" while other letters of it touched; an italic
// "r" touched the "i" after it ("let ning"). So the letters of a word share the blank columns between
// them evenly: on the rows two neighbouring letters both ink, the least blank between them (what the
// eye reads, upright or slanted) is within one column of every other such blank of the word. Each
// letter is found in the drawn word by its own picture, drawn alone, searched for left to right; two
// letters whose pictures overlap or share no row (an apostrophe) are not compared. The faces and
// sizes of the lyrics (7 points and their least size, 6), the beat texts and the chord names.
TEST(Font, ASmallWordsLettersShareTheBlanksBetweenThemEvenly)
{
    struct FaceCase
    {
        const char* face;
        int pixels;
        TFontStyles style;
    };
    const FaceCase faces[] = {{"Small Fonts", 8, 0},   {"Small Fonts", 9, 0},   {"Arial", 9, 0},
                              {"Arial", 10, fsItalic}, {"Arial", 11, fsItalic}, {"Arial", 12, fsItalic}};
    const char* const words[] = {"counterrevolutionary",
                                 "won",
                                 "ring",
                                 "internationalisation",
                                 "somewhat",
                                 "interview",
                                 "overdrawn",
                                 "eyebrows"};
    using Picture = std::vector<std::vector<bool>>;
    constexpr int margin = 4; // columns left of each text, for ink left of its first glyph's origin
    // Whether every inked pixel of the letter is inked in the word with the letter moved right by x.
    const auto liesAt = [](const Picture& word, const Picture& letter, int x) {
        for (size_t y = 0; y < letter.size(); ++y)
            for (size_t c = 0; c + x < word[y].size(); ++c)
                if (letter[y][c] && !word[y][c + x])
                    return false;
        return true;
    };
    // The picture the letters make together, each moved right by its place.
    const auto drawnBy = [](const std::vector<Picture>& letters, const std::vector<int>& at) {
        Picture picture(letters.front().size(), std::vector<bool>(letters.front().front().size()));
        for (size_t i = 0; i < letters.size(); ++i)
            for (size_t y = 0; y < picture.size(); ++y)
                for (size_t c = 0; c + at[i] < picture[y].size(); ++c)
                    if (letters[i][y][c])
                        picture[y][c + at[i]] = true;
        return picture;
    };
    for (const FaceCase& f : faces) {
        TFont font;
        font.SetName(f.face);
        font.SetHeight(-f.pixels);
        font.SetStyle(f.style);
        for (const std::string word : words) {
            SCOPED_TRACE(std::string(f.face) + " at " + std::to_string(f.pixels) +
                         (f.style ? " italic" : "") + ": \"" + word + "\"");
            const Picture drawn = InkedPixels(font, word, margin);
            TCanvas measure;
            measure.Font().Assign(font);
            std::vector<Picture> letters;
            std::vector<std::vector<int>> candidates; // where each letter may lie, nearest its measure first
            for (size_t i = 0; i < word.size(); ++i) {
                letters.push_back(InkedPixels(font, word.substr(i, 1), margin));
                const int measured = measure.TextWidth(word.substr(0, i));
                candidates.emplace_back();
                for (int d = -6; d <= 6; ++d)
                    if (measured + d >= 0 && liesAt(drawn, letters.back(), measured + d))
                        candidates.back().push_back(measured + d);
            }
            // The places of the letters whose pictures together make the word's, pixel for pixel.
            std::vector<int> at;
            const std::function<bool()> place = [&]() {
                if (at.size() == word.size())
                    return drawnBy(letters, at) == drawn;
                for (const int x : candidates[at.size()]) {
                    if (!at.empty() && x <= at.back())
                        continue;
                    at.push_back(x);
                    if (place())
                        return true;
                    at.pop_back();
                }
                return false;
            };
            if (!place()) {
                ADD_FAILURE() << "the letters do not make the word";
                continue;
            }
            int least = 1000;
            int most = -1;
            std::vector<int> blanks(word.size(), -1); // before each letter
            for (size_t i = 1; i < word.size(); ++i) {
                int blank = 1000;
                for (size_t y = 0; y < drawn.size(); ++y) {
                    const std::vector<bool>& before = letters[i - 1][y];
                    const std::vector<bool>& after = letters[i][y];
                    const auto right = std::find(before.rbegin(), before.rend(), true);
                    const auto left = std::find(after.begin(), after.end(), true);
                    if (right != before.rend() && left != after.end())
                        blank = std::min(blank, at[i] + int(left - after.begin()) -
                                                    (at[i - 1] + int(right.base() - before.begin())));
                }
                if (blank >= 0 && blank < 1000) {
                    least = std::min(least, blank);
                    most = std::max(most, blank);
                    blanks[i] = blank;
                }
                // A word too tight for a blank between every two letters keeps one where touching
                // letters read as another: "rn" as "m" at the lyrics' least size.
                if (word.compare(i - 1, 2, "rn") == 0) {
                    EXPECT_GE(blank, 1) << "the r touches the n";
                }
            }
            EXPECT_LE(most - least, 1) << "blanks from " << least << " to " << most;
            // The columns that do not share out evenly go to the blanks widest by design: at 8
            // pixels those after a "v" or a "w", whose ink is a column narrower than its cell.
            for (size_t i = 1; i < word.size() && std::string(f.face) == "Small Fonts" && f.pixels == 8;
                 ++i) {
                if (word[i - 1] == 'v' || word[i - 1] == 'w') {
                    EXPECT_EQ(blanks[i], most) << "after the " << word[i - 1];
                }
            }
        }
    }
}

// A slanted stem is a straight stroke leaning right as it rises: going down, each row of its ink
// starts and ends no further right than the row above. A hinter that snaps the stroke to whole
// columns may step one row a column left and the next back right; at 11 pixels to the em an italic
// "t" so stepped reads as a "!" ("le! ring"). So no row of the letters' ink lies wholly left of
// both the row above and the row below (a crossbar reaches further right than its neighbours, and
// a one-pixel stem steps only one way). The letters are drawn alone; rows without ink (between an
// "i" and its dot) part the strokes.
TEST(Font, AnItalicStemHasNoJog)
{
    for (const int pixels : {10, 11, 12}) {
        TFont font;
        font.SetName("Arial");
        font.SetHeight(-pixels);
        font.SetStyle(fsItalic);
        for (const char* letter : {"t", "l", "i"}) {
            SCOPED_TRACE(std::string("\"") + letter + "\" at " + std::to_string(pixels) + " pixels");
            const std::vector<std::vector<bool>> picture = InkedPixels(font, letter);
            // Each row's first and last inked column, {-1, -1} for a row without ink.
            std::vector<std::pair<int, int>> rows(picture.size(), {-1, -1});
            std::string drawn; // the picture's top left corner, for the failure's message
            for (size_t y = 0; y < picture.size(); ++y) {
                const std::vector<bool>& row = picture[y];
                const auto first = std::find(row.begin(), row.end(), true);
                if (first != row.end())
                    rows[y] = {int(first - row.begin()),
                               int(std::find(row.rbegin(), row.rend(), true).base() - row.begin()) - 1};
                for (size_t x = 0; y < 20 && x < 20; ++x)
                    drawn += row[x] ? '#' : '.';
                drawn += y < 20 ? "\n" : "";
            }
            int inkedRows = 0;
            for (size_t y = 0; y < rows.size(); ++y) {
                inkedRows += rows[y].second >= 0 ? 1 : 0;
                if (y == 0 || y + 1 == rows.size() || rows[y].second < 0 || rows[y - 1].second < 0 ||
                    rows[y + 1].second < 0)
                    continue;
                const bool leftOfBoth = rows[y].first < std::min(rows[y - 1].first, rows[y + 1].first) &&
                                        rows[y].second < std::min(rows[y - 1].second, rows[y + 1].second);
                EXPECT_FALSE(leftOfBoth) << "row " << y << " of\n" << drawn;
            }
            EXPECT_GE(inkedRows, pixels / 2);
        }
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

// A run that reads font files in turn forgets each before the next: the face is then an ordinary
// font's until the same file is loaded again, which loads it anew rather than take it as known.
TEST(MusicFont, AnUnloadedFileIsForgottenUntilLoadedAgain)
{
    ASSERT_TRUE(MusicFontSupports(U':'));
    UnloadMusicFonts();
    EXPECT_FALSE(MusicFontSupports(U':'));
    EXPECT_TRUE(LoadMusicFont(std::string(FRETSCRIPT_PROGRAM_DIR "/") + MusicFontFile));
    EXPECT_TRUE(MusicFontSupports(U':'));
}

// The characters a start requires of the music font are those its map gives a glyph, each once: the
// program's own font has all of them, a font of the face's name with three of them does not.
TEST(MusicFont, TheGlyphsTheStartRequiresAreThoseOfTheMapAndTheProgramsFontHasThem)
{
    std::ifstream map(FRETSCRIPT_SOURCE_DIR "/resources/fonts/Fretscript.map");
    std::set<char32_t> mapped;
    for (std::string line; std::getline(map, line);)
        if (line.rfind("U+", 0) == 0)
            mapped.insert(char32_t(std::stoul(line.substr(2, 4), nullptr, 16)));
    ASSERT_EQ(mapped.size(), 48u);
    EXPECT_EQ(std::set<char32_t>(NotationGlyphs.begin(), NotationGlyphs.end()), mapped);
    EXPECT_EQ(NotationGlyphs.size(), mapped.size());
    EXPECT_TRUE(MusicFontSupportsAll(NotationGlyphs));

    UnloadMusicFonts();
    EXPECT_FALSE(MusicFontSupportsAll(NotationGlyphs)) << "without any font";
    ASSERT_TRUE(LoadMusicFont(FRETSCRIPT_SOURCE_DIR "/fuzz/seeds/MusicFont/three-glyphs.otf"));
    EXPECT_TRUE(MusicFontSupportsAll(U":0D"));
    EXPECT_FALSE(MusicFontSupportsAll(NotationGlyphs));
    UnloadMusicFonts();
    EXPECT_TRUE(LoadMusicFont(std::string(FRETSCRIPT_PROGRAM_DIR "/") + MusicFontFile));
}

// A damaged font of 729 bytes that the fuzzer found, whose glyphs' advances summed below zero: text in
// it measures no less than nothing, as it is laid out left to right.
TEST(MusicFont, TextInADamagedFontNeverMeasuresBelowZero)
{
    UnloadMusicFonts();
    ASSERT_TRUE(LoadMusicFont(FRETSCRIPT_SOURCE_DIR "/fuzz/seeds/MusicFont/negative-advance.otf"));
    TBitmap bitmap;
    bitmap.SetWidth(64);
    bitmap.SetHeight(64);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font().SetName(MusicFontFace);
    canvas.Font().SetSize(24);
    for (const char* text : {":", ":D0123", "0123456789"})
        EXPECT_GE(canvas.TextWidth(text), 0) << text;
    UnloadMusicFonts();
    EXPECT_TRUE(LoadMusicFont(std::string(FRETSCRIPT_PROGRAM_DIR "/") + MusicFontFile));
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
