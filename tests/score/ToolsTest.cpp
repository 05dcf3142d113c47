#include "EntryFixture.h"
#include "ToolAnswers.h"
#include "dialogs/DlgTransposition.h"
#include "score/uMesure.h"
#include "shell/DlgMyMsg.h"
#include "tests/support/Translations.h"
#include "tools/DlgAssistantDoigte.h"
#include "tools/DlgAssistantDynamic.h"
#include "tools/uTools.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A beat of a test bar: duration code, status (0 empty, 1 notes, 2 rest) and tuplet.
struct BeatSpec
{
    int Code;
    int Status;
    int Tuplet = tuNone;

    bool operator==(const BeatSpec&) const = default;
};

class ToolsTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        SetTranslation("Dlg-Attention", "Attention");
        SetTranslation("Dlg-Information", "Information");
        SetTranslation("AssCD-DureeInvalide", "bar #1 of track #2");
        SetTranslation("AssCD-VerificationTerminee", "all right");
        RecordMessageBoxes([](std::size_t) { return mrOk; });
    }

    // Refills a cell with the beats; each beat with notes holds fret 0 on string 1.
    void SetBeats(int bar, int track, const std::vector<BeatSpec>& beats)
    {
        cMesure::ClearCell(Score().CellAt(bar, track));
        for (const BeatSpec& spec : beats) {
            cAccord* beat = AddBeat(bar, track, spec.Code, spec.Status);
            beat->Tuplet = spec.Tuplet;
            beat->ComputeTicks();
            beat->PropagateDuration();
            if (spec.Status == btNotes) {
                Play(*beat, 1, 0);
            }
        }
        Score().CellAt(bar, track)->UpdateCompleteness();
    }

    std::vector<BeatSpec> BeatsOf(int bar, int track)
    {
        std::vector<BeatSpec> beats;
        for (const cAccord* b = Score().CellAt(bar, track)->FirstBeat; b; b = b->Next) {
            beats.push_back({b->Duration, b->Status, b->Tuplet});
        }
        return beats;
    }
};

constexpr int N = btNotes;
constexpr int R = btRest;
constexpr int E = btEmpty;

TEST_F(ToolsTest, CompletingACellDropsTrailingFillingAndAddsRestsLargestFirst)
{
    struct Case
    {
        const char* Name;
        std::vector<BeatSpec> Before;
        std::vector<BeatSpec> After;
        double FilledTicks;
    };
    const Case cases[] = {
        {"three quarters get a quarter rest",
         {{0, N}, {0, N}, {0, N}},
         {{0, N}, {0, N}, {0, N}, {0, R}},
         1920},
        {"one quarter gets a half and a quarter rest", {{0, N}}, {{0, N}, {-1, R}, {0, R}}, 1920},
        {"a trailing empty beat too long goes",
         {{0, N}, {0, N}, {0, N}, {0, N}, {0, E}},
         {{0, N}, {0, N}, {0, N}, {0, N}},
         1920},
        {"a right bar ending with a rest is untouched",
         {{-1, N}, {0, N}, {0, R}},
         {{-1, N}, {0, N}, {0, R}},
         1920},
        {"a right bar ending with an empty beat is refilled",
         {{-1, N}, {0, N}, {0, E}},
         {{-1, N}, {0, N}, {0, R}},
         1920},
        {"trailing rests too long are cut back and refilled",
         {{-1, N}, {-1, R}, {0, R}},
         {{-1, N}, {-1, R}},
         1920},
        {"notes too long stay too long", {{-1, N}, {-1, N}, {1, N}}, {{-1, N}, {-1, N}, {1, N}}, 2160},
        {"an empty bar becomes a whole rest", {{0, E}}, {{-2, R}}, 1920},
        // 1440 + 240 + 120 + 60 + 20 (a sixty-fourth of a triplet) leaves 40 ticks: one sixty-fourth
        // rest fits, the last 10 ticks stay unfilled.
        {"a remainder below a sixty-fourth stays",
         {{0, N}, {0, N}, {0, N}, {1, N}, {2, N}, {3, N}, {4, N, tuTriplet}},
         {{0, N}, {0, N}, {0, N}, {1, N}, {2, N}, {3, N}, {4, N, tuTriplet}, {4, R}},
         1910},
    };
    MakeGrid(2, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SetBeats(1, 1, c.Before);
        SetBeats(2, 1, {{0, N}});
        CompleteOrReduceBars(Score().CellAt(1, 1));
        EXPECT_EQ(BeatsOf(1, 1), c.After);
        EXPECT_DOUBLE_EQ(Score().CellAt(1, 1)->FilledTicks, c.FilledTicks);
        // Only the cell given changes.
        EXPECT_EQ(BeatsOf(2, 1), (std::vector<BeatSpec>{{0, N}}));
    }
}

