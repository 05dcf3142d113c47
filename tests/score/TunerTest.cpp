#include "EntryFixture.h"
#include "platform/audio/FakeWaveIn.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/TimerTicks.h"
#include "platform/ui/VirtualKeys.h"
#include "score/uPiste.h"
#include "shell/DlgMyMsg.h"
#include "tests/platform/PumpMessages.h"
#include "tests/support/FileCaptureDevice.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Translations.h"
#include "tools/DlgTuner.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

using namespace std::chrono_literals;

namespace {

// A tone of sines, each a frequency in Hz and an amplitude in 8-bit steps.
using Tone = std::vector<std::pair<double, double>>;

// E2, the low string of a guitar: 440 x 2^(-29 / 12).
constexpr double E2 = 82.4068892282;

// The tuner over a score of one track of the case's tuning, recording from the fake service, its
// timer moved by hand.
class TunerTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        MakeGrid(1, 1);
        Tune({64, 59, 55, 50, 45, 40});
        PlaceCursor(1, 1, 1);
        HoldTimers(true);
    }
    void TearDown() override
    {
        Tuner.reset();
        HoldTimers(false);
        EntryFixture::TearDown();
    }

    void Tune(const std::vector<int>& notes)
    {
        cPiste& track = *Score().FirstTrack;
        track.StringCount = int(notes.size());
        track.Tuning = {};
        for (std::size_t i = 0; i < notes.size(); ++i)
            track.Tuning[i + 1] = notes[i];
    }

    // Shown, then activated, as the window system does it.
    TFTuner& Open()
    {
        Tuner = std::make_unique<TFTuner>(Application);
        Tuner->Show();
        Tuner->FormActivate();
        return *Tuner;
    }

    void Play(const Tone& tone)
    {
        Service.Generator = [tone](std::uint64_t frame, std::uint8_t* bytes, const TCaptureFormat& format) {
            double sample = 128;
            for (const auto& [frequency, amplitude] : tone)
                sample += amplitude *
                          std::sin(2 * std::numbers::pi * frequency * double(frame) / format.SampleRate);
            *bytes = std::uint8_t(std::lround(sample));
        };
    }

    // One buffer of 2048 samples reaches the detector, then the timer ticks once.
    void Tick()
    {
        Service.Advance(256ms);
        ASSERT_TRUE(HandleQueuedMessages());
        AdvanceTimers(100);
    }

    std::vector<int> NeedleAfterTicks(int ticks)
    {
        std::vector<int> positions;
        for (int i = 0; i < ticks; ++i) {
            Tick();
            positions.push_back(Tuner->NeedlePosition());
        }
        return positions;
    }

    TColor DisplayPixel(int x, int y) const { return Tuner->Display().Canvas().Pixels(x, y); }
    static TColor Centre(const TImage& lamp) { return lamp.Picture().Canvas().Pixels(8, 8); }

    TFakeWaveIn Service;
    std::unique_ptr<TFTuner> Tuner;
};

} // namespace

