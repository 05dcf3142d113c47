#include "dialogs/DlgPartitionProprietes.h"
#include "platform/os/Paths.h"
#include "platform/os/Process.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Dialogs.h"
#include "score/uFichierFST.h"
#include "score/uInformations.h"
#include "score/uUndoRedo.h"
#include "shell/DlgMyMsg.h"
#include "shell/uConfig.h"
#include "shell/uRoutines.h"
#include "tests/platform/PumpMessages.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TempFolder.h"
#include "toolbars/TB2MRU.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <sys/stat.h>

namespace {

using A = TMainAction;

// The file commands of the main window, with the dialogs and questions answered by the test.
class FileCommandsTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The program makes its temporary files' folder as it starts: the backup a save writes first
        // finds it rather than tell that it cannot be written.
        ForceDirectories(Folder.File("tmp"));
        SetTranslation("Fichier-ExisteDeja", "#1 exists.");
        SetTranslation("Fichier-EnregistrerModif", "Save #1?");
        SetModalResponder([this](TForm& form) -> TModalResult {
            if (auto* box = dynamic_cast<TFMyMsg*>(&form)) {
                Asked.push_back(box->Texte->Caption());
                const TModalResult answer = Answers.empty() ? mrNo : Answers.front();
                if (!Answers.empty()) {
                    Answers.erase(Answers.begin());
                }
                declinedReplace = answer != mrYes && Asked.back().find(" exists.") != std::string::npos;
                return answer;
            }
            Shown.push_back(dynamic_cast<TFPartitionProprietes*>(&form) ? "score information" : "other");
            return mrCancel;
        });
        SetSaveDialogResponder([this](TSaveDialog& dialog) {
            // Shown again after a No to replacing the file chosen: the user gives up.
            if (declinedReplace) {
                declinedReplace = false;
                ShownAgain.push_back(dialog.FileName);
                return false;
            }
            Proposed.push_back(dialog.FileName);
            StartFolders.push_back(dialog.InitialDir);
            if (Chosen.empty()) {
                return false;
            }
            dialog.FileName = Chosen;
            return true;
        });
        SetOpenDialogResponder([this](TOpenDialog& dialog) {
            StartFolders.push_back(dialog.InitialDir);
            dialog.FileName = Chosen;
            return !Chosen.empty();
        });
    }
    void TearDown() override
    {
        SetSaveDialogResponder(nullptr);
        SetOpenDialogResponder(nullptr);
        MainWindowTest::TearDown();
    }

    void Run(TMainAction action)
    {
        declinedReplace = false;
        MainFormLink.ExecuteAction(action);
    }
    static void Edit()
    {
        Score().Pristine = 0;
        Score().SetModified(true);
    }
    // A score file of the format, written beside the others, with the title.
    std::string WriteScore(const std::string& name, int version, const std::string& title)
    {
        auto score = std::make_unique<cPartition>();
        score->Reset();
        score->Informations->Title = title;
        const std::string path = Folder.File(name);
        EXPECT_TRUE(SaveScoreFile(score.get(), path, version, false));
        return path;
    }

    std::vector<TModalResult> Answers;
    std::vector<std::string> Asked;
    std::vector<std::string> Shown;
    std::vector<std::string> Proposed;
    // The folder each chooser was set to open in.
    std::vector<std::string> StartFolders;
    // What each save chooser shown again after a No to replacing a file proposed.
    std::vector<std::string> ShownAgain;
    bool declinedReplace = false;
    std::string Chosen;
};

TEST_F(FileCommandsTest, NewAsksToSaveThenOpensTheScoreInformation)
{
    Edit();
    Answers = {mrCancel};
    Run(A::Fichier_Nouveau);
    EXPECT_EQ(Asked.size(), 1u);
    EXPECT_TRUE(Shown.empty());
    EXPECT_TRUE(Score().Modified);

    Answers = {mrNo};
    Run(A::Fichier_Nouveau);
    EXPECT_EQ(Shown, std::vector<std::string>{"score information"});
    EXPECT_FALSE(UndoRedo->CanUndo());
}

