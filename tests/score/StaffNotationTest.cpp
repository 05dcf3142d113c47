/*
 * Checks how notes are placed on the staff and how the cursor moves over it. Most tests fill a
 * cell through AddBeat and Play, call ComputeStaffPositions on it and read the entries of the
 * beat's Notation; the call has to follow the last change, since Play leaves the notation as it
 * was. The cursor tests read CursorStringNumber, which holds a string as a positive number and a
 * staff step as a negative one. Steps count note letters, seven to the octave: 35 is a C, 37 the E
 * above it.
 */
#include "CursorFixture.h"
#include "render/uPositionPortee.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

class StaffNotationTest : public CursorFixture
{
protected:
    cPiste& Track() { return *Score().Tracks[1]; }

    // Bar 1 of track 1 in the key, one quarter-note beat per fret, each fret on string 1.
    void FillFrets(int key, const std::vector<int>& frets)
    {
        // The key counts sharps as positive and flats as negative: 2 is D major, -1 is F major. It
        // is set before the positions are computed because the accidentals depend on it.
        Score().BarByNumber(1)->Key = static_cast<int8_t>(key);
        // Emptied first, so that the beats added below are numbered from 1 in the order of the
        // frets.
        cMesure::ClearCell(Score().CellAt(1, 1));
        for (int fret : frets) {
            Play(*AddBeat(1, 1, 0, 1), 1, fret);
        }
        cPartition::ComputeStaffPositions(*Score().CellAt(1, 1));
    }

    const TNotationEntry& Entry(int beat, int entry) { return BeatAt(1, 1, beat).Notation()->Entries[entry]; }

    // The beat's notation entries in order: their steps, strings and heads set aside, and no grace note.
    static void ExpectEntries(const cAccord& beat, const std::vector<int>& steps,
                              const std::vector<int>& strings, const std::vector<int>& displaced)
    {
        const TNotationEntries& notation = *beat.Notation();
        // An ASSERT, because the loop indexes the expected lists by entry: a surplus entry would
        // read past their end. All three lists must have the same length.
        ASSERT_EQ(notation.Count, int(steps.size()));
        for (int e = 1; e <= notation.Count; ++e) {
            EXPECT_EQ(notation.Entries[e].StaffStep, steps[std::size_t(e - 1)]) << "entry " << e;
            EXPECT_EQ(notation.Entries[e].String, strings[std::size_t(e - 1)]) << "entry " << e;
            EXPECT_EQ(notation.Entries[e].DisplacedHead, displaced[std::size_t(e - 1)]) << "entry " << e;
            EXPECT_EQ(notation.Entries[e].GraceStaffStep, -1) << "entry " << e;
        }
    }

    void MakeBass()
    {
        // Slot 0 of the tuning belongs to no string; strings 1 to 4 follow from high to low, and
        // the unused slots hold -1. The change lasts for the rest of the test, which is why the
        // loops over both instruments take the bass last.
        Track().StringCount = 4;
        Track().Tuning = {0, 43, 38, 33, 28, -1, -1, -1};
        Track().ResetCells();
    }
};

// Both ranges hold 31 steps, 21 to 51 and 9 to 39, and the cursor enters each 13 steps above its
// lowest. Moving to the next string goes down the staff, and past the lowest step it comes out at
// the highest.
TEST_F(StaffNotationTest, StaffCursorWrapsWithinTheTracksRange)
{
    struct RangeCase
    {
        bool Bass;
        int Start; // where toggling from an empty note lands
        int Lowest;
        int Highest;
    };
    for (const RangeCase& c : {RangeCase{false, 34, 21, 51}, RangeCase{true, 22, 9, 39}}) {
        SCOPED_TRACE(c.Bass ? "bass" : "guitar");
        if (c.Bass) {
            MakeBass();
        }
        PlaceCursor(1, 1, 1);
        Score().MoveCursor(ctStaff, cwFirst);
        EXPECT_EQ(Score().CursorStringNumber, -c.Start);
        // On a step without a note the cursor points to the score's scratch note rather than to
        // null.
        EXPECT_EQ(Score().CursorNote, Score().ScratchNote.get());

        for (int step = c.Start; step > c.Lowest; --step) {
            Score().MoveCursor(ctString, cwNext);
        }
        EXPECT_EQ(Score().CursorStringNumber, -c.Lowest);
        Score().MoveCursor(ctString, cwNext);
        EXPECT_EQ(Score().CursorStringNumber, -c.Highest);
        Score().MoveCursor(ctString, cwPrevious);
        EXPECT_EQ(Score().CursorStringNumber, -c.Lowest);
        // A whole turn upwards visits every step once.
        for (int step = c.Lowest; step <= c.Highest; ++step) {
            Score().MoveCursor(ctString, cwPrevious);
        }
        EXPECT_EQ(Score().CursorStringNumber, -c.Lowest);
    }
}