TEST(TunerNotes, FrequenciesAndSharpNames)
{
    const struct
    {
        int note;
        double frequency;
        const char* name;
    } cases[] = {
        {69, 440.0, "A"},         {57, 220.0, "A"},          {40, E2, "E"},
        {28, E2 / 2, "E"},        {61, 277.182630977, "C#"}, {70, 466.163761518, "A#"},
        {24, 32.7031956626, "C"}, {83, 987.766602512, "B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_NEAR(TFTuner::NoteFrequency(c.note), c.frequency, 1e-6);
        EXPECT_EQ(TFTuner::NoteName(c.note), c.name);
    }
}

TEST_F(TunerTest, ASixStringTrackShowsItsStringsAndStartsOnTheLowE)
{
    TFTuner& tuner = Open();
    const char* captions[] = {"E", "B", "G", "D", "A", "E"};
    const int tags[] = {64, 59, 55, 50, 45, 40};
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tuner.C[std::size_t(i)]->Caption(), captions[i - 1]);
        EXPECT_EQ(tuner.C[std::size_t(i)]->Tag(), tags[i - 1]);
        EXPECT_TRUE(tuner.C[std::size_t(i)]->Visible());
    }
    EXPECT_FALSE(tuner.C[7]->Visible());
    EXPECT_FALSE(tuner.C[7]->Enabled());
    EXPECT_TRUE(tuner.C[6]->Down());
    EXPECT_EQ(tuner.TargetNote(), 40);
    EXPECT_NEAR(tuner.StringFrequency(), E2, 1e-6);
    // Only the chosen string's note is white: the high E is two octaves up.
    EXPECT_EQ(tuner.C[6]->Font().Color(), clWhite);
    EXPECT_EQ(tuner.C[1]->Font().Color(), TColor(0x808080));
    EXPECT_TRUE(tuner.Timer1->Enabled());
    EXPECT_TRUE(tuner.MMWaveIn1->IsStarted());
}

// As soon as it shows, before its input is open and any sound has come in, the tuner names its
// strings, lights the low E and paints its display: the needle upright from (125, 23) down and the
// lit centre lamp at (117, 2), centre (125, 10); side lamp k = 1 at (132, 4), centre (140, 12), off.
// The window holds a designer, for the form designer's sake: at run time it keeps the window's
// height, draws nothing and leaves the window's messages alone.
TEST_F(TunerTest, ItsDesignerLeavesTheWindowAlone)
{
    TFTuner& tuner = Open();
    ASSERT_NE(tuner.MMDesigner1, nullptr);
    EXPECT_EQ(tuner.MMDesigner1->Owner(), &tuner);
    EXPECT_EQ(tuner.MMDesigner1->RuntimeHeight(), -1);
    EXPECT_FALSE(tuner.MMDesigner1->Update());
    EXPECT_FALSE(tuner.MMDesigner1->Hooked());
    EXPECT_EQ(tuner.MMDesigner1->DesignTimer(), nullptr);
    EXPECT_EQ(tuner.MMDesigner1->Drawings(), 0);
    // The skin's height.
    EXPECT_EQ(tuner.Height(), 160);
}

TEST_F(TunerTest, ShowsItsStringsAndItsDisplayAtOnce)
{
    Tuner = std::make_unique<TFTuner>(Application);
    Tuner->Show();
    EXPECT_EQ(Service.OpenCaptures(), 0u);
    const char* captions[] = {"E", "B", "G", "D", "A", "E"};
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(Tuner->C[std::size_t(i)]->Caption(), captions[i - 1]) << i;
    EXPECT_TRUE(Tuner->C[6]->Down());
    EXPECT_EQ(Tuner->C[6]->Font().Color(), clWhite);
    TPaintBox& display = *Tuner->ZoneAff;
    EXPECT_EQ(ShownPixel(display, Point(125, 10)), Centre(*Tuner->PV2));
    EXPECT_EQ(ShownPixel(display, Point(125, 30)), clBlack);
    EXPECT_EQ(ShownPixel(display, Point(140, 12)), Centre(*Tuner->PR1));
}

