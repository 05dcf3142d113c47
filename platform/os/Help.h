#pragma once

#include "platform/os/Process.h"

#include <functional>
#include <string>

// The program's help is a set of HTML pages in the program folder, shown by the desktop's browser
// or help viewer.

// Asks the desktop to show the page, a local file, without waiting for it. False when the desktop
// has nothing to start for it; when what it started ends without showing the page (no browser
// found), onFailed is told later, from the message loop. It never blocks.
bool OpenHelpPage(const std::string& path, TDesktopOpenFailed onFailed);

// For tests: while set, OpenHelpPage hands each path to the hook and returns its answer instead of
// reaching the desktop. An empty hook restores the desktop.
using THelpHook = std::function<bool(const std::string& path)>;
void SetHelpHook(THelpHook hook);
