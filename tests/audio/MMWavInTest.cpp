#include "audio/MMWavIn.h"

#include "audio/MMPeak.h"
#include "platform/audio/FakeWaveIn.h"
#include "platform/vcl/Forms.h"
#include "tests/platform/PumpMessages.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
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

std::string Counting(int count)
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
    EXPECT_EQ(buffers[0] + buffers[1], Counting(4096));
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
    EXPECT_EQ(recorded, Counting(8000));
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
