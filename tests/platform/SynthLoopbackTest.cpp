#include "platform/audio/SynthLoopback.h"

#include "platform/audio/FakeWaveIn.h"
#include "platform/midi/BuiltInSynth.h"
#include "tests/support/ManualPace.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The root mean square of 8-bit unsigned samples around their middle, 128.
double Rms8(const std::uint8_t* Bytes, std::size_t Count)
{
    double sum = 0;
    for (std::size_t i = 0; i < Count; ++i)
        sum += (Bytes[i] - 128.0) * (Bytes[i] - 128.0);
    return Count ? std::sqrt(sum / double(Count)) : 0;
}

// Buffers of 2048 bytes lent to a capture, 8-bit mono frames each, for as long as the object lives.
class LentBuffers
{
public:
    LentBuffers(TWaveCapture& Capture, std::size_t Count)
        : bytes(Count, std::vector<std::uint8_t>(2048)), buffers(Count)
    {
        for (std::size_t i = 0; i < Count; ++i) {
            buffers[i] = {bytes[i].data(), bytes[i].size(), 0};
            EXPECT_EQ(Capture.AddBuffer(&buffers[i]), CaptureDone);
        }
    }

private:
    std::vector<std::vector<std::uint8_t>> bytes;
    std::vector<TCaptureBuffer> buffers;
};

// What the capture recorded into the buffers it has given back, in order.
std::vector<std::uint8_t> Recorded(TWaveCapture& Capture)
{
    std::vector<std::uint8_t> recorded;
    while (TCaptureBuffer* buffer = Capture.NextDone())
        recorded.insert(recorded.end(), buffer->Data, buffer->Data + buffer->Recorded);
    return recorded;
}

TEST(SynthLoopback, WithoutACardTheRecordingLineIsTheSynthesizerInTheFormatsItCanMake)
{
    const auto line = MakeRecordingLine(nullptr);
    ASSERT_EQ(line->DeviceCount(), 1);
    EXPECT_EQ(line->DeviceName(0), "Synthesizer output");
    EXPECT_EQ(line->DeviceName(1), "");
    struct Case
    {
        int Device;
        TCaptureFormat Format;
        bool Taken;
    };
    const Case cases[] = {
        {0, {1, 11025, 8}, true},  {0, {2, 48000, 16}, true},  {0, {1, 8000, 16}, true},
        {-1, {2, 22050, 8}, true}, {0, {1, 7999, 8}, false},   {0, {1, 48001, 8}, false},
        {0, {3, 11025, 8}, false}, {0, {1, 11025, 24}, false}, {1, {1, 11025, 8}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Device << " " << c.Format.Channels << " " << c.Format.SampleRate
                                        << " " << c.Format.BitsPerSample);
        EXPECT_EQ(line->Supports(c.Device, c.Format), c.Taken);
    }
    std::unique_ptr<TWaveCapture> capture;
    EXPECT_EQ(line->Open(1, {1, 11025, 8}, 0, capture), -ENODEV);
    EXPECT_EQ(line->Open(0, {1, 7999, 8}, 0, capture), -EINVAL);
    EXPECT_FALSE(capture);
    EXPECT_FALSE(line->ErrorText(-ENODEV).empty());
}

// A card whose recording is a constant byte, so that what device 0 recorded tells its source.
TEST(SynthLoopback, DeviceZeroRecordsWhatTheSelectorChooses)
{
    auto owned = std::make_unique<TFakeWaveIn>();
    TFakeWaveIn& card = *owned;
    card.Devices = {"Card input", "Second card input"};
    card.Generator = [](std::uint64_t, std::uint8_t* Bytes, const TCaptureFormat&) { *Bytes = 0x42; };
    TManualPace pace;
    const auto line = MakeRecordingLine(std::move(owned), pace.Maker());
    EXPECT_EQ(line->DeviceCount(), 2);
    EXPECT_EQ(line->DeviceName(1), "Second card input");

    const TCaptureFormat format{1, 11025, 8};
    for (const bool synthesizer : {false, true}) {
        SCOPED_TRACE(synthesizer);
        SetSynthesizerRecorded(synthesizer);
        std::unique_ptr<TWaveCapture> capture;
        ASSERT_EQ(line->Open(0, format, 0, capture), CaptureDone);
        std::vector<std::uint8_t> bytes(100, 0);
        TCaptureBuffer buffer{bytes.data(), bytes.size(), 0};
        ASSERT_EQ(capture->AddBuffer(&buffer), CaptureDone);
        ASSERT_EQ(capture->Start(), CaptureDone);
        // 100 frames at 11025 Hz take a little over 9 ms.
        card.Advance(10ms);
        pace.Advance(10ms);
        ASSERT_EQ(capture->NextDone(), &buffer);
        // Nothing plays on the synthesizer: it records silence.
        EXPECT_EQ(bytes, std::vector<std::uint8_t>(100, synthesizer ? 0x80 : 0x42));
        capture->Stop();
        EXPECT_FALSE(pace.Running());
    }
    // The other devices are the card's whatever the selector chooses.
    std::unique_ptr<TWaveCapture> capture;
    EXPECT_EQ(line->Open(1, format, 0, capture), CaptureDone);
    EXPECT_EQ(card.OpenCaptures(), 1u);
    SetSynthesizerRecorded(false);
}

