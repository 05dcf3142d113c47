#include "audio/MMWavIn.h"

#include "audio/MMPeak.h"
#include "platform/audio/FakeWaveIn.h"
#include "platform/ui/Forms.h"
#include "tests/platform/PumpMessages.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <numbers>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The message of the EMMWaveInError that Action raises; empty when it raises nothing.
template <class Action> std::string Raised(Action action)
{
    try {
        action();
    } catch (const EMMWaveInError& error) {
        return error.what();
    }
    return "";
}

// A wave input at 8000 Hz, 8-bit mono, over the fake recording service, whose frames count up
// from 0. Every buffer that goes down the chain is kept.
class WaveIn : public ::testing::Test
{
protected:
    WaveIn()
    {
        service.Devices = {"First", "Second"};
        service.Generator = [](std::uint64_t frame, std::uint8_t* bytes, const TCaptureFormat&) {
            *bytes = std::uint8_t(frame);
        };
        in = std::make_unique<TMMWaveIn>(nullptr);
        in->SetSampleRate(8000);
        in->OnBufferReady = [this](TObject*, PWaveHdr header) {
            buffers.emplace_back(header->lpData, header->dwBytesRecorded);
        };
        in->OnStop = [this](TObject*) { ++stops; };
        in->OnClose = [this](TObject*) { ++closes; };
        in->OnError = [this](TObject*) { ++errors; };
    }
    ~WaveIn() override { in.reset(); }

    std::vector<std::size_t> Sizes() const
    {
        std::vector<std::size_t> sizes;
        for (const std::string& buffer : buffers)
            sizes.push_back(buffer.size());
        return sizes;
    }

    TFakeWaveIn service;
    std::unique_ptr<TMMWaveIn> in;
    std::vector<std::string> buffers;
    int stops = 0;
    int closes = 0;
    int errors = 0;
};

std::string InputCounting(int count)
{
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes += char(std::uint8_t(i));
    return bytes;
}

} // namespace

TEST(MMWaveInDevices, WithoutARecordingDeviceOpenRaisesAfterOnError)
{
    TFakeWaveIn service;
    service.Devices.clear();
    TMMWaveIn in(nullptr);
    EXPECT_EQ(in.ProductName(), "No wave audio recording device found");
    int errors = 0;
    in.OnError = [&](TObject*) { ++errors; };
    EXPECT_EQ(Raised([&] { in.Open(); }), "No wave audio recording device found");
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(service.OpenCaptures(), 0u);
}

// A start that could not open the device leaves nothing started: a stop after it does nothing.
TEST(MMWaveInDevices, AStartWithoutARecordingDeviceLeavesNothingToStop)
{
    TFakeWaveIn service;
    service.Devices.clear();
    TMMWaveIn in(nullptr);
    int stops = 0;
    in.OnStop = [&](TObject*) { ++stops; };
    EXPECT_EQ(Raised([&] { in.Start(); }), "No wave audio recording device found");
    in.Stop();
    EXPECT_EQ(stops, 0);
    EXPECT_EQ(in.GetPosition(), 0);
}

TEST_F(WaveIn, ANumberNamingNoDeviceBecomesInvalidId)
{
    in->SetDeviceID(1);
    EXPECT_EQ(in->DeviceID(), 1);
    EXPECT_EQ(in->ProductName(), "Second");
    in->SetDeviceID(MapperId);
    EXPECT_EQ(in->DeviceID(), MapperId);
    EXPECT_EQ(in->ProductName(), "First");

    in->SetDeviceID(7);
    EXPECT_EQ(in->DeviceID(), InvalidId);
    EXPECT_EQ(in->ProductName(), "No wave audio recording device found");
    EXPECT_EQ(Raised([&] { in->Open(); }), "Invalid DeviceID");
    EXPECT_EQ(errors, 1);
}

TEST_F(WaveIn, PropertiesAreKeptInRange)
{
    in->SetSampleRate(4000);
    EXPECT_EQ(in->SampleRate(), 8000);
    in->SetSampleRate(200000);
    EXPECT_EQ(in->SampleRate(), 100000);
    in->SetNumBuffers(1);
    EXPECT_EQ(in->NumBuffers(), 10);
    in->SetNumBuffers(1000);
    EXPECT_EQ(in->NumBuffers(), 500);
    in->SetBufferSize(10);
    EXPECT_EQ(in->GetBufferSize(), 32);
    in->SetMode(mMultiChannel);
    EXPECT_EQ(in->Mode(), mMono);

    // The format follows the properties.
    in->SetMode(mStereo);
    in->SetBitLength(b16Bit);
    const TWaveFormatEx* format = in->GetPWaveFormat();
    EXPECT_EQ(format->nChannels, 2);
    EXPECT_EQ(format->wBitsPerSample, 16);
    EXPECT_EQ(format->nSamplesPerSec, 100000u);
    EXPECT_EQ(format->nBlockAlign, 4);
}

