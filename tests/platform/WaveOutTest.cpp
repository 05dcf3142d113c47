/*
 * Tests the playback service on two implementations: the ALSA one, whose default device is
 * redirected into a file, and a fake whose clock moves only when a test advances it. Both follow
 * one path: Open ties a playback to a window, Write queues buffers, the playback posts MM_WOM_DONE
 * for a finished buffer, and NextDone hands that buffer back. Notices reach the window only while
 * messages are pumped, so the tests pump before they count. Buffers are passed by address and
 * their bytes are not copied here, so both have to outlive their time in the queue.
 */
#include "platform/audio/WaveOut.h"

#include "PumpMessages.h"
#include "platform/audio/FakeWaveOut.h"
#include "tests/support/TempFolder.h"

#include <cerrno>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Channels, frames per second, bits per sample. A frame is 1 byte here, so 1 ms is 8 frames; in
// the stereo format below a frame is 2 x 2 = 4 bytes.
const TPlaybackFormat PlaybackMono8{1, 8000, 8};
const TPlaybackFormat PlaybackStereo16{2, 44100, 16};

// A window that counts the buffers a playback says it handed back.
class PlaybackWindow
{
public:
    PlaybackWindow()
        : handle(AllocateHWnd([this](TMessage& message) {
              // The message carries the handle of the playback, not the buffer, so a test learns
              // from it that something finished and asks NextDone what.
              if (message.Msg == MM_WOM_DONE)
                  notices.push_back(message.WParam);
          }))
    {
    }
    // Runs before the members are destroyed, so the window is gone before the vector its callback
    // writes to.
    ~PlaybackWindow() { DeallocateHWnd(handle); }

    HWND Handle() const { return handle; }
    // The handles of the playbacks that posted, one for each notice.
    std::vector<WPARAM> notices;

private:
    HWND handle;
};

// OutputBuffers cut from one run of bytes, queued in turn.
struct OutputBuffers
{
    // The count rounds down, so bytes that do not fill a last buffer are left out; size must not
    // be 0. The headers point into the caller's string, which therefore has to live on unchanged:
    // a temporary would leave them dangling.
    OutputBuffers(const std::string& bytes, std::size_t size) : headers(bytes.size() / size)
    {
        for (std::size_t i = 0; i < headers.size(); ++i)
            headers[i] = {reinterpret_cast<const std::uint8_t*>(bytes.data()) + i * size, size};
    }
    // Playbacks are given the addresses of these elements, and the tests compare them, so the
    // vector must not grow once one is queued.
    std::vector<TPlaybackBuffer> headers;
};

std::vector<TPlaybackBuffer*> TakeDone(TWavePlayback& playback)
{
    // Empties the list of finished buffers, so a second call returns only what finished since. The
    // order is the one NextDone gives, which the tests compare with the order of queueing.
    std::vector<TPlaybackBuffer*> done;
    while (TPlaybackBuffer* buffer = playback.NextDone())
        done.push_back(buffer);
    return done;
}

// An ALSA configuration whose default device writes what it plays into the file, over a device
// that plays nothing itself.
std::string FileDevice(const std::string& path)
{
    // The "!" replaces an existing default instead of merging with it. The raw format adds no
    // header, so the file can be compared byte for byte with what was queued.
    return "pcm.!default { type file slave.pcm \"silent\" file \"" + path +
           "\" format \"raw\" }\npcm.silent { type null }\n";
}

std::string OutputNoise(std::size_t size)
{
    std::string bytes(size, '\0');
    // The fixed seed makes a longer run begin with the same bytes as a shorter one, and makes
    // failures repeatable. Noise shows up a lost, repeated or swapped buffer, which silence would
    // hide.
    std::uint32_t seed = 11;
    for (char& byte : bytes) {
        seed = seed * 1664525 + 1013904223;
        // Takes the top byte, because the low bits of such a generator repeat after short periods.
        byte = char(seed >> 24);
    }
    return bytes;
}

std::string FileBytes(const std::string& path)
{
    // A file that cannot be opened reads as an empty string, so the comparison fails rather than
    // the read.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

} // namespace

