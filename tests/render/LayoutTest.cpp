#include "LayoutFixture.h"
#include "tests/support/CaseName.h"
#include "tools/uFretBoard.h"

#include <functional>
#include <vector>

namespace {

constexpr int RowHeight = 280; // a six-string row with the notation staff, default spacing

// BeatColumnWidth

struct ColumnCase
{
    double Ticks;
    int CoefEspAff;
    int Width;
};

class ColumnWidthTest : public LayoutFixture, public testing::WithParamInterface<ColumnCase>
{
};

TEST_P(ColumnWidthTest, StepsWithTheShortestBeat)
{
    ParamEcran.CoefEspAff = GetParam().CoefEspAff;
    EXPECT_EQ(BeatColumnWidth(GetParam().Ticks), GetParam().Width);
}

// Halves round to the even neighbour: 7.5 -> 8, 12.5 -> 12, 22.5 -> 22, 37.5 -> 38.
INSTANTIATE_TEST_SUITE_P(
    Table, ColumnWidthTest,
    testing::Values(ColumnCase{15, 5, 12}, ColumnCase{60, 5, 12}, ColumnCase{61, 5, 15},
                    ColumnCase{120, 5, 15}, ColumnCase{240, 5, 20}, ColumnCase{480, 5, 25},
                    ColumnCase{481, 5, 30}, ColumnCase{2880, 5, 30}, ColumnCase{120, 0, 8},
                    ColumnCase{480, 0, 12}, ColumnCase{120, 10, 22}, ColumnCase{480, 10, 38}),
    [](const auto& info) { return CaseName("Ticks", info.param.Ticks, "Coef", info.param.CoefEspAff); });

// LayoutBar: beat positions and content width

struct BarCase
{
    const char* Name;
    std::vector<BeatSpec> Beats;
    double CoefPImp;
    std::vector<int> Positions;
    double ContentWidth;
};

class LayoutBarTest : public LayoutFixture, public testing::WithParamInterface<BarCase>
{
};

TEST_P(LayoutBarTest, SpacesTheBeats)
{
    const BarCase& c = GetParam();
    ParamEcran.CoefPImp = c.CoefPImp;
    cMesurePiste* cell = Score().FirstBar->FirstCell;
    SetBeats(cell, c.Beats);

    Affichage->LayoutBar(cell->Bar);

    EXPECT_EQ(BeatPositions(cell), c.Positions);
    EXPECT_NEAR(cell->Bar->ContentWidth, c.ContentWidth, 1e-3);
}

const BeatSpec SixtyFourthIn7{4, 7};

INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutBarTest,
    testing::Values(BarCase{"Quarters", {Q, Q, Q, Q}, 1.5, {0, 25, 50, 75}, 100},
                    // Shortest 240 ticks: column 20, a quarter 20 x sqrt(2), a half 20 x 2.
                    BarCase{"SquareRootSpacing", {H, Q, E, E}, 1.5, {0, 40, 68, 88}, 108.284},
                    BarCase{"Proportional", {H, Q, E, E}, 2.0, {0, 80, 120, 140}, 160},
                    BarCase{"Equal", {H, Q, E, E}, 1.0, {0, 20, 40, 60}, 80},
                    // 17.14 ticks stay above the floor of 15: column 12, a quarter 12 x sqrt(28).
                    BarCase{"ShortestValue", {SixtyFourthIn7, Q}, 1.5, {0, 12}, 75.498},
                    BarCase{"NoBeats", {}, 1.5, {}, 0}),
    [](const testing::TestParamInfo<BarCase>& info) { return std::string(info.param.Name); });

// LayoutBar: header width

struct HeaderCase
{
    const char* Name;
    std::function<void(cPartition&)> Change;
    int Bar;
    int HeaderWidth;
};

class HeaderWidthTest : public LayoutFixture, public testing::WithParamInterface<HeaderCase>
{
};

