/*
 * Runs the same capture interface over two services: the ALSA one, fed from a file, and a fake
 * whose clock moves only when a test advances it. A test opens a capture on a window, lends it
 * buffers and starts it; each buffer handed back posts a notice to the window and waits in the
 * capture until NextDone takes it. Notices and finished buffers are therefore checked separately,
 * and the message queue must be handled before notices are counted.
 */
#include "platform/audio/WaveIn.h"

#include "PumpMessages.h"
#include "platform/audio/FakeWaveIn.h"
#include "tests/support/FileCaptureDevice.h"
#include "tests/support/TempFolder.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

// One byte a frame at 8 frames a millisecond, so byte counts and frame counts are the same in the
// tests that use it.
const TCaptureFormat Mono8{1, 8000, 8};
const TCaptureFormat Stereo16{2, 44100, 16};

// A window that counts the buffers a capture says it handed back.
class CaptureWindow
{
public:
    // The handler keeps a pointer to this object, so the object must stay where it was built until
    // the destructor frees the window. The notices are declared before the handle and so exist
    // before the window does.
    CaptureWindow()
        : handle(AllocateHWnd([this](TMessage& message) {
              if (message.Msg == MM_WIM_DATA)
                  notices.push_back(message.WParam);
          }))
    {
    }
    ~CaptureWindow() { DeallocateHWnd(handle); }

    HWND Handle() const { return handle; }
    // The handles of the captures that posted, one for each notice.
    std::vector<WPARAM> notices;

private:
    HWND handle;
};

// Buffers of one size, lent in turn.
struct Buffers
{
    // Each header points into its own byte vector and starts with nothing recorded. The captures
    // fill these bytes in place, so neither vector may be resized while a buffer is lent.
    Buffers(std::size_t count, std::size_t size)
        : bytes(count, std::vector<std::uint8_t>(size)), headers(count)
    {
        for (std::size_t i = 0; i < count; ++i)
            headers[i] = {bytes[i].data(), size, 0};
    }
    std::vector<std::vector<std::uint8_t>> bytes;
    std::vector<TCaptureBuffer> headers;
};

// The buffers handed back so far, in order.
std::vector<TCaptureBuffer*> TakeDone(TWaveCapture& capture)
{
    // NextDone removes what it returns and gives null when nothing is finished, so a second call
    // here lists only buffers finished since the first.
    std::vector<TCaptureBuffer*> done;
    while (TCaptureBuffer* buffer = capture.NextDone())
        done.push_back(buffer);
    return done;
}

std::string Recorded(const TCaptureBuffer& buffer)
{
    // Takes the recorded bytes only, so whatever lies behind them in a part-filled buffer does not
    // enter a comparison.
    return {reinterpret_cast<const char*>(buffer.Data), buffer.Recorded};
}

std::string Noise(std::size_t size)
{
    std::string bytes(size, '\0');
    // The fixed seed gives the same bytes on every run, and the unsigned arithmetic wraps by
    // definition. The top byte of each step is kept: the first step gives 1022226848, whose top
    // byte is 60. Bytes without a simple pattern make lost or swapped pieces show up.
    std::uint32_t seed = 5;
    for (char& byte : bytes) {
        seed = seed * 1664525 + 1013904223;
        byte = char(seed >> 24);
    }
    return bytes;
}

} // namespace

TEST(AlsaWaveIn, RecordsTheFileDevicesBytesExactly)
{
    const struct
    {
        const char* name;
        TCaptureFormat format;
        std::size_t bufferSize, recorded;
    } cases[] = {
        {"8-bit mono", Mono8, 1000, 1000},
        // 1002 bytes hold 250 frames of 4 bytes: the 2 left over stay empty.
        {"16-bit stereo", Stereo16, 1002, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string input = Noise(2500);
        WriteTestFile(folder.File("input.raw"), input);
        const auto service = MakeAlsaWaveIn(FileCaptureDevice(folder.File("input.raw")));
        CaptureWindow window;
        std::unique_ptr<TWaveCapture> capture;
        ASSERT_EQ(service->Open(WaveInMapper, c.format, window.Handle(), capture), CaptureDone);
        Buffers buffers(3, c.bufferSize);
        for (TCaptureBuffer& header : buffers.headers)
            ASSERT_EQ(capture->AddBuffer(&header), CaptureDone);
        ASSERT_EQ(capture->Start(), CaptureDone);

        // The capture records on a thread of its own, so the test has to pump messages until all
        // three notices have come.
        ASSERT_TRUE(PumpMessagesUntil([&] { return window.notices.size() == 3; }));
        EXPECT_EQ(window.notices, std::vector<WPARAM>(3, capture->Handle()));
        const auto done = TakeDone(*capture);
        ASSERT_EQ(done.size(), 3u);
        std::string recorded;
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(done[i], &buffers.headers[i]);
            EXPECT_EQ(done[i]->Recorded, c.recorded);
            recorded += Recorded(*done[i]);
        }
        // The three buffers hold 3000 bytes but the file only 2500, so just the part that came
        // from the file is compared.
        EXPECT_EQ(recorded.substr(0, input.size()), input);
        // The position counts frames, not bytes: 3000 for mono and 3000 / 4 = 750 for stereo.
        EXPECT_EQ(capture->Position(), 3 * c.recorded / std::size_t(c.format.FrameBytes()));
        // Closed while its thread waits for a buffer: the thread ends, and nothing more comes.
        capture.reset();
        ASSERT_TRUE(HandleQueuedMessages());
        EXPECT_EQ(window.notices.size(), 3u);
    }
}