TEST_F(FileCommandsTest, AnOlderFileOpenedCountsAsChangedButNotFromTheRecentFiles)
{
    Chosen = WriteScore("old.fs3", 300, "Old");
    Run(A::Fichier_Ouvrir);
    EXPECT_EQ(Score().FilePath, Folder.File("old.fs4"));
    EXPECT_TRUE(Score().Modified);
    EXPECT_EQ(Score().ChangedSinceOpen, 0);
    ASSERT_FALSE(MainForm->TBMRUList1->Items().empty());
    EXPECT_EQ(MainForm->TBMRUList1->Items().front(), Folder.File("old.fs3"));

    MainForm->TBMRUList1Click(Folder.File("old.fs3"));
    EXPECT_FALSE(Score().Modified);
}

TEST_F(FileCommandsTest, AnOlderFileCountsAsChangedWhateverTheLetterCaseOfItsExtension)
{
    const struct
    {
        const char* name;
        bool changed;
    } cases[] = {
        {"old.fst", true},  {"OLDER.FST", true},  {"Oldest.Fs3", true},
        {"new.FS4", false}, {"newer.fs4", false},
    };
    for (const auto& c : cases) {
        Chosen = WriteScore(c.name, 300, "Old");
        Run(A::Fichier_Ouvrir);
        EXPECT_EQ(Score().Modified != 0, c.changed) << c.name;
    }
}

// Every chooser of the file commands opens beside the score when it has a file in a folder that
// exists, else in the last folder used (where the choosers and the start left the current folder).
TEST_F(FileCommandsTest, ChoosersOpenBesideTheScoreElseInTheLastFolderUsed)
{
    TempFolder last;
    std::filesystem::current_path(last.Path());
    const std::string lastUsed = std::filesystem::current_path().string();
    const struct
    {
        const char* name;
        std::string scorePath;
        std::string folder;
    } scores[] = {
        {"never saved", "", lastUsed},
        {"saved", Folder.File("song.fs4"), Folder.Path()},
        {"saved in a folder since removed", Folder.File("gone/song.fs4"), lastUsed},
    };
    const A commands[] = {A::Fichier_Enregistrer, A::Fichier_EnregistrerSous, A::Fichier_Import_MIDI,
                          A::Fichier_Export_MIDI, A::Fichier_Export_FS220};
    for (const auto& score : scores) {
        Score().FilePath = score.scorePath;
        Score().FileName = ExtractFileName(score.scorePath);
        for (A command : commands) {
            // Save asks for no file when the score has one.
            if (command == A::Fichier_Enregistrer && !score.scorePath.empty())
                continue;
            StartFolders.clear();
            Run(command);
            EXPECT_EQ(StartFolders, std::vector<std::string>{score.folder})
                << score.name << ", " << NameOf(command);
        }
    }
    // The Open chooser starts in the folder of the score opened last, while it exists.
    Chosen = WriteScore("opened.fs4", 406, "Opened");
    Run(A::Fichier_Ouvrir);
    Chosen.clear();
    StartFolders.clear();
    Run(A::Fichier_Ouvrir);
    EXPECT_EQ(StartFolders, std::vector<std::string>{Folder.Path()});
}

TEST_F(FileCommandsTest, AConvertedOlderFileNeverReplacesAnotherSilently)
{
    Chosen = WriteScore("song.fs3", 300, "Old");
    WriteTestFile(Folder.File("song.fs4"), "someone else's score");
    Run(A::Fichier_Ouvrir);

    Answers = {mrNo};
    Run(A::Fichier_Enregistrer);
    EXPECT_EQ(Asked, std::vector<std::string>{Folder.File("song.fs4") + " exists.\r\r" +
                                              Translate("Fichier-Remplacer")});
    EXPECT_EQ(ReadTestFile(Folder.File("song.fs4")), "someone else's score");

    Answers = {mrYes};
    Run(A::Fichier_Enregistrer);
    EXPECT_NE(ReadTestFile(Folder.File("song.fs4")), "someone else's score");
    // Once saved there, it is the score's own file: no question any more.
    Asked.clear();
    Edit();
    Run(A::Fichier_Enregistrer);
    EXPECT_TRUE(Asked.empty());
}

