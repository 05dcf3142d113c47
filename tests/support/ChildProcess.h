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

// Runs work in a forked child of a RunInChild child, its error output caught, and tells how it ended:
// "exit N" (work that returns ends it with 0) or "killed", then " | " and what it wrote on its error
// output. Given until, a child whose error output comes to hold that text is killed there, for work that
// goes on for ever once it got that far (a program that started). Nothing when the child did not end
// within RunInChild's waits. For work that ends the process itself, as a refused start does.
std::optional<std::string> EndingOfChild(const std::function<void()>& work, const std::string& until = {});

// The processes whose parent is this one, alive or ended and not yet reaped.
int ChildrenOfThisProcess();

// The id of a process that has ended and been reaped, so that no process answers to it.
pid_t GoneProcessId();
