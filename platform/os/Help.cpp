#include "platform/os/Help.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace {
THelpHook& HelpHook()
{
    static THelpHook hook;
    return hook;
}
} // namespace

bool OpenHelpPage(const std::string& path)
{
    if (HelpHook())
        return HelpHook()(path);
    // The desktop starts its opener detached, so a missing or slow browser never holds the
    // program up.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

void SetHelpHook(THelpHook hook)
{
    HelpHook() = std::move(hook);
}
