// The score's printed pages exported as BMP pictures from the File menu, read back by an outside
// reader (a Python script using its standard library alone).
#include "dialogs/DlgExportBMP.h"
#include "platform/os/FileBytes.h"
#include "platform/os/Paths.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Printers.h"
#include "shell/DlgMyMsg.h"
#include "tests/shell/ThreePageScoreFixture.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using A = TMainAction;

// What the outside reader makes of a picture.
struct ReadPicture
{
    int width = 0, height = 0, bits = 0, compression = 0, xPerMetre = 0, yPerMetre = 0;
    long dark = 0;
    std::string topLeft;
};

// Reads the files with the script; fails the case when it cannot read them.
std::vector<ReadPicture> ReadWithPython(const std::vector<std::string>& files)
{
    std::string command = "/usr/bin/python3 " FRETSCRIPT_SOURCE_DIR "/tests/shell/bmp_read.py";
    for (const std::string& file : files) {
        command += " '" + file + "'";
    }
    std::vector<ReadPicture> read;
    FILE* output = popen(command.c_str(), "r");
    if (!output) {
        ADD_FAILURE() << "cannot run " << command;
        return read;
    }
    std::string text;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, output)) {
        text += buffer;
    }
    const int status = pclose(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    std::istringstream lines(text);
    ReadPicture picture;
    while (lines >> picture.width >> picture.height >> picture.bits >> picture.compression >>
           picture.xPerMetre >> picture.yPerMetre >> picture.dark >> picture.topLeft) {
        read.push_back(picture);
    }
    return read;
}

std::string Repeated(const std::string& text, int times)
{
    std::string repeated;
    for (int i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

class PictureExportTest : public ThreePageScoreTest
{
protected:
    void SetUp() override
    {
        ThreePageScoreTest::SetUp();
        SetTranslation("Fichier-ExisteDeja", "#1 exists.");
        SetTranslation("Fichier-Remplacer", "Replace it?");
        SetTranslation("Fichier-AccesImpossible", "The file cannot be opened.");
        SetTranslation("Gene-ExportBMPVertical", "Pictures can only be exported in page view.");
        SetTranslation("Fichier-DossierIntrouvable", "Its folder does not exist.");
        SetModalResponder([this](TForm& form) -> TModalResult {
            if (auto* box = dynamic_cast<TFMyMsg*>(&form)) {
                Messages.push_back(box->Texte->Caption());
                DeclinedReplace = ReplaceAnswer != mrYes;
                return ReplaceAnswer;
            }
            auto& dialog = dynamic_cast<TFExportBMP&>(form);
            for (int i = 0; i < dialog.CB_Resolution->ItemCount(); ++i) {
                Offered.push_back(dialog.CB_Resolution->Items(i));
            }
            Proposed.push_back(dialog.CB_Resolution->Text());
            Shown.push_back(dialog.Lib_Pages->Caption());
            dialog.CB_Resolution->SetText(Resolution);
            Shown.push_back(dialog.Lib_Pages->Caption());
            if (!PressOk) {
                return mrCancel;
            }
            dialog.BT_OK->Click();
            return form.ModalResult();
        });
        Chosen = Pictures.File("song.bmp");
    }

    static void Export() { MainFormLink.ExecuteAction(A::Fichier_Export_BMP); }
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Pictures.Path())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder Pictures;
    std::string Resolution = "72 dpi";
    bool PressOk = true;
    TModalResult ReplaceAnswer = mrYes;
    std::vector<std::string> Offered;
    std::vector<std::string> Shown;
    std::vector<std::string> Messages;
};

TEST_F(PictureExportTest, TheMenuCommandIsThere)
{
    EXPECT_TRUE(MainFormLink.Action(A::Fichier_Export_BMP)->Enabled());
    EXPECT_TRUE(MainFormLink.Action(A::Fichier_Export_BMP)->Visible());
}

TEST_F(PictureExportTest, EachPageBecomesAPictureOfThePaperAtTheChosenResolution)
{
    Export();
    EXPECT_TRUE(Messages.empty());
    // Without a printer the paper is A4; the printer's own resolution, finer than the usual ones,
    // comes last.
    const int printerResolution = Printer().PixelsPerInch();
    ASSERT_GT(printerResolution, 300);
    EXPECT_EQ(Offered, (std::vector<std::string>{"72 dpi", "96 dpi", "150 dpi", "200 dpi", "300 dpi",
                                                 std::to_string(printerResolution) + " dpi (printer)"}));
    // 210 x 297 mm at 150 dpi: 1240.2 x 1753.9 pixels; at 72: 595.3 x 841.9.
    EXPECT_EQ(Proposed, (std::vector<std::string>{"150 dpi", "Song.bmp"}));
    EXPECT_EQ(Shown, (std::vector<std::string>{"3 pictures of 1240 x 1754 pixels",
                                               "3 pictures of 595 x 842 pixels"}));
    ASSERT_EQ(Files(), (std::vector<std::string>{"song_1.bmp", "song_2.bmp", "song_3.bmp"}));

    const std::vector<ReadPicture> read = ReadWithPython(
        {Pictures.File("song_1.bmp"), Pictures.File("song_2.bmp"), Pictures.File("song_3.bmp")});
    ASSERT_EQ(read.size(), 3u);
    for (const ReadPicture& page : read) {
        EXPECT_EQ(page.width, 595);
        EXPECT_EQ(page.height, 842);
        EXPECT_EQ(page.bits, 24);
        EXPECT_EQ(page.compression, 0);
        // 72 / 0.0254 = 2834.6 pixels a metre.
        EXPECT_EQ(page.xPerMetre, 2835);
        EXPECT_EQ(page.yPerMetre, 2835);
        // White paper with the staves drawn in black: some thousands of dark pixels, but far fewer
        // than the half million of the page.
        EXPECT_EQ(page.topLeft, "FFFFFF");
        EXPECT_GT(page.dark, 2000);
        EXPECT_LT(page.dark, 595 * 842 / 4);
    }
    // The first page carries the title and two systems, the others three systems.
    EXPECT_LT(read[0].dark, read[1].dark + 5000);
}

TEST_F(PictureExportTest, AScoreOfOnePageIsWrittenUnderTheChosenName)
{
    while (Score().BarCount > 1) {
        Score().DeleteBar(Score().LastBar());
    }
    Export();
    EXPECT_EQ(Files(), std::vector<std::string>{"song.bmp"});
    const std::vector<ReadPicture> read = ReadWithPython({Pictures.File("song.bmp")});
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].width, 595);
}

