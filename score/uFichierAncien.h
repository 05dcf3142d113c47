#pragma once

#include "score/uDiagramme.h"

#include <vector>

class cPartition;
class TFileReader;

// The score files of versions 1.00 to 2.21 (numbered 100 to 221), which the program reads but never
// writes: a fixed set of tracks, bars with their cells inline, beats with flag bytes of their own, notes
// addressed by string masks, effects coded as numbers and chords in records of their own.

// Reads what follows the version block into a score fresh from Reset, and the chord table. A file that
// ends early or breaks a limit of the model throws EFileFormat.
void ReadLegacyScore(cPartition& score, int version, TFileReader& file, std::vector<ChordRecord>& chordTable);
