#include "platform/ui/Printers.h"
#include "tests/support/PdfPages.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

// These machines have no printer: the paper is A4 and documents go to PDF files only.
TEST(PrinterTest, WithoutAPrinterThePaperIsA4AndOnlyAFileCanBePrinted)
{
    TPrinter printer;
    ASSERT_FALSE(printer.Exists());
    EXPECT_NEAR(printer.PaperWidthMM(), 210, 0.5);
    EXPECT_NEAR(printer.PaperHeightMM(), 297, 0.5);
    EXPECT_FALSE(printer.BeginDoc());
}

TEST(PrinterTest, PagesGoToAPdfFileAtThePrintersResolution)
{
    TempFolder folder;
    const std::string path = folder.File("score.pdf");
    TPrinter printer;
    printer.SetOutputFileName(path);
    // A4 at 600 pixels per inch: 210 / 25.4 x 600 = 4961 by 297 / 25.4 x 600 = 7016, give or take
    // the whole points a PDF page is measured in (595 x 842).
    EXPECT_EQ(printer.PixelsPerInch(), 600);
    EXPECT_NEAR(printer.PageWidth(), 4961, 4);
    EXPECT_NEAR(printer.PageHeight(), 7016, 4);
    ASSERT_TRUE(printer.BeginDoc());
    // The canvas realises fonts at the printer's resolution.
    EXPECT_EQ(printer.Canvas().Font().PixelsPerInch(), 600);
    printer.Canvas().Font().SetName("Arial");
    printer.Canvas().Font().SetSize(12);
    printer.Canvas().TextOut(600, 600, "Page one");
    printer.NewPage();
    printer.Canvas().MoveTo(600, 600);
    printer.Canvas().LineTo(3000, 600);
    ASSERT_TRUE(printer.EndDoc());

    EXPECT_EQ(PdfPageCount(path), 2);
    // The text is text in the file, not a picture of it.
    EXPECT_NE(PdfToolOutput("pdftotext -f 1 -l 1 '" + path + "' -").find("Page one"), std::string::npos);
}

// The file's name, or its folder's, may be bytes that are no UTF-8: the pages go to that very file.
TEST(PrinterTest, PagesGoToAFileWhateverTheBytesOfItsName)
{
    TempFolder folder;
    std::filesystem::create_directory(folder.File("pdf-\xFF"));
    for (const std::string& name : {std::string("score-\xFF\xFE.pdf"), std::string("pdf-\xFF/score.pdf")}) {
        SCOPED_TRACE(name);
        const std::string path = folder.File(name);
        WriteTestFile(path, std::string(100000, 'x')); // an older, longer file of that name
        TPrinter printer;
        printer.SetOutputFileName(path);
        ASSERT_TRUE(printer.BeginDoc());
        printer.Canvas().MoveTo(600, 600);
        printer.Canvas().LineTo(3000, 600);
        ASSERT_TRUE(printer.EndDoc());
        const std::string written = ReadTestFile(path);
        EXPECT_EQ(written.substr(0, 5), "%PDF-");
        EXPECT_EQ(written.find("xxxx"), std::string::npos) << "nothing of the older file is left";
    }
    EXPECT_FALSE(std::filesystem::exists(folder.File("score-\xEF\xBF\xBD\xEF\xBF\xBD.pdf")));
}

TEST(PrinterTest, LandscapeTurnsThePaper)
{
    TPrinter printer;
    EXPECT_FALSE(printer.Landscape());
    printer.SetLandscape(true);
    EXPECT_TRUE(printer.Landscape());
    EXPECT_NEAR(printer.PaperWidthMM(), 297, 0.5);
    EXPECT_NEAR(printer.PaperHeightMM(), 210, 0.5);
    printer.SetOutputFileName("/tmp/unused.pdf");
    EXPECT_GT(printer.PageWidth(), printer.PageHeight());
}

TEST(PrinterTest, TheSetUpDialogWorksOnTheProgramsPrinter)
{
    SetPrinterSetupResponder([](TPrinter& printer) {
        printer.SetLandscape(true);
        return true;
    });
    TPrinterSetupDialog dialog(nullptr);
    EXPECT_TRUE(dialog.Execute());
    EXPECT_TRUE(Printer().Landscape());
    SetPrinterSetupResponder([](TPrinter&) { return false; });
    EXPECT_FALSE(dialog.Execute());
    SetPrinterSetupResponder({});
    Printer().SetLandscape(false);
}

TEST(PrinterTest, AFileThatCannotBeWrittenFailsToStart)
{
    TPrinter printer;
    printer.SetOutputFileName("/nonexistent-folder/score.pdf");
    EXPECT_FALSE(printer.BeginDoc());
    EXPECT_FALSE(printer.EndDoc());
}

} // namespace

TEST(PrinterTest, TheTitleNamesTheNextDocument)
{
    TempFolder folder;
    const std::string path = folder.File("tab.pdf");
    TPrinter printer;
    printer.SetOutputFileName(path);
    printer.SetTitle("Café");
    ASSERT_TRUE(printer.BeginDoc());
    ASSERT_TRUE(printer.EndDoc());
    EXPECT_EQ(PdfInfoField(path, "Title"), "Café");
}

// Without a printer the print dialog has nothing to offer: it is not shown and counts as confirmed.
TEST(PrinterTest, ThePrintDialogAsksTheResponderWhenOneIsSet)
{
    TPrintDialog dialog(nullptr);
    ASSERT_FALSE(Printer().Exists());
    EXPECT_TRUE(dialog.Execute());
    for (const bool answer : {false, true}) {
        TPrinter* asked = nullptr;
        SetPrintDialogResponder([&](TPrinter& printer) {
            asked = &printer;
            return answer;
        });
        EXPECT_EQ(dialog.Execute(), answer);
        EXPECT_EQ(asked, &Printer());
    }
    SetPrintDialogResponder({});
}