// Every text of the dialog and of its progress comes from the language patch: a patch of other
// words shows those.
TEST_F(PictureExportTest, TheDialogSpeaksThePatchsLanguage)
{
    UsePatch({Section("DLG_000", {{1, "Gut"}, {2, "Abbrechen"}}),
              Section("DLG400_EXPBMP_000", {{1, "Bildexport"},
                                            {2, "&Aufl\xC3\xB6sung"},
                                            {3, "%s Punkte"},
                                            {4, "%s Punkte (Drucker)"},
                                            {5, "Ein Bild zu %s Pixeln"},
                                            {6, "%s Bilder zu %s Pixeln"},
                                            {7, "Export l\xC3\xA4uft..."}})});
    AutoShortcuts = false;
    const TPrinter& printer = Printer();
    TFExportBMP dialog(nullptr);
    dialog.Prepare(printer);
    EXPECT_EQ(dialog.Caption(), "Bildexport");
    EXPECT_EQ(dialog.Label_Resolution->Caption(), "&Aufl\xC3\xB6sung");
    EXPECT_EQ(dialog.BT_OK->Caption(), "Gut");
    EXPECT_EQ(dialog.BT_Annuler->Caption(), "Abbrechen");
    ASSERT_EQ(dialog.CB_Resolution->ItemCount(), 6);
    EXPECT_EQ(dialog.CB_Resolution->Items(0), "72 Punkte");
    EXPECT_EQ(dialog.CB_Resolution->Items(5), std::to_string(printer.PixelsPerInch()) + " Punkte (Drucker)");
    EXPECT_EQ(dialog.Lib_Pages->Caption(), "3 Bilder zu 1240 x 1754 Pixeln");
    EXPECT_EQ(PictureExportProgressText(), "Export l\xC3\xA4uft...");

    while (Score().BarCount > 1) {
        Score().DeleteBar(Score().LastBar());
    }
    dialog.Prepare(printer);
    EXPECT_EQ(dialog.Lib_Pages->Caption(), "Ein Bild zu 1240 x 1754 Pixeln");
}

