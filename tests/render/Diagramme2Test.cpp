/*
 * Checks how fingerings turn into barres and how chord diagrams look at three sizes, pixel by
 * pixel. The barre cases feed seven frets to ComputeBarres and compare the list it writes into a
 * ChordRecord. The drawing tests paint a chord on a white bitmap, and the Draw helper works out
 * from the size table where the grid must stand, so that expectations can be given as offsets from
 * its top left corner. ManualBarres, CurrentChord and ParamEcran outlive a single test, so they
 * are put back to a known state around their use.
 */
#include "render/uDiagramme2.h"
#include "tests/score/ScoreFixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// ---- barres -----------------------------------------------------------------------------------

struct Barre
{
    // An absolute fret, not a row of the diagram: row 2 at base fret 2 is fret 3.
    int Fret;
    int First;
    int Last;
    bool operator==(const Barre&) const = default;
};

struct BarreCase
{
    const char* Name;
    // Index 0 is string 1 here, whereas the string arrays of ChordRecord start at index 1. A 0 is
    // an open string, -1 a muted one.
    std::array<int, 7> Frets;
    int BaseFret;
    bool Manual;
    std::array<bool, 5> Flags; // the manual barre boxes of rows 1..5
    // Lowest fret first, since the comparison depends on the order.
    std::vector<Barre> Expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name when a case
// fails, instead of the raw bytes of the struct.
void PrintTo(const BarreCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ComputeBarresTest : public testing::TestWithParam<BarreCase>
{
protected:
    // The flags are global, so those set by a manual case would otherwise reach tests that never
    // set them.
    void TearDown() override { ManualBarres.fill(false); }
};

TEST_P(ComputeBarresTest, FindsTheBarres)
{
    const BarreCase& c = GetParam();
    // Rows count from 1 in ManualBarres and from 0 in Flags: {false, true} sets row 2 alone.
    for (int row = 1; row <= 5; ++row) {
        ManualBarres[row] = c.Flags[row - 1];
    }
    ChordRecord out;
    out.BarreCount = 4; // stale values are replaced
    const auto& f = c.Frets;
    ComputeBarres(f[0], f[1], f[2], f[3], f[4], f[5], f[6], c.BaseFret, c.Manual, out);

    std::vector<Barre> barres;
    for (int b = 1; b <= out.BarreCount; ++b) {
        barres.push_back({out.BarreFret[b], out.BarreFirstString[b], out.BarreLastString[b]});
    }
    EXPECT_EQ(barres, c.Expected);
}

constexpr std::array<bool, 5> NoFlags{};
constexpr std::array<bool, 5> AllFlags{true, true, true, true, true};

// The expectations follow a walk from string 1 upwards that stops at a string fretted lower than
// the row. For {3, 3, 2, 2} at base fret 2, fret 2 passes the higher 3s and ends at string 4,
// while fret 3 is stopped by string 3 and ends at string 2. Muted strings are passed over. An
// automatic barre needs two strings on its fret; a flagged one needs only a last string beyond
// string 1, so a lone string 3 gives a barre from 1 to 3.
INSTANTIATE_TEST_SUITE_P(
    Fingerings, ComputeBarresTest,
    testing::Values(
        BarreCase{"EShapeAtFirstFret", {1, 1, 2, 3, 3, 1, -1}, 1, false, NoFlags, {{1, 1, 6}}},
        BarreCase{"OpenFirstStringStopsTheWalk", {0, 3, 4, 5, 5, 3, -1}, 3, false, NoFlags, {}},
        BarreCase{
            "FrettedFirstStringMakesAFullBarre", {3, 3, 4, 5, 5, 3, -1}, 3, false, NoFlags, {{3, 1, 6}}},
        BarreCase{"AShapeEndsAtItsLastString", {5, 7, 7, 7, 5, -1, -1}, 5, false, NoFlags, {{5, 1, 5}}},
        BarreCase{"TwoRowsTwoBarres", {3, 3, 2, 2, -1, -1, -1}, 2, false, NoFlags, {{2, 1, 4}, {3, 1, 2}}},
        BarreCase{"MutedStringsDoNotStop", {5, -1, 5, -1, -1, -1, -1}, 5, false, NoFlags, {{5, 1, 3}}},
        BarreCase{"LowerFretStopsBeforeTheRow", {5, 4, 5, 5, -1, -1, -1}, 4, false, NoFlags, {}},
        BarreCase{"OneStringIsNoAutomaticBarre", {-1, 3, -1, -1, -1, -1, -1}, 3, false, NoFlags, {}},
        BarreCase{"SevenStrings", {2, 2, 2, 2, 2, 2, 2}, 2, false, NoFlags, {{2, 1, 7}}},
        BarreCase{"ManualClearFlagMakesNone", {1, 1, 2, 3, 3, 1, -1}, 1, true, NoFlags, {}},
        BarreCase{"ManualSetFlagFollowsTheWalk", {1, 1, 2, 3, 3, 1, -1}, 1, true, AllFlags, {{1, 1, 6}}},
        BarreCase{"ManualLoneFirstStringIsNoBarre", {3, -1, -1, -1, -1, -1, -1}, 3, true, AllFlags, {}},
        BarreCase{"ManualLoneInnerString", {-1, -1, 3, -1, -1, -1, -1}, 3, true, AllFlags, {{3, 1, 3}}},
        BarreCase{"ManualOnlyFlaggedRows", {3, 3, 2, 2, -1, -1, -1}, 2, true, {false, true}, {{3, 1, 2}}},
        BarreCase{"ABaseFretBelowOneBarresNoOpenString", {0, 0, 0, 1, 1, -1, -1}, 0, false, NoFlags, {}}),
    [](const testing::TestParamInfo<BarreCase>& info) { return std::string(info.param.Name); });

// ---- the current chord ------------------------------------------------------------------------

TEST(CurrentChordTest, ResetEmptiesTheChordButKeepsTheFingeringFlag)
{
    CurrentChord.Root = 4;
    CurrentChord.Name = "E";
    CurrentChord.BaseFret = 7;
    CurrentChord.Frets[3] = 9;
    CurrentChord.BarreCount = 2;
    CurrentChord.Omitted[2] = 0;
    CurrentChord.Fingers[1] = 3;
    CurrentChord.ShowFingering = 1;

    ResetCurrentChordDiagram();

    // Starting from a default record means that a value left over from the lines above, in
    // whichever field, shows up as a difference.
    ChordRecord expected;
    expected.ShowFingering = 1;
    EXPECT_EQ(CurrentChord, expected);
    EXPECT_EQ(CurrentChord.Root, 12);
    EXPECT_EQ(CurrentChord.Frets[3], -1);
    EXPECT_EQ(CurrentChord.Fingers[1], ChordRecord::FingerUndefined);
    // The chord is global, and the kept ShowFingering would otherwise reach later tests.
    CurrentChord = ChordRecord{};
}

// ---- geometry ---------------------------------------------------------------------------------

using DrawFunction = void (*)(const ChordRecord&, TCanvas&, int, int, TColor, bool, bool, int);

struct SizeCase
{
    const char* Name;
    // A pointer to the drawing function lets one test body run against all three sizes.
    DrawFunction Draw;
    // Pixels from one string line to the next, and equally from one fret line to the next.
    int Pitch;
    int LeftShift; // grid left = x + rnd((6 P - P n) / 2) + LeftShift
    int TopShift;  // grid top = y + TopShift
    // Counted from y, not from the grid's top. At Medium the last fret line is at y - 7 + 5 * 6 =
    // y + 23, so the row starts right under it at y + 24.
    int FingerRowTop;
    int MarkReach; // columns a barre on the lowest string reaches left of the grid
};

const SizeCase Sizes[] = {
    {"Small", DrawChordDiagram, 5, 0, 0, 26, 1},
    {"Medium", DrawChordDiagramMedium, 6, -1, -7, 24, 2},
    {"Large", DrawChordDiagramLarge, 7, -2, -12, 24, 2},
};

// Far enough from the bitmap's edges that ink straying out of the diagram still lands on pixels
// the tests can read.
constexpr int DiagramX = 60;
constexpr int Y = 60;
constexpr TColor Ink = clBlue;

// A white bitmap to draw diagrams on; the score gives the cursor's track for a string count of 0.
class DiagramTest : public ScoreFixture
{
protected:
    void SetUp() override
    {
        ScoreFixture::SetUp();
        Bitmap.SetSize(160, 140);
        Clear();
        // Settings changed by an earlier test, such as AffChordsName, must not decide what gets
        // drawn here.
        ParamEcran = TParamEcran{};
    }

    void Clear()
    {
        Bitmap.Canvas().Brush().SetColor(clWhite);
        Bitmap.Canvas().Brush().SetStyle(bsSolid);
        Bitmap.Canvas().FillRect(TRect{0, 0, 160, 140});
    }

    // Whatever is not pure white counts, so the shaded edge of a character would be ink too.
    bool InkAt(int x, int y) const { return Bitmap.Canvas().Pixels(x, y) != clWhite; }

    // Draws the chord at (DiagramX, Y) and gives the grid's left and top.
    std::pair<int, int> Draw(const SizeCase& size, const ChordRecord& chord, int strings,
                             bool fingering = true, bool name = true)
    {
        size.Draw(chord, Bitmap.Canvas(), DiagramX, strings, Ink, fingering, name, Y);
        const int n = std::min(strings, 7);
        // A grid of other than six strings is centred in the six-string width. At Small, four
        // strings give (30 - 20) / 2 = 5 and seven give -2.5, which nearbyint takes to the even -2
        // in the default rounding mode.
        const double centring = (6.0 * size.Pitch - size.Pitch * n) / 2;
        return {DiagramX + static_cast<int>(std::nearbyint(centring)) + size.LeftShift, Y + size.TopShift};
    }

    // Ink anywhere inside the rectangle, right and bottom included.
    bool InkIn(int left, int top, int right, int bottom) const
    {
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                if (InkAt(x, y)) {
                    return true;
                }
            }
        }
        return false;
    }

