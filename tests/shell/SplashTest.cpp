/*
 * Checks when the splash hides, when it frees itself and when it counts its sound as done. Tests
 * set Config->StartingMusic before MakeSplash, then usually move Now and call Timer1Timer
 * directly, so the time limits are tested without waiting. The global FSplash shows whether the
 * splash still exists: FreesItself handles the pending messages and then looks for null.
 */
#include "platform/os/Paths.h"
#include "platform/ui/MPlayer.h"
#include "score/Variables.h"
#include "shell/DlgMyMsg.h"
#include "shell/DlgSplash.h"
#include "shell/uConfig.h"
#include "tests/platform/PumpMessages.h"
#include "tests/support/TempProgramFolder.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A splash on a clock the case moves by hand, in a program folder of its own that holds no
// start-up sound unless the case writes one.
class SplashTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ForceDirectories(Folder.File("data"));
        Config = new cConfig;
        SplashHidden = false;
    }

    void TearDown() override
    {
        // Null when the splash has already freed itself, which delete accepts.
        delete FSplash;
        delete Config;
        Config = nullptr;
        SplashHidden = false;
        SetSoundDeviceName("default");
    }

    TFSplash& MakeSplash()
    {
        // The clock reads Now at each call, so changing Now later moves the splash's time. With a
        // null owner, the splash lives until it frees itself or the test deletes FSplash.
        auto* splash = new TFSplash(nullptr, [this] { return Now; });
        EXPECT_EQ(FSplash, splash);
        return *splash;
    }

    // True when the splash frees itself once the messages waiting are handled.
    static bool FreesItself()
    {
        // After a true result, a reference obtained from MakeSplash dangles and must not be used.
        Application->ProcessMessages();
        return FSplash == nullptr;
    }

    TempProgramFolder Folder;
    // In seconds. A new splash takes its SplashStartTime from this value.
    double Now = 5000;
};

} // namespace

TEST_F(SplashTest, ShowsTheVersionAndThePictureWithoutFrame)
{
    Config->StartingMusic = 3;
    TFSplash& splash = MakeSplash();
    EXPECT_EQ(splash.Lab_Version->Caption(), "v4.1.0");
    EXPECT_EQ(splash.Image1->Picture().Width(), 302);
    EXPECT_EQ(splash.Image1->Picture().Height(), 252);
    EXPECT_EQ(splash.BorderStyle(), bsNone);
    EXPECT_EQ(splash.FormStyle(), fsStayOnTop);
    EXPECT_EQ(splash.Position(), poScreenCenter);
    EXPECT_EQ(splash.MediaPlayer1->Left(), -1000);
    EXPECT_EQ(splash.Timer1->Interval(), 100);
    EXPECT_EQ(splash.SplashStartTime, 5000);
    EXPECT_FALSE(splash.SplashReady);
}

TEST_F(SplashTest, RefusesToClose)
{
    Config->StartingMusic = 3;
    TFSplash& splash = MakeSplash();
    splash.Show();
    EXPECT_FALSE(splash.CloseQuery());
    // CloseQuery only asks; Close makes the real attempt, and the splash must survive it with its
    // messages handled.
    splash.Close();
    EXPECT_FALSE(FreesItself());
    EXPECT_TRUE(splash.Visible());
}

TEST_F(SplashTest, HidesAfterFourSecondsOnceReadyAndFreesItselfWhenTheSoundAllows)
{
    // Nothing happens until the splash is ready. It then hides after 4 seconds, and the music
    // decides the freeing: 3 and 7 free at once, 2 waits for SoundDone, and 1 waits for 11 seconds
    // even if SoundDone is set, as the 10.9 row shows.
    const struct
    {
        int music;
        bool ready;
        double seconds; // since the splash was created
        bool soundDone;
        bool hidden;
        bool freed;
    } cases[] = {
        {3, false, 4.1, false, false, false}, {3, true, 3.9, false, false, false},
        {3, true, 4.1, false, true, true},    {1, true, 4.1, false, true, false},
        {1, true, 10.9, true, true, false},   {1, true, 11.1, false, true, true},
        {2, true, 4.1, false, true, false},   {2, true, 4.1, true, true, true},
        {2, false, 11.1, true, false, false}, {7, true, 4.1, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "StartingMusic " << c.music << (c.ready ? ", ready, " : ", not ready, ") << c.seconds
                     << " s, sound done " << c.soundDone);
        // This global outlives the splash, so the previous row's value would leak into this one.
        SplashHidden = false;
        Config->StartingMusic = c.music;
        TFSplash& splash = MakeSplash();
        splash.Show();
        splash.SplashReady = c.ready;
        splash.SoundDone = c.soundDone;
        // Now keeps growing from row to row, but each splash starts at the current value. The
        // first row ends at 5004.1, so the second splash starts there and is ticked at 5008.0,
        // which is 3.9 seconds of its own time.
        Now += c.seconds;
        splash.Timer1Timer(nullptr);
        EXPECT_EQ(SplashHidden, c.hidden);
        // These checks read the splash, so they come before FreesItself, which may destroy it.
        EXPECT_EQ(splash.Timer1->Enabled(), !c.freed);
        EXPECT_EQ(splash.Visible(), !c.hidden);
        EXPECT_EQ(FreesItself(), c.freed);
        delete FSplash;
    }
}

