#include "platform/vcl/Toolkit.h"

#include <QApplication>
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
}

void FinalizeToolkit()
{
    qtApplication.reset();
}

bool ToolkitInitialized()
{
    return QCoreApplication::instance() != nullptr;
}
