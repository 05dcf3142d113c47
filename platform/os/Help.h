#pragma once

#include <functional>
#include <string>

// The program's help is a set of HTML pages in the program folder, shown by the desktop's browser
// or help viewer.

// Asks the desktop to show the page, a local file, without waiting for it. False when the desktop
// has nothing to show it with; it never blocks and never fails harder than that.
bool OpenHelpPage(const std::string& path);

// For tests: while set, OpenHelpPage hands each path to the hook and returns its answer instead of
// reaching the desktop. An empty hook restores the desktop.
using THelpHook = std::function<bool(const std::string& path)>;
void SetHelpHook(THelpHook hook);