TEST_F(WaveIn, AChangeWhileOpenRaisesAndRecordingGoesOn)
{
    in->Start();
    service.Advance(256ms);
    ASSERT_TRUE(HandleQueuedMessages());
    ASSERT_EQ(buffers.size(), 1u);

    const std::function<void()> changes[] = {
        [&] { in->SetSampleRate(11025); }, [&] { in->SetNumBuffers(20); }, [&] { in->SetBufferSize(4096); },
        [&] { in->SetBitLength(b16Bit); }, [&] { in->SetMode(mStereo); },  [&] { in->SetDeviceID(0); },
    };
    for (const auto& change : changes)
        EXPECT_EQ(Raised(change), "Change to property while device was open");
    EXPECT_EQ(Raised([&] { in->SetSampleRate(8000); }), "");
    EXPECT_EQ(in->SampleRate(), 8000);
    EXPECT_EQ(in->GetBufferSize(), 2048);

    EXPECT_TRUE(in->IsStarted());
    service.Advance(256ms);
    ASSERT_TRUE(HandleQueuedMessages());
    EXPECT_EQ(Sizes(), (std::vector<std::size_t>{2048, 2048}));
    EXPECT_EQ(buffers[0] + buffers[1], InputCounting(4096));
    EXPECT_EQ(stops, 0);
}

// 1000 ms at 8000 bytes a second is 8000 bytes: three buffers of 2048 and 1856 of the fourth.
TEST_F(WaveIn, RecordingStopsAtMaxRecordTimeWithTheLastBufferCut)
{
    in->SetTimeFormat(tfMillisecond);
    in->SetMaxRecordTime(1000);
    in->Start();
    service.Advance(2s);
    ASSERT_TRUE(PumpMessagesUntil([&] { return stops == 1; }));
    EXPECT_EQ(Sizes(), (std::vector<std::size_t>{2048, 2048, 2048, 1856}));
    std::string recorded;
    for (const std::string& buffer : buffers)
        recorded += buffer;
    EXPECT_EQ(recorded, InputCounting(8000));
    EXPECT_FALSE(in->IsStarted());
    EXPECT_TRUE(in->IsOpened());

    // The limit in samples is the same 8000.
    in->SetTimeFormat(tfSample);
    EXPECT_EQ(in->MaxRecordTime(), 8000);

    // Nothing more arrives.
    service.Advance(1s);
    ASSERT_TRUE(HandleQueuedMessages());
    EXPECT_EQ(buffers.size(), 4u);
    EXPECT_EQ(stops, 1);
}

TEST_F(WaveIn, AStopFromOnBufferReadyCompletesAfterTheBuffer)
{
    int stopsInside = -1;
    in->OnBufferReady = [&](TObject*, PWaveHdr header) {
        buffers.emplace_back(header->lpData, header->dwBytesRecorded);
        in->Stop();
        stopsInside = stops;
    };
    in->Start();
    service.Advance(600ms); // two full buffers
    ASSERT_TRUE(PumpMessagesUntil([&] { return stops == 1; }));
    EXPECT_EQ(stopsInside, 0);
    EXPECT_EQ(Sizes(), std::vector<std::size_t>{2048});
    EXPECT_FALSE(in->IsStarted());

    // It starts again from the beginning.
    in->OnBufferReady = [&](TObject*, PWaveHdr header) {
        buffers.emplace_back(header->lpData, header->dwBytesRecorded);
    };
    in->Start();
    service.Advance(256ms);
    ASSERT_TRUE(HandleQueuedMessages());
    EXPECT_EQ(Sizes(), (std::vector<std::size_t>{2048, 2048}));
}

// A device that fills each buffer as soon as it is lent again (one that reads a file does) must
// not keep a single message going: each of the two messages queued takes its one buffer, and the
// buffers filled meanwhile wait for their own messages.
TEST_F(WaveIn, EachMessageTakesOneBuffer)
{
    in->OnBufferReady = [&](TObject*, PWaveHdr header) {
        buffers.emplace_back(header->lpData, header->dwBytesRecorded);
        // Bounded, so that a kit that takes every buffer back in one message still ends.
        if (buffers.size() < 50)
            service.Advance(256ms);
    };
    in->Start();
    service.Advance(512ms); // two full buffers
    ASSERT_TRUE(HandleQueuedMessages());
    EXPECT_EQ(buffers.size(), 2u);
    ASSERT_TRUE(HandleQueuedMessages());
    EXPECT_EQ(buffers.size(), 4u);
}

TEST_F(WaveIn, ACloseFromOnBufferReadyWaitsForTheStop)
{
    in->OnBufferReady = [&](TObject*, PWaveHdr) { in->Close(); };
    in->Start();
    service.Advance(256ms);
    ASSERT_TRUE(PumpMessagesUntil([&] { return closes == 1; }));
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(in->IsOpened());
    EXPECT_EQ(service.OpenCaptures(), 0u);
}