// The built-in synthesizer recorded without a sound device, rendered as the test moves the pace on,
// into 8-bit mono frames at 11025 Hz.
class SynthRecording : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(synth);
        // A note must sound from its start.
        ASSERT_TRUE(BuiltInSoundFonts().WaitForFont());
    }
    // The capture of the recording line, opened once the synthesizer has been given what comes first.
    void OpenCapture() { ASSERT_EQ(line->Open(0, {1, 11025, 8}, 0, capture), CaptureDone); }
    void Advance(int steps)
    {
        for (int step = 0; step < steps; ++step)
            pace.Advance(10ms);
    }

    TManualPace pace;
    const std::unique_ptr<TWaveInService> line = MakeRecordingLine(nullptr, pace.Maker());
    const std::unique_ptr<MidiOutput> synth = BuiltInSynthDevice().Open();
    std::unique_ptr<TWaveCapture> capture;
};

// Without a sound device the synthesizer is rendered as the pace moves: the recording is exactly
// as long as the time that passed, holds the note while it sounds and silence after it has died.
TEST_F(SynthRecording, RecordsTheSynthesizerAsLongAsTheTimeThatPassed)
{
    OpenCapture();
    // Four seconds fit into 22 buffers of 2048 bytes (45056 frames).
    const LentBuffers buffers(*capture, 22);
    ASSERT_EQ(capture->Start(), CaptureDone);
    synth->Send({0x90, 60, 100});
    Advance(100);
    synth->Send({0x80, 60, 0});
    Advance(300);
    capture->Stop();

    const std::vector<std::uint8_t> recorded = Recorded(*capture);
    // 4 s at 11025 Hz.
    ASSERT_EQ(recorded.size(), 44100u);
    EXPECT_EQ(capture->Position(), 44100u);
    // The first second, while the key is down, against the last, long after the note has died.
    EXPECT_GT(Rms8(recorded.data() + 1000, 10000), 1.5);
    EXPECT_LT(Rms8(recorded.data() + 33075, 11025), 0.5);
}

// Without a sound device nothing renders the synthesizer between recordings: notes it was given
// before, which a stopped playback ended and whose releases are still all to come, are not
// recorded. The recording starts from silence.
TEST_F(SynthRecording, TheRecordingStartsFromSilence)
{
    for (std::uint8_t key = 40; key < 64; ++key)
        synth->Send({0x90, key, 127});
    for (std::uint8_t key = 40; key < 64; ++key)
        synth->Send({0x80, key, 0});

    OpenCapture();
    // A quarter of a second, 2756 frames, fits into two buffers of 2048.
    const LentBuffers buffers(*capture, 2);
    ASSERT_EQ(capture->Start(), CaptureDone);
    Advance(25);
    capture->Stop();

    const std::vector<std::uint8_t> recorded = Recorded(*capture);
    ASSERT_EQ(recorded.size(), 2756u);
    EXPECT_EQ(recorded, std::vector<std::uint8_t>(2756, 0x80));
}

// A recording paused and started again goes on with what sounds: a note held across the pause is
// recorded on both sides of it. Only the first start silences what a stopped playback left.
TEST_F(SynthRecording, ARecordingResumedAfterAPauseKeepsTheNotesThatSound)
{
    OpenCapture();
    // Twice half a second, 5512 frames each, fit into six buffers of 2048.
    const LentBuffers buffers(*capture, 6);
    ASSERT_EQ(capture->Start(), CaptureDone);
    synth->Send({0x90, 60, 100});
    Advance(50);
    capture->Stop();
    ASSERT_EQ(capture->Start(), CaptureDone);
    Advance(50);
    capture->Stop();

    const std::vector<std::uint8_t> recorded = Recorded(*capture);
    ASSERT_EQ(recorded.size(), 11024u);
    // The note before the pause, and still after it.
    EXPECT_GT(Rms8(recorded.data() + 1000, 4000), 1.5);
    EXPECT_GT(Rms8(recorded.data() + 5512, 4000), 1.0);
}

} // namespace
