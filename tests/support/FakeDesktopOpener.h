#pragma once

#include "tests/support/TempFolder.h"

#include <string>

// A desktop whose opener, xdg-open, is a script of the test's, alone on the PATH while the object
// lives: it takes the target and ends with the exit code given, a number or a shell expression of
// the target "$1" (such as "${1##*/}", the target's last part).
class FakeDesktopOpener
{
public:
    explicit FakeDesktopOpener(const std::string& exitCode);
    ~FakeDesktopOpener();
    FakeDesktopOpener(const FakeDesktopOpener&) = delete;
    FakeDesktopOpener& operator=(const FakeDesktopOpener&) = delete;

private:
    TempFolder folder;
    std::string savedPath;
    bool hadPath = false;
};
