#pragma once

// Turning the notes of a Standard MIDI File into tablature: the windowless half of the MIDI import.
// The import window keeps the list of what the file offers and the grids the user chose; it opens
// the file, hands both over and closes the file again.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class cAccord;
class cBasePile;
class cPartition;
class cPiste;
class cTableMixEvent;

// One entry of the import window's list: a file track (format 1) or a channel that carries notes
// (format 0).
struct TMidiImportItem
{
    std::string Text;
    bool Checked = true;
    // Format 0 only: the MIDI channel, 1..16, that the entry stands for.
    int Channel = 0;
};

// The open file and what the window lists of it; entry i of the list is Items[i - 1].
struct TMidiImportSource
{
    int32_t File = 0;
    int Format = 1;
    int Resolution = 480;
    // Format 1: the file track of entry 1, the others following in order; 0 when the first track,
    // which usually holds only the tempo map, plays notes too.
    int FirstTrack = 1;
    std::vector<TMidiImportItem> Items;
};

// The grids in ticks at 480 per quarter (240, 120, 60 or 30) and the octave option.
struct TMidiImportGrids
{
    int Position = 60;
    int Duration = 60;
    bool TransposeOctave = false;
};

// The semitones the octave option lowers every key by.
inline int Transposition(const TMidiImportGrids& grids)
{
    return grids.TransposeOctave ? 12 : 0;
}

// What an import has to tell the user once it is done, gathered over every step and track of it, so
// that a limit that stops each track is said once: the score's bar limit, a bar's beat limit, and the
// notes left out, counted by cause so that each message says the true one.
struct TMidiImportReport
{
    bool BarLimit = false;
    bool BeatLimit = false;
    // Notes sounding at once with more notes than their track has strings.
    int BeyondStringCount = 0;
    // Notes below the open pitch of every string.
    int BelowLowestString = 0;
    // Notes above the last fret of every string that is not above them.
    int AboveLastFret = 0;
    // Notes each string could play alone, for which their chord leaves no string free within the frets.
    int NoStringInChord = 0;
};

// Shows one message for each thing the report holds.
void ShowImportReport(const TMidiImportReport& report);

// Converts the checked entries (item 0: all of them merged) or entry item alone into the current
// track of the current score. Returns the number of note-ons met; the track is cleared and renamed
// even when there is none. What the user must hear of is added to the report.
int ConvertMidiToTrack(const TMidiImportSource& source, int checkedCount, int item,
                       const TMidiImportGrids& grids, TMidiImportReport& report);

// Gives each tempo change of the list, in time units of 480 to the quarter from the score's start, to
// the beat of the score that starts nearest its time, in whichever track has a beat there (the first
// track on a tie, and the earlier beat between two as near); since every bar starts with a beat, a
// change lands within its bar or on the next bar line, and one after the score's end on its last bar.
// Called once the import's tracks are made, it empties the list.
void AttachTempoChanges(cPartition& score, cBasePile& tempoList);

// What the chosen entries play, as a quick import reads it before it sets up their track: the
// channels 1..16 their notes sound on, how many notes sound at each key, and the first program.
struct TMidiItemNotes
{
    std::array<bool, 17> Channels{};
    std::array<int, 128> KeyCounts{};
    int Program = -1;
};
TMidiItemNotes SurveyItemNotes(const TMidiImportSource& source, int item);

// How many of those notes lie below the track's lowest string, the keys lowered by transpose first.
int NotesBelowTrack(const TMidiItemNotes& notes, const cPiste& track, int transpose);

// Gives the beat the mix-table change, merged into the one it already holds.
void AttachMixChange(cAccord& beat, const cTableMixEvent& change);