TEST_P(HeaderWidthTest, ReservesRoomForTheBarStart)
{
    GrowTo(3);
    GetParam().Change(Score());
    cMesure* bar = Score().Bars[GetParam().Bar];
    Affichage->LayoutBar(bar);
    EXPECT_EQ(bar->HeaderWidth, GetParam().HeaderWidth);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderWidthTest,
    testing::Values(
        // The first bar shows its time signature (20) and has 5 more before its beats.
        HeaderCase{"FirstBar", [](cPartition&) {}, 1, 48},
        HeaderCase{"FirstBarRepeatStart", [](cPartition& s) { s.Bars[1]->RepeatStart = 1; }, 1, 53},
        HeaderCase{"PlainBar", [](cPartition&) {}, 2, 23},
        HeaderCase{"RepeatEnd", [](cPartition& s) { s.Bars[2]->RepeatEnd = 2; }, 2, 33},
        HeaderCase{"RepeatStartAndEnd",
                   [](cPartition& s) {
                       s.Bars[2]->RepeatStart = 1;
                       s.Bars[2]->RepeatEnd = 1;
                   },
                   2, 43},
        HeaderCase{"TimeSignatureChange", [](cPartition& s) { s.Bars[2]->Numerator = 3; }, 2, 43},
        HeaderCase{"KeyChange", [](cPartition& s) { s.Bars[2]->Key = 5; }, 2, 53},
        HeaderCase{"KeyCancelled",
                   [](cPartition& s) {
                       s.Bars[2]->Key = -4;
                       s.Bars[3]->Key = 0;
                   },
                   3, 47}),
    [](const testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.Name); });

// LayoutBar: the room of the first chord's signs, kept from one layout to the next while what it is
// read from stays

struct SignRoomCase
{
    const char* Name;
    // Bar 2's first beat has a note on string 3 tied to the E at the end of bar 1.
    bool Tied;
    // Made between two layouts of bar 2: the labels of its cell are still those read in the first.
    std::function<void(cPartition&)> Change;
    int HeaderWidth;
};

class SignRoomTest : public LayoutFixture, public testing::WithParamInterface<SignRoomCase>
{
};

// The chord of C and D sharps played in bar 2 of a second track with a capo on the given fret, the
// bar laid out with the cursor on that track, whose header is then the given width.
cMesurePiste& ChordLaidOutInASecondTrack(cPartition& s, int capo, int headerWidth)
{
    cPiste& track = *s.InsertTrackAfter(s.FirstTrack);
    s.InitTrack(&track, false);
    track.Capo = capo;
    cMesurePiste& cell = *s.CellAt(2, 2);
    cAccord& chord = *cell.FirstBeat;
    Play(chord, 2, 2);
    Play(chord, 4, 13);
    s.SetCursorTrack(2);
    Affichage->LayoutBar(s.Bars[2]);
    EXPECT_EQ(s.Bars[2]->HeaderWidth, headerWidth);
    s.SetCursorTrack(1);
    return cell;
}

// The chord laid out as above, its beats then kept outside any track, as the undo ring keeps those of a
// deleted track, with the spelling their rooms were found with or without it; then given to bar 2 of a
// third track made anew with a capo on the given fret, which the layout has not seen, with the cursor
// on that track.
void ChordKeptApartForATrackMadeAnew(cPartition& s, int capoFound, bool spellingKept, int capoNew)
{
    cMesurePiste& laidOut = ChordLaidOutInASecondTrack(s, capoFound, capoFound == 0 ? 30 : 23);
    cMesurePiste apart;
    apart.TakeBeatsOf(laidOut);
    const cPiste::TSpelling found = laidOut.Track->SpellingOfRooms();
    cPiste& track = *s.InsertTrackAfter(s.LastTrack());
    s.InitTrack(&track, false);
    track.Capo = capoNew;
    s.CellAt(2, 3)->TakeBeatsOf(apart, spellingKept ? &found : nullptr);
    s.SetCursorTrack(3);
}