TEST_F(StaffNotationTest, ToggleStaffGoesToTheNotesStepAndBack)
{
    FillFrets(0, {0});
    PlaceCursor(1, 1, 1, 1);
    cNote* note = Score().CursorNote;

    Score().MoveCursor(ctStaff, cwFirst);
    EXPECT_EQ(Score().CursorStringNumber, -37); // E above middle C, written an octave up
    EXPECT_EQ(Score().CursorNote, note);

    Score().MoveCursor(ctStaff, cwFirst);
    // The way back leads to string 1 because the note found at step 37 lies on that string.
    EXPECT_EQ(Score().CursorStringNumber, 1);
    EXPECT_EQ(Score().CursorNote, note);
}

// The first toggle finds no note and lands on an empty step, so the second has no string to return
// to. The cursor goes to string 3, or to 2 on the four-string bass, and the string 1 it started
// from is not remembered.
TEST_F(StaffNotationTest, ToggleStaffFromAStepWithoutNoteGoesToAMiddleString)
{
    for (const bool bass : {false, true}) {
        if (bass) {
            MakeBass();
        }
        PlaceCursor(1, 1, 1, 1);
        Score().ToggleStaff();
        Score().ToggleStaff();
        EXPECT_EQ(Score().CursorStringNumber, bass ? 2 : 3);
        EXPECT_EQ(Score().CursorNote, Score().CursorBeat->Strings[bass ? 2 : 3]);
    }
}

TEST_F(StaffNotationTest, StaffMovesFindTheNoteAtTheStep)
{
    FillFrets(0, {0});
    PlaceCursor(1, 1, 1, 1);
    Score().ToggleStaff(); // step 37, on the note
    // Up one step, where there is no note. The move back down must find the real note again, so
    // the look-up is made on every move.
    Score().MoveCursor(ctString, cwPrevious);
    EXPECT_EQ(Score().CursorStringNumber, -38);
    EXPECT_EQ(Score().CursorNote, Score().ScratchNote.get());
    Score().MoveCursor(ctString, cwNext);
    EXPECT_EQ(Score().CursorNote, BeatAt(1, 1, 1).Strings[1]);
}

struct AccidentalWalk
{
    const char* Name;
    int Key;
    std::vector<int> Frets; // on the high E string, one beat each
    // Codes of the sign printed before each head: 0 none, 1 sharp, 2 flat, 3 natural.
    std::vector<int> Shown;
};

// GoogleTest finds this by argument-dependent look-up when it prints a parameter, so it has to
// stay in the namespace of AccidentalWalk.
void PrintTo(const AccidentalWalk& walk, std::ostream* os)
{
    *os << walk.Name;
}

class AccidentalWalkTest : public StaffNotationTest, public testing::WithParamInterface<AccidentalWalk>
{
};

