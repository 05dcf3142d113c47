#include "midi/uImportMIDI.h"
#include "tests/score/ScoreFixture.h"
#include "tools/uTools.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A six-string track tuned 64 59 55 50 45 40 whose first bar holds the beats a case asks for.
class PlacementTest : public ScoreFixture
{
protected:
    cPiste& Track() { return *Score().Tracks[1]; }
    cMesurePiste& Cell() { return *Score().CellAt(1, 1); }

    // Gives bar 1 count beats and returns beat i (1-based).
    cAccord& Beat(int i)
    {
        while (Cell().BeatCount < i) {
            Cell().ResetBeat(Cell().InsertBeatAfter(Cell().LastBeat()), Track().StringCount);
        }
        return *Cell().Beats[i];
    }

    // Fills beat i's work area with pitches, each said to be on the string that follows the last.
    TPlacementArea& Area(int i, const std::vector<int>& pitches)
    {
        cAccord& beat = Beat(i);
        beat.Placement() = std::make_unique<TPlacementArea>();
        beat.Placement()->PitchCount = static_cast<int8_t>(pitches.size());
        for (std::size_t k = 1; k <= pitches.size(); ++k) {
            beat.Placement()->Pitch[k] = pitches[k - 1];
            beat.Placement()->SourceString[k] = static_cast<int8_t>(k);
        }
        return *beat.Placement();
    }

    // Expects beat i's note on a string to be normal, at fret, with the accent that tells which note it was.
    void ExpectNote(int i, int string, int fret, int accent)
    {
        const cNote& note = Beat(i).NoteAt(string);
        EXPECT_EQ(note.Kind, nkNormal) << "string " << string;
        EXPECT_EQ(note.Fret, fret) << "string " << string;
        EXPECT_EQ(note.Accent, accent) << "string " << string;
    }

    double Cost(int i, const std::vector<int>& strings) { return PlacementCost(&Cell(), 1, i, strings); }

    void TearDown() override
    {
        NoBeatPlacedYet = false;
        ScoreFixture::TearDown();
    }
};

TEST_F(PlacementTest, FirstBeatOfARunAimsAtTheNextSoundingBeat)
{
    // Nothing sounds after it, so the reference fret is 0: the open string costs nothing; fret 5 costs
    // 4 x |5 - 0| for the look-ahead and 0.35 x (5 + 5) / 2 for the position.
    NoBeatPlacedYet = true;
    Play(Beat(1), 1, 0);
    Area(1, {64});
    EXPECT_NEAR(Cost(1, {1}), 0, 1e-9);
    EXPECT_NEAR(Cost(1, {2}), 21.75, 1e-9);
    ASSERT_TRUE(PlaceNotesOnStrings(&Cell(), 1, 1));
    EXPECT_EQ(Beat(1).NoteAt(1).Kind, nkNormal);
    EXPECT_EQ(Beat(1).NoteAt(1).Fret, 0);
}

TEST_F(PlacementTest, LaterBeatsStayNearTheBeatBefore)
{
    Play(Beat(1), 2, 7);
    Play(Beat(2), 1, 0);
    Area(2, {64});
    struct Case
    {
        int String;
        double Cost;
    };
    // Open: 0.7 x 7 over one. Fretted f: 0.35 f, plus 7 x |f - 7| over two.
    for (const Case c : {Case{1, 4.9}, Case{2, 8.75}, Case{3, 10.15}, Case{4, 29.4}}) {
        EXPECT_NEAR(Cost(2, {c.String}), c.Cost, 1e-9) << "string " << c.String;
    }
    ASSERT_TRUE(PlaceNotesOnStrings(&Cell(), 1, 2));
    EXPECT_EQ(Beat(2).NoteAt(1).Kind, nkNormal);
    EXPECT_EQ(Beat(2).NoteAt(1).Fret, 0);
    EXPECT_EQ(Beat(2).NoteAt(2).Kind, nkNone);
}

