#include "platform/vcl/Toolkit.h"

#include "platform/vcl/FontRealisation.h"
#include "platform/vcl/MusicFont.h"

#include <QApplication>
#include <QFileInfo>
#include <memory>

namespace {
std::unique_ptr<QApplication> qtApplication;
}

void InitializeToolkit(int& argc, char** argv)
{
    if (qtApplication || QCoreApplication::instance())
        return;
    qtApplication = std::make_unique<QApplication>(argc, argv);
    // Our forms end the program explicitly; closing the last window must not do it behind the
    // program's back (a modal form closing before the main one exists, for instance).
    QApplication::setQuitOnLastWindowClosed(false);
    // The music font lives in the program folder; without it the painters fall back to an
    // ordinary face rather than fail.
    const QString musicFont = QApplication::applicationDirPath() + "/" + MusicFontFile;
    if (QFileInfo::exists(musicFont))
        LoadMusicFont(musicFont.toStdString());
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
