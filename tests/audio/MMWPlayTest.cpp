#include "audio/MMWPlay.h"

#include "platform/audio/FakeWaveOut.h"
#include "tests/platform/PumpMessages.h"
#include "tests/support/RiffBytes.h"
#include "tests/support/TempFolder.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Bytes counting up from 0, wrapping at 256.
std::string CountingFromTo(std::size_t from, std::size_t to)
{
    std::string bytes;
    for (std::size_t i = from; i < to; ++i)
        bytes += char(std::uint8_t(i));
    return bytes;
}

// 1000 bytes of 8-bit mono at 8000 a second: a buffer of 100 bytes plays in 12.5 ms.
const std::string PlayedFile =
    Riff(Chunk("fmt ", Le16(1) + Le16(1) + Le32(8000) + Le32(8000) + Le16(1) + Le16(8)) +
         Chunk("data", CountingFromTo(0, 1000)));
constexpr auto BufferTime = 12500us;

// The seven standard coefficient pairs of tag 2.
std::string StandardPairs()
{
    std::string pairs;
    for (const auto& [c1, c2] :
         {std::pair{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}})
        pairs += Le16(std::uint16_t(c1)) + Le16(std::uint16_t(c2));
    return pairs;
}

// A file of each kind the player decodes, with the PCM it plays.
struct CodedFile
{
    const char* name;
    std::string format;
    std::string data;
    std::string decoded;
};

std::vector<CodedFile> CodedFiles()
{
    // The IMA-style files hold codes 1 then 2 from step index 0 (step 7): differences 2 and 4 in
    // both codecs, so the samples 2 and 6.
    const auto ima = [](const char* name, std::uint16_t tag) {
        return CodedFile{name, Le16(tag) + Le16(1) + Le32(8000) + Le32(4000) + Le16(1) + Le16(4) + Le16(0),
                         "\x12", std::string("\x02\x00\x06\x00", 4)};
    };
    return {
        {"pcm", Le16(1) + Le16(1) + Le32(8000) + Le32(8000) + Le16(1) + Le16(8), CountingFromTo(0, 300),
         CountingFromTo(0, 300)},
        // One block: predictor 0, delta 16, sample 1 1000, sample 2 -300, codes 1, 2, -1, -8: the
        // samples -300, 1000, 1016, 1048, 1032, 904.
        {"tag 2",
         Le16(2) + Le16(1) + Le32(8000) + Le32(4000) + Le16(9) + Le16(4) + Le16(32) + Le16(6) + Le16(7) +
             StandardPairs(),
         std::string("\x00\x10\x00\xE8\x03\xD4\xFE\x12\xF8", 9),
         std::string("\xD4\xFE\xE8\x03\xF8\x03\x18\x04\x08\x04\x88\x03", 12)},
        ima("tag 3", 3),
        ima("tag 0x33", 0x33),
        ima("tag 0x206", 0x206),
    };
}

// Plays wave files through a player on the fake device, its events written to a log.
class WavePlayer : public ::testing::Test
{
protected:
    WavePlayer()
    {
        player.SetTimeFormat(tfByte);
        player.SetBufferSize(100);
        player.SetNumBuffers(4);
        const auto note = [this](const char* event) {
            return [this, event](TObject*) { log.push_back(event); };
        };
        player.OnStart = note("start");
        player.OnStop = note("stop");
        player.OnPause = note("pause");
        player.OnRestart = note("restart");
        player.OnChange = note("change");
    }

    void Load(const std::string& name, const std::string& bytes)
    {
        WriteTestFile(folder.File(name), bytes);
        player.Wave().SetFileName(folder.File(name));
        log.clear();
    }

    // Plays one buffer's time and handles what the device posted.
    void PlayBuffer()
    {
        service.Advance(BufferTime);
        ASSERT_TRUE(HandleQueuedMessages());
    }

    void PlayToTheEnd()
    {
        for (int i = 0; i < 1000 && (player.WaveOut().State() & wosOpen); ++i)
            PlayBuffer();
        ASSERT_FALSE(player.WaveOut().State() & wosOpen);
    }

