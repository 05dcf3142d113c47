/*
 * Runs the score commands that open dialogs, with scripted answers in place of a user, and checks
 * what each leaves behind. The first fixture builds a small unmodified score for ASCII import,
 * ASCII export and print preview. The second adds a recorder and an armed flag bound through
 * MainFormLink, and responders that record what the dialogs propose and reply from the fixture's
 * fields. A test therefore sets those fields first, runs the command, then reads the recorder, the
 * flag and the recorded messages. Refused or cancelled runs must leave the score, the recorder and
 * the flag untouched.
 */
#include "EntryFixture.h"
#include "audio/MMACM.h"
#include "audio/MMWRec.h"
#include "dialogs/DlgApercuAvImp.h"
#include "dialogs/DlgExportASCII.h"
#include "dialogs/DlgExportWAVE.h"
#include "dialogs/DlgImportASCII.h"
#include "dialogs/DlgWaveExportSetup.h"
#include "platform/audio/FakeWaveIn.h"
#include "platform/os/Paths.h"
#include "platform/ui/Dialogs.h"
#include "render/uImpression.h"
#include "score/uMainFormLink.h"
#include "score/uUndoRedo.h"
#include "shell/DlgMyMsg.h"
#include "shell/uConfig.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Translations.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The commands that open a dialog on the whole score: ASCII import and export, print preview.
class LauncherCommandsTest : public EntryFixture
{
protected:
    // One track of two bars, the first holding four quarter notes; the score not modified.
    void SetUp() override
    {
        EntryFixture::SetUp();
        MakeGrid(2, 1);
        FillCell(1, 1, {0, 0, 0, 0});
        PlaceCursor(1, 1, 2);
        // Cleared last, after the building steps, so that a 1 seen later can only come from the
        // command under test.
        Score().Modified = 0;
    }
};

TEST_F(LauncherCommandsTest, AsciiImportIsOneStepOnOkOnly)
{
    Answer<TFImportASCII>([](TFImportASCII&) { return mrCancel; });
    // Starts at the opposite of the expected value, so the check fails if the command never
    // assigns it.
    bool result = true;
    ExpectNoChange([&] { result = Score().RunAsciiImport(); });
    EXPECT_FALSE(result);
    EXPECT_EQ(Score().Modified, 0);

    Answer<TFImportASCII>([](TFImportASCII& dialog) {
        // Six rows for six strings, one bar long, with a single open note on the first row.
        dialog.MemoASCII->SetText("|-0-|\n|---|\n|---|\n|---|\n|---|\n|---|\n");
        return mrOk;
    });
    // Starts the undo history afresh, so that the count below reflects this import alone.
    RestartUndo();
    EXPECT_TRUE(Score().RunAsciiImport());
    EXPECT_EQ(UndoRedo->Count, 2);
    EXPECT_EQ(Score().Modified, 1);
    // The counter runs through the whole test: one dialog for the cancelled import and one for the
    // accepted one.
    EXPECT_EQ(DialogsShown, 2);
}

TEST_F(LauncherCommandsTest, AsciiExportGetsTheCursorTrackStringCountAndChangesNothing)
{
    Score().CursorCell->Track->StringCount = 4;
    for (const TModalResult answer : {mrOk, mrCancel}) {
        SCOPED_TRACE(answer);
        Score().Modified = 0;
        int shownCount = 0;
        // Installed anew on each pass, because the lambda refers to locals of the loop body that
        // end with the pass.
        Answer<TFExportASCII>([&](TFExportASCII& dialog) {
            shownCount = dialog.StringCount();
            return answer;
        });
        bool result = false;
        ExpectNoChange([&] { result = Score().RunAsciiExport(); });
        // The result only reports how the dialog was closed; with either answer the score stays
        // unmodified.
        EXPECT_EQ(result, answer == mrOk);
        EXPECT_EQ(shownCount, 4);
        EXPECT_EQ(Score().Modified, 0);
    }
}

TEST_F(LauncherCommandsTest, PrintPreviewRendersForTheScreenAndChangesNothing)
{
    // Set to false beforehand, so that the true seen inside the dialog must have been set by the
    // command.
    ParamImp.ScreenRendering = false;
    bool screenWhileShown = false;
    bool openWhileShown = false;
    // Both flags are sampled while the dialog is up, since PrintPreviewOpen is back to false by
    // the time the command returns.
    Answer<TFApercuAvImp>([&](TFApercuAvImp&) {
        screenWhileShown = ParamImp.ScreenRendering;
        openWhileShown = Config->PrintPreviewOpen;
        return mrOk;
    });
    ExpectNoChange([&] { Score().RunPrintPreview(); });
    EXPECT_EQ(DialogsShown, 1);
    EXPECT_TRUE(screenWhileShown);
    EXPECT_TRUE(openWhileShown);
    EXPECT_FALSE(Config->PrintPreviewOpen);
    EXPECT_EQ(Score().Modified, 0);
    // ParamImp outlives the test, so the flag is put back for the tests that follow.
    ParamImp.ScreenRendering = false;
}

