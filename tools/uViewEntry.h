#pragma once

#include "platform/vcl/Controls.h"

// Note entry from the docked fretboard and keyboard views, at the score's cursor.

// Shows an edit made at the cursor: its cell laid out again, the score redrawn and marked modified,
// the overview row of its track, and the beat heard.
void ShowViewEdit();

// Makes the cursor note a normal note at the fret on the cursor's string, as one undo step; the right
// mouse button then moves the cursor on to the next beat.
void EnterViewNote(int fret, TMouseButton button);
