#include "dialogs/DlgPisteProprietes.h"
#include "midi/uMidi.h"
#include "platform/midi/MidiLibrary.h"
#include "platform/ui/Forms.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "score/uPiste.h"
#include "tests/midi/ManualTime.h"
#include "tests/midi/MidiFixture.h"

#include <memory>
#include <vector>

namespace {

// The track properties of a standard-tuned six-string track on channel 3, score tempo 90, listened to
// under a clock the case moves.
class StringListeningTest : public MidiFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SetMidiTimeSource(time));
        MidiFixture::SetUp();
        CreateEngine();
        cPiste& track = *CurrentScore->FirstTrack;
        track.StringCount = 6;
        track.Tuning = {0, 64, 59, 55, 50, 45, 40, 0};
        track.Channel = 3;
        track.EffectChannel = 3;
        CurrentScore->Tempo = 90;
        Dialog = std::make_unique<TFPisteProprietes>(Application);
        Dialog->EditedTrack = &track;
        Dialog->Tuning = track.Tuning;
        Dialog->StringCount = 6;
        Dialog->NbCordes->SetItemIndex(2);
        Dialog->Capo->SetText("0");
        Dialog->OnActivate(Dialog.get());
    }
    void TearDown() override
    {
        Dialog.reset();
        MidiFixture::TearDown();
        SetMidiTimeSource(SteadyTimeSource());
    }
    void Advance(int64_t microseconds)
    {
        time.Now += microseconds;
        PlayDueMidiEvents();
    }
    // The note-ons (or with 0x80 the note-offs) received so far: tick, pitch, velocity.
    std::vector<std::array<int, 3>> Received(int kind) const
    {
        std::vector<std::array<int, 3>> notes;
        for (const CaptureDevice::Captured& c : capture.Events())
            if ((c.Message.Status & 0xF0) == kind) {
                EXPECT_EQ(c.Message.Status & 0x0F, 2) << "channel 3";
                notes.push_back({int(c.Message.Tick), c.Message.Data1, c.Message.Data2});
            }
        return notes;
    }

    ManualTime time;
    std::unique_ptr<TFPisteProprietes> Dialog;
};

TEST_F(StringListeningTest, AllStringsSoundFromTheLowestAQuarterApartAt120AndAgainEachTick)
{
    Dialog->EcouterTout->UserClick();
    EXPECT_EQ(CurrentScore->Tempo, 120);
    // At 120 a quarter (480 ticks) lasts 500 ms: 600 ms in, the first two strings have sounded (at the
    // score's own 90 only the first would have).
    Advance(600000);
    EXPECT_EQ(Received(0x90), (std::vector<std::array<int, 3>>{{0, 40, 127}, {480, 45, 127}}));
    Advance(10000000);
    const std::vector<std::array<int, 3>> all{{0, 40, 127},    {480, 45, 127},  {960, 50, 127},
                                              {1440, 55, 127}, {1920, 59, 127}, {2400, 64, 127}};
    EXPECT_EQ(Received(0x90), all);
    const std::vector<std::array<int, 3>> offs{{1920, 40, 50}, {2400, 45, 50}, {2880, 50, 50},
                                               {3360, 55, 50}, {3840, 59, 50}, {4320, 64, 50}};
    EXPECT_EQ(Received(0x80), offs);

    // Six strings take 6 x 500 + 500 ms between two hearings.
    EXPECT_TRUE(Dialog->TimerEcouter->Enabled());
    EXPECT_EQ(Dialog->TimerEcouter->Interval(), 3500);
    capture.Clear();
    Dialog->TimerEcouter->OnTimer(Dialog->TimerEcouter);
    Advance(10000000);
    EXPECT_EQ(Received(0x90), all);

    // Pressed again, the button stops the sound; the score gets its tempo back when the dialog closes.
    Dialog->EcouterTout->UserClick();
    EXPECT_FALSE(Dialog->TimerEcouter->Enabled());
    EXPECT_FALSE(Midi->Playing);
    TCloseAction action = caHide;
    Dialog->OnClose(Dialog.get(), action);
    EXPECT_EQ(CurrentScore->Tempo, 90);
}

TEST_F(StringListeningTest, ARowSoundsItsStringAloneEveryTwoSeconds)
{
    // Row 2 of six strings shows string 1 (row r shows string r + n - 7).
    Dialog->Ecouter[1]->UserClick();
    Advance(10000000);
    EXPECT_EQ(Received(0x90), (std::vector<std::array<int, 3>>{{0, 64, 127}}));
    EXPECT_EQ(Dialog->TimerEcouter->Interval(), 2000);
    // Another row takes over: one button of the group is down at a time.
    Dialog->Ecouter[6]->UserClick();
    EXPECT_FALSE(Dialog->Ecouter[1]->Down());
    EXPECT_TRUE(Dialog->TimerEcouter->Enabled());
}

TEST_F(StringListeningTest, NoNoteAbove127IsSent)
{
    // A capo at 12 on a string tuned to 119 would sound 131: that string keeps quiet, the others play.
    Dialog->Tuning[1] = 119;
    Dialog->Capo->SetText("12");
    Dialog->EcouterTout->UserClick();
    Advance(10000000);
    const std::vector<std::array<int, 3>> rest{
        {0, 52, 127}, {480, 57, 127}, {960, 62, 127}, {1440, 67, 127}, {1920, 71, 127}};
    EXPECT_EQ(Received(0x90), rest);
    capture.Clear();
    Dialog->Ecouter[1]->UserClick();
    Advance(10000000);
    EXPECT_TRUE(Received(0x90).empty());
}

} // namespace
