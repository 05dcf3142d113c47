#pragma once

#include <functional>

class TPrinter;

// Printing the score's pages on a printer (or its PDF file), at the printer's own resolution
// whatever the preview's zoom and font resolution.

// The number of pages the score prints on the printer's paper.
int CountPrintedPages(const TPrinter& printer);

// Sends pages from..to (from 1; to is cut to the last page) to the printer as one document, calling
// progress(done, total) after each page. False when the printer or its file cannot be opened or
// written; nothing is printed when from lies past the last page.
bool PrintScorePages(TPrinter& printer, int from, int to,
                     const std::function<void(int done, int total)>& progress);
