#pragma once

#include "platform/ui/Graphics.h"
#include "score/uDiagramme.h"

#include <array>
#include <string>

// Chord diagrams: a fret grid of five rows from the base fret, string 1 (the highest) at the right,
// with the open, muted and fretted strings, the barres, the base fret, an optional fingering row and
// the chord name. The score view, the chord diagram editor and its search results draw them through
// these routines onto any canvas.

// The chord the chord diagram editor works on.
extern ChordRecord CurrentChord;
// The editor's barre boxes, one per fret row 1..5 of the diagram (entry 0 unused); read by
// ComputeBarres in manual mode.
extern std::array<bool, ChordRecord::MaxBarres + 1> ManualBarres;

// Draw a diagram at a grid pitch of 5, 6 and 7 pixels. A stringCount of 0 takes the string count of
// the cursor's track. showFingering allows the fingering row (the record's own flag must be set too);
// showName allows the name (the setting "AffChordsName" must be on too). Pen, brush and font of the
// canvas are left in the diagram's colour.
void DrawChordDiagram(const ChordRecord& chord, TCanvas& canvas, int x, int stringCount, TColor colour,
                      bool showFingering, bool showName, int y);
void DrawChordDiagramMedium(const ChordRecord& chord, TCanvas& canvas, int x, int stringCount, TColor colour,
                            bool showFingering, bool showName, int y);
void DrawChordDiagramLarge(const ChordRecord& chord, TCanvas& canvas, int x, int stringCount, TColor colour,
                           bool showFingering, bool showName, int y);
// The leftmost column of a diagram that one of the routines above, by its pitch (5, 6 or 7), would
// draw at x: the marks and barres on its lowest string, or the base fret's number. Leaves the
// diagram's font on the canvas.
int ChordDiagramLeft(const ChordRecord& chord, TCanvas& canvas, int pitch, int x, int stringCount);
// The top row of the marks over such a diagram's grid drawn at y, by its pitch: the open and muted
// strings' marks over the nut, or over the grid's top when it starts at a higher fret.
int ChordDiagramTop(const ChordRecord& chord, int pitch, int y);
// The row under the lowest of what such a diagram draws at y: its name, else its fingering row, else
// its grid.
int ChordDiagramBottom(const ChordRecord& chord, int pitch, int y, int stringCount, bool showFingering,
                       bool showName);
// The columns such a diagram spans, its right end excluded: from ChordDiagramLeft to the marks on its
// highest string, widened to its name when the name is shown. Leaves the diagram's font on the canvas.
struct TColumnSpan
{
    int Left;
    int Right;
};
TColumnSpan ChordDiagramColumns(const ChordRecord& chord, TCanvas& canvas, int pitch, int x, int stringCount,
                                bool showName);

// The barres of a fingering (frets of strings 1..7, -1 not played) from the base fret: for each row,
// one barre from string 1 over the strings of that row met before a string fretted lower or open.
// Fills only the barre count and barre arrays of out.
void ComputeBarres(int fret1, int fret2, int fret3, int fret4, int fret5, int fret6, int fret7, int baseFret,
                   bool manual, ChordRecord& out);

// The fingering row's text of a finger: "T" for the thumb (0), the finger 1 to 4, else "-".
std::string FingerText(int finger);

// Sets CurrentChord to the empty chord, keeping its show-fingering flag.
void ResetCurrentChordDiagram();
