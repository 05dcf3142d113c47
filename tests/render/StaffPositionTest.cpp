/*
 * Checks how pitches, drum keys and frets become staff steps, signs and text, and how a staff step
 * is turned back into a string and fret. The table-driven checks at the start build no score: they
 * pass plain numbers or a lone note and compare the results. The staff entry tests work on the
 * global CurrentScore instead, because the searches are not handed the score. A successful search
 * also moves that score's cursor, so those tests check the cursor as well as the returned string
 * or fret.
 */
#include "render/uAffichage.h"
#include "render/uPositionPortee.h"
#include "score/Variables.h"
#include "score/uNoteNames.h"
#include "score/uPartition.h"
#include "shell/uConfig.h"
#include "tests/score/ScoreFixture.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct PitchCase
{
    int Pitch;
    // Positive keys count sharps and negative ones flats: 2 is D major, -1 is F major.
    int Key;
    // Seven steps per octave of twelve pitches, plus the letter's place counted from C = 0. Pitch
    // 61 lies in octave 5 (61 / 12), so spelled C sharp it is 5 x 7 + 0 = 35, and spelled D flat
    // it is 36.
    int Step;
    // The sign still to be drawn once the key signature has had its say: 0 none, 1 sharp, 2 flat,
    // 3 natural. Pitch 65 in G major gives 3, since the key would otherwise make that F sharp.
    int InKey;
    // Nonzero for the pitches between the natural letters, whatever the key. It stays 1 even where
    // the spelling is flat: pitch 61 in F major has 2 in the key but 1 here.
    int WithoutKey;
};

class GetStaffPositionTest : public testing::TestWithParam<PitchCase>
{
};

TEST_P(GetStaffPositionTest, SpellsThePitchInTheKey)
{
    const PitchCase c = GetParam();
    const TStaffPosition position = GetStaffPosition(c.Pitch, c.Key);
    EXPECT_EQ(position.Step, c.Step);
    EXPECT_EQ(position.AccidentalInKey, c.InKey);
    EXPECT_EQ(position.AccidentalWithoutKey, c.WithoutKey);
}

// Test names are built from pitch and key, and GoogleTest requires them to be unique, so a pair
// may stand in the table only once.
INSTANTIATE_TEST_SUITE_P(
    Keys, GetStaffPositionTest,
    testing::Values(
        // The bottom line is guitar E (52) in every key; E is altered by the extreme keys.
        PitchCase{52, 0, 30, 0, 0}, PitchCase{52, 2, 30, 0, 0}, PitchCase{52, -1, 30, 0, 0},
        PitchCase{52, -7, 30, 3, 0}, PitchCase{52, 7, 30, 3, 0},
        // C sharp in C, in D major and C sharp major; D flat in F major and C flat major.
        PitchCase{61, 0, 35, 1, 1}, PitchCase{61, 2, 35, 0, 1}, PitchCase{61, 7, 35, 0, 1},
        PitchCase{61, -1, 36, 2, 1}, PitchCase{61, -7, 36, 0, 1},
        // F natural where the key alters F.
        PitchCase{65, 0, 38, 0, 0}, PitchCase{65, 1, 38, 3, 0}, PitchCase{65, 2, 38, 3, 0},
        PitchCase{65, -1, 38, 0, 0}, PitchCase{65, -7, 38, 3, 0},
        // F sharp, or G flat in flat keys.
        PitchCase{66, 2, 38, 0, 1}, PitchCase{66, 0, 38, 1, 1}, PitchCase{66, -1, 39, 2, 1},
        PitchCase{66, -7, 39, 0, 1},
        // B flat and B in F major; A sharp in C.
        PitchCase{70, -1, 41, 0, 1}, PitchCase{71, -1, 41, 3, 0}, PitchCase{70, 0, 40, 1, 1},
        PitchCase{59, -7, 34, 3, 0}, PitchCase{60, 0, 35, 0, 0}, PitchCase{0, 0, 0, 0, 0},
        // Below zero the octaves go on downwards rather than breaking the spelling.
        PitchCase{-1, 0, -1, 0, 0}, PitchCase{-11, 0, -7, 1, 1}),
    [](const auto& info) { return CaseName("Pitch", info.param.Pitch, "Key", info.param.Key); });

struct DrumCase
{
    int Key;
    // Changes the result for some keys only: 4 lowers keys 35 and 36 from step 29 to 28 but leaves
    // 44 at 29, while 8 leaves 36 alone and turns the head of 46 from 'a' into 'b'.
    int Variant;
    int Step;
    char Glyph;
};

class DrumTest : public testing::TestWithParam<DrumCase>
{
};

TEST_P(DrumTest, KeyGivesLineAndHead)
{
    const DrumCase c = GetParam();
    EXPECT_EQ(GetDrumStaffPosition(c.Key, c.Variant), c.Step);
    EXPECT_EQ(GetDrumNoteHeadGlyph(c.Key, c.Variant), c.Glyph);
}

