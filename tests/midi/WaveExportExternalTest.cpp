// The WAV export without a sound card, as other programs read its file: a four-bar score played
// on the built-in synthesizer and recorded through its loopback, the engine's clock and the
// loopback's pace moved by hand together, then read by Python's wave module and by sox. Skipped
// where either tool is not installed.
#include "audio/MMWRec.h"
#include "dialogs/DlgWaveExportSetup.h"
#include "midi/uMxMidiDef.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SynthLoopback.h"
#include "platform/midi/BuiltInSynth.h"
#include "platform/midi/MidiLibrary.h"
#include "platform/ui/Forms.h"
#include "score/uMainFormLink.h"
#include "shell/DlgMyMsg.h"
#include "shell/uConfig.h"
#include "tests/midi/EventsFixture.h"
#include "tests/midi/ManualTime.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/ManualPace.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Translations.h"

#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

const char* const Python = "/usr/bin/python3";
const char* const Sox = "/usr/bin/sox";

// The RMS amplitude that sox's stat finds in a stretch of the file, from 0 to 1.
double SoxRms(const std::string& file, double from, double length)
{
    const auto out = CommandOutput(std::string(Sox) + " '" + file + "' -n trim " + std::to_string(from) +
                                       " " + std::to_string(length) + " stat",
                                   true);
    if (!out)
        return -1;
    const std::size_t at = out->find("RMS     amplitude:");
    return at == std::string::npos ? -1 : std::stod(out->substr(at + 18));
}

// A score of four 4/4 bars at 120 bpm, two seconds each: quarter notes in the first three, a rest
// in the last, played on the built-in synthesizer.
class WaveExportExternalTest : public EventsFixture
{
protected:
    void SetUp() override
    {
        if (::access(Python, X_OK) != 0 || ::access(Sox, X_OK) != 0)
            GTEST_SKIP() << "python3 or sox is not installed";
        ASSERT_TRUE(SetMidiTimeSource(time));
        EventsFixture::SetUp();
        MidiDeviceList devices;
        devices.Outputs.push_back(BuiltInSynthDevice());
        ASSERT_TRUE(SetMidiDevices(std::move(devices)));
        // The first notes must sound: the file is checked for them.
        ASSERT_TRUE(BuiltInSoundFonts().WaitForFont());
        CurrentScore->Tempo = 120;
        for (int bar = 1; bar <= 4; ++bar) {
            if (bar > 1)
                AddBar();
            if (bar == 4) {
                AddBeat(-2, bar);
                continue;
            }
            for (const int fret : {0, 3, 5, 7})
                Play(*AddBeat(0, bar), 1, fret);
        }
        CurrentScore->SetCursorTrack(1);
        CurrentScore->SetCursorBar(1);
        CurrentScore->SetCursorBeat(1);

        SetMixerService(mixer.get());
        SetWaveInService(line.get());
        SetTranslation("Dlg-Information", "Information");
        SetTranslation("Gene-WAVEExportOK", "Written: %s");
        SetModalResponder([this](TForm& form) {
            if (const auto* box = dynamic_cast<TFMyMsg*>(&form))
                Messages.push_back(box->Texte->Caption());
            return mrOk;
        });
        SetUpExportRecorder(recorder);
        MainFormLink.WaveRecorder = &recorder;
        MainFormLink.WaveExportArmed = &armed;
    }
    void TearDown() override
    {
        if (IsSkipped())
            return;
        MainFormLink.Unbind();
        SetModalResponder({});
        SetWaveInService(nullptr);
        SetMixerService(nullptr);
        EventsFixture::TearDown();
        SetMidiTimeSource(SteadyTimeSource());
    }

    // One period of the main window's timers, in steps of 10 ms of the engine's clock and the
    // loopback's pace together, each step's due events played before it is rendered; the recorded
    // buffers reach the recorder before the timers tick, as they do between the timers' messages.
    void Step()
    {
        for (int i = 0; i < 10; ++i) {
            time.Now += 10000;
            PlayDueMidiEvents();
            pace.Advance(10ms);
        }
        Application->ProcessMessages();
        const double position = GetPosition(Midi->Clock, 0);
        for (int port = 1; port <= MidiPortCount; ++port)
            if (Midi->Piles[std::size_t(port)]->TrackCount > 0)
                Midi->Piles[std::size_t(port)]->SendDueEvents(position);
        Midi->PlaybackTick();
    }

