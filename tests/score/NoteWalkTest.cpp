#include "CursorFixture.h"

#include <gtest/gtest.h>

namespace {

// Four bars of one guitar track; every cell starts empty so that each test lays out its own beats.
class NoteWalkTest : public CursorFixture
{
protected:
    void SetUp() override
    {
        CursorFixture::SetUp();
        MakeGrid(4, 1);
        for (int bar = 1; bar <= 4; ++bar) {
            cMesure::ClearCell(Score().CellAt(bar, 1));
        }
    }

    // Beats of the durations in the bar, all empty.
    void Beats(int bar, std::initializer_list<int> codes)
    {
        for (int code : codes) {
            AddBeat(bar, 1, code, 0);
        }
    }

    TScorePosition At(int bar, int beat, int string = 1)
    {
        cAccord& b = BeatAt(bar, 1, beat);
        return cPartition::MakePosition(Score().CellAt(bar, 1), &b, &b.NoteAt(string));
    }

    double Sum(const TScorePosition& from, TScorePosition& end, int& effect)
    {
        return cPartition::SumTiedDuration(from, end, effect);
    }
};

TEST_F(NoteWalkTest, TiedNotesSoundAsOne)
{
    Beats(1, {0, -1, 0});
    Play(BeatAt(1, 1, 1), 1, 5);
    Play(BeatAt(1, 1, 2), 1, 5, 2);
    Play(BeatAt(1, 1, 3), 1, 7);
    TScorePosition end;
    int effect = -1;
    EXPECT_DOUBLE_EQ(Sum(At(1, 1), end, effect), 1440);
    EXPECT_EQ(effect, 0);
    EXPECT_EQ(end.Beat, &BeatAt(1, 1, 3)); // stopped at the next played note
}

TEST_F(NoteWalkTest, LetRingSoundsOverEmptyNotesUntilAPlayedNote)
{
    Beats(1, {1, 1, 1, 1, 0, 0});
    Play(BeatAt(1, 1, 1), 1, 5)->Effects = std::make_unique<cEffets_Note>();
    BeatAt(1, 1, 1).NoteAt(1).Effects->LetRing = 1;
    Play(BeatAt(1, 1, 2), 2, 3); // other strings may play meanwhile
    Play(BeatAt(1, 1, 5), 1, 7);
    TScorePosition end;
    int effect = -1;
    EXPECT_DOUBLE_EQ(Sum(At(1, 1), end, effect), 960);
    EXPECT_EQ(end.Beat, &BeatAt(1, 1, 5));
}

TEST_F(NoteWalkTest, LetRingStopsAtARestAndAtTheBarLength)
{
    Beats(1, {0, 0, 0, 0});
    Beats(2, {0, 0, 0, 0});
    Play(BeatAt(1, 1, 1), 1, 5)->Effects = std::make_unique<cEffets_Note>();
    BeatAt(1, 1, 1).NoteAt(1).Effects->LetRing = 1;
    TScorePosition end;
    int effect = 0;
    // Over the empty rest of the bar, but no further than the bar's length.
    EXPECT_DOUBLE_EQ(Sum(At(1, 1), end, effect), 1920);

    BeatAt(1, 1, 3).Status = 2;
    EXPECT_DOUBLE_EQ(Sum(At(1, 1), end, effect), 960);
    EXPECT_EQ(end.Beat, &BeatAt(1, 1, 3));
}

TEST_F(NoteWalkTest, WithoutTieTheWalkEndsAtTheSecondBarLine)
{
    Beats(1, {0, 0, 0, 0});
    Beats(2, {-2});
    Beats(3, {-2});
    Beats(4, {-2});
    Play(BeatAt(1, 1, 3), 1, 5);
    TScorePosition end;
    int effect = 0;
    EXPECT_DOUBLE_EQ(Sum(At(1, 3), end, effect), 480);
    EXPECT_EQ(end.Cell, Score().CellAt(3, 1));
    EXPECT_EQ(end.Beat, &BeatAt(3, 1, 1));

    // A tie counts the bar lines again from the tied note.
    Play(BeatAt(2, 1, 1), 1, 5, 2);
    EXPECT_DOUBLE_EQ(Sum(At(1, 3), end, effect), 480 + 480 + 1920);
    EXPECT_EQ(end.Cell, Score().CellAt(4, 1));

    // Past the end of the track the walk gives nil refs.
    Play(BeatAt(3, 1, 1), 1, 5, 2);
    EXPECT_DOUBLE_EQ(Sum(At(1, 3), end, effect), 480 + 480 + 1920 + 1920);
    EXPECT_EQ(end.Cell, nullptr);
    EXPECT_EQ(end.Beat, nullptr);
    EXPECT_EQ(end.Note, nullptr);
}

TEST_F(NoteWalkTest, EffectFlagForBendSlideAndVibrato)
{
    Beats(1, {0});
    cNote& note = *Play(BeatAt(1, 1, 1), 1, 5);
    struct EffectCase
    {
        bool Bend;
        int Slide;
        int Vibrato;
        int LetRing;
        int Flag;
    };
    for (const EffectCase& c : {EffectCase{true, 0, 0, 0, 1}, EffectCase{false, -2, 0, 0, 1},
                                EffectCase{false, 0, 1, 0, 1}, EffectCase{false, 0, 0, 1, 0}}) {
        note.Effects = std::make_unique<cEffets_Note>();
        if (c.Bend) {
            note.Effects->Bend = std::make_unique<cEffet_Bend>();
        }
        note.Effects->Slide = static_cast<int8_t>(c.Slide);
        note.Effects->Vibrato = static_cast<uint8_t>(c.Vibrato);
        note.Effects->LetRing = static_cast<uint8_t>(c.LetRing);
        TScorePosition end;
        int effect = -1;
        Sum(At(1, 1), end, effect);
        EXPECT_EQ(effect, c.Flag);
    }
}

TEST_F(NoteWalkTest, IteratorsWalkOneStringAcrossBars)
{
    Beats(1, {0, 0});
    Beats(2, {0, 0, 0});
    Play(BeatAt(1, 1, 1), 3, 4);
    Play(BeatAt(1, 1, 2), 3, 4, 2);
    Play(BeatAt(2, 1, 2), 3, 6, 3);
    TScorePosition from = At(2, 3, 3);
    from.BeatNumber = 42; // the numbers ride along unchanged

    const TScorePosition previous = cPartition::PrevNotePosition(from);
    EXPECT_EQ(previous.Note, BeatAt(2, 1, 2).Strings[3]);
    EXPECT_EQ(previous.BeatNumber, 42);

    const TScorePosition note = cPartition::FindPrevNote(cPartition::FindPrevNote(from));
    EXPECT_EQ(note.Note, BeatAt(1, 1, 2).Strings[3]); // the tied note counts as a note
    EXPECT_EQ(note.Cell, Score().CellAt(1, 1));

    const TScorePosition played = cPartition::FindPrevPlayedNote(At(2, 1, 3));
    EXPECT_EQ(played.Note, BeatAt(1, 1, 1).Strings[3]); // ties and empty notes are passed over

    EXPECT_EQ(cPartition::FindNextPlayedNote(At(1, 1, 3)).Note, BeatAt(2, 1, 2).Strings[3]);

    // Nil past either end of the track.
    const TScorePosition start = cPartition::FindPrevNote(At(1, 1, 3));
    EXPECT_EQ(start.Cell, nullptr);
    EXPECT_EQ(start.Beat, nullptr);
    EXPECT_EQ(start.Note, nullptr);
    EXPECT_EQ(cPartition::FindNextPlayedNote(At(2, 2, 3)).Note, nullptr);
}

TEST_F(NoteWalkTest, BeatStartTicks)
{
    Beats(1, {-1, 1, 2, 2});
    EXPECT_DOUBLE_EQ(cPartition::BeatStartTicks(BeatAt(1, 1, 1)), 0);
    EXPECT_DOUBLE_EQ(cPartition::BeatStartTicks(BeatAt(1, 1, 3)), 1200);
    EXPECT_DOUBLE_EQ(cPartition::BeatStartTicks(BeatAt(1, 1, 4)), 1320);
}

} // namespace
