#include "dialogs/uImpressionTexte.h"

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/StdCtrls.h"
#include "score/Variables.h"
#include "score/uFichierFST.h"
#include "score/uHourglass.h"
#include "score/uMainFormLink.h"
#include "score/uPartition.h"
#include "shell/DlgMyMsg.h"
#include "shell/uTraduction.h"

std::vector<std::string> MemoLines(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) {
            return lines;
        }
        start = end + 2;
    }
}

bool ChooseScoreExportFile(TSaveDialog& chooser, const std::string& extension)
{
    chooser.InitialDir = ChooserFolder();
    chooser.FileName = ProposedExportFileName(*CurrentScore, extension);
    return chooser.Execute() && ConfirmReplaceFile(chooser.FileName);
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
    const int printerResolution = printed.PixelsPerInch();
    printed.Assign(font);
    printed.SetPixelsPerInch(printerResolution);
    printed.SetSize(font.Size());
    const int margin = printerResolution / 2;
    const int lineHeight = canvas.TextHeight("Ag");
    const int bottom = printer.PageHeight() - margin;
    int y = margin;
    for (const std::string& line : lines) {
        if (y + lineHeight > bottom && y > margin) {
            printer.NewPage();
            y = margin;
        }
        canvas.TextOut(margin, y, line);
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
    std::string destination = printer.PrinterName();
    if (printer.Exists()) {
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