// The splash stays on top: a message of the start-up, such as the offer of a crash backup, would
// open behind it. The splash gives way, and still frees itself once the sound allows.
TEST_F(SplashTest, GivesWayToAMessageOfTheStartUp)
{
    Config->StartingMusic = 3;
    TFSplash& splash = MakeSplash();
    splash.Show();
    std::vector<bool> splashShownBehind;
    // Visibility has to be recorded while the box is up. The lambda refers to locals of this test,
    // so it is removed before they go out of scope.
    SetModalResponder([&](TForm&) {
        splashShownBehind.push_back(splash.Visible());
        return mrYes;
    });
    EXPECT_EQ(ShowMessageBox("Warning", "Open the backup?", MsgIconWarning, false, MsgDefaultYes,
                             MsgButtonYes | MsgButtonNo),
              mrYes);
    SetModalResponder(nullptr);
    // One entry means one box was shown, and false means the splash was already hidden by then.
    EXPECT_EQ(splashShownBehind, std::vector<bool>{false});
    EXPECT_TRUE(SplashHidden);
    // Now has not moved, so zero seconds have passed: a splash that is already hidden can be freed
    // without the 4 second wait.
    splash.SplashReady = true;
    splash.Timer1Timer(nullptr);
    EXPECT_TRUE(FreesItself());
}

TEST_F(SplashTest, JingleStopsWaitingOnlyAfterElevenSeconds)
{
    Config->StartingMusic = 1;
    TFSplash& splash = MakeSplash();
    splash.Show();
    splash.SplashReady = true;
    // One splash takes all three ticks, with times set from its start rather than added up. The
    // folder holds no jingle, which counts as done, yet the wait still lasts.
    for (const double seconds : {4.1, 10.9}) {
        Now = splash.SplashStartTime + seconds;
        splash.Timer1Timer(nullptr);
        EXPECT_TRUE(SplashHidden);
        EXPECT_FALSE(FreesItself());
    }
    Now = splash.SplashStartTime + 11.1;
    splash.Timer1Timer(nullptr);
    EXPECT_TRUE(FreesItself());
}

TEST_F(SplashTest, ASoundThatCannotPlayCountsAsDone)
{
    const struct
    {
        const char* name;
        int music;
        const char* jingle; // the bytes of data/jingle.wav, none when null
        const char* startingFile;
        bool soundDone;
    } cases[] = {
        {"missing jingle", 1, nullptr, "", true},
        {"jingle that is no sound", 1, "not a wave file", "", true},
        {"missing starting file", 2, nullptr, "nowhere/none.wav", true},
        {"no sound chosen", 3, nullptr, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file stays for later rows, so the missing jingle row must come before this one
        // writes it.
        if (c.jingle)
            WriteTestFile(Folder.File("data/jingle.wav"), c.jingle);
        Config->StartingMusic = c.music;
        Config->StartingFile = c.startingFile;
        // No tick or message is handled first: a sound that cannot play is known as soon as the
        // splash is made.
        EXPECT_EQ(MakeSplash().SoundDone, c.soundDone);
        delete FSplash;
    }
}

TEST_F(SplashTest, TheEndOfTheSoundCountsAsDone)
{
    // One frame of silence, played through the device that takes every sample at once.
    const std::string wave("RIFF\x26\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x22\x56\0\0\x44\xAC\0\0\x02\0\x10\0"
                           "data\x02\0\0\0\0\0",
                           46);
    // The explicit length of 46 keeps the zero bytes; without it the string would end at the first
    // one.
    WriteTestFile(Folder.File("sound.wav"), wave);
    SetSoundDeviceName("null");
    Config->StartingMusic = 2;
    Config->StartingFile = Folder.File("sound.wav");
    TFSplash& splash = MakeSplash();
    // The end of the sound arrives while messages are pumped, so SoundDone has to be waited for
    // here.
    ASSERT_TRUE(PumpMessagesUntil([&] { return splash.SoundDone; }));
    EXPECT_EQ(splash.MediaPlayer1->NotifyValue(), nvSuccessful);
}
