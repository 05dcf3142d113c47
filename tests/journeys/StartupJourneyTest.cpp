// Coming up as the user sees it: the first run, and the runs after one that never ended cleanly.

#include "platform/os/Paths.h"
#include "score/Variables.h"
#include "score/uUndoRedo.h"
#include "shell/Main.h"
#include "tests/journeys/Journey.h"

#include <algorithm>

namespace {

using StartupJourney = Journey;

// Whether a message box of the dialogs seen offered to reopen what a run left.
int RecoveryOffers(const std::vector<std::string>& dialogsSeen)
{
    return static_cast<int>(
        std::count_if(dialogsSeen.begin(), dialogsSeen.end(), [](const std::string& seen) {
            return seen.find("not closed properly") != std::string::npos;
        }));
}

TEST_F(StartupJourney, TheFirstRunShowsTheMidiSetupWhichEscapeCloses)
{
    Start();
    ExpectDialog("MIDI Setup");
    EscapeDialog();
    ExpectNoDialog();
    EXPECT_TRUE(Go());
    EXPECT_FALSE(FirstActivation);
    EXPECT_EQ(DialogsSeen, std::vector<std::string>{"MIDI Setup"});
}

TEST_F(StartupJourney, AfterARunThatNeverEndedItsBackupIsOfferedOnceAndComesBack)
{
    // A run writes its backup as the user works: at every change here.
    WriteSettings("[Config]\r\nPremMidiSetup=0\r\nAutoBackup=1\r\nAutoBackupEvery=1\r\n");
    Start();
    for (const char* fret : {"7", "Right", "8", "Right", "9"})
        Press(fret);
    ASSERT_TRUE(Go());
    const std::string written = Tablature(1);
    EXPECT_EQ(written, "1:7 1:8 1:9");
    // The writes asked for while one was under way come after it, the last change's among them.
    WaitFor("the backups are written",
            [this] { return !UndoRedo->Backup.Busy() && FileExists(Folder.File("tmp/backup.tmp")); });
    ASSERT_TRUE(Go());
    const std::string backup = ReadTestFile(Folder.File("tmp/backup.tmp"));
    // The run ends without its close: the marker stays set and the backup stays (the window is
    // freed as the program's end frees it, which writes the settings but not the marker).
    Stop();
    ASSERT_NE(SettingsText().find("SoftIsOpen=1"), std::string::npos);
    WriteTestFile(Folder.File("tmp/backup.tmp"), backup);

    Start();
    ExpectDialog("Warning");
    Press("Y");
    ExpectNoDialog();
    ASSERT_TRUE(Go());
    EXPECT_EQ(RecoveryOffers(DialogsSeen), 1);
    EXPECT_EQ(Tablature(1), written);
}

TEST_F(StartupJourney, AfterARunThatNeverEndedWithoutABackupNothingIsOffered)
{
    WriteSettings("[General]\r\nSoftIsOpen=1\r\n[Config]\r\nPremMidiSetup=0\r\nAutoBackup=1\r\n");
    Start();
    ExpectNoDialog();
    ASSERT_TRUE(Go());
    EXPECT_EQ(RecoveryOffers(DialogsSeen), 0) << testing::PrintToString(DialogsSeen);
}

} // namespace
