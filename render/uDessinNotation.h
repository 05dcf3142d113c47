#pragma once

#include "platform/vcl/Graphics.h"

class cAccord;
class cMesurePiste;
struct TScorePosition;

// The rhythm under the tablature and the standard-notation staff under it: stems, flags, beams,
// rests, ties, tuplet marks, note heads with their accidentals, dots and ledger lines. The bar
// painter calls them for each beat and after the last beat of a cell, with the row's vertical
// metrics computed and, with the staff shown, the cell's notation entries made.

// The stem, beams from the previous beat and flags of a beat on the rhythm row under the tablature.
void PaintTabRhythm(TBitmap& bitmap, const cMesurePiste& cell, const cAccord& beat, int x);
// A rest of the duration code under the tablature at (x, y), and on the staff's middle line when the
// staff is shown.
void PaintRest(TBitmap& bitmap, int x, int y, TColor colour, bool dotted, int durationCode);
// The tie of a tied note from the previous note on its string: an arc under the fret numbers at the
// string's y, and one over the heads on the staff.
void PaintTie(TBitmap& bitmap, const cMesurePiste& cell, const cAccord& beat, const TScorePosition& previous,
              int y);
// The heads of a beat on the staff at x in the canvas's font colour, with ledger lines, dots,
// accidentals, grace heads and the cursor box of the staff.
void PaintNotationHeads(TBitmap& bitmap, const cMesurePiste& cell, const cAccord& beat, int x);
// Stems, beams and flags of the cell's beats on the staff; stores each beat's stem direction and end.
void PaintNotationRhythm(TBitmap& bitmap, const cMesurePiste& cell, int contentX);
// Tuplet numbers and brackets under the tablature and on the staff; stores the tuplet grouping.
void PaintTupletMarks(TBitmap& bitmap, const cMesurePiste& cell);
