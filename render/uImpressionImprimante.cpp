/*
 * Renders the score's pages for a printer or into bitmaps, and counts them. Each public function
 * first holds a TPrinterRendering, which switches the shared ParamImp to unzoomed output until the
 * function returns, then goes through RenderPrintPage. Counting and drawing pass the same page
 * size, paper and resolution, so that a count matches the pages drawn later.
 */
#include "render/uImpressionImprimante.h"

#include "platform/ui/Graphics.h"
#include "platform/ui/Printers.h"
#include "render/uDessinOutils.h"
#include "render/uImpression.h"
#include "render/uImpressionPage.h"

#include <algorithm>
#include <climits>

namespace {

// The printer's render: fonts at its resolution and no zoom, the preview's own put back afterwards.
class TPrinterRendering
{
public:
    TPrinterRendering() : screenRendering(ParamImp.ScreenRendering), zoom(ParamImp.Zoom)
    {
        // The initialisers above have already saved both settings, so overwriting them here loses
        // nothing.
        ParamImp.ScreenRendering = false;
        ParamImp.Zoom = 1;
        ResetPrintLayout();
    }
    ~TPrinterRendering()
    {
        ParamImp.ScreenRendering = screenRendering;
        ParamImp.Zoom = zoom;
    }
    // A copy would put the saved settings back a second time, perhaps in the middle of another
    // render.
    TPrinterRendering(const TPrinterRendering&) = delete;
    TPrinterRendering& operator=(const TPrinterRendering&) = delete;

private:
    bool screenRendering;
    double zoom;
};

void NoClearing() {}

TPaperSize Paper(const TPrinter& printer)
{
    return {printer.PaperWidthMM(), printer.PaperHeightMM()};
}

// The last page, laid out on a canvas that keeps nothing at that resolution.
int LastPage(const TPrinter& printer, int pixelsPerInch, TSize page)
{
    TCanvas layout;
    layout.Font().SetPixelsPerInch(pixelsPerInch);
    // INT_MAX lies past any real page, so the call runs through to the last one and returns its
    // number.
    return RenderPrintPage(layout, page.cx, page.cy, Paper(printer), INT_MAX, NoClearing);
}

int LastPage(const TPrinter& printer)
{
    return LastPage(printer, printer.PixelsPerInch(), {printer.PageWidth(), printer.PageHeight()});
}

} // namespace

int CountPrintedPages(const TPrinter& printer)
{
    const TPrinterRendering rendering;
    return LastPage(printer);
}

bool PrintScorePages(TPrinter& printer, int from, int to,
                     const std::function<void(int done, int total)>& progress)
{
    const TPrinterRendering rendering;
    to = std::min(to, LastPage(printer));
    // With from 5, to 9 and three pages, to becomes 3: this counts as success and no document is
    // opened.
    if (from > to)
        return true;
    if (!printer.BeginDoc())
        return false;
    for (int page = from; page <= to; ++page) {
        // BeginDoc already provides the first page; a NewPage before it would leave a blank sheet.
        if (page > from)
            printer.NewPage();
        RenderPrintPage(printer.Canvas(), printer.PageWidth(), printer.PageHeight(), Paper(printer), page,
                        NoClearing);
        progress(page - from + 1, to - from + 1);
    }
    return printer.EndDoc();
}

TSize PagePictureSize(const TPrinter& printer, int dpi)
{
    constexpr double MillimetresPerInch = 25.4;
    // At 300 dpi, a width of 210 mm gives 210 * 300 / 25.4, about 2480 pixels.
    return {Rnd(printer.PaperWidthMM() * dpi / MillimetresPerInch),
            Rnd(printer.PaperHeightMM() * dpi / MillimetresPerInch)};
}

int CountPicturePages(const TPrinter& printer, int dpi)
{
    const TPrinterRendering rendering;
    return LastPage(printer, dpi, PagePictureSize(printer, dpi));
}

void RenderPagePicture(TBitmap& picture, const TPrinter& printer, int dpi, int page)
{
    const TPrinterRendering rendering;
    const TSize size = PagePictureSize(printer, dpi);
    // A new picture takes the brush's colour: the paper's white.
    picture.SetSize(0, 0);
    picture.Canvas().Brush().SetColor(clWhite);
    picture.SetSize(size.cx, size.cy);
    // Must be the dpi that CountPicturePages measures with, or text widths and page breaks would
    // differ from the count.
    picture.Canvas().Font().SetPixelsPerInch(dpi);
    RenderPrintPage(picture.Canvas(), size.cx, size.cy, Paper(printer), page, NoClearing);
}