// A bass's low E (41.2 Hz) lies below 60 Hz: it is measured an octave up, and its own button is
// the one lit. Tracks of fewer than four strings show only their own buttons.
TEST_F(TunerTest, StartsOnTheHighestStringNumberAndRaisesALowString)
{
    const struct
    {
        const char* name;
        std::vector<int> tuning;
        int chosen, target;
        double frequency;
    } cases[] = {
        {"bass", {43, 38, 33, 28}, 4, 40, E2},
        {"seven strings", {64, 59, 55, 50, 45, 40, 35}, 7, 35, 61.7354126570},
        {"two strings", {64, 59}, 2, 59, 246.941650628},
        {"one string below 60 Hz", {30}, 1, 42, 92.4986056779},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tune(c.tuning);
        TFTuner& tuner = Open();
        for (int i = 1; i <= 7; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(tuner.C[std::size_t(i)]->Visible(), i <= int(c.tuning.size()));
            EXPECT_EQ(tuner.C[std::size_t(i)]->Down(), i == c.chosen);
            EXPECT_EQ(tuner.C[std::size_t(i)]->Font().Color(), i == c.chosen ? clWhite : TColor(0x808080));
        }
        EXPECT_EQ(tuner.TargetNote(), c.target);
        EXPECT_NEAR(tuner.StringFrequency(), c.frequency, 1e-6);
        // In silence no octave above the target is louder, so the tick centres the fine scale on the
        // target itself.
        Tick();
        EXPECT_NEAR(tuner.CentreFrequency(), c.frequency, 1e-6);
    }
}

TEST_F(TunerTest, InSilenceTheNeedleDriftsOneStepATickToTheLowEnd)
{
    Open();
    EXPECT_EQ(NeedleAfterTicks(8), (std::vector<int>{-1, -2, -3, -4, -5, -6, -6, -6}));
    EXPECT_EQ(Tuner->NeedleTarget(), -6);
}