    TBitmap Bitmap;
};

class DiagramSizeTest : public DiagramTest, public testing::WithParamInterface<SizeCase>
{
};

TEST_P(DiagramSizeTest, GridHasSixFretLinesAndAStringLineEach)
{
    const SizeCase& size = GetParam();
    ChordRecord chord;
    chord.BaseFret = 5;
    const auto [xl, t] = Draw(size, chord, 6);
    const int p = size.Pitch;
    const int r = 5 * p;
    // Five rows need six lines, and r is the five pitches from string 6 to string 1.
    for (int i = 0; i <= 5; ++i) {
        EXPECT_TRUE(InkAt(xl, t + p * i)) << "fret line " << i;
        EXPECT_TRUE(InkAt(xl + r, t + p * i)) << "fret line " << i << " right end";
        EXPECT_FALSE(InkAt(xl + r + 1, t + p * i)) << "fret line " << i << " past its end";
    }
    for (int c = 0; c < 6; ++c) {
        // One pixel under the third fret line, so the ink belongs to the string line and not to
        // the fret line.
        EXPECT_TRUE(InkAt(xl + p * c, t + 1 + p * 2)) << "string line " << c;
    }
    EXPECT_FALSE(InkAt(xl - 1, t + 1)) << "nothing left of the grid";
    EXPECT_FALSE(InkAt(xl + 1, t + 5 * p + 1)) << "the grid ends 5 pitches below its top";
    // Columns 3 and 4 right of a string line lie between the marks above the strings.
    EXPECT_FALSE(InkAt(xl + 3, t - 2)) << "no nut above fret 5";
}

