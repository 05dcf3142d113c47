#pragma once

#include "score/Constantes.h"

#include <array>
#include <cstdint>
#include <string>

class cMesurePiste;

// The fifth string of a five-string banjo starts at the fifth fret of the neck: its frets are counted
// on the neck, and its open string is fret 0.
constexpr int BanjoFifthString = 5;
constexpr int BanjoFifthStringOffset = 5;

// A track: an instrument (or the drums) with its strings, tuning and MIDI channel. The cells belong to
// the score; the track only heads its list of cells in bar order.
class cPiste
{
public:
    uint8_t Drum = 0;
    std::string Name; // up to 40 characters when stored
    int StringCount = 0;
    int PreviousStringCount = 0;
    // Tunings of strings 1..7 as MIDI note numbers (string 1 the highest); entry 0 is unused.
    std::array<int, MaxStrings + 1> Tuning{};
    std::array<int, MaxStrings + 1> PreviousTuning{};
    int Port = 0;
    int Channel = 0;
    int EffectChannel = 0;
    int FretCount = 24;
    int Capo = 0;
    int PreviousCapo = 0;
    uint8_t Solo = 0;
    uint8_t Mute = 0;
    uint8_t TwelveString = 0;
    uint8_t Banjo5 = 0;
    uint8_t PreviousBanjo5 = 0;
    int Colour = 255;
    uint8_t ShownInMultitrack = 1;

    // What the staff reads of a track to spell its notes, as the layout last saw it (SpellingSeen):
    // the room a cell's first chord takes for its accidentals, kept in the cell, was found with it.
    struct TSpelling
    {
        uint8_t Drum = 0;
        int StringCount = 0;
        std::array<int, MaxStrings + 1> Tuning{};
        int Capo = 0;
        uint8_t Banjo5 = 0;

        bool operator==(const TSpelling&) const = default;
    };
    TSpelling SeenSpelling;
    bool SpellingSeen = false;
    // The track's spelling as it stands.
    TSpelling Spelling() const { return {Drum, StringCount, Tuning, Capo, Banjo5}; }
    // The spelling the rooms kept in its cells were found with: the one the layout last saw, or the
    // track's own before it saw one, which it then takes as the first it sees.
    TSpelling SpellingOfRooms() const { return SpellingSeen ? SeenSpelling : Spelling(); }

    // Layout values of the multitrack view and of the print layout.
    int RowIndex = 0;
    int RowOffset = 0;
    double PrintHeight = 0;
    // Where the track's lyric lines start in the system being printed, below its first string line:
    // under its notation staff's lowest heads, stems and beams when the staff is shown, else 0.
    double PrintLyricsTop = 0;

    int Number = 0;
    // The track's place in the state the undo ring last kept the score as, while KeptAt is the ring's
    // mark of that keep (tracks linked in since have another): once tracks are linked in or out, the
    // cells of the tracks that stay are still kept as the state shows them at the places they had.
    int KeptPlace = 0;
    uint64_t KeptAt = 0;
    cPiste* Previous = nullptr;
    cPiste* Next = nullptr;
    cMesurePiste* FirstCell = nullptr;

    void ClearCells();
    void ResetCells();
    static void ClearCell(cMesurePiste* cell);
    static uint8_t ResetCell(cMesurePiste* cell);

    bool IsEmpty() const;
    int CellCount() const;

    // Converts the notes after a change of tuning, capo or string count (the previous values hold the
    // old ones), so that every normal note keeps its pitch on a fret the track has.
    void RefretAfterTuning();
    void ChangeStringCount(int previousStringCount);

    // By value; layout values, number and links are not compared.
    // The source's values, but not its links, number or cells.
    void CopyValues(const cPiste& source);

    bool operator==(const cPiste& other) const;
};