// C sharp (string 2, fret 2) and D sharp (string 4, fret 13) in C: the two sharps a step apart take two
// columns, and the header of 23 grows by the further column's 7. A tied E between them changes nothing.
TEST_P(SignRoomTest, FollowsTheNotesTheKeyAndTheTuning)
{
    const SignRoomCase& c = GetParam();
    GrowTo(3);
    SetBeats(Score().CellAt(1, 1), {H, H});
    SetBeats(Score().CellAt(2, 1), {Q, Q, H});
    Play(*Score().CellAt(1, 1)->LastBeat(), 3, 9);
    cAccord& first = *Score().CellAt(2, 1)->FirstBeat;
    Play(first, 2, 2);
    Play(first, 4, 13);
    if (c.Tied) {
        Play(first, 3, 0, nkTied);
    }
    Play(*Score().CellAt(3, 1)->FirstBeat, 1, 0);
    cMesure* bar = Score().Bars[2];
    Affichage->LayoutBar(bar);
    ASSERT_EQ(bar->HeaderWidth, 30);

    c.Change(Score());
    Affichage->LayoutBar(bar);
    EXPECT_EQ(bar->HeaderWidth, c.HeaderWidth);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SignRoomTest,
    testing::Values(
        SignRoomCase{"NothingChanged", false, [](cPartition&) {}, 30},
        // D major: the C sharp is in the key, and the D sharp's sign stands alone.
        SignRoomCase{"Key", false,
                     [](cPartition& s) {
                         for (int bar = 1; bar <= 3; ++bar) {
                             s.Bars[bar]->Key = 2;
                         }
                     },
                     23},
        // A capo on the first fret: D and E.
        SignRoomCase{"Capo", false, [](cPartition& s) { s.FirstTrack->Capo = 1; }, 23},
        // String 4 tuned to D sharp: C sharp and E.
        SignRoomCase{"Tuning", false, [](cPartition& s) { s.FirstTrack->Tuning[4] = 51; }, 23},
        // Three strings: the D sharp on the fourth is not shown.
        SignRoomCase{"StringCount", false, [](cPartition& s) { s.FirstTrack->StringCount = 3; }, 23},
        // Drums show no signs.
        SignRoomCase{"Drums", false, [](cPartition& s) { s.FirstTrack->Drum = 1; }, 23},
        // The note the tie continues becomes a D sharp: the tied D sharp, on the lower string, has the
        // step's sign already, and the other D sharp shows none.
        SignRoomCase{"NoteATieContinues", true,
                     [](cPartition& s) { s.CellAt(1, 1)->LastBeat()->NoteAt(3).Fret = 8; }, 23},
        // The C sharp becomes a C as an edit changes a beat in place, which has the cell read again.
        SignRoomCase{"NoteChangedInPlace", false,
                     [](cPartition& s) {
                         s.CellAt(2, 1)->FirstBeat->NoteAt(2).Fret = 1;
                         s.CellAt(2, 1)->ForgetLabels();
                     },
                     23},
        // Bar 3's beats, laid out already, move into bar 2: what was read of them comes along.
        SignRoomCase{"BeatsMovedIn", false,
                     [](cPartition& s) {
                         Affichage->LayoutBar(s.Bars[3]);
                         s.CellAt(2, 1)->TakeBeatsOf(*s.CellAt(3, 1));
                     },
                     23},
        // The same chord, laid out in bar 3 in D major (one sign), moves into bar 2 in C: two signs.
        SignRoomCase{"BeatsMovedInFromAnotherKey", false,
                     [](cPartition& s) {
                         s.Bars[3]->Key = 2;
                         cAccord& chord = *s.CellAt(3, 1)->FirstBeat;
                         Play(chord, 2, 2);
                         Play(chord, 4, 13);
                         Affichage->LayoutBar(s.Bars[3]);
                         s.CellAt(2, 1)->TakeBeatsOf(*s.CellAt(3, 1));
                     },
                     30},
        // The same chord, laid out in bar 2 of a second track with a capo (a D and an E), moves into the
        // first track's cell: the C and D sharps of the first track take two columns.
        SignRoomCase{"BeatsMovedInFromAnotherTrack", false,
                     [](cPartition& s) { s.CellAt(2, 1)->TakeBeatsOf(ChordLaidOutInASecondTrack(s, 1, 23)); },
                     30},
        // Laid out in a second track tuned as the first (two sharps), the chord moves into the first
        // track once a capo is put on it: a D and an E.
        SignRoomCase{"BeatsMovedInFromATrackSpelledTheSame", false,
                     [](cPartition& s) {
                         cMesurePiste& cell = ChordLaidOutInASecondTrack(s, 0, 30);
                         s.FirstTrack->Capo = 1;
                         s.CellAt(2, 1)->TakeBeatsOf(cell);
                     },
                     23},
        // Kept apart from a track with a capo (a D and an E) and given to a new track without one: the
        // C and D sharps take two columns.
        SignRoomCase{"BeatsKeptApartForATrackSpelledOtherwise", false,
                     [](cPartition& s) { ChordKeptApartForATrackMadeAnew(s, 1, true, 0); }, 30},
        // And the other way: D and E.
        SignRoomCase{"BeatsKeptApartForATrackWithACapo", false,
                     [](cPartition& s) { ChordKeptApartForATrackMadeAnew(s, 0, true, 1); }, 23},
        SignRoomCase{"BeatsKeptApartForATrackSpelledTheSame", false,
                     [](cPartition& s) { ChordKeptApartForATrackMadeAnew(s, 1, true, 1); }, 23},
        // Without the spelling their room was found with, it is found again.
        SignRoomCase{"BeatsKeptApartWithoutTheirSpelling", false,
                     [](cPartition& s) { ChordKeptApartForATrackMadeAnew(s, 1, false, 0); }, 30}),
    [](const testing::TestParamInfo<SignRoomCase>& info) { return std::string(info.param.Name); });

