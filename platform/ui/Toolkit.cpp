#include "platform/ui/Toolkit.h"

#include "platform/os/FileBytes.h"
#include "platform/os/MemoryRoom.h"
#include "platform/os/Paths.h"
#include "platform/ui/FontRealisation.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MusicFont.h"
#include "platform/ui/Tracking.h"

#include <QApplication>
#include <memory>

namespace {

// Every event the toolkit delivers passes here. The layer reports what the program's handlers
// raise where it calls them (Reporting.h); what a handler raises elsewhere is reported here, as a
// last resort, rather than ending the program from inside the toolkit's dispatch.
class TReportingApplication final : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            Application->HandleException();
            return false;
        }
    }
};

std::unique_ptr<QApplication> qtApplication;

} // namespace

void InitializeToolkit(int& argc, char** argv)
{
    if (qtApplication || QCoreApplication::instance())
        return;
    // Under a file-size limit a save or backup too large for it fails and is told, rather than
    // end the program with the user's work.
    IgnoreFileSizeSignal();
    // Before the toolkit makes its threads.
    ShareOneHeap();
    qtApplication = std::make_unique<TReportingApplication>(argc, argv);
    // Our forms end the program explicitly; closing the last window must not do it behind the
    // program's back (a modal form closing before the main one exists, for instance).
    QApplication::setQuitOnLastWindowClosed(false);
    WatchInput();
    // The music font lives in the program folder; without it the painters fall back to an
    // ordinary face rather than fail.
    LoadMusicFont(ProgramFolder() + MusicFontFile);
}

void FinalizeToolkit()
{
    ReleaseRealizedFonts();
    qtApplication.reset();
}

bool ToolkitInitialized()
{
    return QCoreApplication::instance() != nullptr;
}

bool WindowsAreSeen()
{
    return QGuiApplication::platformName() != QStringLiteral("offscreen");
}
