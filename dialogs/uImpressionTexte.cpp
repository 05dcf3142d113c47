/*
 * Splits a dialog's text into lines, works out which page each line falls on, and prints them on a
 * printer or into a PDF file. PrintMemo drives the path: the print dialog, the choice of output,
 * MemoLines, then PrintTextLines, which asks TextLinePages for the page numbers before it draws a
 * line. There is one page number for each line, so both lists are walked with the same index.
 */
#include "dialogs/uImpressionTexte.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Printers.h"
#include "platform/ui/StdCtrls.h"
#include "score/Variables.h"
#include "score/uFichierFST.h"
#include "score/uHourglass.h"
#include "score/uMainFormLink.h"
#include "score/uPartition.h"
#include "shell/DlgMyMsg.h"
#include "shell/uTraduction.h"

#include <algorithm>

std::vector<std::string> MemoLines(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find("\r\n", start);
        // After the last CR LF, end is npos and the count is huge; substr cuts it to the rest of
        // the text. "a\r\n" thus gives "a" and an empty line, and an empty text gives one empty
        // line.
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) {
            return lines;
        }
        start = end + 2;
    }
}

bool ChooseScoreExportFile(TSaveDialog& chooser, const std::string& extension)
{
    // Folder and name are set at each call, as they depend on the current score; there must be
    // one, since CurrentScore is dereferenced.
    chooser.InitialDir = ChooserFolder();
    chooser.FileName = ProposedExportFileName(*CurrentScore, extension);
    return ChooseFileToWrite(chooser);
}

namespace {

bool IsBlank(const std::string& line)
{
    return line.find_first_not_of(" \t") == std::string::npos;
}

// The number of non-blank lines from lines[first] on, when lines[first] begins a block; else 0.
int BlockStartingAt(const std::vector<std::string>& lines, std::size_t first)
{
    // Lines inside a block give 0, so that a block which has begun is not moved again halfway
    // through.
    if (IsBlank(lines[first]) || (first > 0 && !IsBlank(lines[first - 1]))) {
        return 0;
    }
    const auto begin = lines.begin() + static_cast<std::ptrdiff_t>(first);
    return static_cast<int>(std::find_if(begin, lines.end(), IsBlank) - begin);
}

} // namespace

std::vector<int> TextLinePages(const std::vector<std::string>& lines, int linesPerPage)
{
    // With 0 or less, used would never meet the limit again after the first line and the pages
    // would not break.
    linesPerPage = std::max(1, linesPerPage);
    std::vector<int> pages;
    pages.reserve(lines.size());
    int page = 0;
    int used = 0; // lines already on the page
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int block = BlockStartingAt(lines, i);
        // With 10 lines to a page and 7 used, a block of 6 moves, as 13 is past the end and 6 fits
        // on a page. A block of 12 starts at once and breaks where the page is full.
        const bool blockMovesWhole = used > 0 && used + block > linesPerPage && block <= linesPerPage;
        if (used == linesPerPage || blockMovesWhole) {
            ++page;
            used = 0;
        }
        pages.push_back(page);
        ++used;
    }
    return pages;
}

bool PrintTextLines(TPrinter& printer, const std::string& title, const TFont& font,
                    const std::vector<std::string>& lines)
{
    printer.SetTitle(title);
    if (!printer.BeginDoc()) {
        return false;
    }
    TCanvas& canvas = printer.Canvas();
    // The memo's font keeps its size in points on paper: its pixel height is the screen's.
    TFont& printed = canvas.Font();
    // Read before Assign changes the font and put back after it. SetSize comes last, so that the
    // points are converted at the printer's resolution.
    const int printerResolution = printed.PixelsPerInch();
    printed.Assign(font);
    printed.SetPixelsPerInch(printerResolution);
    printed.SetSize(font.Size());
    const int margin = printerResolution / 2;
    const int lineHeight = canvas.TextHeight("Ag");
    const int linesPerPage = (printer.PageHeight() - 2 * margin) / std::max(1, lineHeight);
    const std::vector<int> pages = TextLinePages(lines, linesPerPage);
    int y = margin;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // BeginDoc has opened the first page already, so only a change of number between two
        // neighbouring lines asks for a new one.
        if (i > 0 && pages[i] != pages[i - 1]) {
            printer.NewPage();
            y = margin;
        }
        canvas.TextOut(margin, y, lines[i]);
        y += lineHeight;
    }
    return printer.EndDoc();
}

void PrintMemo(TPrintDialog& dialog, const std::string& title, const TMemo& memo)
{
    if (!dialog.Execute()) {
        return;
    }
    TPrinter& printer = Printer();
    // Kept for the error message: the printer's name, or the file's once one is chosen.
    std::string destination = printer.PrinterName();
    if (printer.Exists()) {
        // Drops a file name that an earlier print to PDF may have left on the printer object.
        printer.SetOutputFileName("");
    } else {
        TSaveDialog* chooser = MainFormLink.SaveDialog_PDF;
        if (!chooser || !ChooseScoreExportFile(*chooser, "pdf")) {
            return;
        }
        destination = chooser->FileName;
        printer.SetOutputFileName(destination);
    }
    const THourglass busy;
    if (!PrintTextLines(printer, title, memo.Font(), MemoLines(memo.Text()))) {
        ShowErrorMessage(TranslateAboutFile("Fichier-AccesImpossible", destination));
    }
}
