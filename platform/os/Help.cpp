#include "platform/os/Help.h"

namespace {
THelpHook& HelpHook()
{
    static THelpHook hook;
    return hook;
}
} // namespace

bool OpenHelpPage(const std::string& path, TDesktopOpenFailed onFailed)
{
    if (HelpHook())
        return HelpHook()(path);
    // The desktop's opener finds the browser, as for web addresses: a missing or slow browser never
    // holds the program up, and one that cannot be found is heard of.
    return OpenDocument(path, std::move(onFailed));
}

void SetHelpHook(THelpHook hook)
{
    HelpHook() = std::move(hook);
}
