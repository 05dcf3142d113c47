#pragma once

#include "score/uAccord.h"

#include <span>

class cMesurePiste;
class cPiste;

// Set by a placement run that starts at bar 1 and cleared after each beat it places: until then the
// placement also looks at the next beat that sounds, since the first beat has none before it.
extern bool NoBeatPlacedYet;

// Places the pitches of a beat's placement work area, which the caller fills, on distinct strings of
// the cell's track that are not held: among the assignments that play the most pitches at frets 0..30,
// the cheapest to play (stretch, position on the neck, frets the instrument lacks, and the distance to
// the beats before), the first in string order on equal cost. The placed notes keep their attributes,
// pitches no string plays are dropped, and tied notes continuing a moved note in the following beats
// move with it. Nothing is written when the held strings leave no assignment that reaches the most.
// True when some assignment plays a pitch.
bool PlaceNotesOnStrings(cMesurePiste* cell, int barNumber, int beatIndex);

// The playing cost of giving pitch k of the beat's work area the string strings[k - 1].
double PlacementCost(cMesurePiste* cell, int barNumber, int beatIndex, std::span<const int> strings);

// The work area of a beat as its notes give it: the pitches of its normal notes from the first string
// down, and its tied and dead notes held.
TPlacementArea PlacementAreaOfNotes(const cPiste& track, const cAccord& beat);