// The WAV export through its set-up dialog, the recorder's format chooser, the file chooser and the
// overwrite question, each answered as the case says; the main window's recorder and export flag are
// stand-ins bound through the link.
class WaveExportTest : public LauncherCommandsTest
{
protected:
    void SetUp() override
    {
        LauncherCommandsTest::SetUp();
        // Translating a key to itself lets the tests compare messages with the keys, whatever the
        // language texts say.
        for (const char* key : {"Fichier-ExisteDeja", "Fichier-Remplacer", "Dlg-Avertissement",
                                "Dlg-Information", "Gene-ExportWAVEGo"}) {
            SetTranslation(key, key);
        }
        // Must follow the loop, which would overwrite it. The #1 marks where the file's path goes.
        SetTranslation("Fichier-ExisteDeja", "File #1 exists.");
        MainFormLink.WaveRecorder = &Recorder;
        MainFormLink.WaveExportArmed = &Armed;
        // One responder serves the whole chain of dialogs and tells them apart by their type.
        SetModalResponder([this](TForm& form) {
            if (const auto* box = dynamic_cast<TFMyMsg*>(&form)) {
                Messages.push_back(box->Texte->Caption());
                // The box is recorded before this test, so a size of 1 means the first message
                // since Messages was last cleared. Only that one gets ExistingFileAnswer. With
                // mrYes the replace question gets Yes and the closing message gets OK.
                const TModalResult answer =
                    Messages.size() == 1 && ExistingFileAnswer ? *ExistingFileAnswer : mrOk;
                // Anything but Yes counts as a refusal, so Cancel sends the export back to the
                // file chooser just as No does.
                declinedReplace = ExistingFileAnswer && answer != mrYes;
                return answer;
            }
            if (dynamic_cast<TFWaveExportSetup*>(&form)) {
                return SetupAnswer;
            }
            if (dynamic_cast<TACMFormatChooser*>(&form)) {
                return FormatAnswer;
            }
            // A dialog outside the chain fails the test, but is still answered so that the command
            // can return.
            ADD_FAILURE() << "unexpected dialog";
            return mrCancel;
        });
        SetSaveDialogResponder([this](TSaveDialog& dialog) {
            // Shown again after a No to replacing the file chosen: the user gives up.
            if (std::exchange(declinedReplace, false)) {
                // Reading the flag has also reset it, so only the showing right after a refusal is
                // given up.
                ShownAgain.push_back(dialog.FileName);
                return false;
            }
            // The proposals are copied before FileName is overwritten with the test's own choice.
            ProposedFolder = dialog.InitialDir;
            ProposedName = dialog.FileName;
            Filter = dialog.Filter;
            dialog.FileName = Chosen;
            // An empty Chosen stands for cancelling the file chooser.
            return Chosen != "";
        });
    }
    void TearDown() override
    {
        SetSaveDialogResponder({});
        // The link holds pointers to members of this fixture, and the responder above captures it,
        // so both are released before the fixture is destroyed.
        MainFormLink.Unbind();
        LauncherCommandsTest::TearDown();
    }

    // The export armed nothing: no file kept, no flag set, no message, the score as it was.
    void ExpectNothingArmed()
    {
        bool result = true;
        ExpectNoChange([&] { result = Score().RunWaveExport(); });
        EXPECT_FALSE(result);
        EXPECT_EQ(Recorder.GetFileName(), "");
        EXPECT_EQ(Armed, 0);
        EXPECT_EQ(Score().Modified, 0);
    }

    // A recording device, so that the format chooser has formats to offer.
    TFakeWaveIn WaveIn;
    // Declared after WaveIn, so the recording device exists before the recorder and is destroyed
    // after it.
    TMMWaveRecorder Recorder{nullptr};
    uint8_t Armed = 0;
    TModalResult SetupAnswer = mrOk;
    TModalResult FormatAnswer = mrOk;
    // Left empty when no replace question is expected; every message is then answered with OK.
    std::optional<TModalResult> ExistingFileAnswer;
    std::string Chosen;
    std::string ProposedFolder, ProposedName, Filter;
    std::vector<std::string> Messages;
    // What each chooser shown again after a No to replacing a file proposed.
    std::vector<std::string> ShownAgain;
    bool declinedReplace = false;
    TempFolder Folder;
};