TEST_F(PictureExportTest, TheLinearViewRefusesWithTheLanguagesWarning)
{
    MainFormLink.ExecuteAction(A::Affichage_Scrolling_Horizontal);
    Export();
    EXPECT_EQ(Messages, std::vector<std::string>{"Pictures can only be exported in page view."});
    EXPECT_TRUE(Offered.empty());
    EXPECT_TRUE(Files().empty());
}

TEST_F(PictureExportTest, CancellingEitherDialogWritesNothing)
{
    PressOk = false;
    Export();
    EXPECT_EQ(Proposed, std::vector<std::string>{"150 dpi"});
    PressOk = true;
    Chosen.clear();
    Export();
    EXPECT_EQ(Proposed.size(), 3u);
    EXPECT_TRUE(Files().empty());
    EXPECT_TRUE(Messages.empty());
}

TEST_F(PictureExportTest, AnExistingPictureIsReplacedOnlyWhenTheUserSaysSo)
{
    ASSERT_TRUE(WriteFileBytes(Pictures.File("song_2.bmp"), "old"));
    ReplaceAnswer = mrNo;
    Export();
    EXPECT_EQ(Messages, std::vector<std::string>{Pictures.File("song_2.bmp") + " exists.\r\rReplace it?"});
    // Refusing leaves every file as it was: nothing is written before every question is answered.
    EXPECT_EQ(Files(), std::vector<std::string>{"song_2.bmp"});
    // The No went back to the chooser, on the name chosen, to choose another.
    EXPECT_EQ(ShownAgain, std::vector<std::string>{Chosen});
    std::string bytes;
    ASSERT_EQ(ReadFileBytes(Pictures.File("song_2.bmp"), bytes, 100), ReadOutcome::Read);
    EXPECT_EQ(bytes, "old");

    ReplaceAnswer = mrYes;
    Export();
    EXPECT_EQ(Files(), (std::vector<std::string>{"song_1.bmp", "song_2.bmp", "song_3.bmp"}));
    EXPECT_EQ(ReadWithPython({Pictures.File("song_2.bmp")}).size(), 1u);
}

TEST_F(PictureExportTest, AFolderThatCannotBeWrittenIsReportedAndLeavesNoFile)
{
    Chosen = Pictures.File("missing/song.bmp");
    Export();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "The file cannot be opened.\n" + Pictures.File("missing/song_1.bmp") +
                               "\nIts folder does not exist.");
    EXPECT_TRUE(Files().empty());
}

// A name that leaves no room for the pages' numbers is cut, where a character starts, so that each
// picture's name holds the 255 bytes a name may have.
TEST_F(PictureExportTest, ANameNearTheLimitIsCutToMakeRoomForThePageNumbers)
{
    const struct
    {
        const char* what;
        std::string name; // without ".bmp"
        std::string kept; // what the pictures' names keep of it
    } cases[] = {
        {"one byte a character", std::string(251, 'x'), std::string(249, 'x')},
        // 125 two-byte characters and an 'a': 249 bytes would split the 125th character.
        {"two bytes a character", Repeated("\xC3\xA9", 125) + "a", Repeated("\xC3\xA9", 124)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.name.size() + 4, 255u);
        Chosen = Pictures.File(c.name + ".bmp");
        Messages.clear();
        Export();
        EXPECT_TRUE(Messages.empty());
        EXPECT_EQ(Files(),
                  (std::vector<std::string>{c.kept + "_1.bmp", c.kept + "_2.bmp", c.kept + "_3.bmp"}));
        for (const std::string& file : Files())
            std::filesystem::remove(Pictures.File(file));
    }
}

} // namespace
