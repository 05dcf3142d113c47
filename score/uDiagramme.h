#pragma once

#include "score/Constantes.h"

#include <array>
#include <cstdint>
#include <string>

// The chord types of a chord record, as stored: the builder's type list in its order.
enum TChordType : uint8_t
{
    ctMajor = 0,
    ctSeventh = 1,
    ctMajorSeventh = 2,
    ctSixth = 3,
    ctMinor = 4,
    ctMinorSeventh = 5,
    ctMinorMajorSeventh = 6,
    ctMinorSixth = 7,
    ctSus2 = 8,
    ctSus4 = 9,
    ctSeventhSus2 = 10,
    ctSeventhSus4 = 11,
    ctDiminished = 12,
    ctAugmented = 13,
    ctPower = 14
};

// One chord record: the body of a beat's chord diagram and the element of the score's chord table,
// of the chord library and of the used-chord list. The defaults are those of a new diagram. The string
// and barre arrays are indexed from 1, as strings and barres are numbered; entry 0 is unused.
struct ChordRecord
{
    static constexpr int MaxBarres = 5;
    static constexpr uint8_t FingerUndefined = 254;

    uint8_t Sharps = 1;
    std::array<uint8_t, 3> Reserved1{}; // carried unchanged through files
    uint8_t Root = 12;                  // 12: no chord name
    uint8_t ChordType = 0;
    uint8_t Extension = 0;
    int32_t Bass = 0;
    int32_t ExtensionAlteration = 0;
    uint8_t Add = 0;
    std::string Name;
    std::array<uint8_t, 2> Reserved2{}; // carried unchanged through files
    uint8_t FifthAlteration = 0;
    uint8_t NinthAlteration = 0;
    uint8_t EleventhAlteration = 0;
    int32_t BaseFret = 1;
    std::array<int32_t, MaxStrings + 1> Frets{0, -1, -1, -1, -1, -1, -1, -1}; // -1: not played
    uint8_t BarreCount = 0;
    std::array<uint8_t, MaxBarres + 1> BarreFret{};
    std::array<uint8_t, MaxBarres + 1> BarreFirstString{};
    std::array<uint8_t, MaxBarres + 1> BarreLastString{};
    std::array<uint8_t, 7> Omitted{1, 1, 1, 1, 1, 1, 1}; // degrees 1, 3, 5, 7, 9, 11, 13
    uint8_t Unused = 0;
    std::array<uint8_t, MaxStrings + 1> Fingers{0,
                                                FingerUndefined,
                                                FingerUndefined,
                                                FingerUndefined,
                                                FingerUndefined,
                                                FingerUndefined,
                                                FingerUndefined,
                                                FingerUndefined};
    uint8_t ShowFingering = 0;

    bool operator==(const ChordRecord&) const = default;

    // Cuts the diagram to the strings 1..stringCount that a track keeps: the strings beyond become
    // unplayed, the barres end at the last kept string and a barre that no kept string reaches goes.
    void TrimToStrings(int stringCount);
};

// A chord diagram attached to a beat.
class cDiagramme
{
public:
    ChordRecord Chord;

    bool operator==(const cDiagramme&) const = default;
};