INSTANTIATE_TEST_SUITE_P(
    Percussion, DrumTest,
    testing::Values(DrumCase{35, 0, 29, 'B'}, DrumCase{35, 4, 28, 'B'}, DrumCase{36, 0, 29, 'B'},
                    DrumCase{36, 4, 28, 'B'}, DrumCase{36, 8, 29, 'B'}, DrumCase{37, 0, 34, '^'},
                    DrumCase{37, 4, 34, '^'}, DrumCase{38, 0, 34, 'B'}, DrumCase{40, 0, 34, 'B'},
                    DrumCase{41, 0, 31, 'B'}, DrumCase{42, 0, 39, '^'}, DrumCase{43, 0, 32, 'B'},
                    DrumCase{44, 0, 29, '^'}, DrumCase{44, 4, 29, '^'}, DrumCase{45, 0, 32, 'B'},
                    DrumCase{46, 0, 39, 'a'}, DrumCase{46, 8, 39, 'b'}, DrumCase{47, 0, 36, 'B'},
                    DrumCase{48, 0, 36, 'B'}, DrumCase{49, 0, 39, '_'}, DrumCase{50, 0, 37, 'B'},
                    DrumCase{51, 0, 40, '^'}, DrumCase{52, 0, 39, '`'}, DrumCase{53, 0, 41, '^'},
                    DrumCase{54, 0, 37, '^'}, DrumCase{55, 0, 34, '.'}, DrumCase{56, 0, 31, '^'},
                    DrumCase{57, 0, 39, '_'}, DrumCase{59, 0, 40, '^'}, DrumCase{60, 0, 34, '.'},
                    DrumCase{0, 0, 34, '.'}),
    [](const auto& info) { return CaseName("Key", info.param.Key, "Variant", info.param.Variant); });

TEST(PitchClassNameTest, NamesEveryClassInSharpsOrFlats)
{
    const char* sharps[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    const char* flats[] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
    // The loop starts at 0 because a C++ remainder takes the sign of the dividend: -11 % 12 is
    // -11, which would index before the tables. Negative pitches are therefore checked one by one
    // below.
    for (int pitch = 0; pitch < 128; ++pitch) {
        EXPECT_EQ(PitchClassName(pitch, true), sharps[pitch % 12]) << pitch;
        EXPECT_EQ(PitchClassName(pitch, false), flats[pitch % 12]) << pitch;
    }
    // Below 0 the classes go on downwards: -1 is a B, -12 a C.
    EXPECT_EQ(PitchClassName(-1, true), "B");
    // -11 + 12 = 1, the second class of the octave.
    EXPECT_EQ(PitchClassName(-11, false), "Db");
    EXPECT_EQ(PitchClassName(-12, true), "C");
}

TEST(FormatFretTextTest, TextOfEachKindOfNote)
{
    // The fields are plain ints so that a failing row prints as numbers; the note's own uint8_t
    // fields would be streamed as characters.
    struct FretCase
    {
        int Kind;
        int Fret;
        // Puts parentheses round a text that exists; kinds 0 and 2 have none and stay empty,
        // without a bare "()".
        int Ghost;
        const char* Text;
    };
    for (const FretCase& c :
         {FretCase{1, 5, 0, "5"}, FretCase{1, 12, 0, "12"}, FretCase{1, 0, 0, "0"}, FretCase{1, 5, 1, "(5)"},
          FretCase{3, 5, 0, "x"}, FretCase{3, 5, 1, "(x)"}, FretCase{2, 5, 0, ""}, FretCase{2, 5, 1, ""},
          FretCase{0, 0, 0, ""}, FretCase{0, 0, 1, ""}}) {
        cNote note;
        note.Kind = static_cast<uint8_t>(c.Kind);
        note.Fret = static_cast<int8_t>(c.Fret);
        note.Ghost = static_cast<uint8_t>(c.Ghost);
        EXPECT_EQ(FormatFretText(&note), c.Text) << c.Kind << " " << c.Fret << " " << c.Ghost;
    }
    EXPECT_EQ(FormatFretText(nullptr), "");
}

// A current score of one standard-tuned guitar bar, the cursor on its first beat.
class StaffEntryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Config = new cConfig;
        Affichage = new cAffichage;
        CurrentScore = new cPartition;
        CurrentScore->Reset();
    }
    void TearDown() override
    {
        // Deleted in the reverse order of creation, and each global is nulled so that no later
        // test can reach a freed object through it.
        delete CurrentScore;
        CurrentScore = nullptr;
        delete Affichage;
        Affichage = nullptr;
        delete Config;
        Config = nullptr;
    }

    cPartition& Score() { return *CurrentScore; }
    // Tracks are numbered from 1, so this is the first one.
    cPiste& Track() { return *Score().Tracks[1]; }
    cAccord& Beat() { return *Score().CursorBeat; }
};

