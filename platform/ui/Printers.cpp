/*
 * Prints through one QPrinter that serves the default printer or a PDF file, and shows the
 * toolkit's dialogs on that same object, so what they set holds for later documents. BeginDoc
 * makes a painter and binds the canvas to it, NewPage moves on within the document, and EndDoc
 * unbinds the canvas and drops the painter. A painter in impl is what marks a document as open.
 * The dialogs ask a responder first when one is set.
 */
#include "platform/ui/Printers.h"

#include "platform/ui/CanvasBackend.h"
#include "platform/ui/ModalWindows.h"
#include "platform/ui/ToolkitFiles.h"

#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <fcntl.h>
#include <unistd.h>

namespace {
// The resolution of PDF output: fine enough for hairlines, small enough for integer coordinates.
constexpr int PdfResolution = 600;

TPrinterSetupResponder& SetupResponder()
{
    static TPrinterSetupResponder responder;
    return responder;
}

TPrintDialogResponder& PrintResponder()
{
    static TPrintDialogResponder responder;
    return responder;
}
} // namespace

struct TPrinter::Impl
{
    // The printer is built from info, which works because info is declared, and so initialised,
    // before it. The full page setting puts the canvas origin at the sheet's corner.
    Impl()
        : info(QPrinterInfo::defaultPrinter()),
          printer(info.isNull() ? QPrinter(QPrinter::HighResolution)
                                : QPrinter(info, QPrinter::HighResolution))
    {
        printer.setFullPage(true);
        if (info.isNull())
            printer.setPageSize(QPageSize(QPageSize::A4));
    }

    void ChooseOutput(const std::string& path)
    {
        outputPath = path;
        printer.setOutputFileName(ToolkitPath(path));
        // PDF is set explicitly, so the file is PDF whatever suffix its name has. An empty name
        // puts the toolkit back to native output, and the default printer is then chosen again by
        // name.
        if (!path.empty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setResolution(PdfResolution);
        } else if (!info.isNull()) {
            printer.setPrinterName(info.printerName());
        }
    }

    QPrinterInfo info;
    QPrinter printer;
    // Declared after printer so that it is destroyed first: a painter must not outlive its device.
    std::unique_ptr<QPainter> painter;
    std::string outputPath; // empty: the printer
};

TPrinter::TPrinter() : impl(std::make_unique<Impl>()) {}

TPrinter::~TPrinter()
{
    // An open document is finished here, while canvas and impl both still exist.
    if (impl->painter)
        EndDoc();
}

bool TPrinter::Exists() const
{
    return !impl->info.isNull();
}

std::string TPrinter::PrinterName() const
{
    return impl->info.printerName().toStdString();
}

double TPrinter::PaperWidthMM() const
{
    return impl->printer.pageLayout().fullRect(QPageLayout::Millimeter).width();
}

double TPrinter::PaperHeightMM() const
{
    return impl->printer.pageLayout().fullRect(QPageLayout::Millimeter).height();
}

bool TPrinter::Landscape() const
{
    return impl->printer.pageLayout().orientation() == QPageLayout::Landscape;
}

void TPrinter::SetLandscape(bool value)
{
    impl->printer.setPageOrientation(value ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void TPrinter::SetOutputFileName(const std::string& path)
{
    impl->ChooseOutput(path);
}

void TPrinter::SetTitle(const std::string& title)
{
    impl->printer.setDocName(QString::fromStdString(title));
}

int TPrinter::PixelsPerInch() const
{
    return impl->printer.resolution();
}

int TPrinter::PageWidth() const
{
    // The full sheet without margins, turned with the orientation: upright A4, 210 mm wide, is
    // about 4960 pixels at 600 per inch.
    return impl->printer.pageLayout().fullRectPixels(impl->printer.resolution()).width();
}

int TPrinter::PageHeight() const
{
    return impl->printer.pageLayout().fullRectPixels(impl->printer.resolution()).height();
}

bool TPrinter::BeginDoc()
{
    // Without a printer nothing can be printed but to a file.
    if (impl->printer.outputFileName().isEmpty() && !Exists())
        return false;
    // The toolkit opens the file by a name it decodes as UTF-8. A name that is no UTF-8 it reaches
    // through a descriptor of the file, opened here by the name's bytes and kept until the toolkit
    // has opened the file itself.
    int descriptor = -1;
    // Tests outputPath and not the printer's own file name, which an earlier document may have
    // left at a /proc name. Each such document therefore opens its file anew.
    if (!impl->outputPath.empty() && !ToolkitReaches(impl->outputPath)) {
        descriptor = ::open(impl->outputPath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (descriptor < 0)
            return false;
        impl->printer.setOutputFileName(QStringLiteral("/proc/self/fd/%1").arg(descriptor));
    }
    // Held locally until begin succeeds, so a failed start leaves no painter in impl and the
    // canvas unbound.
    auto painter = std::make_unique<QPainter>();
    const bool begun = painter->begin(&impl->printer);
    // Closed whether or not begin succeeded, since the toolkit has made its own opening of the
    // file by now.
    if (descriptor >= 0)
        ::close(descriptor);
    if (!begun)
        return false;
    impl->painter = std::move(painter);
    BindCanvas(canvas, *impl->painter, impl->printer.resolution());
    return true;
}

void TPrinter::NewPage()
{
    if (impl->painter)
        impl->printer.newPage();
}

bool TPrinter::EndDoc()
{
    if (!impl->painter)
        return false;
    // The canvas lets go of the painter before the painter ends and is destroyed. The result of
    // end() is kept first, because reset() discards the painter.
    UnbindCanvas(canvas);
    const bool ended = impl->painter->end();
    impl->painter.reset();
    return ended;
}

TPrinter& Printer()
{
    static TPrinter printer;
    return printer;
}

TPrinterSetupDialog::TPrinterSetupDialog(TComponent* AOwner) : TComponent(AOwner) {}

bool TPrinterSetupDialog::Execute()
{
    TPrinter& printer = Printer();
    if (SetupResponder())
        return SetupResponder()(printer);
    // Works on the program's own QPrinter, reached as a friend, so a confirmed paper or
    // orientation is what PageWidth and BeginDoc use next.
    QPageSetupDialog dialog(&printer.impl->printer);
    return RunToolkitDialog(dialog);
}

void SetPrinterSetupResponder(TPrinterSetupResponder Responder)
{
    SetupResponder() = std::move(Responder);
}

TPrintDialog::TPrintDialog(TComponent* AOwner) : TComponent(AOwner) {}

bool TPrintDialog::Execute()
{
    TPrinter& printer = Printer();
    if (PrintResponder())
        return PrintResponder()(printer);
    // Confirmed without a dialog; BeginDoc then still refuses unless an output file is set.
    if (!printer.Exists())
        return true;
    QPrintDialog dialog(&printer.impl->printer);
    return RunToolkitDialog(dialog);
}

void SetPrintDialogResponder(TPrintDialogResponder Responder)
{
    PrintResponder() = std::move(Responder);
}