    ManualTime time;
    TManualPace pace;
    // No card answers to this name: the synthesizer's output is the only recording source.
    std::unique_ptr<TMixerService> mixer = MakeAlsaMixer("hw:99");
    std::unique_ptr<TWaveInService> line = MakeRecordingLine(nullptr, pace.Maker());
    TMMWaveRecorder recorder{nullptr};
    uint8_t armed = 0;
    std::vector<std::string> Messages;
    TempFolder folder;
};

TEST_F(WaveExportExternalTest, WithoutACardTheFileHoldsTheScoresSound)
{
    const std::string file = folder.File("song.wav");
    recorder.SetFileName(file);
    Config->WAVEExportDevice = 0;
    armed = 1;
    const int64_t start = time.Now;
    StartWaveRecording();
    Midi->StartPlayback(CurrentScore);
    ASSERT_TRUE(Midi->Playing);
    for (int guard = 0; guard < 200 && Midi->Playing; ++guard)
        Step();
    ASSERT_FALSE(Midi->Playing);
    const double played = double(time.Now - start) / 1e6;
    EXPECT_EQ(armed, 0);
    EXPECT_EQ(Messages, std::vector<std::string>{"Written: " + file});

    const auto format = CommandOutput(
        std::string(Python) + " -c 'import sys, wave; w = wave.open(sys.argv[1]); print(w.getnchannels(), " +
        "w.getsampwidth(), w.getframerate(), w.getnframes())' '" + file + "'");
    ASSERT_TRUE(format);
    std::istringstream read(*format);
    int channels = 0, width = 0, rate = 0;
    long frames = 0;
    read >> channels >> width >> rate >> frames;
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(width, 1);
    EXPECT_EQ(rate, 11025);
    // Within one buffer of 2048 one-byte frames of the time played, which the last bar ends.
    EXPECT_NEAR(double(frames), played * 11025, 2048);
    EXPECT_GE(played, 8.0);

    // The notes of bars 1 to 3 against the last half of the rest bar, where even the reverb has died.
    const double notes = SoxRms(file, 0.2, 5.6);
    const double rest = SoxRms(file, 7.0, 1.0);
    EXPECT_GT(notes, 0.02);
    EXPECT_GE(rest, 0);
    EXPECT_LT(rest, 0.004);
}

// A playback stopped before the export leaves its notes in the synthesizer, where without a sound
// device nothing rendered them meanwhile: the export starts from silence all the same. It plays the
// rest bar alone, so its first quarter of a second is silence, every 8-bit sample at 128; the
// stopped playback's six notes, sounding there together from their starts, were loud.
TEST_F(WaveExportExternalTest, AnExportAfterAStoppedPlaybackStartsFromSilence)
{
    Midi->StartPlayback(CurrentScore);
    for (int step = 0; step < 30; ++step)
        Step();
    ASSERT_TRUE(Midi->Playing);
    Midi->StopPlayback();

    const std::string file = folder.File("rest.wav");
    recorder.SetFileName(file);
    Config->WAVEExportDevice = 0;
    armed = 1;
    CurrentScore->SetCursorBar(4);
    CurrentScore->SetCursorBeat(1);
    StartWaveRecording();
    Midi->StartPlayback(CurrentScore);
    for (int guard = 0; guard < 200 && Midi->Playing; ++guard)
        Step();
    ASSERT_FALSE(Midi->Playing);
    ASSERT_EQ(Messages, std::vector<std::string>{"Written: " + file});

    // 8-bit mono at 11025 Hz: a quarter of a second is 2756 samples.
    const std::string bytes = ReadTestFile(file);
    const std::size_t data = bytes.find("data");
    ASSERT_NE(data, std::string::npos);
    ASSERT_GE(bytes.size(), data + 8 + 2756);
    EXPECT_EQ(bytes.substr(data + 8, 2756), std::string(2756, char(128)));
}

} // namespace