TEST_F(WaveIn, CloseOnAClosedDeviceDoesNothing)
{
    in->Close();
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(errors, 0);

    in->Open();
    in->Close();
    in->Close();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(service.OpenCaptures(), 0u);
}

TEST_F(WaveIn, AFailingStartClosesTheDeviceAndRaises)
{
    service.StartFailure = 5;
    EXPECT_EQ(Raised([&] { in->Start(); }), "WaveInStart:\n\rFake error 5");
    EXPECT_GE(errors, 1);
    EXPECT_FALSE(in->IsOpened());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(service.OpenCaptures(), 0u);
}

TEST_F(WaveIn, AFormatTheDeviceRefusesIsNotOpened)
{
    service.Accepts = [](int, const TCaptureFormat& format) { return format.BitsPerSample == 16; };
    EXPECT_FALSE(TMMCustomWaveIn::QueryFormat(0, in->GetPWaveFormat()));
    EXPECT_FALSE(TMMCustomWaveIn::QueryFormat(2, in->GetPWaveFormat()));
    EXPECT_EQ(Raised([&] { in->Open(); }), "WaveInOpen:\n\rThe actual device can''t record this format");
    EXPECT_EQ(service.OpenCaptures(), 0u);
    in->SetBitLength(b16Bit);
    EXPECT_TRUE(TMMCustomWaveIn::QueryFormat(MapperId, in->GetPWaveFormat()));
    in->Open();
    EXPECT_TRUE(in->IsOpened());
}

// The tuner's chain: the recording's format reaches the detector, which the device opens and
// starts with itself, and a 1000 Hz tone peaks at bin 2048.
TEST_F(WaveIn, FeedsThePeakDetector)
{
    service.Generator = [](std::uint64_t frame, std::uint8_t* bytes, const TCaptureFormat&) {
        *bytes = std::uint8_t(128 + std::lround(100 * std::sin(2 * std::numbers::pi * double(frame) / 8)));
    };
    TMMPeakDetect peak(nullptr);
    peak.SetFFTLength(16384);
    in->SetDeviceID(MapperId);
    in->SetOutput(&peak);
    ASSERT_NE(peak.GetPWaveFormat(), nullptr);
    EXPECT_EQ(peak.FrequencyToBin(1000), 2048);

    in->Start();
    EXPECT_TRUE(peak.IsStarted());
    service.Advance(256ms);
    ASSERT_TRUE(HandleQueuedMessages());
    ASSERT_EQ(buffers.size(), 1u);
    int best = 0;
    for (int k = 1; k < 8192; ++k)
        if (peak.GetPeak(k) > peak.GetPeak(best))
            best = k;
    EXPECT_EQ(best, 2048);

    in->Close();
    EXPECT_FALSE(peak.IsOpened());
}

TEST_F(WaveIn, CallbackModeIsRefused)
{
    std::string caption;
    SetModalResponder([&](TForm& form) {
        caption = form.Caption();
        return mrOk;
    });
    in->SetCallBackMode(cmCallback);
    SetModalResponder(nullptr);
    EXPECT_EQ(in->CallBackMode(), cmWindow);
    EXPECT_EQ(caption, "TMMWaveIn");

    in->Open();
    EXPECT_EQ(Raised([&] { in->SetCallBackMode(cmWindow); }), "Change to property while device was open");
}

namespace {

// The wave input of the fixture above in the thread callback mode: buffers reach the chain on the
// device's worker thread, where the handler keeps them under a lock the test waits on.
class WaveInThread : public WaveIn
{
protected:
    WaveInThread()
    {
        in->SetCallBackMode(cmThread);
        in->OnBufferReady = [this](TObject*, PWaveHdr header) { Deliver(header); };
        in->OnStop = [this](TObject*) {
            ++stops;
            stopThread = std::this_thread::get_id();
        };
    }

    // Keeps the buffer, and runs Then (on the worker) once the buffer is kept.
    void Deliver(PWaveHdr header, const std::function<void()>& Then = {})
    {
        {
            const std::lock_guard lock(mutex);
            buffers.emplace_back(header->lpData, header->dwBytesRecorded);
            workers.push_back(std::this_thread::get_id());
        }
        changed.notify_all();
        if (Then)
            Then();
    }

    std::size_t Delivered()
    {
        const std::lock_guard lock(mutex);
        return buffers.size();
    }

    // The deadline only keeps a broken case from hanging the run.
    bool WaitForBuffers(std::size_t count)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20), [&] { return buffers.size() >= count; });
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::thread::id> workers;
    std::thread::id stopThread;
};

} // namespace