TEST_F(StaffEntryTest, FindStringForStaffPositionTakesTheLowestFretOfAFreeString)
{
    struct FindCase
    {
        const char* Name;
        // The step carries no sign; the bar's key supplies it. Step 38 in G major is F sharp,
        // pitch 66, which is fret 2 on the high E (64).
        int Step;
        int Key;
        // Frets count from the capo. Step 37 is pitch 64: with the capo at 2 the high E would need
        // fret -2, so the B string (59) takes it at 64 - 59 - 2 = 3.
        int Capo;
        std::vector<int> Taken; // strings holding a normal note
        int String;             // 0: refused
        int Fret;
    };
    for (const FindCase& c : {
             FindCase{"open high E", 37, 0, 0, {}, 1, 0},
             FindCase{"high E taken", 37, 0, 0, {1}, 2, 5},
             FindCase{"bottom line", 30, 0, 0, {}, 4, 2},
             FindCase{"lowest open string", 23, 0, 0, {}, 6, 0},
             FindCase{"below the lowest string", 22, 0, 0, {}, 0, 0},
             FindCase{"every string taken", 37, 0, 0, {1, 2, 3, 4, 5, 6}, 0, 0},
             FindCase{"F sharp in G major", 38, 1, 0, {}, 1, 2},
             FindCase{"B flat in F major", 34, -1, 0, {}, 3, 3},
             FindCase{"capo lowers the fret", 37, 0, 2, {}, 2, 3},
             FindCase{"more than 30 frets up", 60, 0, 0, {}, 0, 0},
         }) {
        SCOPED_TRACE(c.Name);
        // All rows share one score, so each sets its key, empties the bar and puts the cursor
        // back. Notes left by an earlier row would block strings, and a cursor left elsewhere
        // would spoil the check that a refusal does not move it.
        Score().CursorCell->Bar->Key = static_cast<int8_t>(c.Key);
        Score().CursorCell->Bar->ResetCells();
        Score().CursorBeat = Score().CursorCell->FirstBeat;
        Score().SetCursorString(1);
        for (int s : c.Taken) {
            Play(Beat(), s, 0);
        }
        // Fret 0 is a valid answer, so -1 marks a value that the search has not written.
        int fret = -1;
        EXPECT_EQ(FindStringForStaffPosition(fret, c.Step, c.Capo), c.String != 0);
        if (c.String != 0) {
            EXPECT_EQ(fret, c.Fret);
            EXPECT_EQ(Score().CursorStringNumber, c.String);
            EXPECT_EQ(Score().CursorNote, Beat().Strings[c.String]);
        } else {
            EXPECT_EQ(fret, -1);
            EXPECT_EQ(Score().CursorStringNumber, 1);
        }
    }
}

TEST_F(StaffEntryTest, ShortBanjoStringCountsFromItsFifthFret)
{
    Track().StringCount = 5;
    // The short string's pitch, 67, sounds at fret 0, but the next fret up is numbered 6. Pitch 69
    // is thus 69 - 67 + 5 = 7 there, and 69 - 62 = 7 on string 1 as well.
    Track().Banjo5 = 1;
    // Indexed by string number, so entry 0 belongs to no string.
    Track().Tuning = {0, 62, 59, 55, 50, 67, -1, -1};
    // The cells and the cursor are reset only after the string count and tuning are changed, so
    // that neither dates from the guitar set up before.
    Track().ResetCells();
    Score().ResetCursor();
    int fret = -1;
    ASSERT_TRUE(FindStringForStaffPosition(fret, 39, 0)); // G: the open short string
    EXPECT_EQ(Score().CursorStringNumber, 5);
    EXPECT_EQ(fret, 0);
    ASSERT_TRUE(FindStringForStaffPosition(fret, 40, 0)); // A: fret 7 on both strings, the lower number wins
    EXPECT_EQ(Score().CursorStringNumber, 1);
    EXPECT_EQ(fret, 7);
}

TEST_F(StaffEntryTest, FindStringAtStaffPositionFindsTheNoteOnTheStep)
{
    Play(Beat(), 2, 0); // B, step 34
    Play(Beat(), 4, 2); // E, step 30
    // Run once both notes are in place and before the first search, which looks for notes by their
    // step.
    cPartition::ComputeStaffPositions(*Score().CursorCell);
    int string = 0;
    EXPECT_TRUE(FindStringAtStaffPosition(string, 34, Beat()));
    EXPECT_EQ(string, 2);
    EXPECT_EQ(Score().CursorStringNumber, 2);
    EXPECT_TRUE(FindStringAtStaffPosition(string, 30, Beat()));
    EXPECT_EQ(string, 4);
    // Cleared so that a miss can be seen to leave it alone; the cursor likewise stays on string 4
    // from the last hit.
    string = 0;
    EXPECT_FALSE(FindStringAtStaffPosition(string, 31, Beat()));
    EXPECT_EQ(string, 0);
    EXPECT_EQ(Score().CursorStringNumber, 4);
}

} // namespace
