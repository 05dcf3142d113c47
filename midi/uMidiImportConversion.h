#pragma once

// Turning the notes of a Standard MIDI File into tablature: the windowless half of the MIDI import.
// The import window keeps the list of what the file offers and the grids the user chose; it opens
// the file, hands both over and closes the file again.

#include <cstdint>
#include <string>
#include <vector>

class cAccord;
class cBasePile;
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
    std::vector<TMidiImportItem> Items;
};

// The grids in ticks at 480 per quarter (240, 120, 60 or 30) and the octave option.
struct TMidiImportGrids
{
    int Position = 60;
    int Duration = 60;
    bool TransposeOctave = false;
};

// Converts the checked entries (item 0: all of them merged) or entry item alone into the current
// track of the current score, and attaches the tempo list's changes to the beats of the first
// track, taking them out of the list. Returns the number of note-ons met; the track is cleared and
// renamed even when there is none.
int ConvertMidiToTrack(const TMidiImportSource& source, int checkedCount, int item,
                       const TMidiImportGrids& grids, cBasePile& tempoList);

// Gives the beat the mix-table change, merged into the one it already holds.
void AttachMixChange(cAccord& beat, const cTableMixEvent& change);
