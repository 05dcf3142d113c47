#pragma once

#include "score/uDiagramme.h"

class TFileReader;
class TFileWriter;

// The stored forms of a chord record: the 106-byte record of the current files, the 124-byte record of
// the version-3.00 layout with its conversion both ways, and the chord block of a beat or the chord
// table (a format byte, then the full record or the name-and-frets form), which depends on the version.

constexpr int ChordRecordSize = 106;
constexpr int ChordRecord300Size = 124;

void WriteChordRecord(const ChordRecord& chord, TFileWriter& file);
ChordRecord ReadChordRecord(TFileReader& file);

// Narrowed fields are sign-extended to i32, at most 2 barres are kept; string 7, the fingers and the
// show-fingering flag are dropped.
void WriteChordRecord300(const ChordRecord& chord, TFileWriter& file);
// Wide fields keep their low byte, at most 2 barres are taken, string 7 is not played and the fingers
// are undefined.
ChordRecord ReadChordRecord300(TFileReader& file);

// A chord block at the given version (300, 400 or 406).
void WriteChordBlock(const ChordRecord& chord, int version, TFileWriter& file);
ChordRecord ReadChordBlock(int version, TFileReader& file);

// The chords of the legacy files (versions 1.00 to 2.21), converted to the current record as the 124-byte
// record of the version-3.00 layout is: a beat's chord, and an entry of the chord table, which stores
// some of the same fields in single bytes. Both infer the barres from the frets.
ChordRecord ReadLegacyChord(int version, TFileReader& file);
ChordRecord ReadLegacyTableChord(TFileReader& file);

// The barres a hand would lay over six frets from the base fret on (frets -1 not played, 0 open): none
// when fewer than four strings are fretted, else up to two, each from string 1 over the strings of its
// fret that no lower fretted string interrupts.
void InferBarres(ChordRecord& chord);
