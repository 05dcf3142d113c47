#include "midi/DlgMidiSetup.h"
#include "platform/os/FileBytes.h"
#include "platform/os/InstanceLock.h"
#include "platform/os/Paths.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/IniFiles.h"
#include "platform/ui/SimulatedInput.h"
#include "score/Variables.h"
#include "score/uFichierFST.h"
#include "score/uPartition.h"
#include "score/uUndoRedo.h"
#include "shell/DlgMyMsg.h"
#include "shell/Main.h"
#include "shell/uConfig.h"
#include "shell/uRoutines.h"
#include "tests/shell/SettingsFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Translations.h"
#include "tests/support/Unprivileged.h"
#include "toolbars/TB2MRU.h"
#include "toolbars/TB2Toolbar.h"
#include "tools/uFretBoard.h"
#include "tools/uKeyBoard.h"
#include "widgets/RzSplit.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono;

namespace {

// The program coming up and going down in a program folder of its own: the settings file planted by
// each case, the window made and activated as the program block does it, and closed as the user does.
class StartupTest : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        InstallPatch("English");
        ForceDirectories(Folder.File("tmp"));
        ForceDirectories(PrivateParent);
        SetModalResponder([this](TForm& form) -> TModalResult {
            if (auto* box = dynamic_cast<TFMyMsg*>(&form)) {
                Messages.push_back(box->Texte->Caption());
                return MessageAnswer;
            }
            ModalWindows.push_back(dynamic_cast<TFMIDISetup*>(&form) ? "TFMIDISetup" : "other");
            return mrCancel;
        });
    }
    void TearDown() override
    {
        delete MainForm;
        InstanceLock = nullptr;
        SetSaveDialogResponder(nullptr);
        SettingsFixture::TearDown();
    }

    // Loads the settings and makes the window, then runs its first activation.
    void Start()
    {
        ASSERT_TRUE(LoadSettings());
        OpenWindow();
    }
    void OpenWindow()
    {
        MakeWindow();
        MainForm->FormActivate();
    }
    // The window made, before its first activation.
    void MakeWindow()
    {
        SetTranslation("Gene-NotWellCloseda", "not closed well");
        SetTranslation("Gene-NotWellClosedb", "reopen?");
        SetTranslation("Fichier-EnregistrerModif", "Save #1?");
        SetTranslation("Mess4ZEDevore", "#1 days");
        FirstActivation = true;
        MainForm = new TMainForm(nullptr);
        MainForm->SetBounds(0, 0, 1000, 800);
    }
    // Closes the window as the user does; false when the close was refused.
    bool Close()
    {
        bool canClose = false;
        MainForm->FormCloseQuery(canClose);
        if (canClose) {
            MainForm->FormClose();
        }
        return canClose;
    }
    void Stop()
    {
        delete MainForm;
        MainForm = nullptr;
    }

    bool RecoveryOffered() const
    {
        return std::find(Messages.begin(), Messages.end(), "not closed well\r\rreopen?") != Messages.end();
    }
    // A backup of a score of three bars, as the change counter writes it (the settings are loaded).
    void PlantBackup(const std::string& path)
    {
        auto score = std::make_unique<cPartition>();
        score->Reset();
        score->InsertBarAfter(score->LastBar());
        score->InsertBarAfter(score->LastBar());
        ASSERT_TRUE(SaveScoreFile(score.get(), path, 406, true));
    }
    void PlantBackup() { PlantBackup(Folder.File("tmp/backup.tmp")); }

    std::vector<std::string> Messages;
    // Where the instances of a case make their private folders, apart from any other test's.
    const std::string PrivateParent = Folder.File("private/");
};

TEST_F(StartupTest, TheFirstRunOpensTheMidiSetupOnceAndAClosedRunOffersNoRecovery)
{
    // No settings file: a first run.
    Start();
    EXPECT_EQ(ModalWindows, std::vector<std::string>{"TFMIDISetup"});
    EXPECT_EQ(MainForm->WindowState(), wsMaximized);
    EXPECT_FALSE(FirstActivation);
    EXPECT_TRUE(ReadRunningMarker());

    ASSERT_TRUE(Close());
    EXPECT_FALSE(ReadRunningMarker());
    Stop();
    EXPECT_NE(SettingsText().find("PremMidiSetup=0"), std::string::npos);
    EXPECT_NE(SettingsText().find("RzSizePanel_H_Height="), std::string::npos);

    // A later run: no set-up, and nothing to recover.
    ModalWindows.clear();
    Start();
    EXPECT_TRUE(ModalWindows.empty());
    EXPECT_FALSE(RecoveryOffered());
    EXPECT_TRUE(ReadRunningMarker());
}

TEST_F(StartupTest, TheToolbarsStandAfterARestartWhereTheyWereWhenTheWindowClosed)
{
    WriteSettings("[Config]\r\nPremMidiSetup=0\r\n");
    Start();
    MainForm->Toolbar(TMainToolbar::TBToolbar_Markers)->SetCurrentDock(MainForm->TBDock_Left);
    MainForm->Toolbar(TMainToolbar::TBToolbar_View)->SetVisible(false);
    ASSERT_TRUE(Close());
    Stop();
    EXPECT_NE(SettingsText().find(
                  "[ToolBarsTBToolbar_Markers]\r\nRev=2000\r\nVisible=1\r\nDockedTo=TBDock_Left\r\n"),
              std::string::npos);

    Start();
    EXPECT_EQ(MainForm->Toolbar(TMainToolbar::TBToolbar_Markers)->CurrentDock(), MainForm->TBDock_Left);
    EXPECT_FALSE(MainForm->Toolbar(TMainToolbar::TBToolbar_View)->Visible());
    EXPECT_EQ(MainForm->Toolbar(TMainToolbar::TBToolbar_Standard)->CurrentDock(), MainForm->TBDock_Top);
}

