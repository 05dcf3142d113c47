#pragma once

#include "score/Constantes.h"
#include "score/uDiagramme.h"
#include "tools/uChordBuilder.h"

#include <array>
#include <vector>

class cPiste;

// The voicing search of the chord diagram editor: every playable fingering of the builder's chord on
// the strings and tuning of a track, from base fret 1 to 20, with the chosen bass on the lowest played
// string. The search is exhaustive and its order fixed (base fret, then bass option, then the
// candidates of the strings from the lowest enumerated one down to string 1), so the same chord always
// lists the same voicings in the same order.

constexpr int MaxFingeringSolutions = 300;
constexpr int LastSearchBaseFret = 20;

// The voicings found by the last search, 1-based; they outlive the editor window. A found record holds
// only the sharps flag, the name, the base fret, the frets and the barres; its other fields are zero.
extern std::array<ChordRecord, MaxFingeringSolutions + 1> FingeringSolutions;
extern int FingeringSolutionCount;
// The solution the editor shows, 0 none.
extern int SelectedSolution;

// Frets of strings 1..7 (entry 0 unused): -1 not played, 0 open.
using VoicingFrets = std::array<int, MaxStrings + 1>;

// The MIDI pitch a fret sounds on a string of the track. A banjo's short fifth string starts at the
// neck's fifth fret, so its fretted notes sound five frets lower, an octave up when that falls below
// the open string.
int ChordStringPitch(const cPiste& track, int string, int fret);

// The chord's distinct pitch classes in the order of the degrees 1, 3, 5, 7, 9, 11, 13, from the
// ticked degree boxes.
std::vector<int> ChordPitchClasses(const TChordBuilder& builder);

// The rules a voicing must meet on one track for one chord type and level.
class TVoicingRules
{
public:
    TVoicingRules(const cPiste& track, int chordType, TVoicingLevel level);

    // Whether a hand can play the voicing: no two neighbouring strings on one pitch, no shape that
    // belongs to the first window, at most four fingers with barres counted once, no stretch over
    // the whole window with four fingers, the level's span, and the power chord's own shape.
    bool IsPlayable(const VoicingFrets& frets, int baseFret, int bassString, const ChordRecord& barres) const;

    int Pitch(int string, int fret) const { return ChordStringPitch(track_, string, fret); }
    bool IsPowerChord() const;
    bool Limited() const { return level_ != TVoicingLevel::All; }

private:
    const cPiste& track_;
    int chordType_;
    TVoicingLevel level_;
};

// Runs the search for the builder's chord on the track: fills FingeringSolutions (at most 300, the
// rest counted out silently), sets the inversion from the bass and LabOmissions when more than six
// pitch classes are ticked, and selects the first solution unless a stored chord is being loaded.
void SearchFingerings(TChordBuilder& builder, const cPiste& track);
