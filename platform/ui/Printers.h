#pragma once

// The printer: the default printer of the system, or a PDF file in its place. Its canvas draws on
// one page at a time at the printer's resolution, with the whole sheet as its page (no unprintable
// edge is taken off: the pages place their own margins).

#include "platform/ui/Classes.h"
#include "platform/ui/Graphics.h"

#include <functional>
#include <memory>
#include <string>

class TPrinter
{
public:
    TPrinter();
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // Whether the system has a default printer; without one the paper is A4 and documents can
    // only go to a PDF file.
    bool Exists() const;
    // The default printer's name; empty without one.
    std::string PrinterName() const;
    // The paper's size in millimetres, as the printer's set-up gives it (wider than high when the
    // set-up chooses landscape).
    double PaperWidthMM() const;
    double PaperHeightMM() const;
    bool Landscape() const;
    void SetLandscape(bool value);

    // Where the next document goes: a PDF file, or the printer when the name is empty.
    void SetOutputFileName(const std::string& path);
    // The next document's title: the job's name in the printer's queue, the title of a PDF file.
    void SetTitle(const std::string& title);
    int PixelsPerInch() const;
    // The sheet in pixels at that resolution.
    int PageWidth() const;
    int PageHeight() const;

    // Starts a document on its first page; false when the printer or the file cannot be opened.
    bool BeginDoc();
    // Ends the page and starts the next.
    void NewPage();
    // Ends the document; false when it could not be written out.
    bool EndDoc();
    // Draws on the current page between BeginDoc and EndDoc.
    TCanvas& Canvas() { return canvas; }

private:
    friend class TPrinterSetupDialog;
    friend class TPrintDialog;

    struct Impl;
    std::unique_ptr<Impl> impl;
    TCanvas canvas;
};

// The program's printer, made on first use: its set-up (paper, orientation) holds for the preview and
// for printing until the program ends.
TPrinter& Printer();

// The printer's page set-up dialog on the program's printer: paper and orientation.
class TPrinterSetupDialog : public TComponent
{
public:
    explicit TPrinterSetupDialog(TComponent* AOwner);

    // Shows the dialog; true when the user confirmed a set-up.
    bool Execute();
};

// While set, Execute hands the printer to the responder instead of the user, so that tests can
// choose a set-up; it returns whether one was confirmed. An empty responder restores the user.
using TPrinterSetupResponder = std::function<bool(TPrinter& Printer)>;
void SetPrinterSetupResponder(TPrinterSetupResponder Responder);

// The standard print dialog on the program's printer: which printer and how many copies. Without a
// printer there is nothing to choose, so it is not shown and counts as confirmed.
class TPrintDialog : public TComponent
{
public:
    explicit TPrintDialog(TComponent* AOwner);

    // True when the user confirmed printing.
    bool Execute();
};

// While set, Execute asks the responder instead of showing the dialog, printer or not, so that tests
// can confirm or cancel; an empty responder restores the user.
using TPrintDialogResponder = std::function<bool(TPrinter& Printer)>;
void SetPrintDialogResponder(TPrintDialogResponder Responder);
