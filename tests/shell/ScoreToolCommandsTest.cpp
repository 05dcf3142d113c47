// The Tools-menu commands that rewrite whole tracks, or listen to the sound card, stop playback
// before they ask anything.
#include "dialogs/DlgTransposition.h"
#include "platform/audio/FakeWaveIn.h"
#include "platform/ui/ActnList.h"
#include "score/uAccord.h"
#include "score/uMesurePiste.h"
#include "score/uSnapshot.h"
#include "score/uUndoRedo.h"
#include "shell/DlgMyMsg.h"
#include "tests/shell/MainWindowFixture.h"
#include "tools/DlgTuner.h"

#include <string>
#include <vector>

namespace {

using A = TMainAction;

class ScoreToolCommandsTest : public MainWindowTest
{
protected:
    void TearDown() override
    {
        SetModalResponder(nullptr);
        MainFormLink.ExecuteAction(A::Lecture_Stop);
        MainWindowTest::TearDown();
    }
};

TEST_F(ScoreToolCommandsTest, TransposingAndRecuttingStopPlaybackFirst)
{
    struct Case
    {
        const char* Name;
        TMainAction Action;
        bool Transposition; // else the re-cut's question
    };
    const Case cases[] = {
        {"transposition", A::Tools_Transposer, true},
        {"re-cut", A::Tools_Redecouper, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        MainFormLink.ExecuteAction(A::Lecture_JouerDebut);
        ASSERT_TRUE(IsPlaying());
        std::vector<bool> playingWhenAsked;
        SetModalResponder([&](TForm& form) {
            const bool expected = c.Transposition ? dynamic_cast<TFTransposition*>(&form) != nullptr
                                                  : dynamic_cast<TFMyMsg*>(&form) != nullptr;
            EXPECT_TRUE(expected);
            playingWhenAsked.push_back(IsPlaying());
            return c.Transposition ? mrCancel : mrNo;
        });
        MainFormLink.ExecuteAction(c.Action);
        EXPECT_EQ(playingWhenAsked, std::vector<bool>{false});
    }
}

// Completing the bars of the cursor's track is one undo step, which tells the ring each cell it
// completed: on two tracks of two empty bars, the cursor on track 1, the step holds exactly the score
// it left, and undo gives back a whole copy of the score before.
TEST_F(ScoreToolCommandsTest, CompletingTheCursorTrackIsOneUndoStepOfTheCellsItChanged)
{
    AddTracks(1);
    Score().InitBarHeader(Score().InsertBarAfter(Score().LastBar()));
    Score().ResetCursor();
    UndoRedo->Clear();
    UndoRedo->PushSnapshot(true);
    cPartition before;
    cPartition::CopyFrom(Score(), before);
    MainFormLink.ExecuteAction(A::Tools_CompleterReduire);
    EXPECT_EQ(UndoRedo->Count, 2);
    EXPECT_TRUE(*UndoRedo->Snapshots[1] == Score());
    // Each empty bar of track 1 became a whole rest; track 2 kept its empty beats.
    for (int bar = 1; bar <= 2; ++bar) {
        const cMesurePiste& cell = *Score().CellAt(bar, 1);
        ASSERT_EQ(cell.BeatCount, 1);
        EXPECT_EQ(cell.FirstBeat->Status, btRest);
        EXPECT_EQ(cell.FirstBeat->Duration, dcWhole);
        EXPECT_EQ(Score().CellAt(bar, 2)->FirstBeat->Status, btEmpty);
    }
    UndoRedo->Undo();
    EXPECT_TRUE(Score() == before);
}

// The tuner is shown modally, listening, and released when it closes, its recording with it.
TEST_F(ScoreToolCommandsTest, TheTunerStopsPlaybackAndIsReleased)
{
    TFakeWaveIn service;
    MainFormLink.ExecuteAction(A::Lecture_JouerDebut);
    ASSERT_TRUE(IsPlaying());
    std::vector<bool> playingWhenShown;
    SetModalResponder([&](TForm& form) {
        const auto* tuner = dynamic_cast<TFTuner*>(&form);
        EXPECT_TRUE(tuner && tuner->MMWaveIn1->IsStarted());
        EXPECT_EQ(service.OpenCaptures(), 1u);
        playingWhenShown.push_back(IsPlaying());
        return mrCancel;
    });
    MainFormLink.ExecuteAction(A::Tools_GuitarTuner);
    EXPECT_EQ(playingWhenShown, std::vector<bool>{false});
    EXPECT_EQ(service.OpenCaptures(), 0u);
}

} // namespace
