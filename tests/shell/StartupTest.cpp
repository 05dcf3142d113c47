#include "midi/DlgMidiSetup.h"
#include "platform/os/InstanceLock.h"
#include "platform/os/Paths.h"
#include "platform/vcl/Dialogs.h"
#include "score/Variables.h"
#include "score/uFichierFST.h"
#include "score/uPartition.h"
#include "score/uUndoRedo.h"
#include "shell/DlgMyMsg.h"
#include "shell/Main.h"
#include "shell/uConfig.h"
#include "tests/shell/SettingsFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Translations.h"
#include "toolbars/TB2Toolbar.h"

#include <filesystem>
#include <memory>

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
        SetTranslation("Gene-NotWellCloseda", "not closed well");
        SetTranslation("Gene-NotWellClosedb", "reopen?");
        SetTranslation("Fichier-EnregistrerModif", "Save #1?");
        SetTranslation("Mess4ZEDevore", "#1 days");
        FirstActivation = true;
        MainForm = new TMainForm(nullptr);
        MainForm->SetBounds(0, 0, 1000, 800);
        MainForm->FormActivate();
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
    void PlantBackup()
    {
        auto score = std::make_unique<cPartition>();
        score->Reset();
        score->InsertBarAfter(score->LastBar());
        score->InsertBarAfter(score->LastBar());
        ASSERT_TRUE(SaveScoreFile(score.get(), Folder.File("tmp/backup.tmp"), 406, true));
    }

    std::vector<std::string> Messages;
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
        first = std::make_unique<TInstanceLock>(Folder.Path());
        ours = std::make_unique<TInstanceLock>(Folder.Path());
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
    TInstanceLock first(Folder.Path());
    ASSERT_TRUE(first.Owned());
    std::string privateFolder;
    {
        TInstanceLock second(Folder.Path());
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
    SetSaveDialogResponder([&](TSaveDialog& dialog) {
        dialog.FileName = Folder.File("taken.fs4");
        return true;
    });
    // Yes to saving, then the same Yes... would replace; answer the replace question No.
    int asked = 0;
    SetModalResponder([&](TForm&) { return ++asked == 1 ? mrYes : mrNo; });
    EXPECT_FALSE(ConfirmSaveChanges());
    EXPECT_EQ(asked, 2);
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
