#pragma once

// Starts the window toolkit under the layer once per process. The program block calls it with
// the command line before any form exists; tests call it from their main.
void InitializeToolkit(int& argc, char** argv);

// Ends the toolkit; called before main returns, since the toolkit cannot be torn down by the
// static destructors that run after it.
void FinalizeToolkit();

// True once InitializeToolkit has run.
bool ToolkitInitialized();

// Whether the display shows windows to anyone. On the offscreen platform (a run without a display)
// nothing is seen, so a window that waits for an answer would wait for ever.
bool WindowsAreSeen();
