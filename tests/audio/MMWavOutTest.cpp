#include "audio/MMWavOut.h"

#include "FakeTimerService.h"
#include "audio/MMDSPMtr.h"
#include "audio/MMPCMSup.h"
#include "platform/audio/FakeWaveOut.h"
#include "tests/platform/PumpMessages.h"
#include "tests/support/TempFolder.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

// A source of bytes counting up from 0, as many as each buffer asks for, for BuffersLeft buffers
// (without end when negative), after which it gives nothing.
class TCountingSource : public TMMDSPComponent
{
public:
    TCountingSource() : TMMDSPComponent(nullptr) { PublishLinks(false, true); }

    void BufferLoad(PWaveHdr Header, bool& More) override
    {
        Header->dwBytesRecorded = 0;
        if (BuffersLeft == 0) {
            More = false;
            return;
        }
        for (std::uint32_t i = 0; i < Header->dwBufferLength; ++i)
            Header->lpData[i] = char(next++);
        Header->dwBytesRecorded = Header->dwBufferLength;
        if (BuffersLeft > 0)
            --BuffersLeft;
        More = BuffersLeft != 0;
    }

    int BuffersLeft = -1;

private:
    std::uint8_t next = 0;
};

std::string OutputCounting(std::size_t count)
{
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i)
        bytes += char(std::uint8_t(i));
    return bytes;
}

// A wave output fed 11025 Hz 8-bit mono by a counting source, on the fake device, with its events
// written to a log.
class WaveOut : public ::testing::Test
{
protected:
    WaveOut()
    {
        out.SetInput(&source);
        pcmBuildFormat(format, 8, 1, 11025);
        source.SetPWaveFormat(&format);
        const auto note = [this](const char* event) {
            return [this, event](TObject*) { log.push_back(event); };
        };
        out.OnError = note("error");
        out.OnStart = note("start");
        out.OnPause = note("pause");
        out.OnStop = note("stop");
        out.OnClose = note("close");
    }

    // Moves the device's clock and handles what it posted.
    void Play(std::chrono::microseconds elapsed)
    {
        service.Advance(elapsed);
        ASSERT_TRUE(HandleQueuedMessages());
    }

    // Handles messages until the output has stopped.
    void UntilStopped()
    {
        ASSERT_TRUE(PumpMessagesUntil([&] { return !(out.State() & wosStarted); }));
    }

    TFakeWaveOut service;
    TCountingSource source;
    TWaveFormatEx format{};
    TMMWaveOut out{nullptr};
    std::vector<std::string> log;
};

} // namespace

TEST_F(WaveOut, PropertiesKeepTheirBoundsAndStayWhileOpen)
{
    out.SetNumBuffers(1);
    EXPECT_EQ(out.NumBuffers(), 10);
    out.SetNumBuffers(600);
    EXPECT_EQ(out.NumBuffers(), 500);
    out.SetBufferSize(10);
    EXPECT_EQ(out.GetBufferSize(), 32);
    EXPECT_EQ(out.ProductName(), "Fake playing device");
    const struct
    {
        TMMDeviceId set, stored;
    } ids[] = {{MapperId, MapperId}, {1, InvalidId}, {-2, InvalidId}, {0, 0}};
    for (const auto& id : ids) {
        out.SetDeviceID(id.set);
        EXPECT_EQ(out.DeviceID(), id.stored) << id.set;
    }

    out.Open();
    EXPECT_EQ(out.State(), wosOpen);
    for (const auto& change :
         std::vector<std::function<void()>>{[&] { out.SetNumBuffers(4); }, [&] { out.SetBufferSize(4096); },
                                            [&] { out.SetDeviceID(MapperId); }}) {
        try {
            change();
            ADD_FAILURE() << "changed while open";
        } catch (const EMMWaveOutError& e) {
            EXPECT_STREQ(e.what(), "Change to property while device was open");
        }
    }
    EXPECT_EQ(out.NumBuffers(), 500);
    EXPECT_EQ(out.DeviceID(), 0);
}

TEST_F(WaveOut, ASourceThatEndsPlaysItsRingAndStopsAfterTheLastBuffer)
{
    source.BuffersLeft = 3;
    out.SetBufferSize(100);
    out.OnBufferFilled = [&](TObject*, PWaveHdr) { log.push_back("filled"); };
    out.OnBufferReady = [&](TObject*, PWaveHdr header) {
        log.push_back("played " + std::to_string(std::uint8_t(header->lpData[0])));
    };
    out.Start();
    EXPECT_EQ(log, (std::vector<std::string>{"filled", "filled", "filled", "start"}));
    log.clear();

    Play(10ms); // 110 frames: the first buffer
    Play(9ms);  // 209: the second
    EXPECT_EQ(log, (std::vector<std::string>{"played 0", "played 100"}));
    EXPECT_EQ(out.State(), wosOpen | wosStarted);
    Play(10ms); // 319: the third, after which the device pauses and the stop is posted
    UntilStopped();
    EXPECT_EQ(log, (std::vector<std::string>{"played 0", "played 100", "played 200", "stop"}));
    EXPECT_EQ(out.State(), wosOpen);
    EXPECT_EQ(service.Played, OutputCounting(300));
}