TEST_F(PlacementTest, EarlierBeatsWeighByDistanceOverEveryFret)
{
    // Three sounding beats before the placed one, a rest among them: weight 0 at distance 3 (frets 0
    // and 3), 3 at distance 2 (12, and 35, above every fret a pitch is placed at), 7 at distance 1
    // (2 and 0).
    Play(Beat(1), 6, 0);
    Play(Beat(1), 5, 3);
    Play(Beat(2), 4, 12);
    Play(Beat(2), 1, 35);
    Play(Beat(3), 2, 20);
    Beat(3).Status = btRest;
    Play(Beat(4), 3, 2);
    Play(Beat(4), 1, 0);
    Play(Beat(5), 2, 5);
    Area(5, {64}).SourceString[1] = 2;
    struct Case
    {
        int String;
        double Cost;
    };
    // Open: 0.7 x (0 + 3 + 12 + 35 + 2 + 0) over six notes and the two open ones again. At fret f:
    // 7|f - 2| + 3|f - 12| + 3|f - 35| + 0|f - 3| over two each, 0.7 f against each open note over one,
    // and 0.35 f for the position. Fret 5: (21 + 21 + 90 + 7) / 10 + 1.75.
    for (const Case c :
         {Case{1, 4.55}, Case{2, 15.65}, Case{3, 18.01}, Case{4, 22.16}, Case{5, 28.11}, Case{6, 34.06}}) {
        EXPECT_NEAR(Cost(5, {c.String}), c.Cost, 1e-9) << "string " << c.String;
    }
    ASSERT_TRUE(PlaceNotesOnStrings(&Cell(), 1, 5));
    EXPECT_EQ(Beat(5).NoteAt(1).Kind, nkNormal);
    EXPECT_EQ(Beat(5).NoteAt(1).Fret, 0);
    EXPECT_EQ(Beat(5).NoteAt(2).Kind, nkNone);
}

TEST_F(PlacementTest, StretchGrowsFasterThanTheSpanAndMissingFretsCostMost)
{
    struct Case
    {
        int Span;
        double Cost;
    };
    // Fret 1 on string 1 and fret 1 + span on string 2: span^(span/2) + 0.35 x (2 + span) / 2.
    for (const Case c : {Case{1, 1.525}, Case{2, 2.7}, Case{3, 6.071152}, Case{4, 17.05}, Case{5, 57.126699},
                         Case{6, 217.4}}) {
        Area(1, {65, 60 + c.Span});
        EXPECT_NEAR(Cost(1, {1, 2}), c.Cost, 1e-6) << "span " << c.Span;
    }
    // Fret 22 on a 20-fret neck: 0.35 x 22 and 1000 per missing fret.
    Track().FretCount = 20;
    Area(1, {86});
    EXPECT_NEAR(Cost(1, {1}), 2007.7, 1e-9);
}

TEST_F(PlacementTest, EqualCostsKeepTheFirstInStringOrder)
{
    // Strings 1 and 2 both tuned 64: pitch 69 at fret 5 and pitch 64 open cost 1.75 either way round,
    // so pitch 1 takes string 1 and the open note moves to string 2 with its accent.
    Track().Tuning[2] = 64;
    Play(Beat(1), 1, 0)->Accent = 1;
    Play(Beat(1), 2, 5);
    TPlacementArea& area = Area(1, {69, 64});
    area.SourceString = {0, 2, 1};
    ASSERT_TRUE(PlaceNotesOnStrings(&Cell(), 1, 1));
    ExpectNote(1, 1, 5, 0);
    ExpectNote(1, 2, 0, 1);

    // Weighed against the beat before, the cost of a whole assignment exceeds the bound the search
    // prunes with, so ties reach the end of the search: still string 1 keeps the note. The open 64 of
    // beat 2 costs the same on either string: 0.7 x 5 against the fret 5 of beat 1, over one, and
    // nothing against its open note, over two.
    Play(Beat(2), 2, 0)->Accent = 2;
    Area(2, {64}).SourceString[1] = 2;
    EXPECT_NEAR(Cost(2, {1}), 3.5 / 3, 1e-9);
    EXPECT_NEAR(Cost(2, {2}), 3.5 / 3, 1e-9);
    ASSERT_TRUE(PlaceNotesOnStrings(&Cell(), 1, 2));
    ExpectNote(2, 1, 0, 2);
    EXPECT_EQ(Beat(2).NoteAt(2).Kind, nkNone);
}