TEST_P(DiagramSizeTest, FirstFretAddsTheNutAndLiftsTheOpenStringMarks)
{
    const SizeCase& size = GetParam();
    ChordRecord atNut;
    atNut.BaseFret = 1;
    ChordRecord higher;
    higher.BaseFret = 2;
    for (ChordRecord* chord : {&atNut, &higher}) {
        // Index 0 belongs to no string, and string 7 is muted because six are drawn.
        chord->Frets = {0, 0, 0, 0, 0, 0, 0, -1};
    }
    const auto [xl, t] = Draw(size, atNut, 6);
    EXPECT_TRUE(InkAt(xl + 3, t - 2)) << "nut";
    // The marks' lowest row sits two pixels above the grid, or above the nut.
    const int x1 = xl + 5 * size.Pitch;
    EXPECT_TRUE(InkIn(x1 - 2, t - 4, x1 + 2, t - 4));
    // The row between mark and nut stays blank. Without the nut the blank row is t - 1, so the nut
    // lifts the marks by two pixels.
    EXPECT_FALSE(InkIn(x1 - 2, t - 3, x1 + 2, t - 3));

    // The nut of the first drawing would otherwise still be there for the next check.
    Clear();
    Draw(size, higher, 6);
    EXPECT_FALSE(InkAt(xl + 3, t - 2));
    EXPECT_TRUE(InkIn(x1 - 2, t - 2, x1 + 2, t - 2));
    EXPECT_FALSE(InkIn(x1 - 2, t - 1, x1 + 2, t - 1));
}