TEST_F(WaveOut, NothingToPlayFailsToStartAndCloses)
{
    source.BuffersLeft = 0;
    try {
        out.Start();
        ADD_FAILURE() << "started";
    } catch (const EMMWaveOutError& e) {
        EXPECT_STREQ(e.what(), "WaveOutStart:\n\rUnable to start device");
    }
    EXPECT_EQ(log, (std::vector<std::string>{"error", "stop", "close"}));
    EXPECT_EQ(out.State(), wosClosed);
    EXPECT_EQ(service.OpenPlaybacks(), 0u);
}

TEST_F(WaveOut, PauseHoldsThePositionAndRestartGoesOnFromIt)
{
    out.Start();
    Play(100ms); // 1102.5 frames fall due
    EXPECT_EQ(out.GetPosition(), 1102);
    out.Pause();
    EXPECT_EQ(out.State(), wosOpen | wosStarted | wosPaused);
    Play(1s);
    EXPECT_EQ(out.GetPosition(), 1102);
    out.Restart();
    Play(100ms);
    EXPECT_EQ(out.GetPosition(), 2204);
    EXPECT_EQ(service.Played, OutputCounting(2204));
    EXPECT_EQ(log, (std::vector<std::string>{"start", "pause"}));
}

TEST_F(WaveOut, ASecondOfPlayingIsCountedInTheTimeFormat)
{
    // 11025 Hz 8-bit mono: a frame is a byte. Buffers of 1000 bytes are handed back and filled
    // again as the second plays.
    out.SetBufferSize(1000);
    out.SetNumBuffers(3);
    out.Start();
    for (int i = 0; i < 10; ++i)
        Play(100ms);
    const struct
    {
        TMMTimeFormats format;
        std::int64_t position;
    } cases[] = {{tfByte, 11025}, {tfSample, 11025}, {tfMillisecond, 1000}};
    for (const auto& c : cases) {
        out.SetTimeFormat(c.format);
        EXPECT_EQ(out.GetPosition(), c.position) << c.format;
    }
    EXPECT_EQ(service.Played, OutputCounting(11025));
}

TEST_F(WaveOut, AStopDuringABufferHandlerCompletesAfterIt)
{
    out.SetBufferSize(100);
    out.OnBufferReady = [&](TObject*, PWaveHdr) {
        log.push_back("ready");
        out.Stop();
        log.push_back("stop asked");
    };
    out.Start();
    log.clear();
    Play(10ms);
    UntilStopped();
    EXPECT_EQ(log, (std::vector<std::string>{"ready", "stop asked", "stop"}));
    EXPECT_EQ(out.State(), wosOpen);
    // The stop dropped what the device held: the clock plays nothing more.
    Play(1s);
    EXPECT_EQ(service.Played, OutputCounting(110));
}

TEST(WaveOutOverAlsa, EveryBytePlaysAndTheOutputStopsAtTheEnd)
{
    TempFolder folder;
    const auto alsa =
        MakeAlsaWaveOut("pcm.!default { type file slave.pcm \"silent\" file \"" + folder.File("output.raw") +
                        "\" format \"raw\" }\npcm.silent { type null }\n");
    SetWaveOutService(alsa.get());
    {
        // A ring of 2 buffers for 7 of the source's: the refills answer the device's thread.
        TCountingSource source;
        source.BuffersLeft = 7;
        TMMWaveOut out(nullptr);
        out.SetInput(&source);
        TWaveFormatEx format{};
        source.SetPWaveFormat(&pcmBuildFormat(format, 16, 2, 44100));
        out.SetBufferSize(400);
        out.SetNumBuffers(2);
        out.Start();
        ASSERT_TRUE(PumpMessagesUntil([&] { return !(out.State() & wosStarted); }));
    }
    SetWaveOutService(nullptr);
    std::ifstream file(folder.File("output.raw"), std::ios::binary);
    const std::string played(std::istreambuf_iterator<char>(file), {});
    ASSERT_EQ(played.size(), 2800u);
    EXPECT_EQ(played, OutputCounting(2800));
}

// The load meter counts the output as a running device from its start to its stop, and the time
// its chain takes to give a buffer as the device's work; a start that fails leaves the count of
// the other devices as it was.
TEST_F(WaveOut, FeedsTheLoadMeter)
{
    TFakeTimerService timers;
    std::uint32_t now = 0;
    TMMDSPMeter meter([&now] { return now; });
    SetDSPMeter(&meter);
    struct Unset
    {
        ~Unset() { SetDSPMeter(nullptr); }
    } unset;
    // Each buffer takes its chain 10 ms.
    out.OnBufferLoad = [&now](TObject*, PWaveHdr, bool&) { now += 10; };

    out.Start();
    ASSERT_EQ(timers.Events().size(), 1u) << "the meter samples while the output runs";
    // The ten buffers of the ring filled in one 100 ms window: 100 x 0.1 + 0.05.
    timers.Fire(4);
    EXPECT_EQ(meter.Load(), 10);
    out.Stop();
    EXPECT_TRUE(timers.Events().empty());
    out.Close();

    // Another device runs; this output's start fails on its device number.
    MeterDeviceStarted();
    out.SetDeviceID(1);
    EXPECT_THROW(out.Start(), EMMWaveOutError);
    EXPECT_EQ(timers.Events().size(), 1u);
    MeterDeviceStopped();
    EXPECT_TRUE(timers.Events().empty());
}
