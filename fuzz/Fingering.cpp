// Feeds arbitrary bytes to the chord fingering lookup: the first bytes make the chord (string count,
// frets, barres), the rest is the fingering file. Every string must get a finger, none or undefined,
// and a complete fingering the editor stores must read back as the same fingers.
#include "fuzz/support/FuzzProgram.h"
#include "fuzz/support/FuzzScores.h"
#include "tools/uChordFingering.h"

#include <cstdint>

namespace {

constexpr int FewestStrings = 4;
constexpr uint8_t HighestFinger = 4;
constexpr uint8_t NoFinger = 255;
// A chord byte gives a string its fret: "not played", open, or fretted up to here.
constexpr int FretsPerByte = 26;
// The bytes of the chord: the string count, seven frets, the barre count and three per barre.
constexpr std::size_t ChordBytes = 1 + MaxStrings + 1 + 3 * ChordRecord::MaxBarres;

ChordRecord ChordOf(const uint8_t* data, int& stringCount)
{
    stringCount = FewestStrings + data[0] % 4;
    ChordRecord chord;
    for (int s = 1; s <= MaxStrings; ++s)
        chord.Frets[std::size_t(s)] = s <= stringCount ? data[s] % FretsPerByte - 1 : -1;
    const uint8_t* barres = data + 1 + MaxStrings;
    chord.BarreCount = uint8_t(barres[0] % (ChordRecord::MaxBarres + 1));
    for (int b = 1; b <= chord.BarreCount; ++b) {
        const uint8_t* barre = barres + 1 + 3 * (b - 1);
        chord.BarreFret[std::size_t(b)] = uint8_t(barre[0] % FretsPerByte);
        chord.BarreFirstString[std::size_t(b)] = uint8_t(1 + barre[1] % MaxStrings);
        chord.BarreLastString[std::size_t(b)] = uint8_t(1 + barre[2] % MaxStrings);
    }
    return chord;
}

bool KnownFinger(uint8_t finger)
{
    return finger <= HighestFinger || finger == NoFinger || finger == ChordRecord::FingerUndefined;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < ChordBytes)
        return 0;
    PrepareFuzzProgram();
    int stringCount = 0;
    ChordRecord chord = ChordOf(data, stringCount);
    WriteProgramFile("data/Fingering.dat", FuzzBytes(data + ChordBytes, size - ChordBytes));
    LookupFingering(chord, stringCount);
    for (int s = 1; s <= MaxStrings; ++s)
        FuzzCheck(KnownFinger(chord.Fingers[std::size_t(s)]));

    bool complete = false;
    for (int s = 1; s <= MaxStrings; ++s)
        complete |= chord.Fingers[std::size_t(s)] <= HighestFinger;
    for (int s = 1; s <= MaxStrings; ++s)
        complete &= chord.Fingers[std::size_t(s)] != ChordRecord::FingerUndefined;
    if (!complete)
        return 0;
    StoreFingering(chord, stringCount);
    ChordRecord again = chord;
    LookupFingering(again, stringCount);
    FuzzCheck(again.Fingers == chord.Fingers);
    return 0;
}
