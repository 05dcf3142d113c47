#include "ScoreFixture.h"

#include <gtest/gtest.h>

namespace {

class TrackTest : public ScoreFixture
{
protected:
    cPiste& Track() { return *Score().Tracks[1]; }
    cAccord& Beat(int bar = 1) { return *Score().CellAt(bar, 1)->FirstBeat; }

    // Starts a track-properties change: the current values become the previous ones.
    void RememberPrevious()
    {
        Track().PreviousStringCount = Track().StringCount;
        Track().PreviousTuning = Track().Tuning;
        Track().PreviousCapo = Track().Capo;
    }

    void SetUp() override
    {
        ScoreFixture::SetUp();
        Score().InitBarHeader(Score().InsertBarAfter(Score().LastBar()));
    }
};

TEST_F(TrackTest, MoreStringsAppendEmptyNotesAndEmptyBeatsBecomeRests)
{
    Play(Beat(1), 2, 5);
    RememberPrevious();
    Track().StringCount = 7;
    Track().ChangeStringCount(6);
    for (int bar : {1, 2}) {
        ASSERT_EQ(Beat(bar).NoteCount, 7);
        EXPECT_EQ(Beat(bar).NoteAt(7).Kind, 0);
        EXPECT_EQ(Beat(bar).NoteAt(7).String, 7);
        EXPECT_DOUBLE_EQ(Beat(bar).NoteAt(7).Ticks, 480);
    }
    EXPECT_EQ(Beat(1).Status, 1);
    EXPECT_EQ(Beat(2).Status, 2);
}

TEST_F(TrackTest, SameStringCountChangesNothing)
{
    Track().ChangeStringCount(6);
    EXPECT_EQ(Beat(2).Status, 0);
}

TEST_F(TrackTest, FewerStringsDropNotesAndTrimTheChordDiagram)
{
    cAccord& beat = Beat(1);
    Play(beat, 6, 3);
    beat.Effects() = std::make_unique<cEffets_Accord>();
    beat.Effects()->FadeIn = 1;
    beat.Diagram() = std::make_unique<cDiagramme>();
    ChordRecord& chord = beat.Diagram()->Chord;
    chord.Frets = {0, 1, 1, 2, 3, 3, 1, -1};
    chord.Fingers = {0, 1, 1, 2, 3, 4, 1, 254};
    chord.BarreCount = 2;
    chord.BarreFret = {0, 3, 1, 0, 0, 0};
    chord.BarreFirstString = {0, 4, 1, 0, 0, 0};
    chord.BarreLastString = {0, 5, 6, 0, 0, 0};
    Track().StringCount = 3;
    Track().ChangeStringCount(6);
    EXPECT_EQ(beat.NoteCount, 3);
    EXPECT_EQ(beat.Strings[4], nullptr);
    EXPECT_EQ(beat.Status, 2);
    EXPECT_EQ(beat.Effects(), nullptr);
    EXPECT_EQ(chord.Frets, (std::array<int32_t, 8>{0, 1, 1, 2, -1, -1, -1, -1}));
    EXPECT_EQ(chord.Fingers[4], ChordRecord::FingerUndefined);
    // The barre at fret 3 no longer reaches a kept string; the one at fret 1 ends at string 3.
    EXPECT_EQ(chord.BarreCount, 1);
    EXPECT_EQ(chord.BarreFret[1], 1);
    EXPECT_EQ(chord.BarreFirstString[1], 1);
    EXPECT_EQ(chord.BarreLastString[1], 3);
}

TEST_F(TrackTest, LoweredStringAndRaisedCapoMoveTheFrets)
{
    Play(Beat(1), 6, 3);
    Play(Beat(1), 5, 5);
    Beat(1).NoteAt(4).Kind = 2; // tied notes keep their fret
    Beat(1).NoteAt(4).Fret = 9;
    RememberPrevious();
    Track().Tuning[6] = 38;
    Track().RefretAfterTuning();
    EXPECT_EQ(Beat(1).NoteAt(6).Fret, 5);
    EXPECT_EQ(Beat(1).NoteAt(5).Fret, 5);
    EXPECT_EQ(Beat(1).NoteAt(4).Fret, 9);

    RememberPrevious();
    Track().Capo = 2;
    Track().RefretAfterTuning();
    EXPECT_EQ(Beat(1).NoteAt(6).Fret, 3);
    EXPECT_EQ(Beat(1).NoteAt(5).Fret, 3);
    EXPECT_EQ(Beat(1).NoteAt(4).Fret, 9);
}

TEST_F(TrackTest, FretThatWouldLeaveTheNeckMovesToAnotherStringOrIsDropped)
{
    cAccord& beat = Beat(1);
    Play(beat, 1, 0); // E 64 open: a capo at 2 would need fret -2
    Play(beat, 3, 0); // G 55 open
    RememberPrevious();
    Track().Capo = 2;
    Track().RefretAfterTuning();
    // Each pitch moves to the first empty string from the last one down that plays it above the capo:
    // 64 to string 6 at fret 22, 55 to string 5 at fret 8. The fingering is then placed again: frets
    // 3 on strings 4 and 2 cost 4 x 3 (the first beat aims at fret 0) + 0.35 x 3, less than any other.
    EXPECT_EQ(beat.NoteAt(1).Kind, 0);
    EXPECT_EQ(beat.NoteAt(3).Kind, 0);
    EXPECT_EQ(beat.NoteAt(5).Kind, 0);
    EXPECT_EQ(beat.NoteAt(6).Kind, 0);
    EXPECT_EQ(beat.NoteAt(4).Kind, 1);
    EXPECT_EQ(beat.NoteAt(4).Fret, 3);
    EXPECT_EQ(beat.NoteAt(2).Kind, 1);
    EXPECT_EQ(beat.NoteAt(2).Fret, 3);
    EXPECT_EQ(beat.Status, 1);

    // A change of tuning far beyond a byte: every fret would leave the neck, every note is dropped.
    Play(Beat(2), 6, 20);
    RememberPrevious();
    Track().Tuning = {0, -70, -75, -79, -84, -89, -94, -1};
    Track().RefretAfterTuning();
    EXPECT_EQ(Beat(1).Status, 2);
    EXPECT_EQ(Beat(2).Status, 2);
    for (int bar : {1, 2}) {
        for (const cNote* note = Beat(bar).FirstNote; note; note = note->Next) {
            EXPECT_EQ(note->Kind, 0);
        }
    }
}

TEST_F(TrackTest, NotesOfRemovedStringsMoveToEmptyKeptStrings)
{
    cAccord& beat = Beat(1);
    Play(beat, 6, 2); // E 40 + 2 = 42
    Play(beat, 4, 4); // D 50 + 4
    RememberPrevious();
    Track().StringCount = 4;
    Track().RefretAfterTuning();
    ASSERT_EQ(beat.NoteCount, 4);
    // 42 cannot sit on string 4 (taken) nor on 3 (G 55): -13; nor 2 or 1: dropped. String 4 keeps its note.
    EXPECT_EQ(beat.NoteAt(4).Fret, 4);
    EXPECT_EQ(beat.NoteAt(3).Kind, 0);

    Track().StringCount = 6;
    Track().ChangeStringCount(4);
    cAccord& other = Beat(2);
    Play(other, 6, 17); // 57
    RememberPrevious();
    Track().StringCount = 4;
    Track().RefretAfterTuning();
    // 57 goes to the first empty kept string from string 4 down: D 50 at fret 7. Placed again after
    // bar 1's fret 4 on string 4, fret 2 on string 3 costs 0.7 + 7 x 2 / 2 against 2.45 + 7 x 3 / 2.
    EXPECT_EQ(other.NoteAt(4).Kind, 0);
    EXPECT_EQ(other.NoteAt(3).Kind, 1);
    EXPECT_EQ(other.NoteAt(3).Fret, 2);
}

TEST_F(TrackTest, IsEmptyLooksAtEveryCell)
{
    EXPECT_TRUE(Track().IsEmpty());
    Beat(2).Status = 2;
    EXPECT_TRUE(Track().IsEmpty());
    Play(Beat(2), 1, 0);
    EXPECT_TRUE(Track().IsEmpty() == false);
}

} // namespace
