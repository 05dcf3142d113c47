#pragma once

#include "platform/vcl/Controls.h"

// The program's own cursors, in the screen's cursor slots.
constexpr TCursor crMainClick = 1;

// Draws the program's cursors and registers them with the screen; the main window does it as it
// is created, before any control shows one.
void RegisterProgramCursors();