// LayoutBar: views and spacing modes

TEST_F(LayoutFixture, MultitrackViewSpacesProportionallyOnlyWithSeveralRows)
{
    AddTracks(2);
    Affichage->MultitrackView = 1;
    for (cMesurePiste* cell = Score().FirstBar->FirstCell; cell; cell = cell->NextInBar) {
        SetBeats(cell, {H, Q, E, E});
    }
    Score().Tracks[2]->ShownInMultitrack = 0;
    Affichage->CountVisibleTracks();
    Affichage->UseCurrentRowHeights();

    Affichage->LayoutBar(Score().FirstBar);
    EXPECT_EQ(BeatPositions(Score().CellAt(1, 3)), (std::vector<int>{0, 80, 120, 140}));
    EXPECT_EQ(Score().Tracks[1]->RowIndex, 1);
    EXPECT_EQ(Score().Tracks[3]->RowIndex, 2);
    EXPECT_EQ(Score().Tracks[3]->RowOffset, RowHeight);

    Score().Tracks[3]->ShownInMultitrack = 0;
    Affichage->CountVisibleTracks();
    Affichage->LayoutBar(Score().FirstBar);
    EXPECT_EQ(BeatPositions(Score().CellAt(1, 1)), (std::vector<int>{0, 40, 68, 88}));
}

TEST_F(LayoutFixture, EveryTrackHiddenStillLeavesTheCursorTrackOneRow)
{
    AddTracks(2);
    GrowTo(12);
    Affichage->MultitrackView = 1;
    for (cPiste* track = Score().FirstTrack; track; track = track->Next) {
        track->ShownInMultitrack = 0;
    }
    PutCursor(1, 2);
    Affichage->CountVisibleTracks();
    EXPECT_EQ(Affichage->VisibleTrackCount, 1);

    Affichage->RelayoutTrack(Score().Tracks[2]);

    EXPECT_EQ(Score().Tracks[2]->RowIndex, 1);
    EXPECT_EQ(Score().Tracks[2]->RowOffset, 0);
    const cMesure* last = Score().LastBar();
    EXPECT_GT(last->LineNumber, 1);
    EXPECT_EQ(last->LayoutY, (last->LineNumber - 1) * RowHeight);
    EXPECT_EQ(ScrollV->Max(), last->LineNumber - 1);
}

TEST_F(LayoutFixture, RegularSpacingFollowsTheEditedBar)
{
    GrowTo(10);
    for (cMesure* bar = Score().FirstBar; bar; bar = bar->Next) {
        SetBeats(bar->FirstCell, {H, Q, E, E});
    }
    Affichage->RegularSpacing = 1;
    PutCursor(3, 1);
    Affichage->RelayoutTrack(Score().FirstTrack);
    Affichage->LastCursorCell = Score().CursorCell;
    const std::vector<int> equal{0, 25, 50, 75};
    const std::vector<int> proportional{0, 40, 68, 88};
    EXPECT_EQ(BeatPositions(Score().CellAt(3, 1)), equal);
    EXPECT_EQ(BeatPositions(Score().CellAt(9, 1)), proportional);

    PutCursor(9, 1);
    Affichage->RelayoutCell(Score().CursorCell);
    EXPECT_EQ(BeatPositions(Score().CellAt(3, 1)), proportional);
    EXPECT_EQ(BeatPositions(Score().CellAt(9, 1)), equal);
    EXPECT_EQ(Score().Bars[3]->Changed, 1);
    EXPECT_EQ(Score().Bars[9]->Changed, 1);

    Midi->Playing = 1;
    Affichage->RelayoutCell(Score().CursorCell);
    EXPECT_EQ(BeatPositions(Score().CellAt(9, 1)), proportional);
    Midi->Playing = 0;
}

// BreakLines

struct BreakCase
{
    const char* Name;
    int Available;
    std::vector<std::pair<int, double>> Bars; // header, content
    std::vector<int> Lines;
    std::vector<double> Stretches;
    // With the notation staff shown, a bar opening a later line takes room for the clef and the key
    // (Key in every bar); none when empty.
    bool Notation = false;
    int Key = 0;
    std::vector<int> LineStarts = {};
};

void PrintTo(const BreakCase& c, std::ostream* os)
{
    *os << c.Name;
}

class BreakLinesTest : public LayoutFixture, public testing::WithParamInterface<BreakCase>
{
};