TEST_F(FileCommandsTest, AScoreNeverSavedIsOfferedANameMadeFromItsTitle)
{
    Score().Informations->Title = "A/B: C?";
    Chosen = Folder.File("A_B_ C_.fs4");
    Run(A::Fichier_Enregistrer);
    EXPECT_EQ(Proposed, std::vector<std::string>{"A_B_ C_.fs4"});
    EXPECT_TRUE(FileExists(Folder.File("A_B_ C_.fs4")));
    EXPECT_EQ(Score().FileName, "A_B_ C_.fs4");
    EXPECT_FALSE(Score().Modified);
}

TEST_F(FileCommandsTest, SaveAsAsksOnlyBeforeReplacingAnotherFile)
{
    Chosen = Folder.File("mine.fs4");
    Run(A::Fichier_EnregistrerSous);
    EXPECT_TRUE(Asked.empty());
    // Its own name again: no question.
    Run(A::Fichier_EnregistrerSous);
    EXPECT_TRUE(Asked.empty());
    // Another existing file: the question, and No leaves it alone.
    WriteTestFile(Folder.File("other.fs4"), "other");
    Chosen = Folder.File("other.fs4");
    Answers = {mrNo};
    Run(A::Fichier_EnregistrerSous);
    EXPECT_EQ(Asked.size(), 1u);
    EXPECT_EQ(ReadTestFile(Folder.File("other.fs4")), "other");
    EXPECT_EQ(Score().FilePath, Folder.File("mine.fs4"));
    // The No went back to the chooser, on the name chosen, to choose another.
    EXPECT_EQ(ShownAgain, std::vector<std::string>{Folder.File("other.fs4")});
}

