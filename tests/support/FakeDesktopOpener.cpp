/*
 * Swaps the process's PATH for a folder holding one executable script, and swaps it back on
 * destruction.
 */
#include "tests/support/FakeDesktopOpener.h"

#include <cstdlib>
#include <sys/stat.h>

FakeDesktopOpener::FakeDesktopOpener(const std::string& exitCode)
{
    const std::string script = folder.File("xdg-open");
    WriteTestFile(script, "#!/bin/sh\nexit " + exitCode + "\n");
    ::chmod(script.c_str(), 0755);
    // An unset PATH is not the same as an empty one, so hadPath records which to bring back.
    if (const char* path = std::getenv("PATH")) {
        savedPath = path;
        hadPath = true;
    }
    ::setenv("PATH", folder.Path().c_str(), 1);
}

FakeDesktopOpener::~FakeDesktopOpener()
{
    if (hadPath)
        ::setenv("PATH", savedPath.c_str(), 1);
    else
        ::unsetenv("PATH");
}
