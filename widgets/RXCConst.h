#pragma once

// The widget kit's own cursors, in the screen's cursor slots: a pointing hand, and an arrow
// carrying a sheet for dragging.

#include "platform/ui/Controls.h"

constexpr TCursor crHand = 14000;
constexpr TCursor crDragHand = 14001;

// Draws both cursors and registers them with the screen; the program does it at start, before
// any control could show one.
void RegisterRxCursors();