// The views live inside their toolbars: a bar the saved layout shows again must hold its view, at
// its size and painted, not an empty frame with its close button.
TEST_F(StartupTest, TheFretboardAndKeyboardComeBackInTheirToolbarsAfterARestart)
{
    WriteSettings("[Config]\r\nPremMidiSetup=0\r\n");
    Start();
    MainFormLink.ExecuteAction(TMainAction::Affichage_ToolBar_FretBoard);
    MainFormLink.ExecuteAction(TMainAction::Affichage_ToolBar_KeyBoard);
    ASSERT_TRUE(Close());
    Stop();

    Start();
    const TTBToolbar& fretboardBar = *MainForm->Toolbar(TMainToolbar::TBToolbar_Fretboard);
    const TTBToolbar& keyboardBar = *MainForm->Toolbar(TMainToolbar::TBToolbar_Keyboard);
    ASSERT_TRUE(fretboardBar.Visible());
    ASSERT_TRUE(keyboardBar.Visible());
    EXPECT_TRUE(MainFormLink.Action(TMainAction::Affichage_ToolBar_FretBoard)->Checked());
    // The six-string neck, 624 wide, in a frame of 2 pixels all round and a grip of 14.
    EXPECT_EQ(FretBoard->ClientWidth(), 624);
    EXPECT_EQ(fretboardBar.Width(), 624 + 2 + 14 + 2);
    EXPECT_EQ(fretboardBar.Height(), FretBoard->Height() + 2 + 2);
    // The keyboard's 589 pixels inside a one-pixel frame.
    EXPECT_EQ(KeyBoard->ClientWidth(), 589 + 2);
    EXPECT_EQ(keyboardBar.Width(), KeyBoard->Width() + 2 + 14 + 2);

    // Painted: a column of the neck crosses wood, strings and frets' shadows; a row of the keyboard
    // through the black keys shows them between the white ones, as its picture holds them.
    std::set<TColor> neckColours;
    for (int y = 0; y < FretBoard->Img->Height(); ++y) {
        neckColours.insert(FretBoard->Img->Canvas().Pixels(100, y));
    }
    EXPECT_GE(neckColours.size(), 3u);
    std::set<TColor> keyColours;
    for (int x = 0; x < 589; ++x) {
        keyColours.insert(KeyBoard->Img->Canvas().Pixels(x, 10));
        ASSERT_EQ(KeyBoard->Img->Canvas().Pixels(x, 10), KeyBoard->Img_Tmp.Canvas().Pixels(x, 10)) << x;
    }
    EXPECT_GE(keyColours.size(), 2u);
}

TEST_F(StartupTest, ACleanCloseRemovesTheTemporaryFiles)
{
    WriteSettings("[Config]\r\nPremMidiSetup=0\r\nAutoBackup=0\r\n");
    Start();
    for (const char* name : {"tmp/clipboard.tmp", "tmp/backup.tmp", "tmp/sample.wav"}) {
        WriteTestFile(Folder.File(name), "x");
    }
    ASSERT_TRUE(Close());
    for (const char* name : {"tmp/clipboard.tmp", "tmp/backup.tmp", "tmp/sample.wav"}) {
        EXPECT_FALSE(FileExists(Folder.File(name))) << name;
    }
    EXPECT_FALSE(ReadRunningMarker());
}

struct RecoveryCase
{
    const char* Name;
    bool Marker;
    bool AutoBackup;
    bool OtherInstance;
    bool Offered;
};

class CrashRecoveryTest : public StartupTest, public testing::WithParamInterface<RecoveryCase>
{
};

TEST_P(CrashRecoveryTest, IsOfferedOnlyAfterAnUncleanExitWithBackupsOnAndNoOtherInstance)
{
    const RecoveryCase& c = GetParam();
    WriteSettings(std::string("[General]\r\nSoftIsOpen=") + (c.Marker ? "1" : "0") +
                  "\r\n[Config]\r\nPremMidiSetup=0\r\nAutoBackup=" + (c.AutoBackup ? "1" : "0") + "\r\n");
    ASSERT_TRUE(LoadSettings());
    PlantBackup();
    std::unique_ptr<TInstanceLock> first;
    std::unique_ptr<TInstanceLock> ours;
    if (c.OtherInstance) {
        first = std::make_unique<TInstanceLock>(Folder.Path(), PrivateParent);
        ours = std::make_unique<TInstanceLock>(Folder.Path(), PrivateParent);
        InstanceLock = ours.get();
    }
    MessageAnswer = mrNo;
    OpenWindow();
    EXPECT_EQ(RecoveryOffered(), c.Offered);
    // The marker is the owner's: a second instance leaves it as it found it.
    EXPECT_EQ(ReadRunningMarker(), c.OtherInstance ? c.Marker : true);
}

