#pragma once

class cMesurePiste;

// What one cell prints inside its bar: its notes, effects, rhythm, notation, chords and lyrics, at
// PenY, with the beats placed by the system layout.
void DrawPrintCell(cMesurePiste& cell, int barNumber);
