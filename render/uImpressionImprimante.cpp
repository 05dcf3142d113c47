#include "render/uImpressionImprimante.h"

#include "platform/vcl/Graphics.h"
#include "platform/vcl/Printers.h"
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
        ParamImp.ScreenRendering = false;
        ParamImp.Zoom = 1;
        ResetPrintLayout();
    }
    ~TPrinterRendering()
    {
        ParamImp.ScreenRendering = screenRendering;
        ParamImp.Zoom = zoom;
    }
    TPrinterRendering(const TPrinterRendering&) = delete;
    TPrinterRendering& operator=(const TPrinterRendering&) = delete;

private:
    bool screenRendering;
    double zoom;
};

void NoClearing() {}

// The last page, laid out on a canvas that keeps nothing at the printer's resolution.
int LastPage(const TPrinter& printer)
{
    TCanvas layout;
    layout.Font().SetPixelsPerInch(printer.PixelsPerInch());
    return RenderPrintPage(layout, printer.PageWidth(), printer.PageHeight(), INT_MAX, NoClearing);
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
    if (from > to)
        return true;
    if (!printer.BeginDoc())
        return false;
    for (int page = from; page <= to; ++page) {
        if (page > from)
            printer.NewPage();
        RenderPrintPage(printer.Canvas(), printer.PageWidth(), printer.PageHeight(), page, NoClearing);
        progress(page - from + 1, to - from + 1);
    }
    return printer.EndDoc();
}
