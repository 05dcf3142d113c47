// Where the track row puts its strings and its staff steps, worked out by hand from the spacings: the
// painters' tests take their rows from these metrics, so the metrics themselves are pinned here.
#include "PainterFixture.h"
#include "render/uDessinPartition.h"
#include "render/uEtiquettes.h"

#include <array>
#include <cmath>

namespace {

struct MetricsCase
{
    const char* Name;
    int EspPortees;
    int EspLignes;
    int Strings;
    bool Notation;
    // Expected: first and last string, the row under the tablature and its text row, the staff's top
    // line, bottom line and base (the y of step 0), and the row's height.
    int First;
    int Last;
    int UnderTab;
    int UnderTabText;
    int NotationTop;
    int NotationBottom;
    int NotationBase;
    int RowHeight;
};

void PrintTo(const MetricsCase& c, std::ostream* os)
{
    *os << c.Name;
}

class RowMetricsTest : public PainterFixture, public testing::WithParamInterface<MetricsCase>
{
};

TEST_P(RowMetricsTest, StringsAndStaffSitWhereTheSpacingsPutThem)
{
    const MetricsCase& c = GetParam();
    ParamEcran.EspPortees = c.EspPortees;
    ParamEcran.EspLignes = c.EspLignes;
    Affichage->ShowNotation = c.Notation ? 1 : 0;
    Score().FirstTrack->StringCount = c.Strings;
    Affichage->ComputeVerticalMetrics(Score().FirstTrack);
    EXPECT_EQ(ParamEcran.FirstStringY, c.First);
    EXPECT_EQ(ParamEcran.LastStringY, c.Last);
    EXPECT_EQ(ParamEcran.UnderTabY, c.UnderTab);
    EXPECT_EQ(ParamEcran.UnderTabTextY, c.UnderTabText);
    EXPECT_EQ(ParamEcran.NotationTopY, c.NotationTop);
    EXPECT_EQ(ParamEcran.NotationBottomY, c.NotationBottom);
    EXPECT_EQ(ParamEcran.NotationBaseY, c.NotationBase);
    EXPECT_EQ(ParamEcran.TrackRowHeight, c.RowHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Spacings, RowMetricsTest,
    testing::Values(
        // 100 / 2 + 20 = 70; 70 + 5 x 10 = 120; +20, +27. Tablature block 100 + 100 = 200, staff top
        // 200 + 10 = 210, bottom 210 + 28, base 210 + 133; row 200 + 80.
        MetricsCase{"DefaultsWithTheStaff", 100, 10, 6, true, 70, 120, 140, 147, 210, 238, 343, 280},
        // rnd(61 / 2) = 30 (halves to even) + 20 = 50; 50 + 3 x 12 = 86. Block 61 + 70 = 131 is the row.
        MetricsCase{"OddSpacingWithoutTheStaff", 61, 12, 4, false, 50, 86, 106, 113, 0, 28, 133, 131},
        // rnd(63 / 2) = 32 + 20 = 52; 52 + 6 x 8 = 100. Block 63 + 100 = 163, staff top 173.
        MetricsCase{"SevenStringsWithTheStaff", 63, 8, 7, true, 52, 100, 120, 127, 173, 201, 306, 243}),
    [](const testing::TestParamInfo<MetricsCase>& info) { return std::string(info.param.Name); });

// With the staff shown, the lyrics track's lines stand in a block at the foot of that track's row, under
// the notation block's 280 pixels: they start 2 into it, the painter sets their text 2 lower, 11 apart
// (the lyrics font's text is 12 high), and 4 pixels stay free under the last one. Track 1's row is
// measured; track 2 never holds the lyrics, and its row keeps the height it has without them (280 with
// the staff, 170 without), its lyrics place 27 under its last string (120): 147.
struct LyricsRowCase
{
    const char* Name;
    bool Notation;
    bool Multitrack;
    int LyricsTrack;
    bool LyricsTrackShown; // in the multitrack view
    std::array<const char*, 3> Lines;
    // Expected: track 1's row height and where its lyric lines start, and track 2's row height.
    int RowHeight;
    int LyricsY;
    int OtherRowHeight;
};

void PrintTo(const LyricsRowCase& c, std::ostream* os)
{
    *os << c.Name;
}

class LyricsRowTest : public PainterFixture, public testing::WithParamInterface<LyricsRowCase>
{
};

TEST_P(LyricsRowTest, GrowsByTheLyricLinesUnderTheStaff)
{
    const LyricsRowCase& c = GetParam();
    AddTracks(1);
    PutCursor(1, 2);
    Affichage->ShowNotation = c.Notation ? 1 : 0;
    Affichage->MultitrackView = c.Multitrack ? 1 : 0;
    Score().Tracks[1]->ShownInMultitrack = c.LyricsTrackShown ? 1 : 0;
    Affichage->CountVisibleTracks();
    Score().Informations->LyricsTrack = c.LyricsTrack;
    for (std::size_t line = 0; line < c.Lines.size(); ++line) {
        Score().Informations->Lyrics[line] = {1, c.Lines[line]};
    }
    Affichage->ComputeVerticalMetrics(Score().Tracks[1]);
    EXPECT_EQ(ParamEcran.TrackRowHeight, c.RowHeight);
    EXPECT_EQ(ParamEcran.LyricsY, c.LyricsY);
    EXPECT_EQ(ParamEcran.LyricsBlockHeight + ParamEcran.LyricsUnderTabRoom,
              c.RowHeight - ParamEcran.TabBlockHeight - (c.Notation ? ParamEcran.NotationBlockHeight : 0));

    Affichage->ComputeVerticalMetrics(Score().Tracks[2]);
    EXPECT_EQ(ParamEcran.TrackRowHeight, c.OtherRowHeight);
    EXPECT_EQ(ParamEcran.LyricsY, 147);
    EXPECT_EQ(ParamEcran.LyricsBlockHeight + ParamEcran.LyricsUnderTabRoom, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LyricsRowTest,
    testing::Values(
        // 280 + 2 + 2 + 11 + 12 + 4 = 311; the lines start at 280 + 2.
        LyricsRowCase{
            "TwoLinesInTheMultitrackView", true, true, 1, true, {"one two", "three four", ""}, 311, 282, 280},
        // Room for lines 1 to 3, though only the third holds words: 280 + 2 + 2 + 22 + 12 + 4 = 322.
        LyricsRowCase{"OnlyTheThirdLineHoldsWords", true, true, 1, true, {"", "", "la la"}, 322, 282, 280},
        // Rows without the block keep the lyrics 27 under the last string (120): 147.
        LyricsRowCase{"BlankLinesHoldNoWords", true, true, 1, true, {" \r\n", "\t", ""}, 280, 147, 280},
        // Without the staff the lines stand under the tablature (120 + 27): the second one's letters end at
        // 147 + 2 + 11 + 12 = 172, and 4 under them the row ends: 176, not the tablature block's 170.
        LyricsRowCase{"WithoutTheStaff", false, true, 1, true, {"one two", "three four", ""}, 176, 147, 170},
        // One line ends at 147 + 2 + 12 + 4 = 165: the tablature block holds it.
        LyricsRowCase{"OneLineWithoutTheStaff", false, true, 1, true, {"one two", "", ""}, 170, 147, 170},
        LyricsRowCase{
            "LyricsTrackHiddenInTheMultitrackView", true, true, 1, false, {"one", "", ""}, 280, 147, 280},
        // The single-track view draws the cursor's track 2 only.
        LyricsRowCase{"LyricsTrackNotTheCursorsInTheSingleTrackView",
                      true,
                      false,
                      1,
                      true,
                      {"one", "", ""},
                      280,
                      147,
                      280},
        LyricsRowCase{"LyricsTrackTheScoreLacks", true, true, 3, true, {"one", "", ""}, 280, 147, 280}),
    [](const testing::TestParamInfo<LyricsRowCase>& info) { return std::string(info.param.Name); });

// A page-view line too narrow for bar 1's long syllables on sixteenths, even at the least size,
// staggers them on rows under each line: the lyrics track's row on every line, not only that one, then
// keeps room for the rows of the least size under the two lines (the lyrics font at 6 points, 8 pixels
// to the em, is 10 high: DejaVu Sans' cell of 1901 units up and 483 down, 7.43 and 1.89 pixels, each
// rounded up; a row stands a whole cell under the one above it, 10 more for each), so that its row has
// one height for hit testing and scrolling, and the next line starts one row height down. A view wide
// enough gives the room back.
//
// At 6 points "counterrevolutionary" (see the staggered lyrics of LabelSpacingTest) reaches 84 + 3 =
// 87 with its blank, "internationalisation" (s 1067 units; 18,588 before its last n: 72.6 pixels, 73,
// the n 1298 units, 5 wide) 78 + 3 = 81. The page view widens a bar for its lyrics at that size only:
// the last syllable of line 1 starts 4 left of its beat and must end, with its blank, a pixel for
// rounding and half of bar 2's number (3), inside its column: 84 - 4 + 3 + 1 + 3 = 87 a column.
// Beats 0.7 x 87 apart part both lines' syllables on two rows each; 0.4 x 87 apart, each syllable
// reaches the one after the next and three rows each part them.
struct StaggeredRowCase
{
    const char* Name;
    bool Notation;
    int RowHeight; // without staggered syllables: see LyricsRowTest
    double Spread; // how far apart the beats stand, as a part of 87
    int RowsUnder; // the rows the two lines take under them
};

void PrintTo(const StaggeredRowCase& c, std::ostream* os)
{
    *os << c.Name;
}

// Bar 1 of three, in page view, holds long syllables of two lyric lines of track 1 on sixteenths.
class StaggeredBarFixture : public PainterFixture
{
protected:
    void LongSyllablesOnSixteenths()
    {
        GrowTo(3);
        PutCursor(1, 1);
        Affichage->PageView = 1;
        Score().Informations->LyricsTrack = 1;
        Score().Informations->Lyrics[0] = {1, "counterrevolutionary"};
        Score().Informations->Lyrics[1] = {1, "internationalisation"};
        SetBeats(Cell(), std::vector<BeatSpec>(16, BeatSpec{2}));
        for (cAccord* beat = Cell()->FirstBeat; beat; beat = beat->Next) {
            Play(beat, 3, 5);
            beat->SetLyric(1, "counterrevolutionary");
            beat->SetLyric(2, "internationalisation");
        }
    }
};

class StaggeredLyricsRowTest : public StaggeredBarFixture,
                               public testing::WithParamInterface<StaggeredRowCase>
{
};

TEST_P(StaggeredLyricsRowTest, EveryRowKeepsRoomWhileSomeBarStaggers)
{
    const StaggeredRowCase& c = GetParam();
    LongSyllablesOnSixteenths();
    Affichage->ShowNotation = c.Notation ? 1 : 0;
    cMesure& bar1 = *Score().FirstBar;
    const cMesure& bar2 = *bar1.Next;
    Affichage->LayoutBar(&bar1);
    ASSERT_DOUBLE_EQ(bar1.ContentWidth, 16 * 87);
    SetAvailableWidth(bar1.HeaderWidth + static_cast<int>(std::lround(16 * c.Spread * 87)));
    Affichage->RelayoutTrack(Cell()->Track);
    ASSERT_EQ(bar1.StaggeredLyricLines, LyricLineBit(1) | LyricLineBit(2));
    ASSERT_EQ(bar2.LineNumber, 2);
    EXPECT_EQ(ParamEcran.LineHeight, c.RowHeight + c.RowsUnder * 10);
    EXPECT_EQ(bar2.LayoutY, c.RowHeight + c.RowsUnder * 10);

    SetAvailableWidth(4000);
    Affichage->RelayoutTrack(Cell()->Track);
    EXPECT_EQ(bar1.StaggeredLyricLines, 0);
    EXPECT_EQ(ParamEcran.LineHeight, c.RowHeight);
}

INSTANTIATE_TEST_SUITE_P(Cases, StaggeredLyricsRowTest,
                         testing::Values(StaggeredRowCase{"UnderTheStaff", true, 311, 0.7, 2},
                                         StaggeredRowCase{"UnderTheTablature", false, 176, 0.7, 2},
                                         StaggeredRowCase{"ThreeRowsUnderTheStaff", true, 311, 0.4, 4},
                                         StaggeredRowCase{"ThreeRowsUnderTheTablature", false, 176, 0.4, 4}),
                         [](const testing::TestParamInfo<StaggeredRowCase>& info) {
                             return std::string(info.param.Name);
                         });

// The same staggered bar in the multitrack view, over a second track without lyrics: only the lyrics
// track's row takes the room for the two staggered rows, 311 + 2 x 10 = 331; the second row keeps its
// 280 and starts right under it, and the next line starts 331 + 280 = 611 down.
TEST_F(StaggeredBarFixture, OnlyTheLyricsRowKeepsRoomForStaggeredSyllables)
{
    LongSyllablesOnSixteenths();
    AddTracks(1);
    Affichage->MultitrackView = 1;
    Affichage->CountVisibleTracks();
    cMesure& bar1 = *Score().FirstBar;
    Affichage->LayoutBar(&bar1);
    // Two rows under each line, as in StaggeredLyricsRowTest.
    SetAvailableWidth(bar1.HeaderWidth + static_cast<int>(std::lround(16 * 0.7 * 87)));
    Affichage->RelayoutTrack(Cell()->Track);
    ASSERT_EQ(bar1.StaggeredLyricLines, LyricLineBit(1) | LyricLineBit(2));
    ASSERT_EQ(bar1.Next->LineNumber, 2);
    EXPECT_EQ(Score().Tracks[2]->RowOffset, 331);
    EXPECT_EQ(ParamEcran.LineHeight, 611);
    EXPECT_EQ(bar1.Next->LayoutY, 611);
    Affichage->ComputeVerticalMetrics(Score().Tracks[2]);
    EXPECT_EQ(ParamEcran.TrackRowHeight, 280);
}

// The y of a staff step with the default spacings and the staff shown (base 343): 343 - trunc(7 x step
// / 2), one more up for a space.
TEST_F(PainterFixture, StaffStepsAreSevenPixelsPerLine)
{
    Affichage->ComputeVerticalMetrics(Score().FirstTrack);
    const std::pair<int, int> cases[] = {
        {38, 210}, // the top line: the staff's top
        {37, 213}, // the top space: 343 - 129 - 1
        {30, 238}, // the bottom line: the staff's bottom
        {31, 234}, // the bottom space: 343 - 108 - 1
        {29, 241}, // the space under the staff: 343 - 101 - 1
        {28, 245}, // the first ledger line below
        {23, 262}, // the low E of a guitar: 343 - 80 - 1
        {40, 203}, // the first ledger line above
        {45, 185}, // 343 - 157 - 1
        {0, 343},  // the base itself
    };
    for (const auto& [step, y] : cases) {
        EXPECT_EQ(StaffStepToY(step), y) << "step " << step;
    }
}

} // namespace