TEST(AlsaWaveIn, ListsTheDefaultDeviceAndAsksItsParameters)
{
    TempFolder folder;
    WriteTestFile(folder.File("input.raw"), "x");
    const auto service = MakeAlsaWaveIn(FileCaptureDevice(folder.File("input.raw")));
    ASSERT_EQ(service->DeviceCount(), 1);
    EXPECT_EQ(service->DeviceName(0), "default");
    EXPECT_EQ(service->DeviceName(1), "");
    EXPECT_TRUE(service->Supports(WaveInMapper, Mono8));
    EXPECT_TRUE(service->Supports(0, Stereo16));
    // With one device, 0 is the only valid index besides the mapper; index 1 is refused even with
    // a format that device 0 takes.
    EXPECT_FALSE(service->Supports(1, Mono8));
    EXPECT_FALSE(service->Supports(0, {3, 8000, 8}));
    EXPECT_FALSE(service->Supports(0, {1, 8000, 24}));

    CaptureWindow window;
    std::unique_ptr<TWaveCapture> capture;
    const int result = service->Open(1, Mono8, window.Handle(), capture);
    EXPECT_NE(result, CaptureDone);
    EXPECT_EQ(capture, nullptr);
    EXPECT_NE(service->ErrorText(result), "");
}

TEST(AlsaWaveIn, AConfigurationWithoutADefaultDeviceListsNone)
{
    // The first text is well formed but defines no default device, the second breaks off inside a
    // definition. Both must end in an empty list.
    for (const char* configuration : {"pcm.silent { type null }\n", "pcm.broken { type"}) {
        SCOPED_TRACE(configuration);
        const auto service = MakeAlsaWaveIn(configuration);
        EXPECT_EQ(service->DeviceCount(), 0);
        EXPECT_FALSE(service->Supports(WaveInMapper, Mono8));
    }
}

namespace {

// The fake service with one open 8 kHz 8-bit mono capture, whose frames count up from 0.
class FakeCapture : public ::testing::Test
{
protected:
    FakeCapture()
    {
        // A frame's value is its number modulo 256, so frame 920 records as 152. The bytes thus
        // tell which frames a buffer received.
        service.Generator = [](std::uint64_t frame, std::uint8_t* bytes, const TCaptureFormat&) {
            *bytes = std::uint8_t(frame);
        };
        // The capture is opened through WaveInService, which gives the fake while it exists.
        // EXPECT is used because ASSERT returns from its function, which a constructor does not
        // allow.
        EXPECT_EQ(WaveInService().Open(WaveInMapper, Mono8, window.Handle(), capture), CaptureDone);
    }

    void Lend(TCaptureBuffer& buffer) { ASSERT_EQ(capture->AddBuffer(&buffer), CaptureDone); }

    // The notices the window has had once the queued messages are handled.
    std::size_t Notices()
    {
        // Notices are posted, not sent, so without this the count would lag behind the capture.
        EXPECT_TRUE(HandleQueuedMessages());
        return window.notices.size();
    }

    TFakeWaveIn service;
    CaptureWindow window;
    std::unique_ptr<TWaveCapture> capture;
};

std::string Counting(int from, int count)
{
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes += char(std::uint8_t(from + i));
    return bytes;
}

} // namespace

TEST_F(FakeCapture, FillsTheLentBuffersInOrderAsItsClockMoves)
{
    Buffers buffers(2, 100);
    Lend(buffers.headers[0]);
    Lend(buffers.headers[1]);
    ASSERT_EQ(capture->Start(), CaptureDone);

    service.Advance(10ms); // 80 frames
    EXPECT_EQ(Notices(), 0u);
    EXPECT_EQ(capture->NextDone(), nullptr);
    service.Advance(5ms); // 120 frames: the first buffer is full
    EXPECT_EQ(Notices(), 1u);
    EXPECT_EQ(capture->NextDone(), &buffers.headers[0]);
    EXPECT_EQ(Recorded(buffers.headers[0]), Counting(0, 100));

    // The second buffer fills up; the 720 frames after it have no buffer and are lost.
    service.Advance(100ms);
    // The second buffer already held 20 frames, so it takes 80 of these 800.
    EXPECT_EQ(Notices(), 2u);
    EXPECT_EQ(capture->NextDone(), &buffers.headers[1]);
    EXPECT_EQ(Recorded(buffers.headers[1]), Counting(100, 100));

    // Lent again, the buffer records from frame 920 on, and from its start.
    Lend(buffers.headers[0]);
    service.Advance(1ms);
    // Recorded grows while the buffer is still filling, before any notice is posted.
    EXPECT_EQ(buffers.headers[0].Recorded, 8u);
    EXPECT_EQ(Recorded(buffers.headers[0]), Counting(920, 8));
    // Only recorded frames count, 100 + 100 + 8; the clock itself stands at 928.
    EXPECT_EQ(capture->Position(), 208u);
}

