#pragma once

#include "platform/ui/Graphics.h"
#include "score/uEffets_Note.h"

#include <optional>
#include <string>
#include <utility>

class cAccord;
class cMesurePiste;
class cNote;

// Everything on and around the tablature that is neither a fret number, a rhythm sign nor a notation
// head: note and beat effects, technique texts, fingering, lyrics, beat texts, chord names and
// diagrams and mix-table marks, each in its row above or below the strings. The bar painter calls
// them for each beat and note with the row's vertical metrics computed; x is the beat's ScreenX and
// the colour the effect colour ("ColEff" after BarColour) unless a painter says otherwise.

// Bend icons right of a fret number, origin (x0, y0) at their top-left, with the amount above them.
void PaintBendBend(TBitmap& bitmap, int x0, int y0, int amount, TColor colour);
void PaintBendRelease(TBitmap& bitmap, int x0, int y0, int amount, TColor colour);
void PaintBendReleaseBend(TBitmap& bitmap, int x0, int y0, int amount, TColor colour);
void PaintPreBend(TBitmap& bitmap, int x0, int y0, int amount, TColor colour);
void PaintPreBendRelease(TBitmap& bitmap, int x0, int y0, int amount, TColor colour);
// The icon of a bend curve's type (1..5); other types draw nothing.
void PaintBendIcon(TBitmap& bitmap, TCurveType type, int x0, int y0, int amount, TColor colour);
// The icon's origin lies this far above its string, right of the fret number.
inline constexpr int BendIconAbove = 11;
// Rows of every icon from its origin.
inline constexpr int BendIconHeight = 12;
// Columns of a type's icon from its origin; 0 for a type without one.
int BendIconWidth(TCurveType type);
// Every icon but the plain bend starts its amount one pixel left of its origin.
inline int BendAmountShift(TCurveType type)
{
    return type == cvBend ? 0 : -1;
}
// An amount in hundredths of a tone: "Full", or whole tones and a quarter, half or three quarters,
// raised by dy.
void PaintBendAmount(TBitmap& bitmap, int x, int y, int dy, int dx, int amount, TColor colour);
// How far a bend icon's amount is raised over where it would touch the icon: the arrow points up into
// it, and with a single blank row between "1½" reads as sitting on the arrow.
inline constexpr int BendAmountRaise = 1;

// Per note, at the y of its string; fretText is the note's text as the tablature shows it.
// The arc and slide walk the string to the next note from the cell and beat given.
void PaintLegatoArc(TBitmap& bitmap, cMesurePiste& cell, cAccord& beat, bool slideForm, int lineX,
                    int stringIndex, const std::string& fretText, int y, int contentX);
void PaintSlide(TBitmap& bitmap, cMesurePiste& cell, cAccord& beat, int lineX, int stringIndex,
                const std::string& fretText, int y, int contentX);
void PaintGraceNote(TBitmap& bitmap, const cMesurePiste& cell, const cAccord& beat,
                    const std::string& fretText, int y, const cNote& note);
void PaintStaccato(TBitmap& bitmap, const cMesurePiste& cell, const cAccord& beat, int textHeight, int y);
void PaintTrill(TBitmap& bitmap, const cMesurePiste& cell, const cAccord& beat);

// Per beat.
void PaintBelowTabMarks(TBitmap& bitmap, const cMesurePiste& cell, const cAccord& beat, TColor colour, int x);
// The beat's text, moved left where it would run past lineEnd, the column its line ends at: a text on
// a line's last beats would be cut at the view's edge. Its cell's top row in the track's row is
// BeatTextTop.
int BeatTextTop();
void PaintBeatText(TBitmap& bitmap, const cMesurePiste& cell, const cAccord& beat, int lineEnd);
void PaintBeatChord(TBitmap& bitmap, const cMesurePiste& cell, const cAccord& beat);
// Whether the beat's chord shows as a diagram ("AffDiag" on and the chord has a root or a played
// string); otherwise it may show as its name.
bool ShowsChordDiagram(const cAccord& beat);
// The leftmost column of the diagram of a beat standing at x, for one that shows; leaves the
// diagram's font on the canvas.
int BeatChordDiagramLeft(TCanvas& canvas, const cMesurePiste& cell, const cAccord& beat, int x);
// The top row of the marks over that diagram, in the row.
int BeatChordDiagramTop(const cAccord& beat);
// How many rows higher the diagrams of the size "TypeDiag" picks reach than the small ones, for which
// the staff spacing leaves room over the first string: their bottom lines stand at one height.
int ChordDiagramRise();
// The columns of that diagram with its name, right end excluded, as reaches left and right of x.
std::pair<int, int> BeatChordDiagramReach(TCanvas& canvas, const cMesurePiste& cell, const cAccord& beat);
// The diagram of a beat stands at the height of its text: the text then starts this many pixels
// further right, BeatTextGap pixels after the diagram (0 without a diagram shown).
inline constexpr int BeatTextGap = 2;
int BeatTextShift(TCanvas& canvas, const cMesurePiste& cell, const cAccord& beat);
void PaintWideVibrato(TBitmap& bitmap, const cMesurePiste& cell, const cAccord& beat);
void PaintTapSlapPop(TBitmap& bitmap, const cMesurePiste& cell, const cAccord& beat);
void PaintTremoloBar(TBitmap& bitmap, const cMesurePiste& cell, const cAccord& beat);
void PaintPalmMute(TBitmap& bitmap, const cMesurePiste& cell, const cAccord& beat);
void PaintTremoloPicking(TBitmap& bitmap, const cMesurePiste& cell, const cAccord& beat);
void PaintBeatTechniqueText(TBitmap& bitmap, const cMesurePiste& cell, const cAccord& beat);
void PaintVibrato(TBitmap& bitmap, const cMesurePiste& cell, const cAccord& beat);
// The rows of the chord shown over a beat, as its diagram with its fingering and name or as its name
// alone, from Top to Bottom (excluded), and its columns from Left to Right (excluded) from the beat's
// x; none without a chord shown. Leaves a font of the chord's on the canvas.
struct TChordBlock
{
    int Top;
    int Bottom;
    int Left;
    int Right;
};
std::optional<TChordBlock> BeatChordBlock(TCanvas& canvas, const cMesurePiste& cell, const cAccord& beat);
// The red square of a beat that changes the mix, MixChangeMarkSize pixels a side from
// MixChangeMarkTop.
inline constexpr int MixChangeMarkSize = 4;
int MixChangeMarkTop();
// Where the beat's chord (its diagram or its name) crosses the rows of the beat's mix change mark, how
// far left of the beat the chord starts: the mark then ends a blank column before it. Leaves a font of
// the chord's on the canvas.
std::optional<int> ChordReachAtMixChangeMark(TCanvas& canvas, const cMesurePiste& cell, const cAccord& beat);
void PaintMixChangeMark(TBitmap& bitmap, const cMesurePiste& cell, const cAccord& beat);
void PaintStroke(TBitmap& bitmap, const cMesurePiste& cell, const cAccord& beat, bool downwards);
