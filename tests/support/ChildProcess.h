#pragma once

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>

// Runs work in a forked child and gives back the text it returned, or nothing when the child did
// not finish: it died, or it was still running after a generous number of waits and was killed.
// For work that blocks for ever when the code under test is wrong, so that the fault fails the test
// instead of hanging the suite. The work must not use the test's assertions: they would be counted
// in the child only.
std::optional<std::string> RunInChild(const std::function<std::string()>& work);

// The processes whose parent is this one, alive or ended and not yet reaped.
int ChildrenOfThisProcess();

// The id of a process that has ended and been reaped, so that no process answers to it.
pid_t GoneProcessId();
