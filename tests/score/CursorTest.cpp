/*
 * Checks how the cursor moves by track, bar, beat, string and marker, and what a move does on the
 * way. Tests lay out a grid, place the cursor by hand, call MoveCursor or a related method, then
 * compare the cursor's numbers and objects. Some moves change the score: they append a beat or a
 * bar as one undo step, or drop an empty last beat. Tests that count undo copies restart the ring
 * after the layout, so that the count begins at 1. Playback, dialogs and main-form callbacks are
 * imitated through shared objects and hooks.
 */
#include "CursorFixture.h"
#include "dialogs/DlgMesureAllerA.h"
#include "platform/ui/Forms.h"
#include "shell/DlgMyMsg.h"

#include <gtest/gtest.h>

namespace {

// A place of the cursor: bar, track, beat.
struct Place
{
    int Bar;
    int Track;
    int Beat;
};

struct MoveCase
{
    // Becomes part of the gtest test name, so it must be unique in the table and made of letters
    // and digits only.
    const char* Name;
    Place From;
    TCursorTarget Target;
    TCursorWhere Where;
    // The number for cwNumber; the other rows leave it at 0.
    int N;
    Place To;
    int Bars;       // bar count after the move
    int UndoCopies; // copies in the undo ring after the move (1 before)
    bool Moved;     // false: the move had nowhere to go
};

// gtest calls this to print the parameter by name; without it a failure would show the raw bytes
// of the struct.
void PrintTo(const MoveCase& move, std::ostream* os)
{
    *os << move.Name;
}

// Three tracks of three complete 4/4 bars, four quarter-note beats in every cell.
class MoveCursorTest : public CursorFixture, public testing::WithParamInterface<MoveCase>
{
protected:
    void SetUp() override
    {
        CursorFixture::SetUp();
        MakeGrid(3, 3);
        for (int bar = 1; bar <= 3; ++bar) {
            for (int track = 1; track <= 3; ++track) {
                FillCell(bar, track, {0, 0, 0, 0});
            }
        }
        // Comes after the layout, so the ring holds the finished score as its single copy.
        RestartUndo();
    }
};

TEST_P(MoveCursorTest, MovesToItsPlace)
{
    const MoveCase c = GetParam();
    // String 2 is not the default, so a move that reset the string would show. The two fields set
    // next start at 1 for the same reason: a cleared one can be told from one left alone.
    PlaceCursor(c.From.Bar, c.From.Track, c.From.Beat, 2);
    Score().LoopSelection = 1;
    Score().PendingTensDigit = 1;

    Score().MoveCursor(c.Target, c.Where, c.N);

    ExpectCursor(c.To.Bar, c.To.Track, c.To.Beat);
    EXPECT_EQ(Score().CursorStringNumber, 2);
    EXPECT_EQ(Score().BarCount, c.Bars);
    EXPECT_EQ(UndoRedo->Count, c.UndoCopies);
    ExpectConsistentGrid(Score());
    // A move ends the selection and the pending digit; a move that goes nowhere changes nothing.
    EXPECT_EQ(Score().LoopSelection, c.Moved ? 0 : 1);
    EXPECT_EQ(Score().PendingTensDigit, c.Moved ? 0 : 1);
}

// A move can count as made even when it ends where it began: BeatPreviousAtStart stays on beat 1
// and still ends the selection, while TrackPreviousOnFirst leaves beat 3 and the selection alone.
// Track moves that succeed land on beat 1. BarPrevious goes from beat 1 to the last beat of the
// bar before, but from beat 3 of the first bar to its beat 1. Rows that append a bar end with four
// bars and a second undo copy.
INSTANTIATE_TEST_SUITE_P(
    Rows, MoveCursorTest,
    testing::Values(
        MoveCase{"TrackFirst", {2, 3, 3}, ctTrack, cwFirst, 0, {2, 1, 1}, 3, 1, true},
        MoveCase{"TrackFirstOnFirst", {2, 1, 3}, ctTrack, cwFirst, 0, {2, 1, 3}, 3, 1, false},
        MoveCase{"TrackPrevious", {2, 3, 3}, ctTrack, cwPrevious, 0, {2, 2, 1}, 3, 1, true},
        MoveCase{"TrackPreviousOnFirst", {2, 1, 3}, ctTrack, cwPrevious, 0, {2, 1, 3}, 3, 1, false},
        MoveCase{"TrackNext", {2, 1, 3}, ctTrack, cwNext, 0, {2, 2, 1}, 3, 1, true},
        MoveCase{"TrackNextOnLast", {2, 3, 3}, ctTrack, cwNext, 0, {2, 3, 3}, 3, 1, false},
        MoveCase{"TrackLast", {2, 1, 3}, ctTrack, cwLast, 0, {2, 3, 1}, 3, 1, true},
        MoveCase{"TrackLastOnLast", {2, 3, 3}, ctTrack, cwLast, 0, {2, 3, 3}, 3, 1, false},
        MoveCase{"TrackNumber", {2, 1, 3}, ctTrack, cwNumber, 3, {2, 3, 1}, 3, 1, true},
        MoveCase{"TrackNumberZero", {2, 1, 3}, ctTrack, cwNumber, 0, {2, 1, 3}, 3, 1, false},
        MoveCase{"TrackNumberPastLast", {2, 1, 3}, ctTrack, cwNumber, 4, {2, 1, 3}, 3, 1, false},
        MoveCase{"BarFirst", {3, 2, 3}, ctBar, cwFirst, 0, {1, 2, 1}, 3, 1, true},
        MoveCase{"BarPreviousLandsOnLastBeat", {2, 2, 1}, ctBar, cwPrevious, 0, {1, 2, 4}, 3, 1, true},
        MoveCase{"BarPreviousInFirstBar", {1, 2, 3}, ctBar, cwPrevious, 0, {1, 2, 1}, 3, 1, true},
        MoveCase{"BarNext", {1, 2, 3}, ctBar, cwNext, 0, {2, 2, 1}, 3, 1, true},
        MoveCase{"BarNextAppendsAfterLast", {3, 2, 3}, ctBar, cwNext, 0, {4, 2, 1}, 4, 2, true},
        MoveCase{"BarLast", {1, 2, 2}, ctBar, cwLast, 0, {3, 2, 4}, 3, 1, true},
        MoveCase{"BeatFirst", {2, 2, 3}, ctBeat, cwFirst, 0, {2, 2, 1}, 3, 1, true},
        MoveCase{"BeatPrevious", {2, 2, 3}, ctBeat, cwPrevious, 0, {2, 2, 2}, 3, 1, true},
        MoveCase{"BeatPreviousCrossesBar", {2, 2, 1}, ctBeat, cwPrevious, 0, {1, 2, 4}, 3, 1, true},
        MoveCase{"BeatPreviousAtStart", {1, 2, 1}, ctBeat, cwPrevious, 0, {1, 2, 1}, 3, 1, true},
        MoveCase{"BeatNext", {2, 2, 2}, ctBeat, cwNext, 0, {2, 2, 3}, 3, 1, true},
        MoveCase{"BeatNextCrossesCompleteBar", {2, 2, 4}, ctBeat, cwNext, 0, {3, 2, 1}, 3, 1, true},
        MoveCase{"BeatNextAppendsBarAtEnd", {3, 2, 4}, ctBeat, cwNext, 0, {4, 2, 1}, 4, 2, true},
        MoveCase{"BeatLast", {2, 2, 1}, ctBeat, cwLast, 0, {2, 2, 4}, 3, 1, true},
        MoveCase{"MarkerWithoutMarkers", {2, 2, 3}, ctMarker, cwNext, 0, {2, 2, 3}, 3, 1, false}),
    [](const testing::TestParamInfo<MoveCase>& info) { return info.param.Name; });

class CursorTest : public CursorFixture
{
protected:
    void AddMarker(int bar)
    {
        auto* marker = new cMarker;
        marker->Bar = Score().BarByNumber(bar);
        marker->Name = "M" + std::to_string(bar);
        Score().AddMarker(marker);
    }
};

// One quarter fills 480 of the 1920 ticks of a 4/4 bar, so there is room and the move adds a beat
// instead of going on to another bar.
TEST_F(CursorTest, NextBeatAfterTheLastBeatOfAnIncompleteBarAppendsABeatAsOneUndoStep)
{
    FillCell(1, 1, {0});
    RestartUndo();
    cPartition before;
    // A full copy is needed because the move changes the score itself; it is what undo has to give
    // back.
    cPartition::CopyFrom(Score(), before);
    PlaceCursor(1, 1, 1);

    Score().MoveCursor(ctBeat, cwNext);

    ExpectCursor(1, 1, 2);
    const cMesurePiste& cell = *Score().CursorCell;
    EXPECT_EQ(cell.BeatCount, 2);
    EXPECT_DOUBLE_EQ(Score().CursorBeat->Ticks, 480); // the duration of the beat before
    EXPECT_EQ(Score().CursorBeat->Status, 0);
    // The new beat is empty but its 480 ticks count as filled.
    EXPECT_DOUBLE_EQ(cell.FilledTicks, 960);
    EXPECT_EQ(UndoRedo->Count, 2);
    UndoRedo->Undo();
    EXPECT_TRUE(Score() == before);
    // Undo brings back the cursor's place as well as the beats.
    ExpectCursor(1, 1, 1);
}

// Moves that append tell the undo ring which cells they changed: undo and redo give back exactly the
// score before and after the move. Two tracks of two bars; the cursor cell is bar 2 of track 2, a beat
// of the first code and maybe a quarter after it (empty or with its note).
struct AppendCase
{
    const char* Name;
    int FirstCode;
    int SecondStatus; // -1: no second beat
    int CursorBeat;
    TCursorTarget Target;
    int Bars;  // after the move
    int Beats; // of the cell the cursor left, after the move
};

class AppendingMoveTest : public CursorFixture, public testing::WithParamInterface<AppendCase>
{
};

// Takes one copy of the score before the move and one after, then expects undo to match the first
// and redo the second. Comparing whole scores also covers cells the move should not have touched,
// such as those of track 1.
TEST_P(AppendingMoveTest, IsUndoneAndRedoneWhole)
{
    const AppendCase& c = GetParam();
    MakeGrid(2, 2);
    // A quarter and two eighths make 960 ticks, so the cell in the other track differs from the
    // cursor's and is incomplete too.
    FillCell(2, 1, {0, 1, 1});
    FillCell(2, 2, {c.FirstCode});
    if (c.SecondStatus >= 0) {
        AddBeat(2, 2, 0, c.SecondStatus);
    }
    PlaceCursor(2, 2, c.CursorBeat);
    RestartUndo();
    cPartition before;
    cPartition::CopyFrom(Score(), before);

    Score().MoveCursor(c.Target, cwNext);
    // These two checks make sure the row really appended what it says, before undo is judged on
    // it.
    ASSERT_EQ(Score().BarCount, c.Bars);
    ASSERT_EQ(Score().CellAt(2, 2)->BeatCount, c.Beats);
    cPartition after;
    cPartition::CopyFrom(Score(), after);

    ASSERT_EQ(UndoRedo->Count, 2);
    UndoRedo->Undo();
    EXPECT_TRUE(Score() == before);
    UndoRedo->Redo();
    EXPECT_TRUE(Score() == after);
    ExpectConsistentGrid(Score());
}

// The last row moves by bar from beat 1 of a cell with two quarters, 960 of 1920 ticks: a bar is
// appended although this one is not full, and both beats stay.
INSTANTIATE_TEST_SUITE_P(Moves, AppendingMoveTest,
                         testing::Values(
                             // A half note of 4/4: the beat after it is appended.
                             AppendCase{"BeatAppended", -1, -1, 1, ctBeat, 2, 2},
                             // From an empty last beat the beat goes and a bar is appended.
                             AppendCase{"BarAppendedFromAnEmptyBeat", 0, 0, 2, ctBeat, 3, 1},
                             AppendCase{"BarAppendedByTheBarKey", 0, 1, 1, ctBar, 3, 2}),
                         [](const testing::TestParamInfo<AppendCase>& info) { return info.param.Name; });

TEST_F(CursorTest, NextBeatFromAnEmptyBeatAppendsABarWithTheLastTimeSignature)
{
    Score().LastBar()->Numerator = 3;
    // Length is derived from the time signature and has to be computed again after the numerator
    // changes. Three quarters of 480 ticks give the 1440 that the appended bar must have too.
    Score().LastBar()->ComputeLength();
    RestartUndo();
    PlaceCursor(1, 1, 1); // the new score's single beat is empty

    Score().MoveCursor(ctBeat, cwNext);

    ExpectCursor(2, 1, 1);
    EXPECT_EQ(Score().BarCount, 2);
    EXPECT_EQ(Score().LastBar()->Numerator, 3);
    EXPECT_DOUBLE_EQ(Score().LastBar()->Length, 1440);
    EXPECT_EQ(UndoRedo->Count, 2);
    ExpectConsistentGrid(Score());
}

// The score holds no more than MaxBars bars: in the last of them, moving on to the next bar (by bar
// or from an empty beat) has no bar to append and goes nowhere.
TEST_F(CursorTest, MovingOnFromTheLastPossibleBarDoesNothing)
{
    MakeGrid(MaxBars, 1);
    RestartUndo();
    // Both targets would lead to a new bar here: ctBar directly, ctBeat because the single beat is
    // empty.
    for (const TCursorTarget target : {ctBar, ctBeat}) {
        PlaceCursor(MaxBars, 1, 1); // its single beat is empty
        Score().LoopSelection = 1;

        Score().MoveCursor(target, cwNext);

        ExpectCursor(MaxBars, 1, 1);
        EXPECT_EQ(Score().BarCount, MaxBars);
        EXPECT_EQ(Score().CellAt(MaxBars, 1)->BeatCount, 1);
        // The move has to give up before it stores an undo copy, not after.
        EXPECT_EQ(UndoRedo->Count, 1);
        EXPECT_EQ(Score().LoopSelection, 1) << "a move that goes nowhere changes nothing";
    }
}

// Two quarters are followed by an empty third beat, 1440 ticks in all. Whichever way the cursor
// leaves that beat, the cell must be back to two beats and 960 ticks.
TEST_F(CursorTest, LeavingAnEmptyLastBeatDropsIt)
{
    MakeGrid(2, 2);
    FillCell(1, 1, {0, 0});
    AddBeat(1, 1, 0, 0);

    struct Leave
    {
        TCursorTarget Target;
        TCursorWhere Where;
        Place To;
    };
    for (const Leave& leave : {Leave{ctBeat, cwPrevious, {1, 1, 2}}, Leave{ctBeat, cwFirst, {1, 1, 1}},
                               Leave{ctBar, cwNext, {2, 1, 1}}, Leave{ctTrack, cwNext, {1, 2, 1}}}) {
        // Identifies the failing pass by one number: the target's value times ten plus the
        // direction's.
        SCOPED_TRACE(static_cast<int>(leave.Target) * 10 + static_cast<int>(leave.Where));
        // The first pass finds three beats. Later passes find two, because the move before dropped
        // the third, so it is added again.
        if (Score().CellAt(1, 1)->BeatCount == 2) {
            AddBeat(1, 1, 0, 0);
        }
        PlaceCursor(1, 1, 3);
        Score().MoveCursor(leave.Target, leave.Where);
        ExpectCursor(leave.To.Bar, leave.To.Track, leave.To.Beat);
        EXPECT_EQ(Score().CellAt(1, 1)->BeatCount, 2);
        EXPECT_DOUBLE_EQ(Score().CellAt(1, 1)->FilledTicks, 960);
    }
}

// The single beat of a new cell is both empty and last, yet it has to stay so that the cell keeps
// a beat. DropEmptyBeat is tried directly first, then through a track move.
TEST_F(CursorTest, AnEmptyFirstBeatIsNeverDropped)
{
    MakeGrid(1, 2);
    PlaceCursor(1, 1, 1);
    EXPECT_FALSE(Score().DropEmptyBeat());
    Score().MoveCursor(ctTrack, cwNext);
    EXPECT_EQ(Score().CellAt(1, 1)->BeatCount, 1);
}

// The cursor is already on the last beat, which is empty. Dropping it would leave the cursor on
// beat 1, so staying on beat 2 shows that it was kept.
TEST_F(CursorTest, LastBeatDoesNothingFromAnEmptyBeat)
{
    FillCell(1, 1, {0});
    AddBeat(1, 1, 0, 0);
    PlaceCursor(1, 1, 2);
    Score().MoveCursor(ctBeat, cwLast);
    ExpectCursor(1, 1, 2);
}

// Previous from string 1 goes to 6 and next from 6 goes to 1, while string 3 simply moves by one.
// The note pointer must follow the number.
TEST_F(CursorTest, StringsWrapAroundOnTheTablature)
{
    struct StringCase
    {
        int From;
        TCursorWhere Where;
        int To;
    };
    for (const StringCase& c : {StringCase{1, cwPrevious, 6}, StringCase{6, cwNext, 1},
                                StringCase{3, cwPrevious, 2}, StringCase{3, cwNext, 4}}) {
        PlaceCursor(1, 1, 1, c.From);
        Score().MoveCursor(ctString, c.Where);
        EXPECT_EQ(Score().CursorStringNumber, c.To);
        EXPECT_EQ(Score().CursorNote, Score().CursorBeat->Strings[c.To]);
    }
}

// The track has six strings, so 9 becomes 6; the note pointer must use the cut number, not the one
// passed in.
TEST_F(CursorTest, SetCursorStringCutsToTheStringCount)
{
    PlaceCursor(1, 1, 1);
    Score().SetCursorString(9);
    EXPECT_EQ(Score().CursorStringNumber, 6);
    EXPECT_EQ(Score().CursorNote, Score().CursorBeat->Strings[6]);
}

TEST_F(CursorTest, GoToBarDialogMovesOnlyToAValidBarOnOk)
{
    MakeGrid(4, 1);
    PlaceCursor(2, 1, 1);
    struct DialogCase
    {
        const char* Typed;
        TModalResult Answer;
        int Bar;
        int Refusals;
    };
    // The cursor is not put back between cases, so each expected bar builds on the one before: 3
    // is reached first, stays through the cancelled and the refused entries, and only the last
    // case goes on to 4.
    for (const DialogCase& c :
         {DialogCase{"3", mrOk, 3, 0}, DialogCase{"1", mrCancel, 3, 0}, DialogCase{"9", mrOk, 3, 1},
          DialogCase{"0", mrOk, 3, 1}, DialogCase{"x", mrOk, 3, 1}, DialogCase{"4", mrOk, 4, 0}}) {
        SCOPED_TRACE(c.Typed);
        std::string shown;
        int limit = 0;
        int refusals = 0;
        // Stands in for the user and is called for each modal form shown. A form that is not the
        // go-to-bar dialog must be the message about invalid input, which is counted and answered
        // with OK.
        SetModalResponder([&](TForm& form) {
            auto* dialogForm = dynamic_cast<TFMesureAllerA*>(&form);
            if (!dialogForm) {
                ++refusals; // the invalid-input message
                EXPECT_NE(dynamic_cast<TFMyMsg*>(&form), nullptr);
                return mrOk;
            }
            TFMesureAllerA& dialog = *dialogForm;
            // Read before the text is replaced, to see that the dialog opened with the current bar
            // number.
            shown = dialog.NumBar->Text();
            limit = dialog.BarCount;
            dialog.NumBar->SetText(c.Typed);
            (c.Answer == mrOk ? dialog.Button1 : dialog.Button2)->Click();
            return c.Answer;
        });
        // Kept from before the move, since a valid entry changes the cursor's bar.
        const int from = Score().CursorBarNumber;
        Score().MoveCursor(ctBar, cwNumber);
        EXPECT_EQ(shown, std::to_string(from));
        EXPECT_EQ(limit, 4);
        EXPECT_EQ(refusals, c.Refusals);
        ExpectCursor(c.Bar, 1, 1);
    }
    // The last responder refers to locals of the loop body that no longer exist, so it is removed
    // before another form could call it.
    SetModalResponder({});
}

// With markers in bars 2 and 4, moves do not wrap: next from bar 4 and previous from bar 2 stay
// where they are. The bar the cursor stands in is not its own next or previous when another marker
// lies further on.
TEST_F(CursorTest, MarkerMovesGoToTheNearestMarkedBar)
{
    MakeGrid(5, 1);
    AddMarker(2);
    AddMarker(4);
    struct MarkerCase
    {
        int From;
        TCursorWhere Where;
        int To;
    };
    for (const MarkerCase& c :
         {MarkerCase{3, cwPrevious, 2}, MarkerCase{3, cwNext, 4}, MarkerCase{4, cwNext, 4},
          MarkerCase{2, cwPrevious, 2}, MarkerCase{1, cwNext, 2}, MarkerCase{5, cwPrevious, 4}}) {
        PlaceCursor(c.From, 1, 1);
        Score().MoveCursor(ctMarker, c.Where);
        EXPECT_EQ(Score().CursorBarNumber, c.To) << "from bar " << c.From;
    }
}

TEST_F(CursorTest, GoToMarkerWithoutMarkersDoesNothing)
{
    MakeGrid(3, 2);
    PlaceCursor(2, 2, 1);
    // Playback is marked as running to show that, without a target, neither the timers nor the
    // playing state are touched.
    Midi->Playing = 1;
    int stops = 0;
    MainFormLink.OnDisablePlaybackTimers = [&] { ++stops; };
    Score().GoToMarker(1);
    ExpectCursor(2, 2, 1);
    EXPECT_EQ(stops, 0);
    EXPECT_EQ(Midi->Playing, 1);
}

TEST_F(CursorTest, GoToMarkerByNumber)
{
    MakeGrid(6, 2);
    FillCell(5, 2, {0, 0});
    AddBeat(5, 2, 0, 0);
    AddMarker(5);
    struct GoCase
    {
        // Bars to mark before the jump. Unused places are zero and skipped, and markers from
        // earlier cases remain, so the third case onwards works with bars 2, 5 and 6.
        int Markers[3];
        int N;
        int Bar;
    };
    // With one marker, then with three (bars 2, 5, 6): a number past the last stays on the last; 0
    // names no marker.
    for (const GoCase& c : {GoCase{{5}, 1, 5}, GoCase{{2, 6}, 1, 2}, GoCase{{}, 2, 5}, GoCase{{}, 3, 6},
                            GoCase{{}, 7, 6}, GoCase{{}, 0, 1}}) {
        for (int bar : c.Markers) {
            // The first case names bar 5, which already has its marker; the check keeps it from
            // getting a second one.
            if (bar && !Score().BarByNumber(bar)->Marker) {
                AddMarker(bar);
            }
        }
        PlaceCursor(1, 2, 1);
        // Markers count in bar order, not in the order they were added: bar 5 was marked first but
        // is number 2 once bar 2 has a marker. Number 7 ends at bar 6, and 0 leaves the cursor in
        // bar 1.
        Score().GoToMarker(c.N);
        ExpectCursor(c.Bar, 2, 1);
    }
    // No beat is dropped on the way.
    PlaceCursor(5, 2, 3);
    Score().GoToMarker(1);
    ExpectCursor(2, 2, 1);
    EXPECT_EQ(Score().CellAt(5, 2)->BeatCount, 3);
}

TEST_F(CursorTest, GoToMarkerWhilePlayingStopsAndRestartsPlayback)
{
    MakeGrid(3, 1);
    AddMarker(3);
    Midi->Playing = 1;
    bool timersOff = false;
    MainFormLink.OnDisablePlaybackTimers = [&] {
        timersOff = true;
        // Seeing 1 inside the callback proves the order; the 1 checked after the call shows that
        // playback is on again.
        EXPECT_EQ(Midi->Playing, 1); // the timers go before playback stops
    };
    Score().GoToMarker(1);
    EXPECT_TRUE(timersOff);
    EXPECT_EQ(Midi->Playing, 1);
    ExpectCursor(3, 1, 1);
}

// Moves step over tracks not shown in the multitrack view: with 2 and 3 hidden, next from 1 gives
// 4. First and last mean the outermost shown tracks, and with nothing shown beyond the current
// track the cursor stays.
TEST_F(CursorTest, MultitrackViewSkipsHiddenTracks)
{
    MakeGrid(1, 4);
    Affichage->MultitrackView = 1;
    struct HiddenCase
    {
        std::vector<int> Hidden;
        int From;
        TCursorWhere Where;
        int To;
    };
    for (const HiddenCase& c : {HiddenCase{{2, 3}, 1, cwNext, 4}, HiddenCase{{2, 3}, 4, cwPrevious, 1},
                                HiddenCase{{2, 3, 4}, 1, cwNext, 1}, HiddenCase{{1, 2}, 4, cwFirst, 3},
                                HiddenCase{{4}, 1, cwLast, 3}, HiddenCase{{4}, 3, cwNext, 3}}) {
        for (int t = 1; t <= 4; ++t) {
            // Shows all tracks again, as the hidden ones of the case before would otherwise add
            // up.
            Score().Tracks[t]->ShownInMultitrack = 1;
        }
        for (int t : c.Hidden) {
            Score().Tracks[t]->ShownInMultitrack = 0;
        }
        PlaceCursor(1, c.From, 1);
        Score().MoveCursor(ctTrack, c.Where);
        EXPECT_EQ(Score().CursorTrackNumber, c.To) << "from track " << c.From;
        ExpectCursor(1, c.To, 1);
    }
    // The number row reaches a hidden track.
    Score().Tracks[2]->ShownInMultitrack = 0;
    Score().GoToTrack(2);
    EXPECT_EQ(Score().CursorTrackNumber, 2);
}

// With no shown track to look for, the move takes the next track by number and makes it visible.
TEST_F(CursorTest, EveryTrackHiddenShowsTheTrackReached)
{
    MakeGrid(1, 2);
    Affichage->MultitrackView = 1;
    Score().Tracks[1]->ShownInMultitrack = 0;
    Score().Tracks[2]->ShownInMultitrack = 0;
    PlaceCursor(1, 1, 1);
    Score().MoveCursor(ctTrack, cwNext);
    ExpectCursor(1, 2, 1);
    EXPECT_EQ(Score().Tracks[2]->ShownInMultitrack, 1);
}

TEST_F(CursorTest, ChangingTrackWhilePlayingKeepsTheSoundingTime)
{
    MakeGrid(2, 2);
    FillCell(2, 1, {0, 0, 0, 0});
    // The eighth after the half note starts at 960 ticks, the same time as the third quarter of
    // track 1, so the cursor must land on beat 2 and not on beat 1 or 3.
    FillCell(2, 2, {-1, 1, 1, 0}); // half, eighth, eighth, quarter
    PlaceCursor(2, 1, 3);          // the third quarter starts at 960 ticks
    Midi->Playing = 1;
    // The playing position is set to the cursor's own by hand, since nothing is really playing;
    // the move has to carry both along.
    Midi->CurrentCell = Score().CursorCell;
    Midi->CurrentBeat = Score().CursorBeat;
    Midi->CurrentBarNumber = 2;
    Midi->CurrentBeatNumber = 3;

    Score().MoveCursor(ctTrack, cwNext);

    ExpectCursor(2, 2, 2);
    EXPECT_EQ(Midi->CurrentCell, Score().CellAt(2, 2));
    EXPECT_EQ(Midi->CurrentBeatNumber, 2);
}

TEST_F(CursorTest, CursorChangedFollowsTheTrackOnceStartedAndNotPlaying)
{
    MakeGrid(1, 2);
    Score().Tracks[2]->Drum = 1;
    int assistant = 0;
    MainFormLink.OnUpdatePercussionAssistant = [&] { ++assistant; };
    PlaceCursor(1, 2, 1);
    // A value outside the tablature's strings 1 to 6. It must outlast the two calls that do
    // nothing and become 1 in the call that acts.
    Score().CursorStringNumber = -34;
    ActionNamed("Tools_PercussionAssistant").SetEnabled(false);

    // Two conditions are tried one at a time: first activation without playback, then playback
    // without first activation. Either alone must keep CursorChanged from updating anything.
    FirstActivation = true;
    Score().CursorChanged();
    FirstActivation = false;
    Midi->Playing = 1;
    Score().CursorChanged();
    Midi->Playing = 0;
    EXPECT_EQ(assistant, 0);
    EXPECT_FALSE(ActionEnabled("Tools_PercussionAssistant"));
    EXPECT_EQ(Score().CursorStringNumber, -34);

    // On a drum track the cursor leaves the notation staff.
    Score().CursorChanged();
    EXPECT_TRUE(ActionEnabled("Tools_PercussionAssistant"));
    EXPECT_EQ(assistant, 1);
    EXPECT_EQ(Score().CursorStringNumber, 1);

    // Track 1 is no drum track, so the action is disabled again, but the assistant is still told
    // of the change.
    Score().MoveCursor(ctTrack, cwFirst);
    EXPECT_FALSE(ActionEnabled("Tools_PercussionAssistant"));
    EXPECT_EQ(assistant, 2);
}

TEST_F(CursorTest, SaveAndRestoreCursor)
{
    MakeGrid(2, 2);
    FillCell(2, 2, {0, 0});
    PlaceCursor(2, 2, 2, 3);
    const TScorePosition saved = Score().SaveCursor();
    EXPECT_EQ(saved.Note, Score().CellAt(2, 2)->Beats[2]->Strings[3]);
    Score().MoveCursor(ctBar, cwFirst);
    // Set after the move, which would have cleared it, so that the 0 found later comes from
    // RestoreCursor.
    Score().LoopSelection = 1;
    Score().RestoreCursor(saved);
    ExpectCursor(2, 2, 2);
    EXPECT_EQ(Score().CursorStringNumber, 3);
    EXPECT_EQ(Score().LoopSelection, 0);

    // Given only the objects, MakePosition has to work out the numbers itself: bar 2, track 2,
    // beat 2, string 3.
    const TScorePosition made =
        cPartition::MakePosition(Score().CursorCell, Score().CursorBeat, Score().CursorNote);
    EXPECT_EQ(made.BarNumber, 2);
    EXPECT_EQ(made.TrackNumber, 2);
    EXPECT_EQ(made.BeatNumber, 2);
    EXPECT_EQ(made.StringNumber, 3);
}

} // namespace