TEST_P(BreakLinesTest, FillsTheLines)
{
    const BreakCase& c = GetParam();
    SetAvailableWidth(c.Available);
    ParamEcran.LineHeight = RowHeight;
    GrowTo(static_cast<int>(c.Bars.size()));
    Affichage->ShowNotation = c.Notation ? 1 : 0;
    for (int i = 1; i <= Score().BarCount; ++i) {
        Score().Bars[i]->HeaderWidth = c.Bars[i - 1].first;
        Score().Bars[i]->ContentWidth = c.Bars[i - 1].second;
        Score().Bars[i]->Key = static_cast<int8_t>(c.Key);
    }

    Affichage->BreakLines(1, nullptr);

    for (int i = 1; i <= Score().BarCount; ++i) {
        const cMesure* bar = Score().Bars[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(bar->LineNumber, c.Lines[i - 1]);
        EXPECT_NEAR(bar->Stretch, c.Stretches[i - 1], 1e-9);
        EXPECT_EQ(bar->LayoutY, (bar->LineNumber - 1) * RowHeight);
        EXPECT_EQ(bar->Changed, 1);
        EXPECT_EQ(bar->LineStartWidth, c.LineStarts.empty() ? 0 : c.LineStarts[i - 1]);
        const double x = bar->Previous && bar->Previous->LineNumber == bar->LineNumber
                             ? bar->Previous->LayoutX + bar->Previous->HeaderWidth +
                                   bar->Previous->LineStartWidth +
                                   bar->Previous->ContentWidth * bar->Previous->Stretch
                             : 0;
        EXPECT_DOUBLE_EQ(bar->LayoutX, x);
        // A stretched line ends exactly at the right margin.
        if (bar->Next && bar->Next->LineNumber != bar->LineNumber) {
            EXPECT_NEAR(bar->LayoutX + bar->HeaderWidth + bar->LineStartWidth +
                            bar->ContentWidth * bar->Stretch,
                        c.Available, 1e-9);
        }
    }

    // Laid out again unchanged, no bar needs repainting.
    Affichage->BreakLines(1, nullptr);
    for (int i = 1; i <= Score().BarCount; ++i) {
        EXPECT_EQ(Score().Bars[i]->Changed, 0) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BreakLinesTest,
    testing::Values(
        BreakCase{"StretchedLinesAndNaturalLastLine",
                  250,
                  {{20, 80}, {20, 80}, {20, 80}, {20, 80}, {20, 80}},
                  {1, 1, 2, 2, 3},
                  {1.3125, 1.3125, 1.3125, 1.3125, 1}},
        BreakCase{"BarWiderThanTheViewIsCompressed",
                  250,
                  {{20, 80}, {20, 400}, {20, 80}},
                  {1, 2, 3},
                  {2.875, 0.575, 1}},
        BreakCase{"WideLastBarIsCompressedToo", 250, {{20, 80}, {20, 400}}, {1, 2}, {2.875, 0.575}},
        BreakCase{
            "LastLineFillingTheViewExactlyBreaks", 250, {{20, 105}, {20, 105}}, {1, 2}, {230.0 / 105, 1}},
        BreakCase{"LastLineThatFitsStaysTogether", 250, {{20, 100}, {20, 100}}, {1, 1}, {1, 1}},
        BreakCase{"EmptyScore", 250, {{48, 0}}, {1}, {1}},
        // Bars 3 and 4 (240 pixels) fit one line; with the clef's 20 at its start they do not.
        BreakCase{"WithoutTheStaffTwoBarsFitALine",
                  250,
                  {{20, 100}, {20, 100}, {20, 100}, {20, 100}},
                  {1, 1, 2, 2},
                  {1.05, 1.05, 1, 1}},
        BreakCase{"TheClefPushesABarToTheNextLine",
                  250,
                  {{20, 100}, {20, 100}, {20, 100}, {20, 100}},
                  {1, 1, 2, 3},
                  {1.05, 1.05, 2.1, 1},
                  true,
                  0,
                  {0, 0, 20, 20}},
        // The clef's 20 and three flats of 6: bar 3 stretches to (250 - 20 - 38) / 100.
        BreakCase{"TheKeyComesBackAtEachLineStart",
                  250,
                  {{20, 100}, {20, 100}, {20, 100}, {20, 100}},
                  {1, 1, 2, 3},
                  {1.05, 1.05, 1.92, 1},
                  true,
                  -3,
                  {0, 0, 38, 38}}),
    [](const testing::TestParamInfo<BreakCase>& info) { return std::string(info.param.Name); });

TEST_F(LayoutFixture, HeadersWiderThanTheViewNeverMirrorTheBeats)
{
    SetAvailableWidth(30);
    ParamEcran.LineHeight = RowHeight;
    Score().FirstBar->HeaderWidth = 48;
    Score().FirstBar->ContentWidth = 100;
    Affichage->BreakLines(1, nullptr);
    EXPECT_EQ(Score().FirstBar->Stretch, 0);
}

TEST_F(LayoutFixture, ALineStartThatGrowsMarksItsBarForRepainting)
{
    SetAvailableWidth(250);
    ParamEcran.LineHeight = RowHeight;
    GrowTo(4);
    for (cMesure* bar = Score().FirstBar; bar; bar = bar->Next) {
        bar->HeaderWidth = 20;
        bar->ContentWidth = 100;
    }
    Affichage->BreakLines(1, nullptr);
    const cMesure& last = *Score().Bars[4];
    ASSERT_EQ(last.LineNumber, 3);
    ASSERT_EQ(last.LineStartWidth, 20);

    // Two sharps widen the start of the last line, which keeps its place and natural spacing.
    for (cMesure* bar = Score().FirstBar; bar; bar = bar->Next) {
        bar->Key = 2;
    }
    Affichage->BreakLines(1, nullptr);
    EXPECT_EQ(last.LineNumber, 3);
    EXPECT_EQ(last.LayoutX, 0);
    EXPECT_EQ(last.Stretch, 1);
    EXPECT_EQ(last.LineStartWidth, 32);
    EXPECT_EQ(last.Changed, 1);
}

// Incremental relayout

class RelayoutTest : public LayoutFixture
{
protected:
    void SetUp() override
    {
        LayoutFixture::SetUp();
        // Bars of 123 pixels (the first 148) on 600 available: four bars a line, fifteen lines.
        GrowTo(60);
        for (cMesure* bar = Score().FirstBar; bar; bar = bar->Next) {
            SetBeats(bar->FirstCell, {Q, Q, Q, Q});
        }
        PutCursor(20, 1);
        Affichage->RelayoutTrack(Score().FirstTrack);
        Affichage->LastCursorCell = Score().CursorCell;
        // As the page-view repaint leaves them.
        for (cMesure* bar = Score().FirstBar; bar; bar = bar->Next) {
            bar->Changed = 0;
        }
    }
};

TEST_F(RelayoutTest, AnEditThatMovesNothingStopsAfterTheNextLine)
{
    ASSERT_EQ(Score().Bars[20]->LineNumber, 5);
    ASSERT_EQ(Score().LastBar()->LineNumber, 15);
    Score().Bars[60]->LayoutX = -1; // would be overwritten by a walk to the end

    Score().CursorBeat->Status = 2;
    Affichage->RelayoutCell(Score().CursorCell);

    EXPECT_EQ(Score().Bars[60]->LayoutX, -1);
    EXPECT_EQ(Score().Bars[20]->Changed, 1);
    EXPECT_EQ(Score().Bars[19]->Changed, 0);
    EXPECT_EQ(Score().Bars[24]->Changed, 0);
}

TEST_F(RelayoutTest, AnEditThatStretchesItsLineRepaintsOnlyThatLine)
{
    SetBeats(Score().CursorCell, {S, S, S, S, S, S, S, S});
    Score().Bars[60]->LayoutX = -1;

    Affichage->RelayoutCell(Score().CursorCell);

    EXPECT_EQ(Score().Bars[20]->LineNumber, 5);
    for (int i = 17; i <= 20; ++i) {
        EXPECT_EQ(Score().Bars[i]->Changed, 1) << i;
    }
    EXPECT_EQ(Score().Bars[21]->Changed, 0);
    EXPECT_EQ(Score().Bars[60]->LayoutX, -1);
}

TEST_F(RelayoutTest, AnEditThatPushesABarDownReflowsTheRest)
{
    SetBeats(Score().CursorCell, std::vector<BeatSpec>(16, S));
    Score().Bars[60]->LayoutX = -1;

    Affichage->RelayoutCell(Score().CursorCell);

    EXPECT_EQ(Score().Bars[20]->LineNumber, 6);
    EXPECT_EQ(Score().Bars[20]->LayoutX, 0);
    EXPECT_EQ(Score().LastBar()->LineNumber, 16);
    EXPECT_NE(Score().Bars[60]->LayoutX, -1);
    EXPECT_EQ(ScrollV->Max(), 15);
}

TEST_F(RelayoutTest, ABarThatShrinksMovesUpALine)
{
    SetBeats(Score().CursorCell, std::vector<BeatSpec>(16, S));
    Affichage->RelayoutCell(Score().CursorCell);
    ASSERT_EQ(Score().Bars[20]->LineNumber, 6);

    SetBeats(Score().CursorCell, {Q, Q, Q, Q});
    Affichage->RelayoutCell(Score().CursorCell);

    EXPECT_EQ(Score().Bars[20]->LineNumber, 5);
    EXPECT_EQ(Score().LastBar()->LineNumber, 15);
}

TEST_F(RelayoutTest, NothingIsLaidOutWhileDrawingIsSuspended)
{
    SetBeats(Score().CursorCell, std::vector<BeatSpec>(16, S));
    Score().NoDraw = 1;
    Affichage->RelayoutCell(Score().CursorCell);
    Affichage->RelayoutTrack(Score().FirstTrack);
    Score().NoDraw = 0;
    EXPECT_EQ(Score().Bars[20]->ContentWidth, 100);
}

TEST_F(RelayoutTest, TheDockedViewsForgetTheirCell)
{
    TFFretBoard fretBoard(nullptr);
    fretBoard.ShownCell = Score().CursorCell;
    FretBoard = &fretBoard;
    Affichage->RelayoutCell(Score().CursorCell);
    FretBoard = nullptr;
    EXPECT_EQ(fretBoard.ShownCell, nullptr);
}

TEST_F(RelayoutTest, KeepingTheBarVisibleScrollsItIntoView)
{
    Affichage->KeepCurrentBarVisible = true;
    SetViewHeight(300);
    Affichage->RelayoutCell(Score().CursorCell);
    // Line 5 starts at 4 rows: the smallest scroll that shows all of it.
    EXPECT_EQ(ScrollV->Position(), 4);

    ScrollV->SetPosition(0);
    SetViewHeight(100);
    Affichage->RelayoutCell(Score().CursorCell);
    EXPECT_EQ(ScrollV->Position(), 4);
}

// Lyric lines given to the score (the score information dialog's OK relays the cursor's cell out) make
// every row 31 pixels taller for two lines under the staff: every line after the first moves, and the
// edit's usual stop after the next unmoved line does not hold.
TEST_F(RelayoutTest, LyricLinesGivenToTheScoreMoveEveryLine)
{
    constexpr int LyricsRow = 280 + 31;
    Score().Informations->LyricsTrack = 1;
    Score().Informations->Lyrics[1] = {1, "la la"};
    Affichage->RedrawAll = 0;

    Affichage->RelayoutCell(Score().CursorCell);

    EXPECT_EQ(ParamEcran.LineHeight, LyricsRow);
    for (const int n : {1, 5, 19, 20, 21, 60}) {
        const cMesure& bar = *Score().Bars[static_cast<std::size_t>(n)];
        EXPECT_EQ(bar.LayoutY, (bar.LineNumber - 1) * LyricsRow) << "bar " << n;
    }
    // The first line did not move, but its lyrics did: every line is painted again.
    EXPECT_EQ(Affichage->RedrawAll, 1);
    EXPECT_EQ(Score().Bars[60]->LineNumber, 15);
    EXPECT_EQ(ScrollV->Max(), 14);

    // And taken away again: the rows come back to their height without lyrics.
    Score().Informations->Lyrics[1].Text.clear();
    Affichage->RelayoutCell(Score().CursorCell);
    EXPECT_EQ(ParamEcran.LineHeight, RowHeight);
    EXPECT_EQ(Score().Bars[60]->LayoutY, 14 * RowHeight);
}

// Linear view

TEST_F(RelayoutTest, LinearViewStringsTheBarsWithThePageViewWidths)
{
    std::vector<std::pair<int, double>> pageWidths;
    for (const cMesure* bar = Score().FirstBar; bar; bar = bar->Next) {
        pageWidths.emplace_back(bar->HeaderWidth, bar->ContentWidth);
    }
    ASSERT_EQ(Score().Bars[5]->LineStartWidth, 20) << "bar 5 opens line 2 with its clef";

    Affichage->PageView = 0;
    Affichage->RelayoutTrack(Score().FirstTrack);

    double x = 0;
    int i = 0;
    for (const cMesure* bar = Score().FirstBar; bar; bar = bar->Next, ++i) {
        EXPECT_EQ(bar->HeaderWidth, pageWidths[i].first);
        EXPECT_EQ(bar->ContentWidth, pageWidths[i].second);
        EXPECT_EQ(bar->LayoutX, x);
        EXPECT_EQ(bar->LayoutY, 0);
        EXPECT_EQ(bar->LineStartWidth, 0);
        x += bar->HeaderWidth + bar->ContentWidth;
    }
    EXPECT_EQ(Affichage->LinearWidth, 148 + 59 * 123);
    EXPECT_EQ(ScrollH->Max(), 148 + 59 * 123 + 25 - PaintBox->Width());
    EXPECT_TRUE(ScrollH->Enabled());
    EXPECT_EQ(ScrollV->Max(), 0);
    EXPECT_FALSE(ScrollV->Enabled());
}

// Vertical metrics

struct MetricsCase
{
    bool Notation;
    int EspPortees;
    int Strings;
    std::vector<int> Values; // TabBlock, TrackRow, FirstString, LastString, UnderTab, UnderTabText,
                             // NotationTop, NotationBottom, NotationBase
};

class MetricsTest : public LayoutFixture, public testing::WithParamInterface<MetricsCase>
{
};

TEST_P(MetricsTest, PlacesTheStringsAndTheStaff)
{
    const MetricsCase& c = GetParam();
    Affichage->ShowNotation = c.Notation ? 1 : 0;
    ParamEcran.EspPortees = c.EspPortees;
    Score().FirstTrack->StringCount = c.Strings;
    Affichage->ComputeVerticalMetrics(Score().FirstTrack);
    const TParamEcran& p = ParamEcran;
    EXPECT_EQ(
        (std::vector<int>{p.TabBlockHeight, p.TrackRowHeight, p.FirstStringY, p.LastStringY, p.UnderTabY,
                          p.UnderTabTextY, p.NotationTopY, p.NotationBottomY, p.NotationBaseY}),
        c.Values);
    EXPECT_EQ(p.NotationBlockHeight, 80);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MetricsTest,
    testing::Values(MetricsCase{true, 100, 6, {200, 280, 70, 120, 140, 147, 210, 238, 343}},
                    MetricsCase{false, 100, 6, {170, 170, 70, 120, 140, 147, 0, 28, 133}},
                    MetricsCase{true, 25, 4, {125, 205, 32, 62, 82, 89, 135, 163, 268}}),
    [](const auto& info) {
        return CaseName(info.param.Notation ? "WithStaff" : "TabOnly", "Spacing", info.param.EspPortees,
                        "Strings", info.param.Strings);
    });

// Tracks 1, 2 and 4 shown, track 3 hidden. A shown lyrics track with two lines under the staff makes its
// own row 31 pixels taller, and moves the rows under it down as far; the rows of the tracks without
// lyrics keep their 280. A hidden lyrics track changes nothing.
TEST_F(LayoutFixture, MultitrackRowsStackInsideEachLine)
{
    const struct
    {
        int LyricsTrack;
        int Track2Offset;
        int Track4Offset;
        int Line;
    } cases[] = {
        {0, 280, 560, 840},           {4, 280, 560, 840 + 31}, {1, 280 + 31, 560 + 31, 840 + 31},
        {2, 280, 560 + 31, 840 + 31}, {3, 280, 560, 840},
    };
    AddTracks(3);
    GrowTo(12);
    Score().Tracks[3]->ShownInMultitrack = 0;
    Affichage->MultitrackView = 1;
    Affichage->CountVisibleTracks();
    Score().Informations->Lyrics[0] = {1, "one two"};
    Score().Informations->Lyrics[1] = {1, "three four"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.LyricsTrack);
        Score().Informations->LyricsTrack = c.LyricsTrack;
        Affichage->RelayoutTrack(Score().FirstTrack);

        EXPECT_EQ(Affichage->VisibleTrackCount, 3);
        EXPECT_EQ(Score().Tracks[1]->RowOffset, 0);
        EXPECT_EQ(Score().Tracks[2]->RowIndex, 2);
        EXPECT_EQ(Score().Tracks[2]->RowOffset, c.Track2Offset);
        EXPECT_EQ(Score().Tracks[4]->RowIndex, 3);
        EXPECT_EQ(Score().Tracks[4]->RowOffset, c.Track4Offset);
        EXPECT_EQ(ParamEcran.LineHeight, c.Line);
        const cMesure* last = Score().LastBar();
        ASSERT_GT(last->LineNumber, 1);
        EXPECT_EQ(last->LayoutY, (last->LineNumber - 1) * c.Line);
        EXPECT_EQ(ScrollV->Max(), 3 * last->LineNumber - 1);
    }
}

} // namespace