TEST_F(WaveExportTest, CancelAtAnyStageArmsNothing)
{
    // A valid file name is ready from the start, so the first two refusals can only come from the
    // set-up and format dialogs.
    Chosen = Folder.File("out.wav");
    SetupAnswer = mrCancel;
    ExpectNothingArmed();
    SetupAnswer = mrOk;
    FormatAnswer = mrCancel;
    ExpectNothingArmed();
    EXPECT_EQ(ProposedName, "") << "the file chooser opened after a cancelled format";
    FormatAnswer = mrOk;
    Chosen = "";
    ExpectNothingArmed();
    EXPECT_TRUE(Messages.empty());
}

TEST_F(WaveExportTest, ProposesANameFromTheFileOrTheTitle)
{
    struct Case
    {
        std::string path;
        const char* title;
        std::string folder;
        const char* name;
    };
    // Beside the score's file, else in the last folder used.
    const std::string lastUsed = std::filesystem::current_path().string();
    // A file name wins over the title, is lowercased and has its extension replaced: "My Song.FS4"
    // gives "my song.wav". A title keeps its case. If the score's folder does not exist, as with
    // "gone", the last used folder is proposed.
    for (const Case& c : {Case{Folder.File("My Song.FS4"), "Title", Folder.Path(), "my song.wav"},
                          Case{Folder.File("Riff.fs4"), "", Folder.Path(), "riff.wav"},
                          Case{Folder.File("gone/Riff.fs4"), "", lastUsed, "riff.wav"},
                          Case{"", "Blues In A", lastUsed, "Blues In A.wav"}, Case{"", "", lastUsed, ""}}) {
        SCOPED_TRACE(c.path + " " + c.title);
        Score().FilePath = c.path;
        Score().FileName = ExtractFileName(c.path);
        Score().Informations->Title = c.title;
        // A marker that no case expects, so the last case's empty name shows that the chooser
        // really opened.
        ProposedFolder = ProposedName = "unset";
        // Chosen is empty here, so each run ends at the file chooser, after its proposals have
        // been recorded.
        ExpectNothingArmed();
        EXPECT_EQ(ProposedFolder, c.folder);
        EXPECT_EQ(ProposedName, c.name);
        EXPECT_EQ(Filter, "Wave File (*.wav)|*.wav|All Files (*.*)|*.*");
    }
}

TEST_F(WaveExportTest, ArmsTheExportIntoTheChosenFile)
{
    Chosen = Folder.File("new.wav");
    EXPECT_TRUE(Score().RunWaveExport());
    EXPECT_EQ(Recorder.GetFileName(), Chosen);
    EXPECT_EQ(Armed, 1);
    // The chosen file does not exist yet, so no replace question comes before the closing message.
    EXPECT_EQ(Messages, std::vector<std::string>{"Gene-ExportWAVEGo"});
    EXPECT_EQ(Score().Modified, 0);
}

TEST_F(WaveExportTest, AnExistingFileIsReplacedOnlyAfterYes)
{
    Chosen = Folder.File("old.wav");
    // Puts a real file under the chosen name; its existence is what triggers the question.
    WriteTestFile(Chosen, "RIFF");
    const std::string question = "File " + Chosen + " exists.\r\rFichier-Remplacer";
    for (const TModalResult answer : {mrNo, mrCancel}) {
        SCOPED_TRACE(answer);
        // Needed on every pass, because the responder gives the scripted answer only to the first
        // message in the list.
        Messages.clear();
        ShownAgain.clear();
        ExistingFileAnswer = answer;
        ExpectNothingArmed();
        EXPECT_EQ(Messages, std::vector<std::string>{question});
        // The refusal went back to the chooser, on the name chosen, to choose another.
        EXPECT_EQ(ShownAgain, std::vector<std::string>{Chosen});
    }
    Messages.clear();
    ExistingFileAnswer = mrYes;
    EXPECT_TRUE(Score().RunWaveExport());
    EXPECT_EQ(Recorder.GetFileName(), Chosen);
    EXPECT_EQ(Armed, 1);
    EXPECT_EQ(Messages, (std::vector<std::string>{question, "Gene-ExportWAVEGo"}));
}

} // namespace