    TFakeWaveOut service;
    TempFolder folder;
    TMMWavePlayer player{nullptr};
    std::vector<std::string> log;
};

} // namespace

TEST_F(WavePlayer, PlaysTheFileOnceThroughAndStartsAgainFromTheStart)
{
    Load("a.wav", PlayedFile);
    player.Play();
    player.Play();
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    PlayBuffer();
    PlayBuffer();
    PlayBuffer();
    EXPECT_EQ(player.GetPosition(), 300);
    PlayToTheEnd();
    EXPECT_EQ(service.Played, CountingFromTo(0, 1000));
    EXPECT_EQ(log, (std::vector<std::string>{"start", "stop"}));
    // Closing the wave's file takes its position back to the start.
    EXPECT_EQ(player.GetPosition(), 0);

    player.Play();
    PlayToTheEnd();
    EXPECT_EQ(service.Played, CountingFromTo(0, 1000) + CountingFromTo(0, 1000));
}

TEST_F(WavePlayer, PlayFromTheEndOfTheDataStartsAgainFromTheStart)
{
    struct Case
    {
        int position;
        std::string played;
    };
    for (const Case& c : {Case{999, CountingFromTo(999, 1000)}, Case{1000, CountingFromTo(0, 1000)}}) {
        SCOPED_TRACE(c.position);
        Load("a.wav", PlayedFile);
        service.Played.clear();
        player.SetPosition(c.position);
        player.Play();
        PlayToTheEnd();
        EXPECT_EQ(service.Played, c.played);
    }
}

TEST_F(WavePlayer, PassesThePlayedBuffersOn)
{
    TObject* sender = nullptr;
    std::string data;
    player.OnData = [&](TObject* Sender, PWaveHdr Header) {
        sender = Sender;
        data.append(Header->lpData, Header->dwBytesRecorded);
    };
    Load("a.wav", PlayedFile);
    player.Play();
    PlayToTheEnd();
    EXPECT_EQ(sender, &player);
    EXPECT_EQ(data, CountingFromTo(0, 1000));
}

TEST_F(WavePlayer, ANewFileWhilePlayingStopsAndClosesFirst)
{
    Load("a.wav", PlayedFile);
    WriteTestFile(folder.File("b.wav"), PlayedFile);
    player.Play();
    PlayBuffer();
    player.Wave().SetFileName(folder.File("b.wav"));
    EXPECT_FALSE(player.WaveOut().State() & wosOpen);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "stop", "change"}));
}

TEST_F(WavePlayer, SetPositionWhilePausedStaysPaused)
{
    Load("a.wav", PlayedFile);
    player.Play();
    player.WaveOut().Pause();
    player.SetPosition(500);
    EXPECT_TRUE(player.WaveOut().State() & wosPaused);
    EXPECT_EQ(player.GetPosition(), 500);
    player.WaveOut().Restart();
    PlayToTheEnd();
    EXPECT_EQ(service.Played, CountingFromTo(500, 1000));
    EXPECT_EQ(log, (std::vector<std::string>{"start", "pause", "restart", "stop"}));
}

TEST_F(WavePlayer, SetPositionWhilePlayingGoesOnFromThereWithoutEvents)
{
    Load("a.wav", PlayedFile);
    player.Play();
    PlayBuffer();
    player.SetPosition(600);
    EXPECT_EQ(player.GetPosition(), 600);
    PlayToTheEnd();
    EXPECT_EQ(service.Played, CountingFromTo(0, 100) + CountingFromTo(600, 1000));
    EXPECT_EQ(log, (std::vector<std::string>{"start", "stop"}));
}

TEST_F(WavePlayer, LoopingStartsThePositionAgainAtTheStart)
{
    Load("a.wav", PlayedFile);
    player.SetLooping(true);
    player.SetLoopCount(1);
    player.Play();
    for (int i = 0; i < 12; ++i)
        PlayBuffer();
    EXPECT_EQ(player.GetPosition(), 200);
    PlayToTheEnd();
    // One loop: the file twice.
    EXPECT_EQ(service.Played, CountingFromTo(0, 1000) + CountingFromTo(0, 1000));
}

