/*
 * Folds a pitch into 0..11 to index one of two parallel name tables.
 */
#include "score/uNoteNames.h"

namespace {

constexpr const char* SharpNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
constexpr const char* FlatNames[] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};

} // namespace

std::string PitchClassName(int pitch, bool sharps)
{
    // The remainder of a negative pitch is negative: -1 stays -1, plus 12 gives 11, "B".
    const int pitchClass = ((pitch % 12) + 12) % 12;
    return sharps ? SharpNames[pitchClass] : FlatNames[pitchClass];
}
