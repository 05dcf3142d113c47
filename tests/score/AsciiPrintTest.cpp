// Printing the text of the ASCII tablature dialogs, on this machine without a printer: to PDF files.
#include "EntryFixture.h"
#include "dialogs/DlgExportASCII.h"
#include "dialogs/DlgImportASCII.h"
#include "dialogs/uImpressionTexte.h"
#include "platform/os/Paths.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Printers.h"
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

// Prints the lines to a PDF file in Courier at 10 points, as a memo of the dialogs shows them.
bool PrintInCourier(const std::string& path, const std::string& title, const Lines& lines)
{
    TPrinter printer;
    printer.SetOutputFileName(path);
    TFont font;
    font.SetName("Courier");
    font.SetSize(10);
    return PrintTextLines(printer, title, font, lines);
}

TEST(TextPrintTest, LinesFillAPageBetweenHalfInchMarginsThenGoOnTheNext)
{
    TempFolder folder;
    const std::string path = folder.File("lines.pdf");
    Lines lines;
    for (int n = 1; n <= 135; ++n)
        lines.push_back("Line " + std::to_string(n));
    ASSERT_TRUE(PrintInCourier(path, "Lines", lines));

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

// Pages of five lines: each case's page for each line is counted by hand.
TEST(TextPrintTest, ASystemThatWouldStraddleAPageBreakStartsTheNextPage)
{
    struct Case
    {
        const char* name;
        Lines lines;
        int linesPerPage;
        std::vector<int> pages;
    };
    const Case cases[] = {
        {"nothing to print", {}, 5, {}},
        {"a system that would straddle the break moves whole",
         {"a1", "a2", "a3", "", "b1", "b2", "b3"},
         5,
         {0, 0, 0, 0, 1, 1, 1}},
        {"a system that ends on the last line of the page stays",
         {"a1", "a2", "", "b1", "b2", "", "c1"},
         5,
         {0, 0, 0, 0, 0, 1, 1}},
        {"blank lines fill the page; the next system starts the following page",
         {"a1", "a2", "a3", "a4", "", "", "b1"},
         5,
         {0, 0, 0, 0, 0, 1, 1}},
        {"a system taller than a page runs on from where it is",
         {"a1", "", "b1", "b2", "b3", "b4", "b5", "b6", "b7"},
         5,
         {0, 0, 0, 0, 0, 1, 1, 1, 1}},
        {"a line of spaces parts two systems as an empty one does",
         {"a1", "a2", "a3", "  ", "b1", "b2"},
         5,
         {0, 0, 0, 0, 1, 1}},
        {"the first system stays on the first page though taller than it",
         {"a1", "a2", "a3", "a4", "a5", "a6", "", "b1"},
         5,
         {0, 0, 0, 0, 0, 1, 1, 1}},
        {"a page that holds no whole line still takes one", {"a1", "", "b1"}, 0, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextLinePages(c.lines, c.linesPerPage), c.pages);
    }
}

// Eight systems of an annotation line over six strings, each followed by two empty lines: nine lines
// a system. A page holds 67 lines (as above), so systems 1 to 7 take lines 1 to 63 and system 8, which
// would take lines 64 to 70, moves whole to the second page.
TEST(TextPrintTest, ThePrintedTablatureKeepsEachSystemOnOnePage)
{
    TempFolder folder;
    const std::string path = folder.File("systems.pdf");
    Lines lines;
    for (int system = 1; system <= 8; ++system) {
        lines.push_back("System " + std::to_string(system));
        for (int stringNumber = 1; stringNumber <= 6; ++stringNumber)
            lines.push_back(std::to_string(system) + "|-" + std::to_string(stringNumber) + "-|");
        lines.insert(lines.end(), {"", ""});
    }
    ASSERT_TRUE(PrintInCourier(path, "Systems", lines));

    EXPECT_EQ(PdfPageCount(path), 2);
    EXPECT_EQ(PdfPageLines(path, 1).back(), "7|-6-|");
    EXPECT_EQ(PdfPageLines(path, 2),
              (Lines{"System 8", "8|-1-|", "8|-2-|", "8|-3-|", "8|-4-|", "8|-5-|", "8|-6-|"}));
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