TEST_F(WaveInThread, DeliversEveryBufferOnTheWorkerAndNoneAfterTheStop)
{
    in->Start();
    service.Advance(512ms);
    ASSERT_TRUE(WaitForBuffers(2));
    EXPECT_EQ(Sizes(), (std::vector<std::size_t>{2048, 2048}));
    EXPECT_EQ(buffers[0] + buffers[1], InputCounting(4096));
    EXPECT_NE(workers[0], std::this_thread::get_id());
    EXPECT_EQ(workers[0], workers[1]);

    in->Stop();
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(stopThread, std::this_thread::get_id());
    service.Advance(1s);
    ASSERT_TRUE(HandleQueuedMessages());
    EXPECT_EQ(Delivered(), 2u);

    // Started again it records from the beginning, and the device goes running.
    in->Start();
    service.Advance(256ms);
    ASSERT_TRUE(WaitForBuffers(3));
    EXPECT_EQ(buffers[2], InputCounting(2048));
}

// While the worker is inside the chain, a stop or a close from the user-interface thread waits for
// it, running the worker's calls to the user-interface thread meanwhile, so that nothing goes down
// the chain once the call has returned.
TEST_F(WaveInThread, StopAndCloseWaitForTheBufferInTheChain)
{
    const struct
    {
        const char* name;
        void (TMMCustomWaveIn::*call)();
        bool openAfter;
    } cases[] = {{"Stop", &TMMCustomWaveIn::Stop, true}, {"Close", &TMMCustomWaveIn::Close, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        buffers.clear();
        stops = 0;
        bool entered = false;
        bool left = false;
        int stopsWhileSynchronized = -1;
        in->OnBufferReady = [&](TObject*, PWaveHdr header) {
            {
                const std::lock_guard lock(mutex);
                entered = true;
            }
            changed.notify_all();
            SynchronizeFromDSPThread([&] { stopsWhileSynchronized = stops; });
            Deliver(header, [&] { left = true; });
        };
        in->Start();
        service.Advance(256ms);
        {
            std::unique_lock lock(mutex);
            ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(20), [&] { return entered; }));
        }
        (in.get()->*c.call)();
        EXPECT_TRUE(left);
        EXPECT_EQ(stopsWhileSynchronized, 0);
        EXPECT_EQ(stops, 1);
        EXPECT_EQ(in->IsOpened(), c.openAfter);
        service.Advance(1s);
        ASSERT_TRUE(HandleQueuedMessages());
        EXPECT_EQ(Delivered(), 1u);
    }
    EXPECT_EQ(service.OpenCaptures(), 0u);
}

// Asked for on the worker, inside the chain, a stop or a close completes on the user-interface
// thread once the buffer is done.
TEST_F(WaveInThread, AStopOrCloseFromTheChainCompletesOnTheUserInterfaceThread)
{
    const struct
    {
        const char* name;
        void (TMMCustomWaveIn::*call)();
        int closes;
    } cases[] = {{"Stop", &TMMCustomWaveIn::Stop, 0}, {"Close", &TMMCustomWaveIn::Close, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        buffers.clear();
        stops = closes = 0;
        int stopsInside = -1;
        in->OnBufferReady = [&](TObject*, PWaveHdr header) {
            Deliver(header, [&] {
                (in.get()->*c.call)();
                stopsInside = stops;
            });
        };
        in->Start();
        service.Advance(256ms);
        ASSERT_TRUE(PumpMessagesUntil([&] { return stops == 1 && closes == c.closes; }));
        EXPECT_EQ(stopsInside, 0);
        EXPECT_EQ(stopThread, std::this_thread::get_id());
        EXPECT_FALSE(in->IsStarted());
        service.Advance(1s);
        ASSERT_TRUE(HandleQueuedMessages());
        EXPECT_EQ(Delivered(), 1u);
    }
    EXPECT_EQ(service.OpenCaptures(), 0u);
}

TEST_F(WaveInThread, AnExceptionOnTheWorkerClosesTheDeviceAndIsReported)
{
    std::string reported;
    Application->OnException = [&](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            reported = e.what();
        }
    };
    in->OnBufferReady = [&](TObject*, PWaveHdr) { throw std::runtime_error("The chain broke"); };
    in->Start();
    service.Advance(256ms);
    const bool done = PumpMessagesUntil([&] { return !reported.empty(); });
    Application->OnException = nullptr;
    ASSERT_TRUE(done);
    EXPECT_EQ(reported, "The chain broke");
    EXPECT_GE(errors, 1);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(in->IsOpened());
    EXPECT_EQ(service.OpenCaptures(), 0u);
}

// Freed while it records, the device ends its worker first.
TEST_F(WaveInThread, FreedWhileRecording)
{
    in->Start();
    service.Advance(512ms);
    in.reset();
    EXPECT_EQ(service.OpenCaptures(), 0u);
}