TEST_F(FakeCapture, StopHandsBackThePartFilledBufferAndResetEveryBuffer)
{
    Buffers buffers(3, 100);
    for (TCaptureBuffer& header : buffers.headers)
        Lend(header);
    ASSERT_EQ(capture->Start(), CaptureDone);
    service.Advance(3750us); // 30 frames
    capture->Stop();
    // Just the buffer being filled comes back; the two untouched ones stay lent, which is why
    // Reset still finds them.
    EXPECT_EQ(Notices(), 1u);
    EXPECT_EQ(TakeDone(*capture), std::vector<TCaptureBuffer*>{&buffers.headers[0]});
    EXPECT_EQ(Recorded(buffers.headers[0]), Counting(0, 30));

    // Stopped, the clock records nothing; a second stop hands back nothing.
    service.Advance(1s);
    capture->Stop();
    EXPECT_EQ(Notices(), 1u);

    capture->Reset();
    EXPECT_EQ(TakeDone(*capture), (std::vector<TCaptureBuffer*>{&buffers.headers[1], &buffers.headers[2]}));
    EXPECT_EQ(buffers.headers[1].Recorded, 0u);
    EXPECT_EQ(capture->Position(), 0u);
    // The notices of buffers taken already find nothing more to take.
    EXPECT_EQ(Notices(), 3u);
    EXPECT_EQ(capture->NextDone(), nullptr);
}

TEST_F(FakeCapture, RefusesBuffersWithoutRoomForAFrame)
{
    std::uint8_t bytes[4] = {};
    std::unique_ptr<TWaveCapture> stereo;
    ASSERT_EQ(service.Open(0, Stereo16, window.Handle(), stereo), CaptureDone);
    const struct
    {
        const char* name;
        // When set, a null pointer is passed and the header is ignored.
        bool none;
        TCaptureBuffer header;
        int result;
    } cases[] = {
        {"no buffer", true, {}, -EINVAL},
        {"no data", false, {nullptr, 4, 0}, -EINVAL},
        {"three bytes of a four-byte frame", false, {bytes, 3, 0}, -EINVAL},
        {"one frame", false, {bytes, 4, 0}, CaptureDone},
    };
    for (auto c : cases)
        EXPECT_EQ(stereo->AddBuffer(c.none ? nullptr : &c.header), c.result) << c.name;
}

TEST(FakeWaveIn, FailsAndRefusesFormatsAsTheTestSays)
{
    TFakeWaveIn service;
    service.Devices = {"First", "Second"};
    // Only device 1 has a limit. Device 2 would pass this test, so its refusal below comes from
    // the device count.
    service.Accepts = [](int device, const TCaptureFormat& format) {
        return device != 1 || format.SampleRate <= 48000;
    };
    EXPECT_EQ(WaveInService().DeviceCount(), 2);
    EXPECT_EQ(service.DeviceName(1), "Second");
    EXPECT_TRUE(service.Supports(0, {2, 96000, 16}));
    EXPECT_FALSE(service.Supports(1, {2, 96000, 16}));
    EXPECT_FALSE(service.Supports(2, Mono8));
    // Device 0 accepts everything above, so these are refused by the service's own check of
    // channels, bits and rate.
    for (const TCaptureFormat& invalid :
         {TCaptureFormat{3, 8000, 8}, TCaptureFormat{1, 8000, 24}, TCaptureFormat{1, 0, 8}})
        EXPECT_FALSE(service.Supports(0, invalid));

    CaptureWindow window;
    std::unique_ptr<TWaveCapture> capture;
    service.OpenFailure = 5;
    EXPECT_EQ(service.Open(0, Mono8, window.Handle(), capture), 5);
    EXPECT_EQ(capture, nullptr);
    EXPECT_EQ(service.ErrorText(5), "Fake error 5");
    service.OpenFailure = 0;
    service.StartFailure = 7;
    ASSERT_EQ(service.Open(0, Mono8, window.Handle(), capture), CaptureDone);
    EXPECT_EQ(capture->Start(), 7);
    // A failed start leaves the capture open; only destroying it brings the count down.
    EXPECT_EQ(service.OpenCaptures(), 1u);
    capture.reset();
    EXPECT_EQ(service.OpenCaptures(), 0u);
}