TEST(AlsaWaveOut, PlaysEveryByteQueuedInOrder)
{
    const struct
    {
        const char* name;
        TPlaybackFormat format;
        std::size_t bufferSize;
    } cases[] = {
        {"8-bit mono", PlaybackMono8, 1000},
        {"16-bit stereo", PlaybackStereo16, 1200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string played = OutputNoise(3 * c.bufferSize);
        const auto service = MakeAlsaWaveOut(FileDevice(folder.File("output.raw")));
        PlaybackWindow window;
        std::unique_ptr<TWavePlayback> playback;
        ASSERT_EQ(service->Open(WaveOutMapper, c.format, window.Handle(), playback), PlaybackDone);
        // Queued while paused, nothing plays until the restart.
        playback->Pause();
        OutputBuffers buffers(played, c.bufferSize);
        for (TPlaybackBuffer& header : buffers.headers)
            ASSERT_EQ(playback->Write(&header), PlaybackDone);
        // Handles whatever has been posted so far, otherwise a notice sent too early would still
        // wait in the queue and the count of 0 would prove nothing.
        ASSERT_TRUE(HandleQueuedMessages());
        EXPECT_EQ(window.notices.size(), 0u);
        EXPECT_EQ(playback->Position(), 0u);
        EXPECT_EQ(playback->Queued(), 3);
        playback->Restart();

        ASSERT_TRUE(PumpMessagesUntil([&] { return window.notices.size() == 3; }));
        EXPECT_EQ(window.notices, std::vector<WPARAM>(3, playback->Handle()));
        EXPECT_EQ(TakeDone(*playback), (std::vector<TPlaybackBuffer*>{
                                           &buffers.headers[0], &buffers.headers[1], &buffers.headers[2]}));
        // The position counts frames, not bytes: 3000 / 1 = 3000 for the mono case, 3600 / 4 = 900
        // for the stereo one.
        EXPECT_EQ(playback->Position(), played.size() / std::size_t(c.format.FrameBytes()));
        EXPECT_EQ(playback->Queued(), 0);
        // Closes the device before the file is read, so that the comparison sees the finished
        // output.
        playback.reset();
        EXPECT_EQ(FileBytes(folder.File("output.raw")), played);
    }
}

// A reset takes the position back to 0: the buffers queued after it, once restarted, are played
// through in turn as the first ones were, however far the device had played before.
TEST(AlsaWaveOut, PlaysTheBuffersQueuedAfterAResetFromItsStart)
{
    TempFolder folder;
    const std::string first = OutputNoise(2000);
    // Bytes 1000 to 2999 of the same noise whose bytes 0 to 1999 are the first run, so the two
    // runs differ as a whole.
    const std::string second = OutputNoise(3000).substr(1000);
    const auto service = MakeAlsaWaveOut(FileDevice(folder.File("output.raw")));
    PlaybackWindow window;
    std::unique_ptr<TWavePlayback> playback;
    ASSERT_EQ(service->Open(WaveOutMapper, PlaybackMono8, window.Handle(), playback), PlaybackDone);
    OutputBuffers before(first, 1000);
    for (TPlaybackBuffer& header : before.headers)
        ASSERT_EQ(playback->Write(&header), PlaybackDone);
    ASSERT_TRUE(PumpMessagesUntil([&] { return window.notices.size() == 2; }));
    TakeDone(*playback);

    // Paused first, so that the position can be checked at 0 and both buffers queued before
    // anything plays.
    playback->Pause();
    playback->Reset();
    EXPECT_EQ(playback->Position(), 0u);
    OutputBuffers after(second, 1000);
    for (TPlaybackBuffer& header : after.headers)
        ASSERT_EQ(playback->Write(&header), PlaybackDone);
    playback->Restart();

    // The window's count runs on across the reset: 2 from before and 2 for the new buffers.
    ASSERT_TRUE(PumpMessagesUntil([&] { return window.notices.size() == 4; }));
    EXPECT_EQ(TakeDone(*playback), (std::vector<TPlaybackBuffer*>{&after.headers[0], &after.headers[1]}));
    // Only the 2000 frames since the reset count, though the file below holds all 4000.
    EXPECT_EQ(playback->Position(), 2000u);
    playback.reset();
    EXPECT_EQ(FileBytes(folder.File("output.raw")), first + second);
}

TEST(AlsaWaveOut, ListsTheDefaultDeviceAndAsksItsParameters)
{
    TempFolder folder;
    const auto service = MakeAlsaWaveOut(FileDevice(folder.File("output.raw")));
    ASSERT_EQ(service->DeviceCount(), 1);
    EXPECT_EQ(service->DeviceName(0), "default");
    EXPECT_EQ(service->DeviceName(1), "");
    EXPECT_TRUE(service->Supports(WaveOutMapper, PlaybackMono8));
    EXPECT_TRUE(service->Supports(0, PlaybackStereo16));
    // With one device the only valid index is 0; the mapper value stands apart from the indexes.
    EXPECT_FALSE(service->Supports(1, PlaybackMono8));
    EXPECT_FALSE(service->Supports(0, {3, 8000, 8}));

    PlaybackWindow window;
    std::unique_ptr<TWavePlayback> playback;
    const int result = service->Open(1, PlaybackMono8, window.Handle(), playback);
    // Which error comes back is left open; it only has to differ from success, have a text and
    // leave the pointer null.
    EXPECT_NE(result, PlaybackDone);
    EXPECT_EQ(playback, nullptr);
    EXPECT_NE(service->ErrorText(result), "");
    EXPECT_EQ(MakeAlsaWaveOut("pcm.silent { type null }\n")->DeviceCount(), 0);
}

namespace {

// The fake service with one open 8 kHz 8-bit mono playback and two buffers of 100 bytes that
// count up from 0.
class FakePlayback : public ::testing::Test
{
protected:
    // Relies on the order of the members: bytes is built before the buffers that point into it,
    // and playback, declared last, is destroyed first.
    FakePlayback() : bytes(Counting(0, 200)), buffers(bytes, 100)
    {
        // Opens through the global accessor, which has to lead to the fake member for Advance to
        // move this playback.
        EXPECT_EQ(WaveOutService().Open(WaveOutMapper, PlaybackMono8, window.Handle(), playback),
                  PlaybackDone);
    }

    static std::string Counting(int from, int count)
    {
        std::string counting;
        // The cast wraps at 256, but the 200 bytes used here are all different, so a played byte
        // tells which frame it came from.
        for (int i = 0; i < count; ++i)
            counting += char(std::uint8_t(from + i));
        return counting;
    }

    void Queue(TPlaybackBuffer& buffer) { ASSERT_EQ(playback->Write(&buffer), PlaybackDone); }

    // The notices the window has had once the queued messages are handled.
    std::size_t Notices()
    {
        EXPECT_TRUE(HandleQueuedMessages());
        // A running total over the whole test, not the number since the last call.
        return window.notices.size();
    }

    TFakeWaveOut service;
    PlaybackWindow window;
    std::string bytes;
    OutputBuffers buffers;
    std::unique_ptr<TWavePlayback> playback;
};

} // namespace

TEST_F(FakePlayback, PlaysTheQueuedBuffersInOrderAsItsClockMoves)
{
    Queue(buffers.headers[0]);
    Queue(buffers.headers[1]);
    service.Advance(10ms); // 80 frames
    EXPECT_EQ(playback->Position(), 80u);
    EXPECT_EQ(Notices(), 0u);
    service.Advance(5ms); // 120 frames: the first buffer is played through
    EXPECT_EQ(Notices(), 1u);
    EXPECT_EQ(TakeDone(*playback), std::vector<TPlaybackBuffer*>{&buffers.headers[0]});
    EXPECT_EQ(playback->Queued(), 1);

    // The second buffer plays out; the 720 frames after it find nothing and the position waits.
    service.Advance(100ms);
    EXPECT_EQ(Notices(), 2u);
    // Stops at the 200 frames queued, although 115 ms would make 920.
    EXPECT_EQ(playback->Position(), 200u);
    EXPECT_EQ(service.Played, bytes);

    // Queued again, a buffer plays from the next frame that falls due.
    Queue(buffers.headers[0]);
    service.Advance(1ms);
    // 200 + 8: the time that passed with nothing queued is not made up.
    EXPECT_EQ(playback->Position(), 208u);
    EXPECT_EQ(service.Played, bytes + Counting(0, 8));
}

TEST_F(FakePlayback, PauseHoldsThePositionAndResetHandsBackEveryBuffer)
{
    Queue(buffers.headers[0]);
    Queue(buffers.headers[1]);
    service.Advance(3750us); // 30 frames
    playback->Pause();
    EXPECT_TRUE(playback->Paused());
    // Would be 8000 frames if the clock ran on during the pause.
    service.Advance(1s);
    EXPECT_EQ(playback->Position(), 30u);
    playback->Restart();
    service.Advance(1250us); // 10 frames more
    EXPECT_EQ(playback->Position(), 40u);
    EXPECT_EQ(service.Played, Counting(0, 40));
    EXPECT_EQ(Notices(), 0u);

    // Both buffers come back in queue order, though only 40 of the first one's 100 frames were
    // played, and each still brings a notice.
    playback->Reset();
    EXPECT_EQ(TakeDone(*playback), (std::vector<TPlaybackBuffer*>{&buffers.headers[0], &buffers.headers[1]}));
    EXPECT_EQ(playback->Position(), 0u);
    EXPECT_EQ(playback->Queued(), 0);
    EXPECT_EQ(Notices(), 2u);
    EXPECT_EQ(playback->NextDone(), nullptr);
    service.Advance(1s);
    EXPECT_EQ(service.Played, Counting(0, 40));
}

TEST_F(FakePlayback, RefusesBuffersThatAreNoWholeFrames)
{
    std::uint8_t data[4] = {};
    std::unique_ptr<TWavePlayback> stereo;
    ASSERT_EQ(service.Open(0, PlaybackStereo16, window.Handle(), stereo), PlaybackDone);
    const struct
    {
        const char* name;
        // Asks for a null pointer, which the header field cannot express.
        bool none;
        TPlaybackBuffer header;
        int result;
    } cases[] = {
        {"no buffer", true, {}, -EINVAL},
        {"no data", false, {nullptr, 4}, -EINVAL},
        {"no bytes", false, {data, 0}, -EINVAL},
        {"three bytes of a four-byte frame", false, {data, 3}, -EINVAL},
        {"one frame", false, {data, 4}, PlaybackDone},
    };
    for (auto c : cases)
        EXPECT_EQ(stereo->Write(c.none ? nullptr : &c.header), c.result) << c.name;
    // Only the last case was accepted; a refused buffer must not enter the queue.
    EXPECT_EQ(stereo->Queued(), 1);
}

TEST(FakeWaveOut, FailsAndRefusesFormatsAsTheTestSays)
{
    TFakeWaveOut service;
    service.Devices = {"First", "Second"};
    // Device 1 takes mono only; the others take any format.
    service.Accepts = [](int device, const TPlaybackFormat& format) {
        return device != 1 || format.Channels == 1;
    };
    EXPECT_EQ(WaveOutService().DeviceCount(), 2);
    EXPECT_EQ(service.DeviceName(1), "Second");
    EXPECT_TRUE(service.Supports(WaveOutMapper, PlaybackStereo16));
    EXPECT_FALSE(service.Supports(1, PlaybackStereo16));
    // Refused for its index, since the function above would accept device 2.
    EXPECT_FALSE(service.Supports(2, PlaybackMono8));

    PlaybackWindow window;
    std::unique_ptr<TWavePlayback> playback;
    service.OpenFailure = 5;
    EXPECT_EQ(service.Open(0, PlaybackMono8, window.Handle(), playback), 5);
    EXPECT_EQ(playback, nullptr);
    EXPECT_EQ(service.ErrorText(5), "Fake error 5");
    service.OpenFailure = 0;
    ASSERT_EQ(service.Open(1, PlaybackMono8, window.Handle(), playback), PlaybackDone);
    EXPECT_EQ(service.OpenPlaybacks(), 1u);
    playback.reset();
    // Destroying the playback is what closes it for the service.
    EXPECT_EQ(service.OpenPlaybacks(), 0u);
}
