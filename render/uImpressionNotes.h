#pragma once

#include "render/uImpressionEtiquettes.h"

#include <string>

struct TScorePosition;
class cAccord;
class cMesurePiste;

// The painters of the printed tablature's notes and beats: fret numbers and their marks, ties,
// slides, slurs, bends, rests, the effect line above the tablature, and the lyrics, pick strokes and
// fingerings below the rhythm. The cell painter calls them beat by beat once the system layout has
// placed every beat (PrintX, from the left margin) and set PenY to the track's first string line.

// The note of the string in the beat, or the beat's rest when called for string 1 of a rest.
void DrawPrintTabNote(cMesurePiste& cell, int beatIndex, int string);
void DrawPrintRest(cMesurePiste& cell, int beatIndex, int durationCode, bool dotted);
void DrawPrintTie(cMesurePiste& cell, int barNumber, int beatIndex, const TScorePosition& previous,
                  int string);
void DrawPrintSlide(cMesurePiste& cell, cAccord& beat, const std::string& fretText, int string, double x);
void DrawPrintSlur(cMesurePiste& cell, cAccord& beat, const std::string& fretText, int string, double x);
void DrawPrintBend(cMesurePiste& cell, int string, int beatIndex, int bendType, int bendAmount, double x);
void DrawPrintBeatEffects(cMesurePiste& cell, int beatIndex);
// x from the page edge.
void DrawPrintLyricsAndFingering(cMesurePiste& cell, cAccord& beat, double x);
// How far below the first string line the cell's lowest printed lyric line ends; 0 without lyrics.
double PrintLyricsBottom(const cMesurePiste& cell);

// The reach of a beat's printed texts, measured as the painters above place them: the fret numbers
// with their trill, harmonic mark, grace note and bend (labelled when any of those shows); the
// effect line's text; one line of lyrics.
TPrintReach PrintStringsReach(const cMesurePiste& cell, const cAccord& beat);
TPrintReach PrintEffectReach(const cMesurePiste& cell, const cAccord& beat);
TPrintReach PrintLyricReach(const cAccord& beat, int line, double scale = 1);
// How far right of the beat its bends' amounts reach that moved right past the chord it prints, in
// print units; 0 when none did. They stand in the chord's rows, over the next beat's notes.
double PrintBendAmountsPastChord(const cMesurePiste& cell, const cAccord& beat);