// After the string sounded, the fading of its sound below a fifth of the loudest leaves the
// needle where the string was. The tone lies on bin 168 (8000 / 16384 Hz a bin), the bin of E2
// (82.41 Hz / 0.488 = 168.8, cut), which no other fine step shares: 2^(-1 / 120) x E2 falls in
// bin 167 and 2^(1 / 120) x E2 in bin 169.
TEST_F(TunerTest, SilenceAfterAToneLeavesTheNeedle)
{
    Open();
    Play({{168 * 8000.0 / 16384, 100}});
    EXPECT_EQ(NeedleAfterTicks(2), (std::vector<int>{0, 0}));
    EXPECT_EQ(Tuner->NeedleTarget(), 0);
    Play({});
    EXPECT_EQ(NeedleAfterTicks(5), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(Tuner->NeedleTarget(), 0);
}

// A tone a semitone above on bin 180 (87.9 Hz, between fine steps 10 and 11) after E2 on bin 168:
// once the three frames hold only the new tone, its sum against a fifth of E2's decides whether the
// needle target leaves 0 for the end lamp.
TEST_F(TunerTest, AWeakerToneMovesTheNeedleOnlyFromAFifthOfTheLoudest)
{
    struct Case
    {
        double amplitude; // of the second tone, the first being 100
        int target;
    };
    for (const Case& c : {Case{30, 6}, Case{22, 6}, Case{18, 0}, Case{10, 0}}) {
        SCOPED_TRACE(c.amplitude);
        Open();
        Play({{168 * 8000.0 / 16384, 100}});
        NeedleAfterTicks(3);
        ASSERT_EQ(Tuner->NeedleTarget(), 0);
        Play({{180 * 8000.0 / 16384, c.amplitude}});
        NeedleAfterTicks(4);
        EXPECT_EQ(Tuner->NeedleTarget(), c.target);
        Tuner.reset();
    }
}

// F#2, two semitones above E2: the sums peak at fine step 15, beyond the lamps, so the needle
// climbs to the end lamp and stays there, lit.
TEST_F(TunerTest, APeakBeyondTheLampsPinsTheEndLamp)
{
    Open();
    Play({{E2 * std::pow(2.0, 2 / 12.0), 100}});
    EXPECT_EQ(NeedleAfterTicks(8), (std::vector<int>{1, 2, 3, 4, 5, 6, 6, 6}));
    EXPECT_EQ(Tuner->NeedleTarget(), 6);
    // Lamp 6 at (105 - 8 + 125, 47 - 8 + 10) = (222, 49); its centre (230, 57). The centre lamp at
    // (117, 2), centre (125, 10), is off.
    EXPECT_EQ(DisplayPixel(230, 57), Centre(*Tuner->PR2));
    EXPECT_EQ(DisplayPixel(125, 10), Centre(*Tuner->PV1));
    EXPECT_NE(Centre(*Tuner->PR2), Centre(*Tuner->PR1));
}

// A string heard mostly through its second harmonic is measured there: the chosen note is an
// octave above the target, and the needle centres on the harmonic.
TEST_F(TunerTest, AStrongerSecondHarmonicLiftsTheChosenNoteAnOctave)
{
    Open();
    Play({{E2, 25}, {2 * E2, 90}});
    NeedleAfterTicks(3);
    EXPECT_EQ(Tuner->TargetNote(), 40);
    EXPECT_EQ(Tuner->ChosenNote(), 52);
    EXPECT_NEAR(Tuner->CentreFrequency(), 2 * E2, 1e-6);
    EXPECT_EQ(Tuner->NeedleTarget(), 0);
    EXPECT_EQ(Tuner->NeedlePosition(), 0);

    // Bar b of note 24 + b covers x 5b .. 5b + 3 up from the bottom row: note 40 (b = 16) in green,
    // the chosen 52 (b = 28) in yellow; x 84 is the gap after bar 16.
    const struct
    {
        int x, y;
        TColor color;
    } pixels[] = {
        {80, 86, 0x008000},
        {83, 86, 0x008000},
        {84, 86, TFTuner::Background},
        {140, 86, 0x00FFFF},
        {143, 86, 0x00FFFF},
        // The needle at 0 runs from (125, 210 - round(200 / 1.07)) = (125, 23) down to the pivot,
        // 3 pixels wide.
        {124, 60, clBlack},
        {125, 30, clBlack},
        {126, 86, clBlack},
        {125, 10, Centre(*Tuner->PV2)}, // the lit centre lamp above the needle's tip
    };
    for (const auto& p : pixels) {
        SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
        EXPECT_EQ(DisplayPixel(p.x, p.y), p.color);
    }
}

// Lamp k = -1 at (-15 - 8 + 125, 2 - 8 + 10) = (102, 4), centre (110, 12), lights after the first
// silent tick; the centre lamp is off.
TEST_F(TunerTest, TheNeedlesLampLights)
{
    Open();
    Tick();
    EXPECT_EQ(DisplayPixel(110, 12), Centre(*Tuner->PR2));
    EXPECT_EQ(DisplayPixel(125, 10), Centre(*Tuner->PV1));
    // Lamp k = 1 at (15 - 8 + 125, 4) = (132, 4) is off.
    EXPECT_EQ(DisplayPixel(140, 12), Centre(*Tuner->PR1));
}

TEST_F(TunerTest, TheHelpAndExitHintsComeFromTheSharedDialogTexts)
{
    const TStringList saved = PatchLines;
    UsePatch({Section("DLG_000", {{5, "Help"}, {6, "Apply"}, {7, "Close"}})});
    TFTuner& tuner = Open();
    PatchLines = saved;
    EXPECT_EQ(tuner.BT_Aide->Hint(), "Help");
    EXPECT_EQ(tuner.Image_Exit->Hint(), "Close");
}

TEST_F(TunerTest, WithoutARecordingDeviceTheKitsMessageShowsOnce)
{
    Service.Devices.clear();
    std::vector<std::string> messages;
    SetModalResponder([&](TForm& form) {
        if (const auto* box = dynamic_cast<TFMyMsg*>(&form))
            messages.push_back(box->Texte->Caption());
        return mrOk;
    });
    TFTuner& tuner = Open();
    tuner.FormActivate();
    EXPECT_EQ(messages, std::vector<std::string>{"No wave audio recording device found"});
    EXPECT_FALSE(tuner.Timer1->Enabled());
    tuner.Close();
}

TEST_F(TunerTest, ClosingStopsTheTimerAndTheInput)
{
    const struct
    {
        const char* name;
        std::function<void(TFTuner&)> close;
    } cases[] = {
        {"close", [](TFTuner& tuner) { tuner.Close(); }},
        {"escape",
         [](TFTuner& tuner) {
             WORD key = VK_ESCAPE;
             tuner.OnKeyDown(&tuner, key, {});
         }},
        {"exit picture", [](TFTuner& tuner) { tuner.Image_Exit->OnClick(tuner.Image_Exit); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFTuner& tuner = Open();
        Tick();
        ASSERT_EQ(tuner.NeedlePosition(), -1);
        c.close(tuner);
        EXPECT_FALSE(tuner.Timer1->Enabled());
        EXPECT_FALSE(tuner.MMWaveIn1->IsStarted());
        // Another string resets the needle.
        tuner.C[1]->Click();
        EXPECT_EQ(tuner.TargetNote(), 64);
        EXPECT_EQ(tuner.NeedlePosition(), 0);
    }
}

// Tones made by sox, recorded through ALSA from a device that reads them from a file, a tick after
// each buffer: the needle settles within a step of the tone's offset in tenths of a semitone, 80
// cents pins the end lamp, and a stronger second harmonic lifts the chosen note an octave.
// The device reads the file as fast as buffers are lent to it, so each buffer is lent again and
// filled while the ones before it still wait for their messages.
TEST_F(TunerTest, TonesRecordedThroughAlsa)
{
    if (std::system("command -v sox > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "sox is not installed";
    const struct
    {
        const char* name;
        int string, note;
    } strings[] = {{"E2", 6, 40}, {"A2", 5, 45}};
    const struct
    {
        int cents;
        bool harmonic;
        int needle, chosenOctave;
    } tones[] = {
        {0, false, 0, 0},    {20, false, 2, 0}, {-20, false, -2, 0}, {40, false, 4, 0},
        {-40, false, -4, 0}, {80, false, 6, 0}, {-80, false, -6, 0}, {0, true, 0, 12},
    };
    for (const auto& s : strings) {
        for (const auto& t : tones) {
            SCOPED_TRACE(std::string(s.name) + " " + std::to_string(t.cents) +
                         (t.harmonic ? " harmonic" : ""));
            const double frequency = TFTuner::NoteFrequency(s.note) * std::pow(2.0, t.cents / 1200.0);
            const std::string hz = std::to_string(frequency);
            TempFolder folder;
            const std::string path = folder.File("tone.raw");
            // A plucked string, or a sine under its twice stronger octave.
            const std::string synth = t.harmonic ? "synth 3 sine " + hz + " sine " +
                                                       std::to_string(2 * frequency) + " remix 1v0.25,2v0.7"
                                                 : "synth 3 pluck " + hz;
            ASSERT_EQ(std::system(("sox -r 48000 -c 2 -n -r 8000 -b 8 -e unsigned-integer -c 1 -t raw '" +
                                   path + "' " + synth)
                                      .c_str()),
                      0);
            const auto alsa = MakeAlsaWaveIn(FileCaptureDevice(path));
            SetWaveInService(alsa.get());
            TFTuner& tuner = Open();
            tuner.C[std::size_t(s.string)]->Click();
            int buffers = 0;
            // Three seconds are 11 buffers of 2048 samples and a part; 9 ticks move the needle to any
            // lamp. What the device reads past the end of the file is no tone.
            tuner.MMPeakDetect1->OnBufferReady = [&](TObject*, PWaveHdr) {
                if (++buffers <= 9)
                    AdvanceTimers(100);
            };
            EXPECT_TRUE(PumpMessagesUntil([&] { return buffers >= 9; }));
            EXPECT_EQ(tuner.ChosenNote(), s.note + t.chosenOctave);
            EXPECT_NEAR(tuner.NeedlePosition(), t.needle, std::abs(t.needle) == 6 ? 0 : 1);
            Tuner.reset();
            SetWaveInService(&Service);
        }
    }
}
