/*
 * Tests the commands that enter and edit notes at the cursor: frets, rests, dead and tied notes,
 * inserted and deleted beats, durations, dynamics, fingering and captured MIDI chords. A test
 * places the cursor, runs a command on the score and reads the grid back, often through the
 * fixture's undo checks. References to beats and notes hold across a plain command but have to be
 * fetched again after undo or redo. A beat's status is 0 when empty, 1 with notes and 2 for a
 * rest; a note's kind is 0 for none, 1 normal, 2 tied and 3 dead.
 */
#include "EntryFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

class EntryTest : public EntryFixture
{
protected:
    // Bar 1 of one guitar track holds four quarter notes, each a normal note at fret 0 on string 1;
    // bar 2 stays empty.
    void SetUp() override
    {
        EntryFixture::SetUp();
        MakeGrid(2, 1);
        FillCell(1, 1, {0, 0, 0, 0});
        // The cursor points at a beat and a note, so it is placed after the grid and its beats
        // exist.
        PlaceCursor(1, 1, 1);
    }

    cPiste& Track() { return *Score().Tracks[1]; }
    // Takes bar, beat and string, whereas BeatAt takes bar, track and beat; the track is fixed at
    // 1 here.
    cNote& NoteAt(int bar, int beat, int string) { return BeatAt(bar, 1, beat).NoteAt(string); }
};

