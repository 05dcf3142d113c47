#pragma once

#include "score/Constantes.h"
#include "tools/uChordBuilder.h"

#include <array>
#include <cstdint>
#include <string>

class cPiste;
struct ChordRecord;

// Chord name recognition: every name under which the sounding notes of a diagram can be read, each
// note in turn as the root and then the same over the lowest note, in the builder's own vocabulary, so
// that a recognised name is always one the builder can produce. The simplest names come first.

// One reading of the notes. Degree flags are indexed 1..7 for the degrees 1, 3, 5, 7, 9, 11, 13.
struct ChordNameCandidate
{
    static constexpr std::size_t MaxNameLength = 40;

    std::string Name;
    int32_t Bass = 0;
    int32_t Root = 0;
    int32_t Type = 0;
    int32_t Extension = 0;
    int32_t ExtensionAlteration = 0;
    int32_t FifthAlteration = 0;
    int32_t NinthAlteration = 0;
    int32_t EleventhAlteration = 0;
    bool Add = false;
    // The degree is not in the chord.
    TChordBuilder::DegreeFlags Omitted{};
    // The name carries "no3", "no5" ... for the degree.
    TChordBuilder::DegreeFlags ShownOmissions{};
    int32_t Complexity = 0;
};

constexpr int MaxNameCandidates = 20;
// The readings of the last recognition, 1-based, in the order the editor lists them.
extern std::array<ChordNameCandidate, MaxNameCandidates + 1> NameCandidates;
extern int NameCandidateCount;

// Sounding pitches of strings 1..7 (entry 0 unused), -1 for a string that is not played.
using StringPitches = std::array<int, MaxStrings + 1>;

// The pitches a diagram sounds on the track's strings.
StringPitches ChordPitches(const ChordRecord& chord, const cPiste& track);

// Fills NameCandidates with every reading of the pitches, simplest first, named in the builder's
// accidentals.
void RecognizeChordNames(const TChordBuilder& builder, const StringPitches& pitches);

// The sort key: longer type texts, extensions, alterations, "add" and shown omissions make a name
// more complex.
int32_t ChordNameComplexity(const ChordNameCandidate& candidate);

// Writes a reading into a chord record: root, type, extension and alterations, "add", bass and the
// omitted degrees. Frets, barres, base fret and fingers stay.
void ApplyNameCandidate(const ChordNameCandidate& candidate, ChordRecord& chord);