TEST_F(PlacementTest, MostPitchesPlayedMayMoveOneAsideForAnother)
{
    // Two strings tuned 64 and 59. Pitch 89 plays on both (frets 25 and 30), pitch 94 only on string 1
    // (fret 30): both play only when 89 gives string 1 up, at 12010.5 (1000 per fret past 24) against
    // 1008.75 for 89 alone on string 1.
    Track().StringCount = 2;
    Track().Tuning = {0, 64, 59, 0, 0, 0, 0, 0};
    Play(Beat(1), 1, 25);
    Play(Beat(1), 2, 35)->Accent = 1;
    Area(1, {89, 94});
    ASSERT_TRUE(PlaceNotesOnStrings(&Cell(), 1, 1));
    ExpectNote(1, 1, 30, 1);
    ExpectNote(1, 2, 30, 0);
}

TEST_F(PlacementTest, APitchTheFirstAssignmentLeavesOutStillPlaysInACheaperOne)
{
    // E 40 and F 41 both need string 6, so one plays. The first assignment in string order plays F at
    // fret 1 (4 x |1 - 0| + 0.35, 4.35) and drops E; the later open E (0) is cheaper and must still
    // find E's note, with its accent.
    NoBeatPlacedYet = true;
    Play(Beat(1), 1, 40 - 64)->Accent = 1;
    Play(Beat(1), 2, 41 - 59)->Accent = 2;
    Area(1, {40, 41});
    EXPECT_NEAR(Cost(1, {1, 6}), 4.35, 1e-9);
    EXPECT_NEAR(Cost(1, {6, 1}), 0, 1e-9);
    ASSERT_TRUE(PlaceNotesOnStrings(&Cell(), 1, 1));
    ExpectNote(1, 6, 0, 1);
    for (int s = 1; s <= 5; ++s) {
        EXPECT_EQ(Beat(1).NoteAt(s).Kind, nkNone) << "string " << s;
    }
}

TEST_F(PlacementTest, HeldStringKeepsItsNoteAndThePitchGoesElsewhere)
{
    Play(Beat(1), 1, 3, nkTied);
    Play(Beat(1), 6, 24);
    TPlacementArea& area = Area(1, {64});
    area.SourceString[1] = 6;
    area.Held[1] = 1;
    ASSERT_TRUE(PlaceNotesOnStrings(&Cell(), 1, 1));
    EXPECT_EQ(Beat(1).NoteAt(1).Kind, nkTied);
    EXPECT_EQ(Beat(1).NoteAt(1).Fret, 3);
    // Fret 5 on string 2 (1.75) beats fret 9 on string 3 (3.15).
    EXPECT_EQ(Beat(1).NoteAt(2).Kind, nkNormal);
    EXPECT_EQ(Beat(1).NoteAt(2).Fret, 5);
}