// A digit that can start a two-digit fret is kept as a pending tens digit. The next digit joins it
// if the result is in range, and otherwise starts again: 2 then 7 gives 27, but 3 then 9 would
// give 39, past the limit of 30, so 9 stands alone. Drum tracks go up to 99, so there 4 waits too.
// On the banjo's fifth string a lone digit from 1 to 5 is moved up by 5, so 1 becomes fret 6,
// while 7 and 12 stay as typed.
TEST_F(EntryTest, DigitsMakeOneOrTwoDigitFrets)
{
    enum TInstrument
    {
        Guitar,
        Banjo,
        Drums
    };
    struct Case
    {
        const char* Name;
        TInstrument Instrument;
        int String;
        std::vector<int> Digits;
        int Fret;
        // True if a tens digit is still waiting after the last digit. After 1, 2, 3 it is true: 12
        // is complete, so 3 begins a new number.
        bool Pending;
    };
    const Case cases[] = {
        {"2 then 7", Guitar, 3, {2, 7}, 27, false},
        {"3 then 9 starts again", Guitar, 3, {3, 9}, 9, false},
        {"3 then 0", Guitar, 3, {3, 0}, 30, false},
        {"1 then 5", Guitar, 3, {1, 5}, 15, false},
        {"1 waits for a second digit", Guitar, 3, {1}, 1, true},
        {"0 alone", Guitar, 3, {0}, 0, false},
        {"4 alone", Guitar, 3, {4}, 4, false},
        {"three digits", Guitar, 3, {1, 2, 3}, 3, true},
        {"banjo fifth string 1", Banjo, 5, {1}, 6, true},
        {"banjo fifth string 1 then 2", Banjo, 5, {1, 2}, 12, false},
        {"banjo fifth string 3 then 5", Banjo, 5, {3, 5}, 10, false},
        {"banjo fifth string 4", Banjo, 5, {4}, 9, false},
        {"banjo fifth string 7", Banjo, 5, {7}, 7, false},
        {"banjo other string", Banjo, 4, {1, 2}, 12, false},
        {"drums 4 then 2", Drums, 1, {4, 2}, 42, false},
        {"drums 4 waits", Drums, 1, {4}, 4, true},
        {"drums 3 then 9", Drums, 1, {3, 9}, 39, false},
        {"drums 9 then 9", Drums, 1, {9, 9}, 99, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both flags are written for each case, so none inherits the instrument of the case
        // before.
        Track().Banjo5 = c.Instrument == Banjo;
        Track().Drum = c.Instrument == Drums;
        PlaceCursor(1, 1, 1, c.String);
        // ResetNote works on the note under the cursor, so the cursor is placed first. It sets the
        // kind to 0, which lets the check for kind 1 below show that the digit made the note.
        BeatAt(1, 1, 1).ResetNote(Score().CursorNote);
        Score().PendingTensDigit = 0;
        for (int digit : c.Digits) {
            // The second argument tells a typed digit (false) from a fret chosen in the menu
            // (true).
            Score().EnterFret(digit, false);
        }
        EXPECT_EQ(NoteAt(1, 1, c.String).Fret, c.Fret);
        EXPECT_EQ(NoteAt(1, 1, c.String).Kind, 1);
        EXPECT_EQ(Score().PendingTensDigit != 0, c.Pending);
    }
}

// A fret from the menu is added to ten times the pending digit: 1 then 5 gives 15, but 3 then 7
// would give 37, so 7 stands alone. Unlike a typed digit, a menu fret of 2 does not wait for
// another.
TEST_F(EntryTest, FretMenuCompletesAPendingDigitAndEndsIt)
{
    struct Case
    {
        const char* Name;
        int Digit; // -1: none typed before
        int MenuFret;
        int Fret;
    };
    const Case cases[] = {
        {"menu alone", -1, 2, 2},
        {"1 then menu 5", 1, 5, 15},
        {"3 then menu 7", 3, 7, 7},
        // No string has a fret past 30: the menu's fret stands alone.
        {"2 then menu 15", 2, 15, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PlaceCursor(1, 1, 2, 2);
        Score().PendingTensDigit = 0;
        if (c.Digit >= 0) {
            Score().EnterFret(c.Digit, false);
        }
        Score().EnterFret(c.MenuFret, true);
        EXPECT_EQ(NoteAt(1, 2, 2).Fret, c.Fret);
        EXPECT_EQ(Score().PendingTensDigit, 0);
    }
}

// The cursor leaves the string and comes back to it. If the move kept the pending 1, the digit 2
// would make fret 12.
TEST_F(EntryTest, CursorMoveEndsThePendingDigit)
{
    PlaceCursor(1, 1, 1, 3);
    Score().EnterFret(1, false);
    Score().MoveCursor(ctString, cwNext);
    Score().MoveCursor(ctString, cwPrevious);
    Score().EnterFret(2, false);
    EXPECT_EQ(NoteAt(1, 1, 3).Fret, 2);
}

TEST_F(EntryTest, OtherCommandsEndThePendingDigitButShiftKeepsIt)
{
    PlaceCursor(1, 1, 1, 3);
    Score().EnterFret(1, false);
    Score().SetDynamic(5);
    EXPECT_EQ(Score().PendingTensDigit, 0);

    // SetDynamic ended the pending digit, so a new one is typed before the shift. PendingTensDigit
    // holds the digit itself, here 1.
    Score().EnterFret(1, false);
    Score().ShiftFret(fdUp);
    EXPECT_EQ(Score().PendingTensDigit, 1);
}

TEST_F(EntryTest, DigitOnAnEmptyStringTakesTheDefaultDynamic)
{
    // The value differs from 6, the dynamic a note gets on reset, so the result can come from the
    // configuration alone.
    Config->DefaultDynamic = 3;
    PlaceCursor(1, 1, 2, 4);
    Score().EnterFret(5, false);
    EXPECT_EQ(NoteAt(1, 2, 4).Dynamic, 3);

    // A dead note turns normal and keeps its dynamic.
    cNote& dead = NoteAt(1, 2, 1);
    dead.Kind = 3;
    dead.Dynamic = 7;
    PlaceCursor(1, 1, 2, 1);
    Score().EnterFret(5, false);
    EXPECT_EQ(dead.Kind, 1);
    EXPECT_EQ(dead.Dynamic, 7);
}

TEST_F(EntryTest, EveryCommandIsOneUndoStep)
{
    struct Case
    {
        const char* Name;
        std::function<void(cPartition&)> Command;
        // The cursor position for a case that names none. The link case asks for string 3, which
        // sounds in beat 1 and is silent in beat 2, so there is something to tie.
        int Beat = 2;
        int String = 1;
    };
    const Case cases[] = {
        {"fret", [](cPartition& s) { s.EnterFret(7, false); }},
        {"drum note", [](cPartition& s) { s.SetDrumNote(38, 1); }},
        {"dead note", [](cPartition& s) { s.SetDeadNote(); }},
        {"tied note", [](cPartition& s) { s.SetTiedNote(); }},
        {"rest", [](cPartition& s) { s.SetRest(false); }},
        {"link", [](cPartition& s) { s.LinkBeat(); }, 2, 3},
        {"shift up", [](cPartition& s) { s.ShiftFret(fdUp); }},
        {"delete note", [](cPartition& s) { s.DeleteNote(false); }},
        {"delete beat", [](cPartition& s) { s.DeleteBeat(false); }},
        {"insert beat", [](cPartition& s) { s.InsertBeat(); }},
        {"copy beat to the end", [](cPartition& s) { s.CopyBeatToTheEnd(); }},
        {"beat duration", [](cPartition& s) { s.SetDuration(dtBeat, dkCode, 1); }},
        {"note dot", [](cPartition& s) { s.SetDuration(dtNote, dkToggleDot, 0); }},
        {"dynamic", [](cPartition& s) { s.SetDynamic(2); }},
        {"left finger", [](cPartition& s) { s.SetLeftFinger(1); }},
        {"right finger", [](cPartition& s) { s.SetRightFinger(4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Beat 3 ties over to: string 3 sounds in beat 1.
        Play(BeatAt(1, 1, 1), 3, 2);
        // The undo at the end of the previous case replaced the score's objects, so the cursor is
        // set anew before the command runs.
        PlaceCursor(1, 1, c.Beat, c.String);
        ExpectOneUndoStep([&] { c.Command(Score()); });
        // ExpectOneUndoStep ends with a redo, which leaves the command applied. This undo takes it
        // back, so the next case starts from the same notes.
        UndoRedo->Undo();
    }
}

// Prepare edits the score outside the commands and runs before ExpectNoChange, which restarts undo
// and copies the score. The edit is thus part of the state compared against. The edits stay for
// later cases, and a case sets up what it relies on itself.
TEST_F(EntryTest, RefusedCommandsChangeNothing)
{
    // Bar 2 holds a single empty beat, which is what the insert and copy commands refuse.
    const auto MoveToBar2 = [](cPartition& s) {
        s.SetCursorBar(2);
        s.SetCursorBeat(1);
        s.SetCursorString(1);
    };
    struct Case
    {
        const char* Name;
        std::function<void(cPartition&)> Prepare;
        std::function<void(cPartition&)> Command;
    };
    const Case cases[] = {
        {"shift up at 30", [](cPartition& s) { s.CursorNote->Fret = 30; },
         [](cPartition& s) { s.ShiftFret(fdUp); }},
        {"shift down at 0", [](cPartition& s) { s.CursorNote->Fret = 0; },
         [](cPartition& s) { s.ShiftFret(fdDown); }},
        {"shift a dead note", [](cPartition& s) { s.CursorNote->Kind = 3; },
         [](cPartition& s) { s.ShiftFret(fdUp); }},
        {"insert before an empty beat", MoveToBar2, [](cPartition& s) { s.InsertBeat(); }},
        {"copy an empty beat", MoveToBar2, [](cPartition& s) { s.CopyBeatToTheEnd(); }},
        {"empty MIDI chord", [](cPartition&) {}, [](cPartition& s) { s.EnterMidiChord({}); }},
        {"remove from an empty staff step",
         [](cPartition& s) {
             // A negative string number puts the cursor on a staff step. It has to be set before
             // NoteAtStaffPosition, which takes no argument and looks the note up from the cursor.
             s.CursorStringNumber = -50;
             s.CursorNote = s.NoteAtStaffPosition();
         },
         [](cPartition& s) { s.EditStaffNote(snRemove); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PlaceCursor(1, 1, 1);
        c.Prepare(Score());
        ExpectNoChange([&] { c.Command(Score()); });
    }
}

// A middle beat has to keep its time, so losing its last note turns it into a rest (status 2). The
// next test shows that the last beat of the bar becomes empty (status 0) instead.
TEST_F(EntryTest, DeletingTheOnlyNoteOfAMiddleBeatLeavesARest)
{
    PlaceCursor(1, 1, 2);
    ExpectOneUndoStep([this] { Score().DeleteNote(false); });
    // Looked up after the undo check, because a reference taken before it would point at a
    // replaced beat.
    EXPECT_EQ(BeatAt(1, 1, 2).Status, 2);
    EXPECT_EQ(NoteAt(1, 2, 1).Kind, 0);
}

TEST_F(EntryTest, DeletingTheOnlyNoteOfTheLastBeatLeavesItEmpty)
{
    PlaceCursor(1, 1, 4);
    Score().DeleteNote(false);
    EXPECT_EQ(BeatAt(1, 1, 4).Status, 0);
}

// The beat holds notes on strings 1 and 4. Removing the one under the cursor leaves the other, so
// the beat stays at status 1.
TEST_F(EntryTest, DeletingOneOfTwoNotesKeepsTheBeat)
{
    Play(BeatAt(1, 1, 2), 4, 3);
    PlaceCursor(1, 1, 2, 4);
    Score().DeleteNote(false);
    EXPECT_EQ(BeatAt(1, 1, 2).Status, 1);
    EXPECT_EQ(NoteAt(1, 2, 1).Kind, 1);
}

TEST_F(EntryTest, DeleteOnARestRemovesTheBeat)
{
    // Marks beat 3, so that the check below can tell that it has moved up to the cursor's place.
    NoteAt(1, 3, 1).Fret = 9;
    PlaceCursor(1, 1, 2);
    Score().SetRest(false);
    ExpectOneUndoStep([this] { Score().DeleteNote(false); });
    EXPECT_EQ(Score().CursorCell->BeatCount, 3);
    ExpectCursor(1, 1, 2);
    EXPECT_EQ(Score().CursorNote->Fret, 9); // the beat that followed
    // Three quarter notes are left where four filled the bar.
    EXPECT_FALSE(Score().CursorCell->Complete);
    ExpectConsistentGrid(Score());
}

// Unlike a rest in the middle, the last one is not taken out: the count stays at 4 and the beat
// goes from status 2 to 0.
TEST_F(EntryTest, DeleteOnARestThatEndsTheCellEmptiesIt)
{
    PlaceCursor(1, 1, 4);
    Score().SetRest(false);
    Score().DeleteNote(false);
    EXPECT_EQ(Score().CursorCell->BeatCount, 4);
    EXPECT_EQ(BeatAt(1, 1, 4).Status, 0);
}

TEST_F(EntryTest, DeleteBeatKeepsTheOnlyBeatOfACell)
{
    // Code -2 is a whole note, so one beat fills the bar.
    FillCell(1, 1, {-2});
    PlaceCursor(1, 1, 1);
    Score().DeleteBeat(false);
    EXPECT_EQ(Score().CursorCell->BeatCount, 1);
    EXPECT_EQ(BeatAt(1, 1, 1).Status, 0);
    // The cursor must end on a note of the beat now in the cell, or later commands would edit the
    // wrong object.
    EXPECT_EQ(Score().CursorNote, BeatAt(1, 1, 1).Strings[1]);
}

TEST_F(EntryTest, InsertBeatPutsARestOfTheSameDurationBeforeTheCursor)
{
    // The reference stays usable because InsertBeat moves this beat to place 3 without replacing
    // it, which the address checks below confirm. Running the command through ExpectOneUndoStep
    // would replace the beat.
    cAccord& old = BeatAt(1, 1, 2);
    old.Duration = 1;
    old.Dotted = 1;
    // 240 ticks for code 1, times 1.5 for the dot, makes 360, which the new rest and its notes
    // must share.
    old.ComputeTicks();
    PlaceCursor(1, 1, 2);
    Score().InsertBeat();
    const cAccord& inserted = BeatAt(1, 1, 2);
    EXPECT_NE(&inserted, &old);
    EXPECT_EQ(inserted.Status, 2);
    EXPECT_EQ(inserted.Duration, 1);
    EXPECT_EQ(inserted.Dotted, 1);
    EXPECT_EQ(inserted.Ticks, old.Ticks);
    EXPECT_EQ(inserted.Strings[1]->Ticks, old.Ticks);
    EXPECT_EQ(Score().CursorBeat, &inserted);
    EXPECT_EQ(Score().CursorNote, inserted.Strings[1]);
    EXPECT_EQ(&BeatAt(1, 1, 3), &old);
    ExpectConsistentGrid(Score());
}

TEST_F(EntryTest, BeatsStopAtTheLimitOfACell)
{
    cMesurePiste& cell = *Score().CellAt(2, 1);
    // The beat needs a note, because inserting before an empty beat and copying one are refused
    // anyway. With it, the full cell is what stops both commands.
    Play(BeatAt(2, 1, 1), 1, 0);
    while (cell.BeatCount < MaxIndexedBeats) {
        Play(*AddBeat(2, 1, 4, 1), 1, 0);
    }
    PlaceCursor(2, 1, 1);
    ExpectNoChange([this] { Score().InsertBeat(); });
    ExpectNoChange([this] { Score().CopyBeatToTheEnd(); });
}

TEST_F(EntryTest, CopyBeatToTheEndCopiesEverythingButTheChordDiagram)
{
    FillCell(1, 1, {0, 0});
    cAccord& source = BeatAt(1, 1, 1);
    source.Diagram() = std::make_unique<cDiagramme>();
    source.Text() = std::make_unique<cTexte>();
    // Fret 5 and dynamic 3 on a second string show that the copy takes the notes with their
    // attributes.
    Play(source, 2, 5)->Dynamic = 3;
    PlaceCursor(1, 1, 1);
    Score().CopyBeatToTheEnd();

    ASSERT_EQ(Score().CursorCell->BeatCount, 3);
    const cAccord& copy = BeatAt(1, 1, 3);
    EXPECT_EQ(copy.Diagram(), nullptr);
    EXPECT_NE(copy.Text(), nullptr);
    EXPECT_EQ(copy.Strings[2]->Fret, 5);
    EXPECT_EQ(copy.Strings[2]->Dynamic, 3);
    // The cursor took one beat forward: onto the copy only from the last beat.
    ExpectCursor(1, 1, 2);
    // The bar now holds three quarter notes, one short of full.
    EXPECT_EQ(Score().CursorCell->Complete, 0);
}

// A rest keeps what hangs on the beat, such as its text, but frees the effects of the beat and of
// its notes and sets the notes to kind 0.
TEST_F(EntryTest, RestKeepsTheAttachedPartsAndFreesTheEffects)
{
    cAccord& beat = BeatAt(1, 1, 2);
    beat.Text() = std::make_unique<cTexte>();
    beat.Effects() = std::make_unique<cEffets_Accord>();
    beat.Effects()->FadeIn = 1;
    beat.NoteAt(1).Effects = std::make_unique<cEffets_Note>();
    beat.NoteAt(1).Effects->LetRing = 1;
    PlaceCursor(1, 1, 2);
    Score().SetRest(false);
    EXPECT_EQ(beat.Status, 2);
    EXPECT_NE(beat.Text(), nullptr);
    EXPECT_EQ(beat.Effects(), nullptr);
    EXPECT_EQ(beat.NoteAt(1).Kind, 0);
    EXPECT_EQ(beat.NoteAt(1).Effects, nullptr);
}

// Both commands keep the fret and clear the rest: accent, ghost, fingering and effects. A missing
// finger is -1, since 0 is a finger too.
TEST_F(EntryTest, DeadAndTiedNotesClearTheNoteAttributes)
{
    cNote& note = NoteAt(1, 2, 1);
    note.Fret = 7;
    note.Accent = 1;
    note.LeftFinger = 2;
    note.Effects = std::make_unique<cEffets_Note>();
    note.Effects->Vibrato = 1;
    PlaceCursor(1, 1, 2);
    Score().SetDeadNote();
    EXPECT_EQ(note.Kind, 3);
    EXPECT_EQ(note.Fret, 7);
    EXPECT_EQ(note.Accent, 0);
    EXPECT_EQ(note.LeftFinger, -1);
    EXPECT_EQ(note.Effects, nullptr);

    // Gives the tied note command something to clear, as the dead note command has already removed
    // the other attributes.
    note.Ghost = 1;
    Score().SetTiedNote();
    EXPECT_EQ(note.Kind, 2);
    EXPECT_EQ(note.Fret, 7);
    EXPECT_EQ(note.Ghost, 0);
}

TEST_F(EntryTest, LinkTiesEveryEmptyStringThatSoundedBefore)
{
    // Bar 2 starts with an empty beat; the last beat of bar 1 has a normal note on string 1 and a
    // tied one on string 2, and nothing on string 3.
    cAccord& last = BeatAt(1, 1, 4);
    // The last argument is the kind: 2 makes a tied note, which counts as sounding and can be tied
    // on again.
    Play(last, 2, 0, 2);
    Play(BeatAt(2, 1, 1), 4, 5);
    PlaceCursor(2, 1, 1);
    // The beat before the cursor lies in bar 1, so the command has to look back across the bar
    // line.
    Score().LinkBeat();
    cAccord& beat = BeatAt(2, 1, 1);
    EXPECT_EQ(beat.Status, 1);
    EXPECT_EQ(beat.NoteAt(1).Kind, 2);
    EXPECT_EQ(beat.NoteAt(2).Kind, 2);
    EXPECT_EQ(beat.NoteAt(3).Kind, 0);
    EXPECT_EQ(beat.NoteAt(4).Kind, 1); // a string that holds a note is left alone
    EXPECT_EQ(beat.NoteAt(4).Fret, 5);
}

// The shift moves the cursor from the string to the staff, where its string number is negative,
// yet CursorNote still points at the shifted note. That is why the second shift, started from the
// staff, brings the same note from 6 back to 5.
TEST_F(EntryTest, ShiftFretEndsOnTheStaffAtTheShiftedNote)
{
    cNote& note = NoteAt(1, 2, 1);
    note.Fret = 5;
    PlaceCursor(1, 1, 2, 1);
    Score().ShiftFret(fdUp);
    EXPECT_EQ(note.Fret, 6);
    EXPECT_LT(Score().CursorStringNumber, 0);
    EXPECT_EQ(Score().CursorNote, &note);

    Score().ShiftFret(fdDown);
    EXPECT_EQ(note.Fret, 5);
    EXPECT_EQ(Score().CursorNote, &note);
}

TEST_F(EntryTest, StaffNotesAreRemovedAndAddedAtTheCursorStep)
{
    PlaceCursor(1, 1, 2, 1);
    Score().ToggleStaff();
    const int staffString = Score().CursorStringNumber;
    ASSERT_LT(staffString, 0);

    ExpectOneUndoStep([this] { Score().EditStaffNote(snRemove); });
    // Undo and redo replace the score's objects.
    const cNote& removed = NoteAt(1, 2, 1);
    EXPECT_EQ(removed.Kind, 0);
    EXPECT_EQ(BeatAt(1, 1, 2).Status, 2);
    EXPECT_EQ(Score().CursorStringNumber, staffString);
    // No note is left at this staff step, so the cursor points at the scratch note instead of a
    // note in the beat.
    EXPECT_EQ(Score().CursorNote, Score().ScratchNote.get());

    // The open first string is the lowest fret for that pitch.
    Score().EditStaffNote(snAdd);
    const cNote& added = NoteAt(1, 2, 1);
    EXPECT_EQ(added.Kind, 1);
    EXPECT_EQ(added.Fret, 0);
    EXPECT_EQ(BeatAt(1, 1, 2).Status, 1);
    EXPECT_EQ(Score().CursorStringNumber, staffString);
}

// Code 1 gives 240 ticks, and a triplet takes two thirds of that: 240 * 2 / 3 = 160.
TEST_F(EntryTest, BeatDurationFollowsTheSelectionRule)
{
    PlaceCursor(1, 1, 2);
    Score().SetDuration(dtBeat, dkCode, 1);
    cAccord& beat = BeatAt(1, 1, 2);
    EXPECT_EQ(beat.Duration, 1);
    EXPECT_EQ(beat.Ticks, 240);
    EXPECT_EQ(beat.NoteAt(1).Ticks, 240);
    EXPECT_FALSE(Score().CursorCell->Complete);

    Score().SetDuration(dtBeat, dkTuplet, 3);
    EXPECT_EQ(beat.Tuplet, 3);
    EXPECT_EQ(beat.Ticks, 160);

    // While a selection is active the beat keeps its duration, and the selection stays.
    Score().LoopSelection = 1;
    RestartUndo();
    Score().SetDuration(dtBeat, dkToggleDot, 0);
    // The command still takes an undo step, although the beat under the cursor keeps its dot and
    // its ticks.
    EXPECT_EQ(UndoRedo->Count, 2);
    EXPECT_EQ(beat.Dotted, 0);
    EXPECT_EQ(beat.Ticks, 160);
    EXPECT_EQ(Score().LoopSelection, 1);
}

// The mark means that the note's duration differs from its beat's, not that it was set by hand.
// The beat is a triplet quarter, so a note without the tuplet is marked; putting back the tuplet,
// or later the quarter code, clears the mark again.
TEST_F(EntryTest, NoteDurationMarksItsOwnDurationOnlyWhenItDiffers)
{
    cAccord& beat = BeatAt(1, 1, 2);
    beat.Tuplet = 3;
    beat.ComputeTicks();
    beat.PropagateDuration();
    const cNote& note = beat.NoteAt(1);
    PlaceCursor(1, 1, 2);

    Score().SetDuration(dtNote, dkTuplet, 0); // a note tuplet of 3 turns into none
    EXPECT_EQ(note.Tuplet, 1);
    EXPECT_EQ(note.Ticks, 480);
    EXPECT_EQ(note.OwnDuration, 1);

    Score().SetDuration(dtNote, dkTuplet, 0); // and back to the beat's tuplet
    EXPECT_EQ(note.Tuplet, 3);
    EXPECT_EQ(note.OwnDuration, 0);

    Score().SetDuration(dtNote, dkCode, -1);
    EXPECT_EQ(note.Duration, -1);
    EXPECT_EQ(note.OwnDuration, 1);
    Score().SetDuration(dtNote, dkCode, 0);
    EXPECT_EQ(note.OwnDuration, 0);
}

// The note's tuplet command on a quarter of a triplet beat: a note in a written tuplet loses it, any
// other note takes the beat's, also the 4 or 8 that a file may hold, which times the plain value.
TEST_F(EntryTest, NoteTupletCommandTakesTheBeatsTupletUnlessTheNoteHasAWrittenOne)
{
    struct Case
    {
        int Before, After, Ticks, OwnDuration;
    };
    // A plain quarter is 480 ticks and one in a triplet 480 * 2 / 3 = 320. A note at 3 or 5 goes
    // to 1 and then differs from the beat, so it is marked; one at 1, 4 or 8 takes the beat's 3
    // and is not.
    const Case cases[] = {
        {1, 3, 320, 0}, {3, 1, 480, 1}, {5, 1, 480, 1}, {4, 3, 320, 0}, {8, 3, 320, 0},
    };
    cAccord& beat = BeatAt(1, 1, 2);
    beat.Tuplet = 3;
    beat.ComputeTicks();
    beat.PropagateDuration();
    cNote& note = beat.NoteAt(1);
    PlaceCursor(1, 1, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Before);
        // Written straight into the note, so its ticks and mark are still those of the previous
        // case until the command works them out again.
        note.Tuplet = static_cast<uint8_t>(c.Before);
        Score().SetDuration(dtNote, dkTuplet, 0);
        EXPECT_EQ(note.Tuplet, c.After);
        EXPECT_EQ(note.Ticks, c.Ticks);
        EXPECT_EQ(note.OwnDuration, c.OwnDuration);
    }
}

// String 3 holds no note in this beat, yet it takes the dynamic, while string 1 stays at 6. With
// the action checked, all six strings get the value, whether they hold a note or not.
TEST_F(EntryTest, DynamicGoesToTheWholeBeatWhileDynamicAccordIsChecked)
{
    PlaceCursor(1, 1, 2, 3);
    Score().SetDynamic(2);
    EXPECT_EQ(NoteAt(1, 2, 3).Dynamic, 2);
    EXPECT_EQ(NoteAt(1, 2, 1).Dynamic, 6);

    ActionNamed("Dynamic_Accord").SetChecked(true);
    Score().SetDynamic(8);
    for (int s = 1; s <= 6; ++s) {
        EXPECT_EQ(NoteAt(1, 2, s).Dynamic, 8);
    }
}

// Choosing the finger a note already has removes it, and choosing another replaces it. Right
// finger 0 is a real choice, so none has to be -1. The two hands do not affect each other.
TEST_F(EntryTest, FingeringTogglesOff)
{
    PlaceCursor(1, 1, 2);
    const cNote& note = NoteAt(1, 2, 1);
    Score().SetLeftFinger(2);
    EXPECT_EQ(note.LeftFinger, 2);
    Score().SetLeftFinger(3);
    EXPECT_EQ(note.LeftFinger, 3);
    Score().SetLeftFinger(3);
    EXPECT_EQ(note.LeftFinger, -1);
    Score().SetRightFinger(0);
    EXPECT_EQ(note.RightFinger, 0);
    EXPECT_EQ(note.LeftFinger, -1);
}

class MidiChordTest : public EntryTest
{
protected:
    // Builds a captured chord from pairs of pitch and channel. Notes and Channels run in parallel
    // and Count is the next free place in both, so it goes up after the two writes.
    static cPartition::TCapturedChord Chord(std::initializer_list<std::pair<int, int>> notes)
    {
        cPartition::TCapturedChord chord;
        for (const auto& [pitch, channel] : notes) {
            chord.Notes[chord.Count] = pitch;
            chord.Channels[chord.Count] = channel;
            ++chord.Count;
        }
        return chord;
    }
};

// In mode 0 channel c plays string c + 1, and in mode 1 string 6 - c, so channel 5 means string 6
// in the first and string 1 in the second. The pitch is that of the open string, so the fret must
// come out as 0.
TEST_F(MidiChordTest, ChannelsChooseTheStrings)
{
    struct Case
    {
        const char* Name;
        int Mode;
        int Channel;
        int String;
    };
    // Each channel plays the open string it names.
    const Case cases[] = {
        {"first channel, highest string first", 0, 0, 1},
        {"sixth channel, highest string first", 0, 5, 6},
        {"first channel, lowest string first", 1, 0, 6},
        {"sixth channel, lowest string first", 1, 5, 1},
    };
    // Two cases put an open note on string 1, where beat 2 already has one. Without another fret
    // there the chord would change nothing, and ExpectOneUndoStep would fail.
    NoteAt(1, 2, 1).Fret = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Midi->ChannelDetection = c.Mode;
        PlaceCursor(1, 1, 2);
        const int pitch = Track().Tuning[c.String];
        ExpectOneUndoStep([&] { Score().EnterMidiChord(Chord({{pitch, c.Channel}})); });
        for (int s = 1; s <= 6; ++s) {
            EXPECT_EQ(NoteAt(1, 2, s).Kind, s == c.String ? 1 : 0) << "string " << s;
        }
        EXPECT_EQ(NoteAt(1, 2, c.String).Fret, 0);
        ExpectCursor(1, 1, 3);
        UndoRedo->Undo();
    }
}

// Notes are dropped one by one, so a chord with some unplayable notes still enters the rest. It
// replaces what the beat held, even on a string that gets no new note.
TEST_F(MidiChordTest, NotesOutsideTheStringsOrFretsAreDropped)
{
    Midi->ChannelDetection = 0;
    PlaceCursor(1, 1, 2);
    // Channel 6 names no string; 31 frets above string 2 is out of reach; string 3 fits.
    Score().EnterMidiChord(Chord({{64, 6}, {59 + 31, 1}, {55 + 4, 2}}));
    cAccord& beat = BeatAt(1, 1, 2);
    EXPECT_EQ(beat.NoteAt(1).Kind, 0); // the old note was reset
    EXPECT_EQ(beat.NoteAt(2).Kind, 0);
    EXPECT_EQ(beat.NoteAt(3).Kind, 1);
    EXPECT_EQ(beat.NoteAt(3).Fret, 4);
}

// In mode 2 the pitches alone decide the strings, so all the channels can be 0. Reading from
// string 1 down gives the pitches from high to low, the reverse of the input. Pitch 56 lies one
// fret above string 3, which is tuned to 55.
TEST_F(MidiChordTest, AutomaticPlacementPutsEachPitchOnItsOwnString)
{
    Midi->ChannelDetection = 2;
    PlaceCursor(1, 1, 2);
    // An open E major chord, lowest note first.
    Score().EnterMidiChord(Chord({{40, 0}, {47, 0}, {52, 0}, {56, 0}, {59, 0}, {64, 0}}));
    cAccord& beat = BeatAt(1, 1, 2);
    std::vector<int> pitches;
    for (int s = 1; s <= 6; ++s) {
        ASSERT_EQ(beat.NoteAt(s).Kind, 1);
        pitches.push_back(Track().Tuning[s] + beat.NoteAt(s).Fret);
    }
    EXPECT_EQ(pitches, (std::vector<int>{64, 59, 56, 52, 47, 40}));
    EXPECT_EQ(beat.NoteAt(1).Fret, 0);
    EXPECT_EQ(beat.NoteAt(3).Fret, 1);
    ExpectCursor(1, 1, 3);
}

// Both pitches lie below the lowest string. The old note is cleared all the same, which leaves a
// rest in the middle of the bar and an empty beat at its end, as when a note is deleted. The
// cursor stays, since nothing was entered.
TEST_F(MidiChordTest, AChordThatFitsNowhereLeavesARestOrAnEmptyLastBeat)
{
    Midi->ChannelDetection = 2;
    const auto tooLow = Chord({{30, 0}, {35, 0}});
    PlaceCursor(1, 1, 2);
    Score().EnterMidiChord(tooLow);
    EXPECT_EQ(BeatAt(1, 1, 2).Status, 2);
    ExpectCursor(1, 1, 2);

    PlaceCursor(1, 1, 4);
    Score().EnterMidiChord(tooLow);
    EXPECT_EQ(BeatAt(1, 1, 4).Status, 0);
    ExpectCursor(1, 1, 4);
}

// A chord changes the cell it is entered in, which the undo ring is told of even when the cursor moves
// on to the next bar, and a chord that fits nowhere changes it too.
TEST_F(MidiChordTest, TheChordsCellIsTheUndoStepsChangeWhereverTheCursorGoes)
{
    struct Case
    {
        const char* Name;
        int Mode;
        int Pitch;
        int Beat;
        // Where the cursor ends.
        int Bar, CursorBeat;
    };
    const Case cases[] = {
        {"on the last beat of a complete bar", 0, 64, 4, 2, 1},
        {"a chord no string can play", 2, 30, 2, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Midi->ChannelDetection = c.Mode;
        // Pitch 64 is the open first string, which the beat already holds. Fret 5 makes the chord
        // a real change, and as it is set before the undo ring restarts, the undo below does not
        // take it back.
        NoteAt(1, c.Beat, 1).Fret = 5;
        PlaceCursor(1, 1, c.Beat);
        ExpectOneUndoStep([&] { Score().EnterMidiChord(Chord({{c.Pitch, 0}})); });
        ExpectCursor(c.Bar, 1, c.CursorBeat);
        UndoRedo->Undo();
    }
}

// The bar holds one quarter note, so the cursor has no next beat to move to and the command has to
// append one.
TEST_F(MidiChordTest, EnteringOnTheLastBeatOfAnIncompleteBarAppendsABeat)
{
    Midi->ChannelDetection = 0;
    FillCell(1, 1, {0});
    PlaceCursor(1, 1, 1);
    RestartUndo();
    const auto before = CopyOf(Score());
    Score().EnterMidiChord(Chord({{64, 0}}));
    ExpectCursor(1, 1, 2);
    // The chord and the beat appended after it are one undo step.
    EXPECT_EQ(UndoRedo->Count, 2);
    // The recorded state has to include the appended beat as well as the chord.
    EXPECT_TRUE(*UndoRedo->Snapshots[1] == Score());
    UndoRedo->Undo();
    EXPECT_TRUE(Score() == *before);
}

} // namespace
