#pragma once

#include "score/uDiagramme.h"

#include <string>

// Fingers of chord diagrams: the user's own choices, kept per chord shape in data/Fingering.dat under
// the program folder, or else an automatic assignment. A shape is keyed by its frets relative to the
// lowest fretted fret, so a fingering chosen for a barre shape serves it at every base fret. The file
// is opened anew for every lookup and write: another editor window may have changed it meanwhile.
// A fingering value holds one character per string 1..7: the finger digit ("0" thumb, "1".."4") or
// "X" for a string without finger.

// The shape key: per string 1..7, the relative fret followed by a "|" per barre holding it, or "X"
// for an open or unplayed string ("|" after the highest covering barre's fret when barres cover it).
std::string FingeringKey(const ChordRecord& chord);

// The automatic fingering value, or the empty text when the shape has no fretted string, needs more
// than four fingers or spans more than the five frets of the editor's window.
std::string AutoFingering(const ChordRecord& chord);

// Sets the fingers of the chord from the stored value of its shape for a track of stringCount strings
// (falling back on the entries of tracks with more strings) or from the automatic value. Open and
// unplayed strings get no finger; a fretted string without a finger in the value stays undefined.
// Returns the value applied, empty when none.
std::string LookupFingering(ChordRecord& chord, int stringCount);

// Stores the chord's fingers as the value of its shape, unless a fretted string is still undefined.
void StoreFingering(const ChordRecord& chord, int stringCount);

// Whether the chord editor's chord has a finger and no undefined string: only then its fingering can
// be shown and stored.
bool FingeringComplete();

// The user's choice of a finger for a string: one finger holds a whole barre, so the strings at the
// same fret within a barre at that fret over both strings take it too. The shape's fingers are then
// stored.
void SetStringFinger(ChordRecord& chord, int string, int finger, int stringCount);
