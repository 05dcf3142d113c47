// Printing from the File menu on a machine without a printer: the pages go to a PDF file.
#include "dialogs/DlgImprimer.h"
#include "platform/os/Paths.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/Printers.h"
#include "shell/DlgMyMsg.h"
#include "tests/shell/ThreePageScoreFixture.h"
#include "tests/support/PdfPages.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using A = TMainAction;

class PrintCommandTest : public ThreePageScoreTest
{
protected:
    void SetUp() override
    {
        ThreePageScoreTest::SetUp();
        SetTranslation("Fichier-AccesImpossible", "The file cannot be opened.");
        SetModalResponder([this](TForm& form) -> TModalResult {
            if (auto* box = dynamic_cast<TFMyMsg*>(&form)) {
                Messages.push_back(box->Texte->Caption());
                return mrOk;
            }
            auto& dialog = dynamic_cast<TFImprimer&>(form);
            Destination = dialog.Lib_Destination->Caption();
            Offered = {dialog.Ed_From->Text(), dialog.Ed_To->Text()};
            if (!Range.empty()) {
                dialog.Ed_From->SetText(Range[0]);
                dialog.Ed_To->SetText(Range[1]);
            }
            if (!PressOk) {
                return mrCancel;
            }
            dialog.BT_OK->Click();
            return form.ModalResult() == mrOk ? mrOk : mrCancel;
        });
        Chosen = Folder.File("song.pdf");
    }

    static void Print() { MainFormLink.ExecuteAction(A::Fichier_Imprimer); }

    std::vector<std::string> Range;
    bool PressOk = true;
    std::string Destination;
    std::vector<std::string> Offered;
    std::vector<std::string> Messages;
};

TEST_F(PrintCommandTest, AThreePageScoreGoesToTheChosenPdfFile)
{
    Print();
    EXPECT_EQ(Destination, "No printer: the pages go to a PDF file.");
    EXPECT_EQ(Offered, (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(Proposed, std::vector<std::string>{"Song.pdf"});
    EXPECT_EQ(PdfPageCount(Chosen), 3);
    EXPECT_TRUE(Messages.empty());
}

TEST_F(PrintCommandTest, APageRangePrintsThosePagesOnly)
{
    Range = {"2", "3"};
    Print();
    EXPECT_EQ(PdfPageCount(Chosen), 2);
}

TEST_F(PrintCommandTest, CancellingEitherDialogPrintsNothing)
{
    PressOk = false;
    Print();
    EXPECT_TRUE(Proposed.empty());
    PressOk = true;
    Chosen.clear();
    Print();
    EXPECT_EQ(Proposed.size(), 1u);
    EXPECT_FALSE(FileExists(Folder.File("song.pdf")));
}

TEST_F(PrintCommandTest, PagesOutsideTheScoreAreRefused)
{
    for (const std::vector<std::string>& range :
         std::vector<std::vector<std::string>>{{"0", "2"}, {"1", "4"}, {"3", "2"}, {"x", "2"}, {"1", ""}}) {
        SCOPED_TRACE(range[0] + ".." + range[1]);
        Range = range;
        Messages.clear();
        Proposed.clear();
        Print();
        EXPECT_EQ(Messages.size(), 1u);
        EXPECT_TRUE(Proposed.empty());
    }
}

TEST_F(PrintCommandTest, ThePrintSetUpTurnsThePrintedPages)
{
    SetPrinterSetupResponder([](TPrinter& printer) {
        printer.SetLandscape(true);
        return true;
    });
    MainFormLink.ExecuteAction(A::Fichier_Imp_Config);
    SetPrinterSetupResponder({});
    Print();
    Printer().SetLandscape(false);
    // A landscape A4 page is 842 x 595 points.
    EXPECT_NE(PdfToolOutput("pdfinfo '" + Chosen + "'").find("842 x 595"), std::string::npos);
}

TEST_F(PrintCommandTest, AFileThatCannotBeWrittenIsReported)
{
    Chosen = "/nonexistent-folder/song.pdf";
    Print();
    EXPECT_EQ(Messages, std::vector<std::string>{"The file cannot be opened.\n/nonexistent-folder/song.pdf"});
}

// The preview opens over the main window and as large as it, unless the user placed it before.
using PrintPreviewWindowTest = MainWindowTest;

TEST_F(PrintPreviewWindowTest, OpensAsLargeAsTheMainWindowUntilPlaced)
{
    MainForm->SetBounds(40, 30, 1200, 900);
    TRect shown;
    SetModalResponder([&shown](TForm& form) {
        shown = form.BoundsRect();
        return mrOk;
    });
    Score().RunPrintPreview();
    EXPECT_EQ(shown, Rect(40, 30, 1240, 930));

    TMemIniFile ini(SettingsFilePath());
    ini.WriteString("Window Position", "PrintPreview", "10,20,700,500,0");
    ini.UpdateFile();
    Score().RunPrintPreview();
    EXPECT_EQ(shown, Rect(10, 20, 710, 520));
    SetModalResponder(nullptr);
}

} // namespace