TEST_F(ToolsTest, CompletingEveryBarOfTheTrackIsTheCallersOneUndoStep)
{
    MakeGrid(2, 2);
    SetBeats(1, 1, {{0, N}, {0, N}, {0, N}});
    SetBeats(2, 1, {{-1, N}, {-1, N}, {0, E}});
    SetBeats(1, 2, {{0, N}});
    PlaceCursor(2, 1, 3, 2);
    // As the Tools menu's command takes it: the cells completed or reduced are marked, so the ring
    // compares no other cell.
    ExpectOneUndoStep([] {
        UndoRedo->StoreCursor();
        CompleteOrReduceBars(nullptr);
        UndoRedo->PushSnapshot(false, ccMarked);
    });
    EXPECT_EQ(BeatsOf(1, 1), (std::vector<BeatSpec>{{0, N}, {0, N}, {0, N}, {0, R}}));
    EXPECT_EQ(BeatsOf(2, 1), (std::vector<BeatSpec>{{-1, N}, {-1, N}}));
    // Another track is not the cursor's.
    EXPECT_EQ(BeatsOf(1, 2), (std::vector<BeatSpec>{{0, N}}));
    // The cursor's beat was dropped: it stands on beat 1 of its cell, on its string.
    ExpectCursor(2, 1, 1);
    EXPECT_EQ(Score().CursorStringNumber, 2);
    EXPECT_TRUE(Score().Modified);
}

TEST_F(ToolsTest, CheckingBarDurationsFindsTheFirstWrongBarTrackByTrack)
{
    struct Case
    {
        const char* Name;
        std::vector<std::pair<int, int>> ShortCells; // bar, track
        std::string Message;
        int Bar;
        int Track;
    };
    const Case cases[] = {
        {"every bar complete or empty", {}, "Information: all right", 1, 1},
        {"a short bar of the second track", {{3, 2}}, "Attention: bar 3 of track 2", 3, 2},
        {"the first track comes first", {{2, 1}, {1, 2}}, "Attention: bar 2 of track 1", 2, 1},
    };
    MakeGrid(3, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Bar 3 of track 1 stays empty, and its one empty beat does not count.
        for (int track : {1, 2}) {
            for (int bar : {1, 2}) {
                SetBeats(bar, track, {{-1, N}, {-1, R}});
            }
        }
        SetBeats(3, 2, {{-2, N}});
        for (auto [bar, track] : c.ShortCells) {
            SetBeats(bar, track, {{-1, N}, {0, N}});
        }
        PlaceCursor(1, 1, 2, 3);
        Messages.clear();
        RestartUndo();
        const std::unique_ptr<cPartition> before = CopyOf(Score());
        CheckBarDurations();
        EXPECT_EQ(Messages, std::vector<std::string>{c.Message});
        EXPECT_TRUE(Score() == *before);
        EXPECT_EQ(UndoRedo->Count, 1);
        if (c.ShortCells.empty()) {
            ExpectCursor(1, 1, 2);
            EXPECT_EQ(Score().CursorStringNumber, 3);
        } else {
            ExpectCursor(c.Bar, c.Track, 1);
            EXPECT_EQ(Score().CursorStringNumber, 1);
            EXPECT_EQ(ExecutedActions.back(), "Lecture_Stop");
        }
    }
}

