// Printing the text of the ASCII tablature dialogs, on this machine without a printer: to PDF files.
#include "EntryFixture.h"
#include "dialogs/DlgExportASCII.h"
#include "dialogs/DlgImportASCII.h"
#include "dialogs/uImpressionTexte.h"
#include "platform/os/Paths.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Printers.h"
#include "score/uInformations.h"
#include "score/uMainFormLink.h"
#include "shell/DlgMyMsg.h"
#include "tests/support/PdfPages.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Translations.h"

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

TEST(TextPrintTest, LinesFillAPageBetweenHalfInchMarginsThenGoOnTheNext)
{
    TempFolder folder;
    const std::string path = folder.File("lines.pdf");
    TPrinter printer;
    printer.SetOutputFileName(path);
    TFont font;
    font.SetName("Courier");
    font.SetSize(10);
    Lines lines;
    for (int n = 1; n <= 135; ++n)
        lines.push_back("Line " + std::to_string(n));
    ASSERT_TRUE(PrintTextLines(printer, "Lines", font, lines));

    // Courier at 10 points and 600 pixels per inch has an em of 83 pixels; its stand-in's cell (ascent
    // 1705 and descent 615 of 2048 units) rounds up to 70 + 25 = 95 pixels a line. An A4 page of 7016
    // pixels less two margins of 300 leaves 6416 pixels: 67 lines, so 135 lines take three pages.
    EXPECT_EQ(PdfPageCount(path), 3);
    const Lines first = PdfPageLines(path, 1);
    ASSERT_EQ(first.size(), 67u);
    EXPECT_EQ(first.front(), "Line 1");
    EXPECT_EQ(first.back(), "Line 67");
    EXPECT_EQ(PdfPageLines(path, 2).front(), "Line 68");
    EXPECT_EQ(PdfPageLines(path, 3), Lines{"Line 135"});
}

TEST(TextPrintTest, AFileThatCannotBeWrittenFails)
{
    TPrinter printer;
    printer.SetOutputFileName("/nonexistent-folder/lines.pdf");
    EXPECT_FALSE(PrintTextLines(printer, "Lines", TFont(), {"Line 1"}));
}

// The dialogs' print buttons with the print dialog answered as the case says and the main window's
// PDF chooser answered with a file of the temporary folder.
class AsciiPrintDialogTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        SetTranslation("Fichier-AccesImpossible", "The file cannot be opened.");
        Score().Informations->Title = "Café";
        MainFormLink.SaveDialog_PDF = &Chooser;
        Chosen = Folder.File("tab.pdf");
        SetPrintDialogResponder([this](TPrinter&) { return Confirm; });
        SetSaveDialogResponder([this](TSaveDialog& dialog) {
            Proposed.push_back(dialog.FileName);
            dialog.FileName = Chosen;
            return true;
        });
        SetModalResponder([this](TForm& form) {
            if (const auto* box = dynamic_cast<TFMyMsg*>(&form))
                Messages.push_back(box->Texte->Caption());
            return mrOk;
        });
    }
    void TearDown() override
    {
        SetModalResponder({});
        SetSaveDialogResponder({});
        SetPrintDialogResponder({});
        MainFormLink.SaveDialog_PDF = nullptr;
        EntryFixture::TearDown();
    }

    // The memo's text: an empty line prints as a line space, which the PDF's text leaves out.
    static constexpr const char* MemoText = "Intro\r\nE|-0-|\r\n\r\nB|-1-|";

    TSaveDialog Chooser{nullptr};
    TempFolder Folder;
    std::string Chosen;
    bool Confirm = true;
    Lines Proposed;
    Lines Messages;
};

// Both dialogs print their memo in one job; the export titles it with the score, the import with the
// file it opened. Printing leaves the dialog open.
TEST_F(AsciiPrintDialogTest, EachDialogPrintsItsMemoInOneJobUnderItsOwnTitle)
{
    const auto print = [this](auto& dialog, const std::string& title) {
        Chosen = Folder.File(title + ".pdf");
        dialog.MemoASCII->SetText(MemoText);
        dialog.BT_Imprimer->Click();
        EXPECT_EQ(PdfPageCount(Chosen), 1);
        EXPECT_EQ(PdfInfoField(Chosen, "Title"), title);
        EXPECT_EQ(PdfPageLines(Chosen, 1), (Lines{"Intro", "E|-0-|", "B|-1-|"}));
        EXPECT_TRUE(Messages.empty());
        EXPECT_EQ(dialog.ModalResult(), mrNone);
    };
    {
        SCOPED_TRACE("export");
        TFExportASCII dialog(Application);
        print(dialog, "Café");
        EXPECT_EQ(Proposed, Lines{"Café.pdf"});
    }
    {
        SCOPED_TRACE("import");
        TFImportASCII dialog(Application);
        dialog.OpenDialog_ASCII->FileName = Folder.File("song.tab");
        print(dialog, "song.tab");
    }
}

TEST_F(AsciiPrintDialogTest, ACancelledPrintDialogPrintsNothing)
{
    Confirm = false;
    TFExportASCII dialog(Application);
    dialog.MemoASCII->SetText(MemoText);
    dialog.BT_Imprimer->Click();
    EXPECT_TRUE(Proposed.empty());
    EXPECT_FALSE(FileExists(Chosen));
}

TEST_F(AsciiPrintDialogTest, AFileThatCannotBeWrittenIsReportedAsTheScoresPrintingReportsIt)
{
    Chosen = Folder.File("missing/tab.pdf");
    TFImportASCII dialog(Application);
    dialog.MemoASCII->SetText(MemoText);
    dialog.BT_Imprimer->Click();
    EXPECT_EQ(Messages, Lines{"The file cannot be opened.\n" + Chosen});
    EXPECT_EQ(dialog.ModalResult(), mrNone);
}

} // namespace
