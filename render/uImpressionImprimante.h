#pragma once

#include "platform/ui/Types.h"

#include <functional>

class TBitmap;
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

// The pages as pictures, for the image export: the paper of the printer's set-up at dpi pixels per
// inch, laid out and drawn as printing does, black on white.
TSize PagePictureSize(const TPrinter& printer, int dpi);
int CountPicturePages(const TPrinter& printer, int dpi);
// Makes the picture the page (from 1; past the last, the last) at that size.
void RenderPagePicture(TBitmap& picture, const TPrinter& printer, int dpi, int page);
