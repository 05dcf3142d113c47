#pragma once

class cMesurePiste;

// Places the pitches of a beat's capture table, which the caller makes and fills, on
// distinct strings of the cell's track: as many as can be played at frets 0..30, and among those
// assignments the easiest to play. The placed notes become normal notes; the other strings' notes are
// reset. True when at least one pitch was placed.
bool PlaceNotesOnStrings(cMesurePiste* cell, int barNumber, int beatIndex);
