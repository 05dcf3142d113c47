// The Tools-menu commands that rewrite whole tracks, or listen to the sound card, stop playback
// before they ask anything.
#include "dialogs/DlgTransposition.h"
#include "platform/audio/FakeWaveIn.h"
#include "platform/vcl/ActnList.h"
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