TEST_P(DiagramSizeTest, StringOneIsTheRightmostLine)
{
    const SizeCase& size = GetParam();
    ChordRecord chord;
    chord.BaseFret = 3;
    chord.Frets = {0, 4, -1, -1, -1, -1, -1, -1}; // string 1 in row 2
    const auto [xl, t] = Draw(size, chord, 6);
    const int p = size.Pitch;
    // Fret 4 at base fret 3 is row 4 - 3 + 1 = 2, one pitch below the grid's top.
    const int rowTop = t + p;
    const int x1 = xl + 5 * p;
    // The string line is inked with or without a mark, so the mark is looked for in the columns
    // beside it.
    EXPECT_TRUE(InkAt(x1 - 1, rowTop + 2)) << "fretted mark beside string 1";
    EXPECT_TRUE(InkAt(x1 + 1, rowTop + 3));
    EXPECT_FALSE(InkAt(xl - 1, rowTop + 3)) << "no mark on string 6";
    EXPECT_FALSE(InkAt(xl + 1, rowTop + 3));
    EXPECT_FALSE(InkAt(x1 - 1, t + 2)) << "nothing in row 1";
}

TEST_P(DiagramSizeTest, BarreSpansItsStringsOnly)
{
    const SizeCase& size = GetParam();
    ChordRecord chord;
    chord.BaseFret = 5;
    chord.Frets = {0, 5, 5, 5, 5, -1, -1, -1};
    chord.BarreCount = 1;
    chord.BarreFret[1] = 5;
    chord.BarreFirstString[1] = 1;
    chord.BarreLastString[1] = 4;
    const auto [xl, t] = Draw(size, chord, 6);
    const int p = size.Pitch;
    const int x1 = xl + 5 * p;
    // String s stands at xl + p * (6 - s), which puts string 4 two pitches in.
    const int x4 = xl + 2 * p;
    EXPECT_TRUE(InkAt(x4 + 2, t + 2)) << "between strings 4 and 3";
    EXPECT_TRUE(InkAt(x1 - 2, t + 3)) << "between strings 2 and 1";
    EXPECT_TRUE(InkAt(x4 - 1, t + 3)) << "just beyond string 4";
    EXPECT_FALSE(InkAt(x4 - 3, t + 3)) << "not over string 5's side";
}

TEST_P(DiagramSizeTest, BaseFretLabelStandsLeftOfTheGrid)
{
    const SizeCase& size = GetParam();
    ChordRecord chord;
    chord.BaseFret = 7;
    const auto [xl, t] = Draw(size, chord, 6);
    // Searching an area leaves the exact shape and place of the digit open.
    EXPECT_TRUE(InkIn(xl - 12, t - 2, xl - 2, t + 10));
    EXPECT_FALSE(InkIn(xl - 1, t + 1, xl - 1, t + 10)) << "a gap before the grid";
}

