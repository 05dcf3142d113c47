#pragma once

#include "platform/ui/Graphics.h"

#include <string_view>

class TPaintBox;
class cAccord;
class cMesure;
class cMesurePiste;
class cPiste;

// The painters of the score view. A track row is composed in the display state's line bitmap: its
// start (staff lines and tuning letters), then one bar cell after another. lineX (x0) is the
// horizontal offset of the line: 0 in page view, minus the horizontal scroll position in linear view.

// The screen tablature's glyph font: face "Fretscript", single characters, always plain.
inline constexpr const char* GlyphFont = "Fretscript";
// Every character the painters, on the screen and in print, draw in that face: clefs, accidentals,
// note heads of the notation and of the drums, time-signature digits, flags and rests.
inline constexpr std::u32string_view NotationGlyphs = U":;DEF=AB0123456789]CUVG^_`ab.HIJKLMNOPQRSTZ[\\YXW";

// Red + 256 x green + 65536 x blue.
constexpr TColor MakeRGB(int red, int green, int blue)
{
    return red + 256 * green + 65536 * blue;
}

// The whole bitmap, and the paint box from y down, in the background colour "ColBackG".
void ClearLineBitmap(TBitmap& bitmap);
void ClearPaintBoxBelow(TPaintBox& paintBox, int y);

// The start of a track row, with the track's vertical metrics: string lines (and the notation staff)
// between the margins of a page line or along the single line, then the tuning letters.
void PaintLineStart(TBitmap& bitmap, const cMesurePiste& cell, int x0);
// The pitch-class names of an unusual tuning, beside the first bar of a track.
void PaintTuningLetters(TBitmap& bitmap, const cMesurePiste& cell, int x0);

// One bar of one track: its staff elements, the fret texts and the cursor of every beat, and the
// playback marks. Stores each beat's ScreenX.
void PaintBarCell(TBitmap& bitmap, cMesurePiste& cell, int lineX);
void PaintClefAndKeySignature(TBitmap& bitmap, const cMesurePiste& cell, int lineX);
void PaintTimeSignature(TBitmap& bitmap, const cMesurePiste& cell, int lineX);
void PaintBarLines(TBitmap& bitmap, const cMesurePiste& cell, int lineX);
void PaintPlaybackFrame(TBitmap& bitmap, const cMesurePiste& cell, int lineX);
void PaintPlaybackMark(TBitmap& bitmap, int x);

// The y of a notation staff step in the current row: step 30 is the bottom line, lines 7 pixels apart.
int StaffStepToY(int step);
// The x where PaintBarCell places the beat.
int BeatScreenX(const cMesurePiste& cell, const cAccord& beat, int lineX);
// How many pixels further right a cell's beats must stand for the chord diagrams of an alternate
// ending's bar to clear the ending's hook and label, which stand before them at the diagrams' height
// (the screen's rows leave no room over the diagrams); 0 for most cells. Measured, with the beats
// placed unstretched, with the canvas, whose state it keeps.
int AlternateEndingRoom(TCanvas& canvas, const cMesurePiste& cell);
// Where PaintBarCell writes the bar's number, measured in the bar-number font the canvas holds:
// centred on the bar's start line, its top BarNumberAbove pixels above the first string; the same for
// a start line at the column given.
inline constexpr int BarNumberAbove = 14;
TRect BarNumberBox(TCanvas& canvas, const cMesure& bar, int lineX);
TRect BarNumberBoxAt(TCanvas& canvas, const cMesure& bar, int column);
// The column of the line that ends a bar: its own end line where it ends its line, else the next
// bar's start line.
int BarEndLineX(const cMesurePiste& cell, int lineX);
// The cell of the count ("2x") PaintBarLines writes over a repeat's end, measured in its own font;
// the canvas keeps its font. The same for a bar whose end line stands at the column given, with or
// without the next bar's number on that line.
TRect RepeatCountBox(TCanvas& canvas, const cMesurePiste& cell, int lineX);
TRect RepeatCountBoxAt(TCanvas& canvas, const cMesure& bar, int endColumn, bool nextNumberOnLine);
// The count's top stands this many pixels above the first string.
inline constexpr int RepeatCountAbove = 15;
// An alternate ending's hook rises from this many pixels above the first string, at its bar's start
// line, to its bracket's stroke, which stands higher where chord diagrams under it rise higher, with
// its label between them.
inline constexpr int EndingFootAbove = 30;
// What PaintBarCell draws over the strings at a bar's start: its opening line or lines, a repeat's
// dots and a time signature that changes there, as a box from the first string to the last.
TRect BarStartBox(const cMesurePiste& cell, int lineX);
// Whether a bar opens with its time signature: the track's first bar, or one whose metre changes.
bool OpensWithTimeSignature(const cMesurePiste& cell);
// The cells of the two digits of the time signature PaintTimeSignature draws at a bar's start, as one
// box: their widest columns, from the numerator's top to the denominator's bottom.
TRect TimeSignatureBox(TCanvas& canvas, const cMesurePiste& cell, int lineX);
// An element colour of the cell: "ColBadBar" for a bar whose beats do not fill it, unless it holds
// the cursor while nothing plays.
TColor BarColour(const cMesurePiste& cell, TColor colour);
