#pragma once

// The printer: the default printer of the system, or a PDF file in its place. Its canvas draws on
// one page at a time at the printer's resolution, with the whole sheet as its page (no unprintable
// edge is taken off: the pages place their own margins).

#include "platform/vcl/Graphics.h"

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

    // Where the next document goes: a PDF file, or the printer when the name is empty.
    void SetOutputFileName(const std::string& path);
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
    struct Impl;
    std::unique_ptr<Impl> impl;
    TCanvas canvas;
};
