#pragma once

#include "render/uEtiquettes.h"

class cMesure;
class cMesurePiste;

// How far what a printed beat shows in one row reaches left and right of the beat's x, in print
// units, and whether it holds a label there (fret numbers alone are no label: the least widths of
// the durations keep them apart).
struct TPrintReach
{
    double Left = 0;
    double Right = 0;
    bool Labelled = false;
};

// Blank kept between two printed texts, in print units (about two pixels on the preview at zoom 1).
inline constexpr double PrintLabelGap = 0.5;
// How far a slanted text's last letter leans past the end of its cell, in print units.
inline constexpr double PrintItalicLean = 0.5;

// The factors that widen a printed bar's content until no two texts of its beats meet (the bar's
// PrintTextRoom, its content as placed so far being the width before widening): the fret numbers with
// their trill, harmonic mark, grace note and bend; the effect line; the beat texts and chord names,
// each of which needs room only up to the next text of its row; and the lines of lyrics at their least
// size, whose syllables step onto WidenedLyricRows rows. Every text also ends inside its bar, but for
// the last beat text of a row, which may run on over the next bars of its system (see LineFactor).
// Measured on the print canvas at its scale; 1 when nothing meets.
void PrintLabelSpacing(cMesure& bar);

// A bar as its system placed its beats: the factor of its lyrics font at which each syllable, printed
// from its beat's place now, ends before the next one of its line and inside the bar; 1 when they
// fit at full size, at least LeastPrintLyricScale: three quarters keep the default 8 points at 6, the
// least size the screen gives lyrics too; smaller, a syllable no longer reads, and syllables still too
// wide step onto rows under their line instead.
inline constexpr double LeastPrintLyricScale = 0.75;
double SqueezedPrintLyricScale(cMesure& bar);

// The syllables of a printed cell that stand on a row staggered just under their line: in a bar
// whose lyrics are at the least size and still too wide, a syllable that would reach the one before
// it on its line goes down, and the last one of a line that would run past the bar's closing line
// too, where that row has room.
TStaggeredLyrics StaggeredPrintLyrics(const cMesurePiste& cell);