TEST_F(PlacementTest, TiedContinuationsFollowTheMovedNote)
{
    // Pitch 60 at fret 5 on string 3 moves to fret 1 on string 2 (0.35 against 1.75).
    cNote* source = Play(Beat(1), 3, 5);
    source->Accent = 1;
    Play(Beat(2), 3, 5, nkTied);
    Play(Beat(2), 2, 3); // 62, which must keep its pitch on string 3: fret 7
    Play(Beat(3), 3, 5, nkTied);
    Play(Beat(4), 3, 5, nkTied);
    Beat(4).Status = btRest; // the walk stops at a beat that is not played
    TPlacementArea& area = Area(1, {60});
    area.SourceString[1] = 3;
    ASSERT_TRUE(PlaceNotesOnStrings(&Cell(), 1, 1));

    EXPECT_EQ(Beat(1).NoteAt(2).Kind, nkNormal);
    EXPECT_EQ(Beat(1).NoteAt(2).Fret, 1);
    EXPECT_EQ(Beat(1).NoteAt(2).Accent, 1);
    EXPECT_EQ(Beat(1).NoteAt(3).Kind, nkNone);
    EXPECT_EQ(area.SourceString[1], 2);
    EXPECT_EQ(Beat(2).NoteAt(2).Kind, nkTied);
    EXPECT_EQ(Beat(2).NoteAt(3).Kind, nkNormal);
    EXPECT_EQ(Beat(2).NoteAt(3).Fret, 7);
    EXPECT_EQ(Beat(3).NoteAt(2).Kind, nkTied);
    EXPECT_EQ(Beat(3).NoteAt(3).Kind, nkNone);
    EXPECT_EQ(Beat(4).NoteAt(3).Kind, nkTied);
    EXPECT_EQ(Beat(4).NoteAt(2).Kind, nkNone);
}

TEST_F(PlacementTest, BanjoShortStringCountsFromTheFifthFret)
{
    Track().StringCount = 5;
    Track().Banjo5 = 1;
    Track().Tuning = {0, 62, 59, 55, 50, 67, 0, 0};
    for (int s = 1; s <= 4; ++s) {
        Play(Beat(1), s, 0, nkTied);
    }
    Play(Beat(1), 5, 4);
    TPlacementArea& area = Area(1, {71});
    for (int s = 1; s <= 4; ++s) {
        area.Held[s] = 1;
    }
    area.SourceString[1] = 5;
    // Fret 9 is also what the position costs: 0.35 x 9.
    EXPECT_NEAR(Cost(1, {5}), 3.15, 1e-9);
    ASSERT_TRUE(PlaceNotesOnStrings(&Cell(), 1, 1));
    EXPECT_EQ(Beat(1).NoteAt(5).Fret, 9);
}

TEST_F(PlacementTest, WhatNoStringPlays)
{
    // Seven pitches cannot share six strings.
    Area(1, {40, 45, 50, 55, 59, 64, 69});
    EXPECT_FALSE(PlaceNotesOnStrings(&Cell(), 1, 1));

    // A pitch below the lowest string is dropped; the other is still placed.
    Play(Beat(2), 4, 0);
    Play(Beat(2), 2, 5);
    Area(2, {30, 64}).SourceString[1] = 4;
    ASSERT_TRUE(PlaceNotesOnStrings(&Cell(), 1, 2));
    EXPECT_EQ(Beat(2).NoteAt(4).Kind, nkNone);
    EXPECT_EQ(Beat(2).NoteAt(1).Kind, nkNormal);
}

TEST_F(PlacementTest, PitchesAboveTheMidiRangeDoNotWrapToLowOnes)
{
    struct Case
    {
        int Fret;
        uint8_t Status;
    };
    // 119 + 8 is pitch 127, played where it is; 119 + 20 is 139, which no string plays (in a byte it
    // would wrap to 11).
    for (const Case c : {Case{8, btNotes}, Case{20, btRest}}) {
        Track().Tuning[1] = 119;
        Beat(1).ResetAllNotes();
        Play(Beat(1), 1, c.Fret);
        OptimizeFingerPlacement(&Track(), 1, 1);
        EXPECT_EQ(Beat(1).Status, c.Status) << "fret " << c.Fret;
        if (c.Status == btNotes) {
            EXPECT_EQ(Beat(1).NoteAt(1).Fret, c.Fret);
        }
        EXPECT_EQ(Beat(1).Placement(), nullptr);
    }
}

} // namespace