// A No to replacing a file brings the chooser back on the name chosen, for every command that
// writes a file of its choice.
TEST_F(FileCommandsTest, DecliningToReplaceAFileShowsTheChooserAgain)
{
    Chosen = WriteScore("song.fs4", 406, "Song");
    Run(A::Fichier_Ouvrir);
    const struct
    {
        A command;
        const char* taken;
    } cases[] = {
        {A::Fichier_EnregistrerSous, "taken.fs4"},
        {A::Fichier_Export_MIDI, "taken.mid"},
        {A::Fichier_Export_FS220, "taken.fs3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.taken);
        WriteTestFile(Folder.File(c.taken), "taken");
        Chosen = Folder.File(c.taken);
        ShownAgain.clear();
        Answers = {mrNo};
        Run(c.command);
        EXPECT_EQ(ShownAgain, std::vector<std::string>{Folder.File(c.taken)});
        EXPECT_EQ(ReadTestFile(Folder.File(c.taken)), "taken");
    }
}

// After an edit the older format's export is refused until the score is saved; then it runs.
TEST_F(FileCommandsTest, TheOlderFormatExportRunsOnceTheEditIsSaved)
{
    Chosen = WriteScore("song.fs4", 406, "Song");
    Run(A::Fichier_Ouvrir);
    Edit();
    Chosen = Folder.File("song.fs3");
    Run(A::Fichier_Export_FS220);
    EXPECT_EQ(Asked.size(), 1u);
    EXPECT_FALSE(FileExists(Folder.File("song.fs3")));

    Run(A::Fichier_Enregistrer);
    EXPECT_FALSE(Score().Modified);
    Run(A::Fichier_Export_FS220);
    EXPECT_EQ(Asked.size(), 1u);
    EXPECT_TRUE(FileExists(Folder.File("song.fs3")));
}

TEST_F(FileCommandsTest, TheOlderFormatExportIsRefusedAfterAnEdit)
{
    Chosen = WriteScore("song.fs4", 406, "Song");
    Run(A::Fichier_Ouvrir);
    Chosen = Folder.File("song.fs3");
    Run(A::Fichier_Export_FS220);
    EXPECT_EQ(Proposed, std::vector<std::string>{"song.fs3"});
    EXPECT_TRUE(FileExists(Folder.File("song.fs3")));

    DeleteFile(Folder.File("song.fs3"));
    Score().ChangedSinceOpen = 1;
    Run(A::Fichier_Export_FS220);
    EXPECT_EQ(Asked.size(), 1u);
    EXPECT_FALSE(FileExists(Folder.File("song.fs3")));
}

TEST_F(FileCommandsTest, TheMidiExportIsProposedBesideTheScore)
{
    Chosen = WriteScore("song.fs4", 406, "Song");
    Run(A::Fichier_Ouvrir);
    Chosen = Folder.File("song.mid");
    Run(A::Fichier_Export_MIDI);
    EXPECT_EQ(Proposed, std::vector<std::string>{"song.mid"});
    EXPECT_TRUE(FileExists(Folder.File("song.mid")));
}

TEST_F(FileCommandsTest, ARecentFileThatIsGoneIsReportedAndKept)
{
    const std::string gone = WriteScore("gone.fs4", 406, "Gone");
    MainForm->TBMRUList1->Add(gone);
    DeleteFile(gone);
    MainForm->TBMRUList1Click(gone);
    EXPECT_EQ(Asked.size(), 1u);
    EXPECT_EQ(MainForm->TBMRUList1->Items().front(), gone);
}

// The update tool is a file of the program folder; when it is not there the message says that the
// update tool is missing, and in which folder it was looked for.
TEST_F(FileCommandsTest, TheUpdateToolIsStartedWhenPresentAndOtherwiseNamed)
{
    SetTranslation("Gene-UpdateToolMissing", "No update tool in #1.");
    SetTodayHook([] { return std::chrono::sys_days{std::chrono::year{2026} / 11 / 1}; });
    const std::string tool = Folder.File("ZEDevore");
    Config->DateLastZEDevore = "20000101";
    Run(A::Aide_ZEDevore);
    EXPECT_EQ(Asked, std::vector<std::string>{"No update tool in " + Folder.Path() + "."});
    EXPECT_EQ(Config->DateLastZEDevore, "20000101");

    WriteTestFile(tool, "#!/bin/sh\nprintf '%s|' \"$@\" > '" + Folder.File("ran.part") + "'\n/bin/mv '" +
                            Folder.File("ran.part") + "' '" + Folder.File("ran") + "'\n");
    ::chmod(tool.c_str(), 0755);
    Run(A::Aide_ZEDevore);
    ASSERT_TRUE(
        PumpMessagesUntil([&] { return ChildrenOfThisProcess() == 0 && FileExists(Folder.File("ran")); }));
    EXPECT_EQ(ReadTestFile(Folder.File("ran")), "update|20040915|4.1.0|");
    EXPECT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Config->DateLastZEDevore, "20261101");
}

// Without a volume control the message names the programs tried, not a file.
TEST_F(FileCommandsTest, WithoutAVolumeControlTheProgramsTriedAreNamed)
{
    SetTranslation("Gene-NoVolumeControl", "None of #1.");
    TempFolder nothing;
    const ScopedVariable path("PATH", nothing.Path());
    Run(A::Options_ControlVolume);
    EXPECT_EQ(Asked, std::vector<std::string>{"None of pavucontrol, pavucontrol-qt, xfce4-mixer, kmix."});
}

// A tool that is there but is no program of this system, on a desktop that cannot open it either:
// the user learns that it could not be opened rather than seeing nothing happen.
TEST_F(FileCommandsTest, AnUpdateToolThatCannotBeStartedIsSaid)
{
    SetTranslation("Fichier-AccesImpossible", "Cannot open.");
    const std::string tool = Folder.File("ZEDevore");
    WriteTestFile(tool, "MZ");
    std::vector<std::string> handed;
    SetUrlOpenerHook([&](const std::string& target) {
        handed.push_back(target);
        return false;
    });
    Run(A::Aide_ZEDevore);
    const bool said = PumpMessagesUntil([&] { return !Asked.empty(); });
    SetUrlOpenerHook(nullptr);
    ASSERT_TRUE(said);
    EXPECT_EQ(handed, std::vector<std::string>{tool});
    EXPECT_EQ(Asked, std::vector<std::string>{"Cannot open.\n" + tool});
}

} // namespace