// A barre over every string reaches furthest left; a two-digit base fret beside it must not touch it.
TEST_P(DiagramSizeTest, BaseFretLabelKeepsClearOfABarreOnTheLowestString)
{
    const SizeCase& size = GetParam();
    ChordRecord chord;
    chord.BaseFret = 10;
    chord.Frets = {0, 10, 10, 10, 10, 10, 10, -1};
    chord.BarreCount = 1;
    chord.BarreFret[1] = 10;
    chord.BarreFirstString[1] = 1;
    chord.BarreLastString[1] = 6;
    const auto [xl, t] = Draw(size, chord, 6);
    // At Large the barre ends at xl - 2, so xl - 5 to xl - 3 must be blank and the number ends at
    // xl - 6 or further left.
    const int reach = xl - size.MarkReach;
    EXPECT_TRUE(InkAt(reach, t + 3)) << "the barre's end";
    EXPECT_FALSE(InkAt(reach - 1, t + 3)) << "nothing of the barre beyond it";
    EXPECT_FALSE(InkIn(reach - 3, t - 2, reach - 1, t + 10)) << "three clear columns before the number";
    EXPECT_TRUE(InkIn(reach - 16, t - 2, reach - 4, t + 10)) << "the number";
}

TEST_P(DiagramSizeTest, FingeringRowAndNameGoBelowTheGrid)
{
    const SizeCase& size = GetParam();
    ParamEcran.AffChordsName = true;
    ChordRecord chord;
    chord.BaseFret = 5;
    chord.Name = "Am";
    chord.ShowFingering = 1;
    chord.Fingers = {0, 1, 1, 1, 1, 1, 1, 254};
    const auto [xl, t] = Draw(size, chord, 6);
    const int fingerTop = Y + size.FingerRowTop;
    EXPECT_TRUE(InkIn(xl - 3, fingerTop, xl + 30, fingerTop + 8)) << "fingering row";
    EXPECT_TRUE(InkIn(xl - 3, fingerTop + 12, xl + 30, fingerTop + 20)) << "name under the fingers";

    // Without the fingering row the name takes its place.
    Clear();
    // The argument switches the row off although the chord's own ShowFingering is still 1.
    Draw(size, chord, 6, false);
    EXPECT_TRUE(InkIn(xl - 3, fingerTop, xl + 30, fingerTop + 8));
    EXPECT_FALSE(InkIn(xl - 3, fingerTop + 12, xl + 30, fingerTop + 20));

    // The setting "AffChordsName" withholds the name.
    Clear();
    ParamEcran.AffChordsName = false;
    Draw(size, chord, 6, false);
    EXPECT_FALSE(InkIn(xl - 3, fingerTop, xl + 30, fingerTop + 20));
}

TEST_P(DiagramSizeTest, NeighbouringFingersKeepABlankColumnBetweenThem)
{
    const SizeCase& size = GetParam();
    ChordRecord chord;
    chord.BaseFret = 5;
    chord.ShowFingering = 1;
    // The widest figures side by side, and the thumb's letter.
    chord.Fingers = {0, 3, 4, 3, 4, 3, 0, 254};
    const auto [xl, t] = Draw(size, chord, 6);
    const int top = Y + size.FingerRowTop;
    const int p = size.Pitch;
    // One empty column strictly between two string lines is enough. At Small the lines are 5
    // apart, so four columns are tried.
    const auto blankColumnBetween = [&](int left, int right) {
        for (int x = left + 1; x < right; ++x) {
            if (!InkIn(x, top, x, top + 8)) {
                return true;
            }
        }
        return false;
    };
    for (int s = 1; s <= 6; ++s) {
        const int line = xl + p * (6 - s);
        EXPECT_TRUE(InkIn(line - 1, top, line + 1, top + 8)) << "the finger of string " << s;
        // String 6 has no neighbour on its left.
        if (s < 6) {
            EXPECT_TRUE(blankColumnBetween(line - p, line)) << "strings " << s + 1 << " and " << s;
        }
    }
}