INSTANTIATE_TEST_SUITE_P(Table, CrashRecoveryTest,
                         testing::Values(RecoveryCase{"AfterACrash", true, true, false, true},
                                         RecoveryCase{"AfterACleanExit", false, true, false, false},
                                         RecoveryCase{"BackupsOff", true, false, false, false},
                                         RecoveryCase{"BesideAnotherInstance", true, true, true, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

struct BackupOfferCase
{
    const char* Name;
    bool Marker;
    bool Backup;
    std::vector<std::string> Asked;
    int Bars; // of the score the window starts with
};

class BackupOfferTest : public StartupTest, public testing::WithParamInterface<BackupOfferCase>
{
};

// The question is modal: as it closes the window is activated again while the first activation
// still runs, which must neither ask again nor redo the start. Behind it the window stands
// maximised, as the user will work in it.
TEST_P(BackupOfferTest, IsMadeOnceForABackupThatExists)
{
    const BackupOfferCase& c = GetParam();
    WriteSettings(std::string("[General]\r\nSoftIsOpen=") + (c.Marker ? "1" : "0") +
                  "\r\n[Config]\r\nPremMidiSetup=0\r\n");
    ASSERT_TRUE(LoadSettings());
    if (c.Backup) {
        PlantBackup();
    }
    std::vector<bool> maximisedBehind;
    SetModalResponder([&](TForm& form) -> TModalResult {
        if (auto* box = dynamic_cast<TFMyMsg*>(&form)) {
            Messages.push_back(box->Texte->Caption());
        }
        maximisedBehind.push_back(MainForm->WindowState() == wsMaximized);
        // Once: a start that asked again would otherwise ask for ever.
        if (maximisedBehind.size() == 1) {
            MainForm->OnActivate(MainForm);
        }
        return mrYes;
    });
    OpenWindow();
    EXPECT_EQ(Messages, c.Asked);
    EXPECT_EQ(maximisedBehind, std::vector<bool>(c.Asked.size(), true));
    EXPECT_EQ(CurrentScore->BarCount, c.Bars);
    EXPECT_TRUE(ReadRunningMarker());
}

INSTANTIATE_TEST_SUITE_P(
    Table, BackupOfferTest,
    testing::Values(BackupOfferCase{"AfterACrashWithABackup", true, true, {"not closed well\r\rreopen?"}, 3},
                    // Fewer changes than the backup needs: nothing was written, so nothing is offered.
                    BackupOfferCase{"AfterACrashBeforeAnyBackup", true, false, {}, 1},
                    BackupOfferCase{"AfterACleanExit", false, true, {}, 1}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(StartupTest, TheRecoveredBackupIsAnUntitledModifiedScore)
{
    WriteSettings("[General]\r\nSoftIsOpen=1\r\n[Config]\r\nPremMidiSetup=0\r\n");
    ASSERT_TRUE(LoadSettings());
    PlantBackup();
    MessageAnswer = mrYes;
    OpenWindow();
    ASSERT_TRUE(RecoveryOffered());
    EXPECT_EQ(CurrentScore->BarCount, 3);
    EXPECT_EQ(CurrentScore->FilePath, "");
    EXPECT_EQ(CurrentScore->FileName, "");
    EXPECT_EQ(CurrentScore->Modified, 1);
    EXPECT_EQ(UndoRedo->Count, 1);
}

// The changes after a recovery are counted from the recovered score, as from an opened one: the
// backup that follows comes at the count of changes the settings give, not one change sooner.
TEST_F(StartupTest, TheChangesAfterARecoveryAreCountedAsAfterAnOpen)
{
    WriteSettings("[General]\r\nSoftIsOpen=1\r\n[Config]\r\nPremMidiSetup=0\r\nAutoBackupEvery=3\r\n");
    ASSERT_TRUE(LoadSettings());
    PlantBackup();
    const std::string planted = ReadTestFile(Folder.File("tmp/backup.tmp"));
    MessageAnswer = mrYes;
    OpenWindow();
    ASSERT_TRUE(RecoveryOffered());
    for (int change = 1; change <= 3; ++change) {
        CurrentScore->Tempo = 100 + change;
        CurrentScore->SetModified(false);
        UndoRedo->PushSnapshot(false);
        UndoRedo->FinishBackup();
        if (change < 3) {
            EXPECT_TRUE(ReadTestFile(Folder.File("tmp/backup.tmp")) == planted)
                << "a backup at change " << change;
        }
    }
    cPartition backup;
    backup.Reset();
    std::vector<ChordRecord> chords;
    ASSERT_EQ(ReadScoreFile(backup, ReadTestFile(Folder.File("tmp/backup.tmp")), chords), "");
    EXPECT_EQ(backup.Tempo, 103);
}

// A backup still being written as the recovery starts: the recovery reads the backup once it is
// whole, and reopens the score as the last backup asked for holds it. The write is held at its rename
// until the window's thread waits for it or reads the file.
TEST_F(StartupTest, TheRecoveryReadsTheBackupBeingWrittenOnceItIsWhole)
{
    WriteSettings("[General]\r\nSoftIsOpen=1\r\n[Config]\r\nPremMidiSetup=0\r\nAutoBackupEvery=1\r\n");
    ASSERT_TRUE(LoadSettings());
    PlantBackup();
    MessageAnswer = mrYes;
    MakeWindow();

    std::mutex mutex;
    std::condition_variable changed;
    bool holding = true;
    bool held = false;
    bool readWhileHeld = false;
    const std::string backup = Folder.File("tmp/backup.tmp");
    const auto release = [&] {
        const std::lock_guard lock(mutex);
        holding = false;
        changed.notify_all();
    };
    UndoRedo->Backup.SetWaitObserver(release);
    SetFileStepObserver([&](FileStep step, std::string_view path) {
        if (path != backup) {
            return;
        }
        std::unique_lock lock(mutex);
        if (step == FileStep::Read) {
            readWhileHeld = readWhileHeld || held;
            lock.unlock();
            release();
            return;
        }
        held = true;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::seconds(60), [&] { return !holding; });
        held = false;
    });
    // The new score, grown to five bars, asks for a backup, held at its rename.
    for (int bar = 2; bar <= 5; ++bar) {
        CurrentScore->InsertBarAfter(CurrentScore->LastBar());
    }
    CurrentScore->SetModified(false);
    UndoRedo->PushSnapshot(false);
    {
        std::unique_lock lock(mutex);
        EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(60), [&] { return held; }))
            << "the backup was not written";
    }
    MainForm->FormActivate();
    SetFileStepObserver(nullptr);
    UndoRedo->Backup.SetWaitObserver(nullptr);
    release();
    EXPECT_FALSE(readWhileHeld) << "the recovery read the backup while it was being written";
    ASSERT_TRUE(RecoveryOffered());
    EXPECT_EQ(CurrentScore->BarCount, 5);
}

TEST_F(StartupTest, ADeclinedBackupStaysUntilTheNextCleanClose)
{
    WriteSettings("[General]\r\nSoftIsOpen=1\r\n[Config]\r\nPremMidiSetup=0\r\n");
    ASSERT_TRUE(LoadSettings());
    PlantBackup();
    MessageAnswer = mrNo;
    OpenWindow();
    ASSERT_TRUE(RecoveryOffered());
    EXPECT_EQ(CurrentScore->BarCount, 1);
    EXPECT_TRUE(FileExists(Folder.File("tmp/backup.tmp")));
    ASSERT_TRUE(Close());
    EXPECT_FALSE(FileExists(Folder.File("tmp/backup.tmp")));
}

TEST_F(StartupTest, ASecondInstanceKeepsToItsOwnTemporaryFiles)
{
    WriteSettings("[General]\r\nSoftIsOpen=1\r\n[Config]\r\nPremMidiSetup=0\r\n");
    WriteTestFile(Folder.File("tmp/backup.tmp"), "first instance's backup");
    WriteTestFile(Folder.File("tmp/clipboard.tmp"), "first instance's clipboard");
    TInstanceLock first(Folder.Path(), PrivateParent);
    ASSERT_TRUE(first.Owned());
    std::string privateFolder;
    {
        TInstanceLock second(Folder.Path(), PrivateParent);
        ASSERT_FALSE(second.Owned());
        InstanceLock = &second;
        Start();
        // Its clipboard lies apart from the first instance's.
        ClipboardScore->Reset();
        ASSERT_TRUE(WriteClipboardFile());
        privateFolder = ExtractFilePath(ClipboardPath());
        EXPECT_NE(privateFolder, Folder.File("tmp/"));
        EXPECT_TRUE(FileExists(ClipboardPath()));
        ASSERT_TRUE(Close());
        Stop();
        InstanceLock = nullptr;
    }
    EXPECT_EQ(ReadTestFile(Folder.File("tmp/backup.tmp")), "first instance's backup");
    EXPECT_EQ(ReadTestFile(Folder.File("tmp/clipboard.tmp")), "first instance's clipboard");
    EXPECT_TRUE(ReadRunningMarker());
    EXPECT_FALSE(DirectoryExists(privateFolder));
}

// Saves of the backup or the clipboard that were killed before their rename leave their temporaries in
// tmp/; the next start clears those of writers that are gone.
TEST_F(StartupTest, TheStartClearsTheTemporariesOfKilledSavesFromTmp)
{
    WriteSettings("[Config]\r\nPremMidiSetup=0\r\n");
    const std::string killed = "tmp/.backup.tmp.~fretscript-" + std::to_string(GoneProcessId()) + "-3";
    const std::string running = "tmp/.clipboard.tmp.~fretscript-" + std::to_string(::getpid()) + "-0";
    WriteTestFile(Folder.File(killed), "half a backup");
    WriteTestFile(Folder.File(running), "a clipboard being written");
    Start();
    EXPECT_FALSE(FileExists(Folder.File(killed)));
    EXPECT_EQ(ReadTestFile(Folder.File(running)), "a clipboard being written");
}

// What the private folder of a killed instance holds besides its clipboard.
enum class LeftBackup
{
    None,
    Whole,
    Damaged
};

struct LeftBehindCase
{
    const char* Name;
    int Killed; // second instances killed, each leaving its private folder
    LeftBackup Backup;
    bool AutoBackup;
    TModalResult Answer;
    int Asked;
    int Bars; // of the score the window starts with
    int Left; // folders of killed instances still there after the start
};

class LeftBehindTest : public StartupTest, public testing::WithParamInterface<LeftBehindCase>
{
protected:
    // A second instance in a process of its own that ends without closing, as a kill ends it; the
    // path of the private folder it left.
    std::string KillASecondInstance(const std::string& backup)
    {
        return KillASecondInstance(backup, Folder.Path());
    }
    // The same of a copy of programFolder.
    std::string KillASecondInstance(const std::string& backup, const std::string& programFolder)
    {
        const std::optional<std::string> folder = RunInChild([&] {
            auto* instance = new TInstanceLock(programFolder, PrivateParent);
            const std::string made = instance->TempFolder();
            WriteTestFile(made + "clipboard.tmp", "its clipboard");
            if (!backup.empty()) {
                WriteTestFile(made + "backup.tmp", backup);
            }
            return made;
        });
        return folder.value_or("");
    }
};

// A second instance that was killed leaves its private folder with its backup; the next start
// offers that backup as after a crash, one question per folder, and removes each folder once
// answered. A running instance's folder is never offered nor touched.
TEST_P(LeftBehindTest, IsOfferedAtTheNextStartAndRemovedOnceAnswered)
{
    const LeftBehindCase& c = GetParam();
    WriteSettings(std::string("[General]\r\nSoftIsOpen=0\r\n[Config]\r\nPremMidiSetup=0\r\nAutoBackup=") +
                  (c.AutoBackup ? "1" : "0") + "\r\n");
    ASSERT_TRUE(LoadSettings());
    PlantBackup(Folder.File("three bars.fs4"));
    const std::string backup = ReadTestFile(Folder.File("three bars.fs4"));
    TInstanceLock ours(Folder.Path(), PrivateParent);
    ASSERT_TRUE(ours.Owned());
    std::vector<std::string> killed;
    for (int i = 0; i < c.Killed; ++i) {
        killed.push_back(KillASecondInstance(c.Backup == LeftBackup::Whole     ? backup
                                             : c.Backup == LeftBackup::Damaged ? backup.substr(0, 40)
                                                                               : ""));
        ASSERT_TRUE(FileExists(killed.back() + "clipboard.tmp"));
    }
    TInstanceLock running(Folder.Path(), PrivateParent);
    WriteTestFile(running.TempFolder() + "backup.tmp", backup);

    InstanceLock = &ours;
    MessageAnswer = c.Answer;
    OpenWindow();
    EXPECT_EQ(std::count(Messages.begin(), Messages.end(), "not closed well\r\rreopen?"), c.Asked);
    EXPECT_EQ(CurrentScore->BarCount, c.Bars);
    EXPECT_EQ(CurrentScore->FilePath, "");
    EXPECT_EQ(
        std::count_if(killed.begin(), killed.end(), [](const std::string& f) { return DirectoryExists(f); }),
        c.Left);
    EXPECT_EQ(ReadTestFile(running.TempFolder() + "backup.tmp"), backup);

    // What is left is found again by a later start; the running instance's folder is not.
    Stop();
    InstanceLock = nullptr;
    TInstanceLock later(Folder.Path(), PrivateParent);
    EXPECT_EQ(later.TakeOrphanFolders().size(), std::size_t(c.Left));
}

INSTANTIATE_TEST_SUITE_P(
    Table, LeftBehindTest,
    testing::Values(LeftBehindCase{"Recovered", 1, LeftBackup::Whole, true, mrYes, 1, 3, 0},
                    LeftBehindCase{"Declined", 1, LeftBackup::Whole, true, mrNo, 1, 1, 0},
                    LeftBehindCase{"NothingToOffer", 1, LeftBackup::None, true, mrYes, 0, 1, 0},
                    LeftBehindCase{"BackupsOff", 1, LeftBackup::Whole, false, mrYes, 0, 1, 0},
                    // The user has been told that it cannot be read; it is there to be asked again.
                    LeftBehindCase{"Unreadable", 1, LeftBackup::Damaged, true, mrYes, 1, 1, 1},
                    // One score at a time: the second waits for a later start.
                    LeftBehindCase{"TwoTheFirstTaken", 2, LeftBackup::Whole, true, mrYes, 1, 3, 1},
                    LeftBehindCase{"TwoBothDeclined", 2, LeftBackup::Whole, true, mrNo, 2, 1, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

// Copies of another program folder share the temporary folder: the start neither offers nor
// removes what a killed copy of that folder left, which that folder's next start offers.
TEST_F(LeftBehindTest, AKilledCopyOfAnotherProgramFolderIsLeftToIt)
{
    WriteSettings("[General]\r\nSoftIsOpen=0\r\n[Config]\r\nPremMidiSetup=0\r\nAutoBackup=1\r\n");
    ASSERT_TRUE(LoadSettings());
    PlantBackup(Folder.File("three bars.fs4"));
    const std::string backup = ReadTestFile(Folder.File("three bars.fs4"));
    TempFolder other;
    TInstanceLock otherOwner(other.Path(), PrivateParent);
    const std::string killed = KillASecondInstance(backup, other.Path());
    ASSERT_TRUE(FileExists(killed + "backup.tmp"));

    TInstanceLock ours(Folder.Path(), PrivateParent);
    InstanceLock = &ours;
    MessageAnswer = mrNo;
    OpenWindow();
    EXPECT_FALSE(RecoveryOffered());
    EXPECT_EQ(CurrentScore->BarCount, 1);
    EXPECT_EQ(ReadTestFile(killed + "backup.tmp"), backup);
    EXPECT_EQ(ReadTestFile(killed + "clipboard.tmp"), "its clipboard");
    Stop();
    InstanceLock = nullptr;

    TInstanceLock otherLater(other.Path(), PrivateParent);
    const std::vector<std::unique_ptr<TOrphanFolder>> taken = otherLater.TakeOrphanFolders();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0]->Path(), killed);
}

// A second copy that takes back what a killed copy left holds it in a backup of its own at once, and
// only then removes the killed copy's folder: killed in its turn before any change of its own, it
// leaves the score for the next start, which offers it once.
TEST_F(LeftBehindTest, ARecoveredScoreOutlivesAKillOfTheCopyThatRecoveredIt)
{
    WriteSettings("[General]\r\nSoftIsOpen=1\r\n[Config]\r\nPremMidiSetup=0\r\nAutoBackup=1\r\n");
    ASSERT_TRUE(LoadSettings());
    PlantBackup(Folder.File("three bars.fs4"));
    const std::string backup = ReadTestFile(Folder.File("three bars.fs4"));
    TInstanceLock first(Folder.Path(), PrivateParent);
    ASSERT_TRUE(first.Owned());
    const std::string killed = KillASecondInstance(backup);
    ASSERT_TRUE(FileExists(killed + "backup.tmp"));

    // The second copy takes the score back and is killed: its process ends without a close.
    const std::optional<std::string> recovered = RunInChild([&] {
        auto* second = new TInstanceLock(Folder.Path(), PrivateParent);
        InstanceLock = second;
        MessageAnswer = mrYes;
        OpenWindow();
        return std::to_string(CurrentScore->BarCount) + " bars, its own backup " +
               (FileExists(second->TempFolder() + "backup.tmp") ? "written" : "missing");
    });
    ASSERT_TRUE(recovered) << "the second copy did not come up";
    EXPECT_EQ(*recovered, "3 bars, its own backup written");
    EXPECT_FALSE(DirectoryExists(killed));

    TInstanceLock third(Folder.Path(), PrivateParent);
    InstanceLock = &third;
    MessageAnswer = mrYes;
    OpenWindow();
    EXPECT_EQ(std::count(Messages.begin(), Messages.end(), "not closed well\r\rreopen?"), 1);
    EXPECT_EQ(CurrentScore->BarCount, 3);
    Stop();
    InstanceLock = nullptr;
}

struct SharedSettingsCase
{
    const char* Name;
    const char* Section;
    const char* Key;
    const char* Theirs;                   // written by the other instance's close; nullptr: left alone
    std::function<void(TMainForm&)> Ours; // this instance's change; empty: none
    const char* Saved;                    // the key in the file once both have closed; nullptr: absent
};

class SharedSettingsTest : public StartupTest, public testing::WithParamInterface<SharedSettingsCase>
{
};

// Two instances of one program folder share its settings file, and each writes it as it closes.
// Another instance that closed while this one ran has written its changes: this one's close keeps
// them, and writes what it changed itself.
TEST_P(SharedSettingsTest, TheLastToCloseKeepsWhatTheOtherChanged)
{
    const SharedSettingsCase& c = GetParam();
    WriteSettings("[Config]\r\nPremMidiSetup=0\r\nNbColASCII=100\r\nMRUFiles1=/tabs/old.fs4\r\n");
    Start();
    if (c.Theirs) {
        TMemIniFile theirs(SettingsFilePath());
        theirs.WriteString(c.Section, c.Key, c.Theirs);
        ASSERT_TRUE(theirs.UpdateFile());
    }
    if (c.Ours) {
        c.Ours(*MainForm);
    }
    ASSERT_TRUE(Close());
    Stop();

    const TMemIniFile saved(SettingsFilePath());
    if (c.Saved) {
        EXPECT_EQ(saved.ReadString(c.Section, c.Key, "(absent)"), c.Saved);
    } else {
        EXPECT_FALSE(saved.ValueExists(c.Section, c.Key));
    }
    // The other keys are all written, as by any close.
    EXPECT_EQ(saved.ReadString("Config", "PremMidiSetup", ""), "0");
    EXPECT_EQ(saved.ReadString("Config", "MetronomeVolume", ""), "16");
    EXPECT_EQ(saved.ReadString("ParamImp_US3", "FontTitle_Prt_Name", ""), "Arial");
}

INSTANTIATE_TEST_SUITE_P(
    Table, SharedSettingsTest,
    testing::Values(
        // A key the file held when this instance started, and one it did not yet hold.
        SharedSettingsCase{"APreferenceOnlyTheyChanged", "Config", "NbColASCII", "99", {}, "99"},
        SharedSettingsCase{"ANewPreferenceOnlyTheyWrote", "Config", "NbTirets", "5", {}, "5"},
        SharedSettingsCase{"AScreenFontOnlyTheyChanged", "ParamEcran", "FontNotes_Size", "14", {}, "14"},
        SharedSettingsCase{
            "ARecentFileOnlyTheyAdded", "Config", "MRUFiles2", "/tabs/theirs.fs4", {}, "/tabs/theirs.fs4"},
        SharedSettingsCase{"APreferenceOnlyWeChanged", "Config", "NbColASCII", nullptr,
                           [](TMainForm&) { Config->NbColASCII = 120; }, "120"},
        SharedSettingsCase{"BothChangedItTheLastToCloseWins", "Config", "NbColASCII", "99",
                           [](TMainForm&) { Config->NbColASCII = 120; }, "120"},
        SharedSettingsCase{"ARecentFileWeAdded", "Config", "MRUFiles1", nullptr,
                           [](TMainForm& form) { form.TBMRUList1->Add("/tabs/ours.fs4"); },
                           "/tabs/ours.fs4"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(StartupTest, CancellingTheSaveQuestionKeepsTheProgramRunningWithoutReminder)
{
    // A reminder is due: the last check lies years back.
    WriteSettings("[Config]\r\nPremMidiSetup=0\r\nZEDevorePeriod=1\r\nDateLastZEDevore=20040915\r\n");
    Start();
    CurrentScore->Pristine = 0;
    CurrentScore->SetModified(true);
    Messages.clear();
    MessageAnswer = mrCancel;
    EXPECT_FALSE(Close());
    EXPECT_EQ(Messages, std::vector<std::string>{"Save " + Translate("Fichier-SansNom") + "?"});
    EXPECT_TRUE(ReadRunningMarker());

    // Discarding the changes closes, after the reminder.
    Messages.clear();
    MessageAnswer = mrNo;
    EXPECT_TRUE(Close());
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_NE(Messages[1].find(" days "), std::string::npos) << Messages[1];
}

TEST_F(StartupTest, SavingAnUntitledScoreOnCloseAsksForItsName)
{
    WriteSettings("[Config]\r\nPremMidiSetup=0\r\nZEDevorePeriod=0\r\n");
    Start();
    CurrentScore->Informations->Title = "Blues: take 2";
    CurrentScore->Pristine = 0;
    CurrentScore->SetModified(true);
    std::string proposed;
    SetSaveDialogResponder([&](TSaveDialog& dialog) {
        proposed = dialog.FileName;
        dialog.FileName = Folder.File("blues.fs4");
        return true;
    });
    MessageAnswer = mrYes;
    EXPECT_TRUE(Close());
    EXPECT_EQ(proposed, "Blues_ take 2.fs4");
    EXPECT_TRUE(FileExists(Folder.File("blues.fs4")));
}

TEST_F(StartupTest, AnExistingFileIsReplacedOnlyOnYes)
{
    WriteSettings("[Config]\r\nPremMidiSetup=0\r\nZEDevorePeriod=0\r\n");
    Start();
    CurrentScore->Pristine = 0;
    CurrentScore->SetModified(true);
    WriteTestFile(Folder.File("taken.fs4"), "someone else's");
    // The chooser shown again after the No is cancelled.
    int chosen = 0;
    SetSaveDialogResponder([&](TSaveDialog& dialog) {
        dialog.FileName = Folder.File("taken.fs4");
        return ++chosen == 1;
    });
    // Yes to saving, then the same Yes... would replace; answer the replace question No.
    int asked = 0;
    SetModalResponder([&](TForm&) { return ++asked == 1 ? mrYes : mrNo; });
    EXPECT_FALSE(ConfirmSaveChanges());
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(ReadTestFile(Folder.File("taken.fs4")), "someone else's");
    EXPECT_EQ(CurrentScore->FilePath, "");
}

struct ReminderCase
{
    const char* Name;
    int Period;
    const char* LastCheck;
    int DaysAgo;
    std::optional<int> Shown;
};

class ReminderTest : public StartupTest, public testing::WithParamInterface<ReminderCase>
{
};

TEST_P(ReminderTest, ComesWhenThePeriodHasPassed)
{
    const ReminderCase& c = GetParam();
    ASSERT_TRUE(LoadSettings());
    Config->ZEDevorePeriod = c.Period;
    Config->DateLastZEDevore = c.LastCheck;
    const sys_days lastCheck = sys_days{year{2026} / November / 1};
    EXPECT_EQ(DaysSinceUpdateCheck(lastCheck + days{c.DaysAgo}), c.Shown);
}

INSTANTIATE_TEST_SUITE_P(Table, ReminderTest,
                         testing::Values(ReminderCase{"MonthlyAfter30Days", 2, "20261101", 30, 30},
                                         ReminderCase{"MonthlyAfter29Days", 2, "20261101", 29, std::nullopt},
                                         ReminderCase{"Fortnightly", 1, "20261101", 14, 14},
                                         ReminderCase{"Quarterly", 3, "20261101", 89, std::nullopt},
                                         ReminderCase{"HalfYearlyForOtherPeriods", 7, "20261101", 180, 180},
                                         ReminderCase{"Off", 0, "20261101", 400, std::nullopt},
                                         ReminderCase{"NoDate", 1, "2026ab01", 400, std::nullopt},
                                         ReminderCase{"NoSuchDay", 1, "20260230", 400, std::nullopt},
                                         ReminderCase{"Truncated", 1, "202611", 400, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(StartupTest, TheReminderNamesTheDaysSinceTheLastCheck)
{
    ASSERT_TRUE(LoadSettings());
    SetTranslation("Mess4ZEDevore", "#1 days since");
    Config->ZEDevorePeriod = 2;
    Config->DateLastZEDevore = "20261101";
    MessageAnswer = mrNo;
    RemindOnlineUpdate(sys_days{year{2026} / December / 1});
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].rfind("30 days since ", 0), 0u) << Messages[0];
}

// A fresh installation has no date of a last check: its settings take the day they were made, so
// the first exit does not remind of a check thousands of days ago; the period then counts from that
// day, in the same run as in the next.
TEST_F(StartupTest, AFreshInstallationCountsTheReminderFromItsFirstDay)
{
    const sys_days firstDay = sys_days{year{2026} / November / 1};
    sys_days today = firstDay;
    SetTodayHook([&] { return today; });
    Start();
    Messages.clear();
    ASSERT_TRUE(Close());
    EXPECT_TRUE(Messages.empty());
    Stop();
    EXPECT_NE(SettingsText().find("DateLastZEDevore=20261101\r\n"), std::string::npos);

    // The quarterly reminder of the default settings, 90 days later.
    today = firstDay + days{90};
    MessageAnswer = mrNo;
    Start();
    Messages.clear();
    ASSERT_TRUE(Close());
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].rfind("90 days ", 0), 0u) << Messages[0];
}

struct UnusableSettingsCase
{
    const char* Name;
    std::function<void(const std::string& path)> Make;
    bool Told;
};

class UnusableSettingsTest : public StartupTest, public testing::WithParamInterface<UnusableSettingsCase>
{
};

// A settings file that is there but cannot be taken is said at start, in the patch's words; the run
// is no first run, and the file is left as it was, whatever the run changes.
TEST_P(UnusableSettingsTest, IsToldAtStartAndKeptAsItIs)
{
    const UnusableSettingsCase& c = GetParam();
    WriteTestFile(Folder.File("fsl/English.fsl"),
                  ReadTestFile(FRETSCRIPT_SOURCE_DIR "/resources/fsl/English.fsl"));
    const std::string path = Folder.File("data/Frsc400.ini");
    c.Make(path);
    std::error_code error;
    const auto sizeBefore = std::filesystem::file_size(path, error);
    const std::string bytesBefore = std::filesystem::is_regular_file(path) ? ReadTestFile(path) : "";

    {
        // Run as an ordinary user runs it: root reads and writes any file.
        const TUnprivileged user({Folder.Path()});
        Start();
        if (c.Told) {
            ASSERT_EQ(Messages.size(), 1u);
            EXPECT_EQ(Messages[0].rfind("The settings in " + path + " cannot be read", 0), 0u) << Messages[0];
            EXPECT_TRUE(ModalWindows.empty());
        } else {
            EXPECT_TRUE(Messages.empty());
            EXPECT_EQ(ModalWindows, std::vector<std::string>{"TFMIDISetup"});
        }
        Config->NbColASCII = 99;
        ASSERT_TRUE(Close());
        Stop();
    }
    if (c.Told) {
        EXPECT_EQ(std::filesystem::file_size(path, error), sizeBefore);
        if (!bytesBefore.empty() && sizeBefore < (1u << 20)) {
            EXPECT_EQ(ReadTestFile(path), bytesBefore);
        }
    } else {
        EXPECT_NE(SettingsText().find("NbColASCII=99\r\n"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnusableSettingsTest,
    testing::Values(
        UnusableSettingsCase{"NotPermitted",
                             [](const std::string& path) {
                                 WriteTestFile(path, "[Config]\r\nNbColASCII=100\r\n");
                                 ::chmod(path.c_str(), 0);
                             },
                             true},
        // Settings saved as UTF-16: a NUL byte beside every character of every line.
        UnusableSettingsCase{"NoText",
                             [](const std::string& path) {
                                 std::string utf16 = "\xFF\xFE";
                                 for (const char c : std::string_view("[Config]\r\nNbColASCII=100\r\n"))
                                     utf16.append({c, '\0'});
                                 WriteTestFile(path, utf16);
                             },
                             true},
        UnusableSettingsCase{"TooLarge",
                             [](const std::string& path) {
                                 WriteTestFile(path, "[Config]\r\nNbColASCII=100\r\n");
                                 std::filesystem::resize_file(path, TMemIniFile::MaxFileBytes + 1);
                             },
                             true},
        UnusableSettingsCase{"AFolder",
                             [](const std::string& path) { std::filesystem::create_directory(path); }, true},
        // Empty is a file with nothing stored yet: the defaults, as at a first start.
        UnusableSettingsCase{"Empty", [](const std::string& path) { WriteTestFile(path, ""); }, false}),
    [](const auto& info) { return std::string(info.param.Name); });

struct UnreadableSettingsCase
{
    const char* Name;
    std::function<void(const std::string& path)> Make;
};

class BackupBesideUnreadableSettingsTest : public StartupTest,
                                           public testing::WithParamInterface<UnreadableSettingsCase>
{
};

// Whatever the settings file, a backup that a run left is offered at the next start: a clean close
// removes it, so one found where the running marker cannot be read is a killed run's.
TEST_P(BackupBesideUnreadableSettingsTest, IsOfferedAndComesBack)
{
    const std::string path = Folder.File("data/Frsc400.ini");
    GetParam().Make(path);
    // Run as an ordinary user runs it: root reads any file.
    const TUnprivileged user({Folder.Path()});
    ASSERT_TRUE(LoadSettings());
    PlantBackup();
    MessageAnswer = mrYes;
    OpenWindow();
    EXPECT_TRUE(RecoveryOffered()) << testing::PrintToString(Messages);
    EXPECT_EQ(CurrentScore->BarCount, 3);
    Stop();
}

INSTANTIATE_TEST_SUITE_P(
    Table, BackupBesideUnreadableSettingsTest,
    testing::Values(UnreadableSettingsCase{"TooLarge",
                                           [](const std::string& path) {
                                               WriteTestFile(path, "[General]\r\nSoftIsOpen=0\r\n");
                                               std::filesystem::resize_file(path,
                                                                            TMemIniFile::MaxFileBytes + 1);
                                           }},
                    UnreadableSettingsCase{"NotPermitted",
                                           [](const std::string& path) {
                                               WriteTestFile(path, "[General]\r\nSoftIsOpen=1\r\n");
                                               ::chmod(path.c_str(), 0);
                                           }},
                    UnreadableSettingsCase{
                        "AFolder", [](const std::string& path) { std::filesystem::create_directory(path); }}),
    [](const auto& info) { return std::string(info.param.Name); });

struct PanelSizeCase
{
    const char* Name;
    bool LaidOut;    // the first activation ran and maximised the window
    int DraggedBy;   // how far up the user dragged the track panel's bar, 0 for no drag
    int SavedHeight; // the track panel's height as the file holds it after the close
};

class PanelSizeTest : public StartupTest, public testing::WithParamInterface<PanelSizeCase>
{
};

// The panels' sizes come back as they were read unless the user changed them, whatever sizes the
// window gave them itself: the one-track score's panel is 74 high, and a window closed before it
// was laid out has sizes of no meaning.
TEST_P(PanelSizeTest, ASizeTheUserDidNotChangeIsWrittenBackAsItWasRead)
{
    const PanelSizeCase& c = GetParam();
    WriteSettings("[Config]\r\nPremMidiSetup=0\r\nRzSizePanel_V_Width=600\r\nRzSizePanel_H_Height=294\r\n");
    ASSERT_TRUE(LoadSettings());
    if (c.LaidOut) {
        OpenWindow();
    } else {
        MainForm = new TMainForm(nullptr);
    }
    TRzSizePanel& panel = *MainForm->RzSizePanel_H;
    const int height = panel.Height();
    if (c.DraggedBy != 0) {
        SimulateMouse(panel, maDown, mbLeft, 0, Point(20, 3));
        SimulateMouse(panel, maMove, mbLeft, ssLeft, Point(20, 3 - c.DraggedBy));
        SimulateMouse(panel, maUp, mbLeft, ssLeft, Point(20, 3 - c.DraggedBy));
        ASSERT_EQ(panel.Height(), height + c.DraggedBy);
    }
    ASSERT_TRUE(Close());
    Stop();
    const TMemIniFile saved(Folder.File("data/Frsc400.ini"));
    EXPECT_EQ(saved.ReadInteger("Config", "RzSizePanel_V_Width", 0), 600);
    EXPECT_EQ(saved.ReadInteger("Config", "RzSizePanel_H_Height", 0), c.SavedHeight);
}

INSTANTIATE_TEST_SUITE_P(Table, PanelSizeTest,
                         testing::Values(PanelSizeCase{"LaidOut", true, 0, 294},
                                         PanelSizeCase{"ClosedBeforeLaidOut", false, 0, 294},
                                         // 74 high as the window made it for one track, and then 40 more.
                                         PanelSizeCase{"TrackPanelDragged", true, 40, 114}),
                         [](const auto& info) { return std::string(info.param.Name); });

// One NUL byte in one value costs that value only: every other setting is read, the run's changes
// are saved, and the line with the NUL byte stays as it was.
TEST_F(StartupTest, AValueWithANulByteCostsNoOtherSetting)
{
    using namespace std::string_literals;
    WriteTestFile(Folder.File("data/Frsc400.ini"), "[Config]\r\n"
                                                   "PremMidiSetup=0\r\n"
                                                   "NbColASCII=100\r\n"
                                                   "X=a\0b\r\n"
                                                   "BrushDuration=7\r\n"s);
    Start();
    EXPECT_TRUE(Messages.empty());
    EXPECT_TRUE(ModalWindows.empty());
    EXPECT_EQ(Config->NbColASCII, 100);
    EXPECT_EQ(Config->BrushDuration, 7);
    Config->NbColASCII = 99;
    ASSERT_TRUE(Close());
    Stop();
    const std::string saved = SettingsText();
    EXPECT_NE(saved.find("\r\nNbColASCII=99\r\nX=a\0b\r\nBrushDuration=7\r\n"s), std::string::npos);
}

TEST_F(StartupTest, AFolderThatCannotBeMadeEndsTheStart)
{
    // A file where fsp/ should be; the folders after it are still made.
    ASSERT_TRUE(LoadSettings());
    SetTranslation("Gene-CreateDir", "Cannot create %s.");
    WriteTestFile(Folder.File("fsp"), "");
    const std::optional<std::string> outcome = RunInChild([&] {
        StartAllowed = true;
        CreateProgramFolders();
        return std::string(StartAllowed ? "allowed" : "refused") +
               (Application->Terminated() ? ", ending" : "") + " | " +
               (Messages.empty() ? "" : Messages.back()) + " | " +
               (DirectoryExists(Folder.File("Help")) ? "Help made" : "no Help");
    });
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, "refused, ending | Cannot create " + Folder.File("fsp/") + ". | Help made");
}

} // namespace
