#include "platform/midi/BuiltInSynth.h"

#include "platform/midi/MidiLibrary.h"
#include "platform/midi/SequencerDevices.h"
#include "platform/midi/SoundFontSource.h"
#include "platform/os/MemoryRoom.h"
#include "platform/ui/Forms.h"
#include "tests/platform/PumpMessages.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <new>
#include <thread>

namespace {

// A reading of the sound font that the test holds back: it gives the process's GM font, but only
// once the test lets it go on.
class TReadingGate
{
public:
    std::shared_ptr<TSoundFont> Read()
    {
        {
            std::unique_lock lock(mutex);
            ++reads;
            changed.notify_all();
            changed.wait(lock, [this] { return open; });
        }
        return BuiltInSoundFonts().WaitForFont();
    }
    void WaitUntilReading()
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return reads > 0 || open; });
    }
    void Open()
    {
        const std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
    int Reads()
    {
        const std::lock_guard lock(mutex);
        return reads;
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    int reads = 0;
    bool open = false;
};

// A source whose reading waits at the gate, and a synthesizer on it. The gate opens at the end in
// any case, so that no reading outlives its case.
class BuiltInSynthLoadTest : public testing::Test
{
protected:
    ~BuiltInSynthLoadTest() override { gate->Open(); }

    // Runs the steps on a thread of their own while the reading is held back, and says whether they
    // ended before it went on. The gate opens in any case, so that steps that wait for the reading
    // end too, late.
    bool EndWhileTheFontIsRead(const std::function<void()>& steps)
    {
        std::atomic<bool> ended = false;
        std::thread worker([&] {
            steps();
            ended = true;
        });
        const bool early = PumpMessagesUntil([&] { return ended.load(); });
        gate->Open();
        worker.join();
        return early;
    }

    // Listening on the calling thread, which renders.
    std::unique_ptr<TSynthListening> Listen(const TBuiltInSynth& on)
    {
        return on.Listen([this](const float* left, const float*, int frames) {
            for (int i = 0; i < frames; ++i)
                energy += double(left[i]) * left[i];
        });
    }
    // The energy of what the synthesizer makes in the next tenth of a second.
    double Energy(TSynthListening& listening)
    {
        energy = 0;
        listening.Render(4410);
        return energy;
    }

    std::shared_ptr<TReadingGate> gate = std::make_shared<TReadingGate>();
    TSoundFontSource fonts{[gate = gate] { return gate->Read(); }};
    TBuiltInSynth synth{fonts};
    double energy = 0;
};

// Silence, against a note of the GM font on a channel at full volume.
constexpr double Silent = 1e-6;
constexpr double Sounding = 1e-2;

// While the font is being read, the library opens the synthesizer, plays to it from its
// dispatcher, plays to it at once and closes it, and the synthesizer goes with its last port: none
// of it waits for the reading.
TEST_F(BuiltInSynthLoadTest, PortsOpenPlayAndCloseWhileTheFontIsRead)
{
    MidiDeviceList devices;
    devices.Outputs.push_back(synth.Device());
    ASSERT_TRUE(SetMidiDevices(std::move(devices)));
    TForm window(nullptr);
    const auto steps = [&] {
        const int32_t clock = OpenMidiClock(window.Handle());
        SetMidiClockTempo(clock, 1000);
        const int32_t port = OpenMidiOutPort(window.Handle(), 0, clock);
        EXPECT_NE(port, 0);
        gate->WaitUntilReading();
        for (const MidiRecord& record : {MidiRecord{0, 0xC0, 25, 0, 0}, MidiRecord{0, 0x90, 60, 100, 0},
                                         MidiRecord{480, 0x80, 60, 0, 0}})
            PutMidiOutEvent(port, record);
        StartMidiClock(clock);
        // The dispatcher plays them.
        while (MidiOutPending(port) > 0)
            std::this_thread::yield();
        PlayMidiOutNow(port, {0, 0xB0, 7, 90, 0});
        StopMidiClock(clock);
        CloseMidiOutPort(port);
        CloseMidiClock(clock);
    };
    EXPECT_TRUE(EndWhileTheFontIsRead(steps));
    EXPECT_TRUE(SetMidiDevices(DefaultMidiDevices({})));
    EXPECT_EQ(gate->Reads(), 1);
}

// Before the font is in, notes make no sound and the channels keep their settings; once it is in,
// notes sound with those settings, at once, without the synthesizer being made again.
TEST_F(BuiltInSynthLoadTest, NotesSoundOnceTheFontIsInWithTheSettingsGivenBefore)
{
    std::unique_ptr<MidiOutput> output;
    std::unique_ptr<TSynthListening> listening;
    const auto steps = [&] {
        output = synth.Device().Open();
        listening = Listen(synth);
        gate->WaitUntilReading();
        if (!output || !listening || listening->Driven())
            return;
        output->Send({0xB0, 7, 0}); // channel 1 silenced
        output->Send({0x91, 60, 100});
        EXPECT_LT(Energy(*listening), Silent);
        output->Send({0x81, 60, 0});
    };
    EXPECT_TRUE(EndWhileTheFontIsRead(steps));
    ASSERT_TRUE(output);
    ASSERT_TRUE(listening);
    if (listening->Driven())
        GTEST_SKIP() << "a sound device renders the synthesizer";

    ASSERT_TRUE(fonts.WaitForFont());
    output->Send({0x90, 64, 100});
    EXPECT_LT(Energy(*listening), Silent);
    output->Send({0x91, 64, 100});
    EXPECT_GT(Energy(*listening), Sounding);
}

// The font is read once: a synthesizer made after it is in sounds at once, and so does a second
// synthesizer on the same source.
TEST_F(BuiltInSynthLoadTest, TheFontIsReadOnceForEverySynthesizer)
{
    gate->Open();
    ASSERT_TRUE(fonts.WaitForFont());
    for (const TBuiltInSynth& each : {synth, TBuiltInSynth(fonts)}) {
        const std::unique_ptr<MidiOutput> output = each.Device().Open();
        ASSERT_TRUE(output);
        const std::unique_ptr<TSynthListening> listening = Listen(each);
        ASSERT_TRUE(listening);
        if (listening->Driven())
            GTEST_SKIP() << "a sound device renders the synthesizer";
        output->Send({0x90, 60, 100});
        EXPECT_GT(Energy(*listening), Sounding);
    }
    EXPECT_EQ(gate->Reads(), 1);
}

// How a promise of the reading's room ends.
struct TPromiseCase
{
    const char* Name;
    bool Room;     // the system has room for the reading
    bool Withdraw; // the reading is not wanted after all
    int Reads;
};

class SoundFontPromise : public testing::TestWithParam<TPromiseCase>
{
};

// The room promised to a reading asked for later is held until the reading ends, found no room, or is
// not wanted after all: then the room is taken by the font, or was never to be had, or goes back.
TEST_P(SoundFontPromise, HoldsTheReadingsRoomUntilItEnds)
{
    const TPromiseCase& c = GetParam();
    std::mutex gate;
    std::unique_lock reading(gate);
    int reads = 0;
    std::size_t promisedWhileReading = 0;
    const TSoundFontSource source(
        [&] {
            promisedWhileReading = PromisedRoom();
            const std::lock_guard waited(gate);
            ++reads;
            return std::shared_ptr<TSoundFont>();
        },
        [] { return std::size_t(150) << 20; });
    SetRoomAnswer([&c](std::size_t) { return c.Room; });

    source.PromiseRoom();
    EXPECT_EQ(PromisedRoom(), std::size_t(150) << 20);
    if (c.Withdraw) {
        source.WithdrawPromise();
    } else if (c.Room) {
        source.Prepare();
        // Reading: the promise stands until the reading has ended.
        reading.unlock();
        EXPECT_EQ(source.WaitForFont(), nullptr);
        EXPECT_EQ(promisedWhileReading, std::size_t(150) << 20);
    } else {
        EXPECT_THROW(source.Prepare(), std::bad_alloc);
    }
    SetRoomAnswer(nullptr);

    EXPECT_EQ(PromisedRoom(), 0u);
    EXPECT_EQ(reads, c.Reads);
}

INSTANTIATE_TEST_SUITE_P(Ends, SoundFontPromise,
                         testing::Values(TPromiseCase{"WhenTheReadingEnds", true, false, 1},
                                         TPromiseCase{"WhenThereIsNoRoom", false, false, 0},
                                         TPromiseCase{"WhenWithdrawn", true, true, 0}),
                         [](const testing::TestParamInfo<TPromiseCase>& info) {
                             return std::string(info.param.Name);
                         });

// Without the memory to read the font in, the source says so to whoever prepares it, once, and ends
// without a font: nobody who asks for it waits, and the reading never starts.
TEST(SoundFontSource, WithoutRoomForTheFontPreparingFailsOnceAndNobodyWaits)
{
    int reads = 0;
    std::size_t asked = 0;
    const TSoundFontSource source(
        [&reads] {
            ++reads;
            return std::shared_ptr<TSoundFont>();
        },
        [] { return std::size_t(150) << 20; });
    SetRoomAnswer([&asked](std::size_t bytes) {
        asked = bytes;
        return false;
    });

    EXPECT_THROW(source.Prepare(), std::bad_alloc);
    SetRoomAnswer(nullptr);

    EXPECT_EQ(asked, std::size_t(150) << 20);
    EXPECT_NO_THROW(source.Prepare());
    bool received = false;
    source.Subscribe([&received](const std::shared_ptr<TSoundFont>&) { received = true; });
    EXPECT_EQ(source.WaitForFont(), nullptr);
    EXPECT_FALSE(received);
    EXPECT_EQ(reads, 0);
}

} // namespace
