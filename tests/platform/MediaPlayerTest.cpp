/*
 * Plays a generated silent wave file through the media player and counts the notifications it
 * gives when a playback ends. The fixture writes the file, selects the null sound device and makes
 * a player whose handler raises a shared counter. Since the end of a playback arrives as a posted
 * message, the tests pump messages before they look at the counter, and pump once more to show
 * that nothing further comes.
 */
#include "PumpMessages.h"
#include "platform/ui/MPlayer.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

constexpr UINT WM_PLAYER_MARKER = WM_USER + 7;

// Half a second of 16-bit mono silence at 22050 Hz, written byte by byte.
std::string SilentWave()
{
    // At two bytes a sample, 22050 bytes are 11025 samples, half of the 22050 played in a second.
    const std::string samples(22050, '\0');
    std::string bytes = "RIFF";
    auto le32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes += char((v >> (8 * i)) & 0xFF);
    };
    // The RIFF size leaves out its own eight-byte chunk header: 4 bytes for WAVE, 24 for the
    // format chunk and 8 for the data chunk's header make 36, and the samples follow.
    le32(std::uint32_t(36 + samples.size()));
    bytes += "WAVEfmt ";
    le32(16);
    // PCM, one channel. The explicit length keeps the zero bytes, at which a plain literal would
    // end.
    bytes += std::string("\x01\0\x01\0", 4);
    le32(22050);
    // Bytes per second: 22050 samples of two bytes.
    le32(44100);
    bytes += std::string("\x02\0\x10\0", 4);
    bytes += "data";
    le32(std::uint32_t(samples.size()));
    return bytes + samples;
}

// Plays through ALSA's null device, which takes every sample at once, so a whole playback runs
// on any machine, with or without sound hardware.
class MediaPlayerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetSoundDeviceName("null");
        WriteTestFile(Folder.File("silence.wav"), SilentWave());
        Player = MakePlayer();
    }

    // A player that counts its notifications, given the silence to play.
    std::unique_ptr<TMediaPlayer> MakePlayer()
    {
        auto player = std::make_unique<TMediaPlayer>(nullptr);
        player->SetNotify(true);
        player->OnNotify = [this](TObject*) { ++Notifications; };
        player->SetFileName(Folder.File("silence.wav"));
        return player;
    }

    void TearDown() override { SetSoundDeviceName("default"); }

    // Handles every message posted so far, the end of a playback among them.
    void HandlePosted()
    {
        // Messages are handled in posting order, so once this marker is seen, whatever was posted
        // before it has been handled too.
        TWinControl witness(nullptr);
        bool seen = false;
        witness.SetMessageHandler(WM_PLAYER_MARKER, [&](TMessage&) { seen = true; });
        PostMessage(witness.Handle(), WM_PLAYER_MARKER, 0, 0);
        ASSERT_TRUE(PumpMessagesUntil([&] { return seen; }));
    }

    TempFolder Folder;
    std::unique_ptr<TMediaPlayer> Player;
    int Notifications = 0;
};

} // namespace

TEST_F(MediaPlayerTest, PlaysToTheEndAndTellsIt)
{
    ASSERT_TRUE(Player->Open());
    ASSERT_TRUE(Player->Play());
    ASSERT_TRUE(PumpMessagesUntil([&] { return Notifications == 1; }));
    EXPECT_EQ(Player->NotifyValue(), nvSuccessful);
    // A second notification for the same playback would already be queued or counted by now.
    HandlePosted();
    EXPECT_EQ(Notifications, 1);
}

TEST_F(MediaPlayerTest, OpenFailsQuietlyOnFilesAndDevicesItCannotUse)
{
    WriteTestFile(Folder.File("text.wav"), "not a sound");
    const struct
    {
        const char* name;
        std::string file;
        const char* device;
    } cases[] = {
        {"missing file", Folder.File("none.wav"), "null"},
        {"not a sound", Folder.File("text.wav"), "null"},
        {"a folder", Folder.Path(), "null"},
        {"no such device", Folder.File("silence.wav"), "no-such-device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetSoundDeviceName(c.device);
        Player->SetFileName(c.file);
        EXPECT_FALSE(Player->Open());
        EXPECT_FALSE(Player->Play());
    }
    HandlePosted();
    EXPECT_EQ(Notifications, 0);
}

TEST_F(MediaPlayerTest, ClosingOrFreeingAPlayingPlayerEndsItWithoutNotification)
{
    ASSERT_TRUE(Player->Open());
    ASSERT_TRUE(Player->Play());
    Player->Close();
    EXPECT_FALSE(Player->Play());

    auto other = MakePlayer();
    ASSERT_TRUE(other->Open());
    ASSERT_TRUE(other->Play());
    // Freed while playing: an end message that still reached the player would touch a destroyed
    // object or raise the counter.
    other.reset();

    HandlePosted();
    EXPECT_EQ(Notifications, 0);
}

TEST_F(MediaPlayerTest, PlayingAgainTellsOnlyTheLatestEnd)
{
    ASSERT_TRUE(Player->Open());
    ASSERT_TRUE(Player->Play());
    ASSERT_TRUE(Player->Play());
    ASSERT_TRUE(PumpMessagesUntil([&] { return Notifications == 1; }));
    HandlePosted();
    EXPECT_EQ(Notifications, 1);
}