// The tools that rewrite notes tell the undo ring which cells they changed, so that it compares none:
// on a grid of three guitar tracks whose cells each hold two quarters playing fret 5 of strings 2 and
// 6, the cursor on track 2, each tool's step holds exactly the score it left, and undo gives back a
// whole copy of the score before it. Fret 5 of string 2 sounds as the open first string, where the
// placement puts it again.
TEST_F(ToolsTest, EveryToolTellsTheUndoRingEachCellItChanged)
{
    struct Case
    {
        const char* Name;
        std::function<TModalResult(TForm&)> Answer;
        std::function<void()> Command;
        // Extra quarters appended to bar 3 of the cursor track first.
        int Overflow = 0;
    };
    const Case cases[] = {
        {"transposition of the cursor track", TransposeAnswer(false), &RunTransposition},
        {"transposition of every track", TransposeAnswer(true), &RunTransposition},
        {"let ring", LastStringAnswer([](TStringRowsAssistant&) {}), &RunLetRingAssistant},
        {"palm mute", LastStringAnswer([](TStringRowsAssistant&) {}), &RunPalmMuteAssistant},
        {"dynamic", LastStringAnswer([](TStringRowsAssistant& dialog) {
             dynamic_cast<TFAssistantDynamic&>(dialog).BT_DynaNote[4][7]->UserClick();
         }),
         &RunDynamicAssistant},
        {"fingering", &FingeringAnswer, &RunFingeringAssistant},
        {"note moved to string 1", nullptr, [] { MoveNoteToNeighbourString(1); }},
        // Fourteen quarters fill three bars and half of a fourth, which the re-cut appends.
        {"re-cut that appends a bar", nullptr, &RecutTrackBars, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new score for each case: the re-cut adds a bar.
        const auto fresh = std::make_unique<cPartition>();
        fresh->Reset();
        cPartition::CopyFrom(*fresh, Score());
        Affichage->Reset();
        MakeGrid(3, 3);
        for (int bar = 1; bar <= 3; ++bar) {
            for (int track = 1; track <= 3; ++track) {
                cMesure::ClearCell(Score().CellAt(bar, track));
                const int quarters = 2 + (bar == 3 && track == 2 ? c.Overflow : 0);
                for (int k = 0; k < quarters; ++k) {
                    cAccord* beat = AddBeat(bar, track, 0, btNotes);
                    Play(*beat, 2, 5);
                    Play(*beat, 6, 5);
                }
            }
        }
        PlaceCursor(2, 2, 1, 2);
        SetModalResponder([&](TForm& form) {
            // The re-cut asks first.
            if (dynamic_cast<TFMyMsg*>(&form)) {
                return mrYes;
            }
            return c.Answer(form);
        });
        ExpectOneUndoStep(c.Command);
        ExpectConsistentGrid(Score());
        EXPECT_EQ(Score().BarCount, c.Overflow > 0 ? 4 : 3);
    }
}

class NoteMoveTest : public EntryFixture
{
protected:
    // One beat in bar 1 holding the notes (string, fret, kind); the cursor on the first of them.
    void SetNotes(const std::vector<std::array<int, 3>>& notes)
    {
        cMesure::ClearCell(Score().CellAt(1, 1));
        cAccord* beat = AddBeat(1, 1, 0, btNotes);
        for (const auto& [string, fret, kind] : notes) {
            Play(*beat, string, fret, kind);
        }
        Score().CellAt(1, 1)->UpdateCompleteness();
        PlaceCursor(1, 1, 1, notes.front()[0]);
    }
    cPiste& Track() { return *Score().Tracks[1]; }
};

TEST_F(NoteMoveTest, NoteGoesToTheNearestFreeStringThatCanPlayItsPitch)
{
    enum TInstrument
    {
        Guitar, // 64 59 55 50 45 40
        Banjo   // 62 59 55 50 67, the fifth string starting at neck fret 5
    };
    struct Case
    {
        const char* Name;
        TInstrument Instrument;
        std::vector<std::array<int, 3>> Notes; // the first is the cursor note
        int Direction;
        int String; // 0: the note stays
        int Fret;
    };
    const Case cases[] = {
        {"up: 55 + 5 is 59 + 1", Guitar, {{3, 5, 1}}, 1, 2, 1},
        {"down: 55 + 5 is 50 + 10", Guitar, {{3, 5, 1}}, 2, 4, 10},
        {"down past an occupied string", Guitar, {{2, 5, 1}, {3, 2, 1}}, 2, 4, 14},
        {"down past an occupied tied note", Guitar, {{2, 5, 1}, {3, 2, 2}}, 2, 4, 14},
        {"up past an occupied string to none", Guitar, {{3, 5, 1}, {2, 3, 1}}, 1, 0, 0},
        {"up: below fret 0 everywhere", Guitar, {{3, 2, 1}}, 1, 0, 0},
        {"up from string 1", Guitar, {{1, 5, 1}}, 1, 0, 0},
        {"down from the last string", Guitar, {{6, 5, 1}}, 2, 0, 0},
        {"down to fret 30", Guitar, {{1, 25, 1}}, 2, 2, 30},
        {"down: past fret 30 everywhere", Guitar, {{1, 26, 1}}, 2, 0, 0},
        {"a tied note stays", Guitar, {{3, 5, 2}}, 1, 0, 0},
        {"a dead note stays", Guitar, {{3, 5, 3}}, 1, 0, 0},
        {"banjo open fifth string up: 67 is 50 + 17", Banjo, {{5, 0, 1}}, 1, 4, 17},
        {"banjo onto the open fifth string", Banjo, {{4, 17, 1}}, 2, 5, 0},
        {"banjo onto neck fret 8 of the fifth string", Banjo, {{4, 20, 1}}, 2, 5, 8},
        {"banjo below the fifth string's first fret", Banjo, {{4, 15, 1}}, 2, 0, 0},
        {"banjo fifth string fret 8 up: 70 is 50 + 20", Banjo, {{5, 8, 1}}, 1, 4, 20},
    };
    MakeGrid(1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Instrument == Banjo) {
            Track().StringCount = 5;
            Track().Banjo5 = 1;
            Track().Tuning = {0, 62, 59, 55, 50, 67, -1, -1};
        }
        SetNotes(c.Notes);
        const auto [s0, f0, kind] = c.Notes.front();
        if (c.String == 0) {
            ExpectNoChange([&] { MoveNoteToNeighbourString(c.Direction); });
            continue;
        }
        cNote& source = BeatAt(1, 1, 1).NoteAt(s0);
        source.LeftFinger = 2;
        source.Dynamic = 4;
        NoteEffects(source).Vibrato = 1;
        ExpectOneUndoStep([&] { MoveNoteToNeighbourString(c.Direction); });
        cAccord& beat = BeatAt(1, 1, 1);
        EXPECT_TRUE(beat.Strings[s0] == nullptr || beat.Strings[s0]->Kind == nkNone);
        ASSERT_NE(beat.Strings[c.String], nullptr);
        const cNote& moved = *beat.Strings[c.String];
        EXPECT_EQ(moved.Kind, nkNormal);
        EXPECT_EQ(moved.Fret, c.Fret);
        EXPECT_EQ(moved.LeftFinger, 2);
        EXPECT_EQ(moved.Dynamic, 4);
        ASSERT_TRUE(moved.Effects);
        EXPECT_EQ(moved.Effects->Vibrato, 1);
        // The cursor follows the note.
        EXPECT_EQ(Score().CursorStringNumber, c.String);
        EXPECT_EQ(Score().CursorNote, &moved);
    }
}

TEST_F(NoteMoveTest, NothingMovesOnARest)
{
    MakeGrid(1, 1);
    SetNotes({{3, 5, 1}});
    BeatAt(1, 1, 1).Status = btRest;
    ExpectNoChange([] { MoveNoteToNeighbourString(1); });
}

} // namespace
