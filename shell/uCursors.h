#pragma once

#include "platform/ui/Controls.h"

// The program's own cursors, in the screen's cursor slots: a hand that points at what a click
// chooses, and an open hand over what can be dragged, which closes while it drags.
constexpr TCursor crMainClick = 1;
constexpr TCursor crHandFlat = 2;
constexpr TCursor crHandGrab = 3;

// Draws the program's cursors and registers them with the screen; the main window does it as it
// is created, before any control shows one.
void RegisterProgramCursors();