TEST_F(WavePlayer, StopGoesBackToWhatWasPlayingWithoutResetPosition)
{
    Load("a.wav", PlayedFile);
    player.Play();
    PlayBuffer();
    player.Stop();
    EXPECT_EQ(log, (std::vector<std::string>{"start", "stop"}));
    EXPECT_EQ(player.GetPosition(), 0);

    // Without ResetPosition the player seeks back to what was playing when it stopped.
    player.SetResetPosition(false);
    player.Play();
    PlayBuffer();
    PlayBuffer();
    player.Stop();
    EXPECT_EQ(player.GetPosition(), 200);
}

TEST_F(WavePlayer, DecodesADPCMFiles)
{
    for (const CodedFile& c : CodedFiles()) {
        SCOPED_TRACE(c.name);
        service.Played.clear();
        Load(std::string(c.name) + ".wav", Riff(Chunk("fmt ", c.format) + Chunk("data", c.data)));
        player.Play();
        PlayToTheEnd();
        EXPECT_EQ(service.Played, c.decoded);
    }
}

TEST_F(WavePlayer, AutoConvertStaysWhileTheDeviceIsOpen)
{
    Load("a.wav", PlayedFile);
    player.Play();
    EXPECT_THROW(player.SetAutoConvert(false), std::runtime_error);
    EXPECT_TRUE(player.AutoConvert());
    player.Stop();
    player.SetAutoConvert(false);
    EXPECT_FALSE(player.AutoConvert());
}

namespace {

// A player on the ALSA device, which writes what it plays to a file instead of a card.
class WavePlayerOverAlsa : public ::testing::Test
{
protected:
    // Plays the file to the end on a device of its own, with a player made for it, and gives back
    // what the device received. Before and While act on the player before and just after Play.
    std::string PlayFile(const std::string& bytes, const std::function<void(TMMWavePlayer&)>& before = {},
                         const std::function<void(TMMWavePlayer&)>& during = {})
    {
        const std::string played = folder.File("played" + std::to_string(++runs) + ".raw");
        const auto alsa = MakeAlsaWaveOut("pcm.!default { type file slave.pcm \"silent\" file \"" + played +
                                          "\" format \"raw\" }\npcm.silent { type null }\n");
        SetWaveOutService(alsa.get());
        {
            TMMWavePlayer player(nullptr);
            player.SetTimeFormat(tfByte);
            player.SetBufferSize(100);
            player.SetNumBuffers(4);
            WriteTestFile(folder.File("file.wav"), bytes);
            player.Wave().SetFileName(folder.File("file.wav"));
            if (before)
                before(player);
            player.Play();
            if (during)
                during(player);
            EXPECT_TRUE(PumpMessagesUntil([&] { return !(player.WaveOut().State() & wosOpen); }));
        }
        SetWaveOutService(nullptr);
        return ReadTestFile(played);
    }

    TempFolder folder;
    int runs = 0;
};

} // namespace

TEST_F(WavePlayerOverAlsa, TheDeviceReceivesTheDecodedAudio)
{
    for (const CodedFile& c : CodedFiles()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlayFile(Riff(Chunk("fmt ", c.format) + Chunk("data", c.data))), c.decoded);
    }
}

TEST_F(WavePlayerOverAlsa, PausedMovedRestartedAndLooped)
{
    // Paused at once, moved to 600 and restarted, with one loop: what the device took before the
    // pause (a start of the file) is followed by 600 to the end and then the whole file again.
    const std::string played = PlayFile(
        PlayedFile,
        [](TMMWavePlayer& player) {
            player.SetLooping(true);
            player.SetLoopCount(1);
        },
        [](TMMWavePlayer& player) {
            player.WaveOut().Pause();
            player.SetPosition(600);
            EXPECT_TRUE(player.WaveOut().State() & wosPaused);
            player.WaveOut().Restart();
        });
    const std::string after = CountingFromTo(600, 1000) + CountingFromTo(0, 1000);
    ASSERT_GE(played.size(), after.size());
    EXPECT_EQ(played, CountingFromTo(0, played.size() - after.size()) + after);
}