TEST_P(DiagramSizeTest, ValuesFromAFileNeverDrawOutsideTheDiagram)
{
    const SizeCase& size = GetParam();
    ChordRecord chord;
    chord.BaseFret = 1;
    // Fret 6 at base fret 1 is the nearest miss, one row below the five of the grid; 30 and 200
    // lie far beyond it.
    chord.Frets = {0, 30, -7, 200, 6, 0, -1, 1};
    chord.BarreCount = 250;
    chord.BarreFret.fill(40);
    // This barre alone has a fret inside the grid, so its string range of 0 to 99 must be cut to
    // the strings drawn.
    chord.BarreFret[2] = 1;
    chord.BarreFirstString[2] = 0;
    chord.BarreLastString[2] = 99;
    chord.Fingers = {0, 200, 9, 255, 254, 0, 4, 77};
    chord.ShowFingering = 1;
    // Twelve strings must come out as seven, the limit the helper also applies when it works out
    // the left edge.
    const auto [xl, t] = Draw(size, chord, 12);
    const int p = size.Pitch;
    const int n = 7;
    // Everything lies within the grid, its marks above and the fingering row below.
    const int right = xl + p * (n - 1);
    // Marks on the outer strings may reach three columns past the last line, and four past the
    // first.
    EXPECT_FALSE(InkIn(right + 4, 0, 159, 139));
    EXPECT_FALSE(InkIn(0, 0, xl - 5, 139));
    EXPECT_FALSE(InkIn(0, Y + size.FingerRowTop + 9, 159, 139));
    EXPECT_FALSE(InkIn(xl, t + 5 * p + 1, right, Y + size.FingerRowTop - 1)) << "no row below the grid";
}

INSTANTIATE_TEST_SUITE_P(Sizes, DiagramSizeTest, testing::ValuesIn(Sizes),
                         [](const testing::TestParamInfo<SizeCase>& info) {
                             return std::string(info.param.Name);
                         });

TEST_F(DiagramTest, AFourStringDiagramIsCentredInTheSixStringWidth)
{
    ChordRecord chord;
    chord.BaseFret = 5;
    const auto [xl, t] = Draw(Sizes[0], chord, 4);
    EXPECT_EQ(xl, DiagramX + 5);
    EXPECT_TRUE(InkAt(DiagramX + 5, t + 1));
    EXPECT_FALSE(InkAt(DiagramX + 4, t + 1));
    // Four strings span three gaps, so the last line is at 5 + 3 * 5 = 20.
    EXPECT_TRUE(InkAt(DiagramX + 20, t + 1));
    EXPECT_FALSE(InkAt(DiagramX + 21, t + 1));
}

TEST_F(DiagramTest, AStringCountOfZeroTakesTheCursorTrack)
{
    Score().Tracks[Score().CursorTrackNumber]->StringCount = 4;
    ChordRecord chord;
    chord.BaseFret = 5;
    // The returned corner is not used, because the helper would compute it for 0 strings and not
    // for the track's 4. The columns checked are those of a centred four-string grid.
    Draw(Sizes[0], chord, 0);
    EXPECT_TRUE(InkAt(DiagramX + 5, Y + 1));
    EXPECT_FALSE(InkAt(DiagramX, Y + 1));
}

TEST_F(DiagramTest, UndefinedAndUnplayedFingersBothShowADash)
{
    ChordRecord chord;
    chord.BaseFret = 5;
    chord.ShowFingering = 1;
    chord.Fingers = {0, 254, 255, 2, 254, 254, 254, 254};
    const auto [xl, t] = Draw(Sizes[2], chord, 6);
    const int top = Y + Sizes[2].FingerRowTop;
    const auto column = [&](int s) {
        const int x = xl + 7 * (6 - s);
        std::vector<bool> pixels;
        for (int y = top; y < top + 9; ++y) {
            // Seven columns around the line match the pitch of 7 at Large, so neighbouring samples
            // do not overlap.
            for (int dx = -3; dx <= 3; ++dx) {
                pixels.push_back(InkAt(x + dx, y));
            }
        }
        return pixels;
    };
    EXPECT_EQ(column(1), column(2));
    EXPECT_NE(column(1), column(3)) << "a finger number looks otherwise";
}

} // namespace
