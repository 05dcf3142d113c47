#pragma once

// The printed rhythm and notation of a cell, and what stands above its tablature: stems, beams and
// tremolo marks on the rhythm row under the tablature, the chord name or diagram and the text of a
// beat, the note heads, stems, flags and beams of the notation staff and the tuplet marks. They draw
// on PrintCanvas in print units, x from the left margin, with PenY on the track's first string line
// and every beat at its final PrintX; the cell painter calls them once the beams and the notation
// entries of the cell are computed.

#include "platform/ui/Types.h"

#include <optional>

class cAccord;
class cMesurePiste;
struct TPrintReach;

void DrawPrintRhythmBeams(cMesurePiste& cell, int beatIndex);
void DrawPrintRhythmStem(cMesurePiste& cell, int beatIndex);
void DrawPrintChordAbove(cMesurePiste& cell, int beatIndex);
void DrawPrintBeatText(cMesurePiste& cell, int beatIndex);
// The reach of the beat's text and of its chord name, when they are printed.
TPrintReach PrintBeatTextReach(const cAccord& beat);
TPrintReach PrintChordNameReach(const cAccord& beat);
// How far left and right of its beat's x the chord diagram the beat prints reaches, with its fingering
// and name, in print units; none when it prints no diagram. A diagram stands as high as the texts of
// the beats before it (the beat's own text rises over it).
std::optional<TPrintReach> PrintChordDiagramReach(const cMesurePiste& cell, const cAccord& beat);
// The pixels of what the beat prints of its chord (its name, or its diagram with its fingering and
// name) when the beat stands at x, in print units; none when it prints no chord.
std::optional<TRect> PrintChordBox(const cMesurePiste& cell, const cAccord& beat, double x);
// The top pixel row of the highest text, chord name or diagram printed over the cell's tablature (with
// PenY on its first string line), or none.
std::optional<int> PrintTextsTop(const cMesurePiste& cell);
// The heads of a beat on the notation staff, with ledger lines, dots, accidentals and grace heads.
void DrawPrintNotationHeads(cMesurePiste& cell, int beatIndex);
// How far left of the column nearest the heads the printed signs of a beat reach, in print units: 0 for a
// beat with one column of signs or none. The beat's notation entries are those last computed.
double PrintFurtherSignColumnsWidth(const cAccord& beat);
// How far left of a beat's x its heads, the column of signs nearest them and its grace heads reach, in
// print units. The beat's notation entries are those last computed.
double PrintHeadsAndSignsReach(const cAccord& beat);
// Stems, flags and beams of the notation staff; stores each beat's stem direction and end.
void DrawPrintNotationStems(cMesurePiste& cell);
// How far below the first string line the cell's notation staff reaches: its lines, the heads with
// their ledger lines, and the stems and beams that hang below it with their tuplet numbers.
double PrintNotationBottom(cMesurePiste& cell);
// Tuplet numbers and brackets under the rhythm row and, with the staff, at the stem ends.
void DrawPrintTuplets(cMesurePiste& cell);
// How far below the first string line the tuplet numbers under the cell's rhythm row reach, 0 when it
// prints none.
double PrintTupletsBottom(const cMesurePiste& cell);
// How far below the first string line the cell's rhythm row reaches (its stems end on its baseline),
// 0 when the rhythm is not printed.
double PrintRhythmBottom(const cMesurePiste& cell);