// A sign is printed only when the pitch differs from what the key or an earlier sign on that step
// implies. In DMajorNaturalFirst, frets 1, 1, 2 are F, F, F sharp: the first F cancels the key's
// sharp (3), the second needs nothing (0), and the F sharp needs its sign back (1) although it is
// in the key.
TEST_P(AccidentalWalkTest, AccidentalsHoldToTheEndOfTheBar)
{
    const AccidentalWalk& c = GetParam();
    FillFrets(c.Key, c.Frets);
    for (std::size_t b = 0; b < c.Shown.size(); ++b) {
        EXPECT_EQ(Entry(static_cast<int>(b) + 1, 1).ShownAccidental, c.Shown[b]) << "beat " << b + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Walks, AccidentalWalkTest,
    testing::Values(
        // D major: F sharp is in the key; a natural cancels it and a sharp brings it back.
        AccidentalWalk{"DMajorFSharpNaturalSharp", 2, {2, 1, 2}, {0, 3, 1}},
        AccidentalWalk{"DMajorNaturalFirst", 2, {1, 1, 2}, {3, 0, 1}},
        AccidentalWalk{"CMajorSharpHolds", 0, {2, 2, 1}, {1, 0, 3}},
        AccidentalWalk{"FMajorBFlatNaturalFlat", -1, {6, 7, 6}, {0, 3, 2}},
        AccidentalWalk{"OtherStepsDoNotInterfere", 0, {2, 0, 2}, {1, 0, 0}},
        AccidentalWalk{"CFlatMajorNaturals", -7, {0, 1}, {3, 3}},
        AccidentalWalk{"CSharpMajorInKey", 7, {2, 1, 2}, {0, 3, 1}}),
    [](const testing::TestParamInfo<AccidentalWalk>& info) { return info.param.Name; });

TEST_F(StaffNotationTest, EntriesRiseAndNeighbouringHeadsAlternate)
{
    cMesure::ClearCell(Score().CellAt(1, 1));
    cAccord& beat = *AddBeat(1, 1, 0, 1);
    Play(beat, 4, 10); // C, step 35
    Play(beat, 3, 2);  // A, step 33
    Play(beat, 2, 0);  // B, step 34
    Play(beat, 1, 3);  // G, step 39
    cPartition::ComputeStaffPositions(*Score().CellAt(1, 1));

    // Entries are sorted by step, not by string. Step 34 touches 33, so its head is displaced; 35
    // touches a displaced head and returns to the normal side; 39 has no neighbour.
    ExpectEntries(beat, {33, 34, 35, 39}, {3, 2, 4, 1}, {0, 1, 0, 0});
    EXPECT_EQ(beat.HighestStaffPosition(), 39);
    EXPECT_EQ(beat.LowestStaffPosition(), 33);
    EXPECT_EQ(beat.StaffPositionOfString(4), 35);
    // String 5 has no note, which gives 0.
    EXPECT_EQ(beat.StaffPositionOfString(5), 0);
}

TEST_F(StaffNotationTest, NotesOnOneStepKeepTheirStringOrder)
{
    cMesure::ClearCell(Score().CellAt(1, 1));
    cAccord& beat = *AddBeat(1, 1, 0, 1);
    Play(beat, 1, 0);  // E, step 37
    Play(beat, 2, 5);  // E, step 37
    Play(beat, 3, 2);  // A, step 33: comes first, past the three unisons
    Play(beat, 4, 14); // E, step 37
    cPartition::ComputeStaffPositions(*Score().CellAt(1, 1));

    // The three unisons stay in the order of strings 1, 2, 4 and alternate sides like neighbouring
    // steps do. The first is not displaced, since 33 lies four steps below.
    ExpectEntries(beat, {33, 37, 37, 37}, {3, 1, 2, 4}, {0, 0, 1, 0});
}

TEST_F(StaffNotationTest, NotesLongerThanTheirBeatDoNotBoundIt)
{
    cMesure::ClearCell(Score().CellAt(1, 1));
    cAccord& beat = *AddBeat(1, 1, 0, 1);
    Play(beat, 3, 2)->Ticks = 960; // A, step 33, held over the next beat
    Play(beat, 1, 3)->Ticks = 960; // G, step 39
    Play(beat, 2, 0);              // B, step 34
    cPartition::ComputeStaffPositions(*Score().CellAt(1, 1));
    // Only the B on string 2 ends with the beat, so it alone sets both bounds, although notes at
    // 33 and 39 lie outside them.
    EXPECT_EQ(beat.LowestStaffPosition(), 34);
    EXPECT_EQ(beat.HighestStaffPosition(), 34);
}

TEST_F(StaffNotationTest, PitchOfEachKindOfNote)
{
    MakeGrid(2, 2);
    Track().Capo = 2;
    Track().StringCount = 5;
    Track().Banjo5 = 1;
    Track().Tuning = {0, 62, 59, 55, 50, 67, -1, -1};
    Track().ResetCells();
    cAccord& before = *AddBeat(1, 1, 0, 1);
    Play(before, 2, 3); // the note the tie continues, in the bar before
    cMesure::ClearCell(Score().CellAt(2, 1));
    cAccord& beat = *AddBeat(2, 1, 0, 1);
    Play(beat, 1, 2, 3); // dead: fret 0 + 62 + capo
    // The fret 7 given here is ignored: the tie takes fret 3 from string 2 in bar 1, so the pitch
    // is 3 + 59 + 2 = 64.
    Play(beat, 2, 7, 2); // tied: fret 3 + 59 + capo
    Play(beat, 3, 1);    // 1 + 55 + capo, with a grace note at fret 0 (no capo)
    Play(beat, 5, 2);    // the short banjo string: 2 + 67 + capo - 5
    beat.NoteAt(3).Effects = std::make_unique<cEffets_Note>();
    beat.NoteAt(3).Effects->GraceNote = std::make_unique<cEffet_Appogiature>();
    Score().BarByNumber(2)->Key = 1;
    cPartition::ComputeStaffPositions(*Score().CellAt(2, 1));

    const TNotationEntries& notation = *beat.Notation();
    ASSERT_EQ(notation.Count, 4);
    struct Expected
    {
        int String;
        int Pitch;
    };
    // Looked up by string because strings 1 and 2 share pitch 64, so the expected values do not
    // rest on their order. Only string 3 has a grace note, at 0 + 55 = 55; the others must report
    // -1.
    for (const Expected& x : {Expected{3, 58}, Expected{1, 64}, Expected{2, 64}, Expected{5, 66}}) {
        bool found = false;
        for (int e = 1; e <= notation.Count; ++e) {
            const TNotationEntry& entry = notation.Entries[e];
            if (entry.String == x.String) {
                found = true;
                EXPECT_EQ(entry.Pitch, x.Pitch) << "string " << x.String;
                EXPECT_EQ(entry.StaffStep, GetStaffPosition(x.Pitch, 1).Step);
                EXPECT_EQ(entry.GraceStaffStep, x.String == 3 ? GetStaffPosition(55, 1).Step : -1);
            }
        }
        EXPECT_TRUE(found) << "string " << x.String;
    }
}

TEST_F(StaffNotationTest, DrumNotesStandOnPercussionLinesWithoutAccidentals)
{
    Track().Drum = 1;
    // With every string tuned to 0, the fret given to Play is itself the pitch.
    Track().Tuning = {0, 0, 0, 0, 0, 0, 0, -1};
    cMesure::ClearCell(Score().CellAt(1, 1));
    cAccord& beat = *AddBeat(1, 1, 0, 1);
    Play(beat, 1, 46);
    Play(beat, 2, 36)->DrumVariant = 4;
    Play(beat, 3, 61); // a black key, but drums have no accidentals
    cPartition::ComputeStaffPositions(*Score().CellAt(1, 1));

    const TNotationEntries& notation = *beat.Notation();
    ASSERT_EQ(notation.Count, 3);
    EXPECT_EQ(notation.Entries[1].StaffStep, 28);
    EXPECT_EQ(notation.Entries[2].StaffStep, 34);
    EXPECT_EQ(notation.Entries[3].StaffStep, 39);
    for (int e = 1; e <= 3; ++e) {
        EXPECT_EQ(notation.Entries[e].KeyAccidental, 0);
        EXPECT_EQ(notation.Entries[e].ShownAccidental, 0);
    }
}

TEST_F(StaffNotationTest, DamagedPitchesStayOffTheAccidentalTable)
{
    // A pitch far above the staff and one below zero, as a damaged file may give.
    Track().Tuning[1] = 127;
    Track().Tuning[2] = -40;
    cMesure::ClearCell(Score().CellAt(1, 1));
    cAccord& beat = *AddBeat(1, 1, 0, 1);
    Play(beat, 1, 120);
    Play(beat, 2, 1);
    cPartition::ComputeStaffPositions(*Score().CellAt(1, 1));
    const TNotationEntries& notation = *beat.Notation();
    ASSERT_EQ(notation.Count, 2);
    // The lower pitch comes first: 1 - 40 = -39 falls below step 0, while 120 + 127 = 247 lies far
    // above the staff. For the high one no earlier sign is taken into account, so the accidental
    // shown equals the one the key calls for.
    EXPECT_EQ(notation.Entries[1].StaffStep, GetStaffPosition(-39, 0).Step);
    EXPECT_LT(notation.Entries[1].StaffStep, 0);
    EXPECT_EQ(notation.Entries[2].StaffStep, GetStaffPosition(247, 0).Step);
    EXPECT_EQ(notation.Entries[2].ShownAccidental, notation.Entries[2].KeyAccidental);
}

TEST_F(StaffNotationTest, NotationOctaveIsThatOfTheBassClef)
{
    struct OctaveCase
    {
        int Drum;
        int Lowest;
        int Octave;
    };
    // The lowest string decides: from 35 up nothing is added, from 34 down the notation is written
    // 12 semitones higher. A drum track gets 0 even at 28.
    for (const OctaveCase& c : {OctaveCase{0, 40, 0}, OctaveCase{0, 35, 0}, OctaveCase{0, 34, 12},
                                OctaveCase{0, 28, 12}, OctaveCase{1, 28, 0}}) {
        Track().Drum = static_cast<uint8_t>(c.Drum);
        Track().Tuning[6] = c.Lowest;
        EXPECT_EQ(cPartition::NotationOctave(Track()), c.Octave) << c.Lowest;
    }
}

} // namespace
