#include "score/Variables.h"

#include "midi/uMidi.h"

cConfig* Config = nullptr;
cAffichage* Affichage = nullptr;
cUndoRedo* UndoRedo = nullptr;
cPartition* CurrentScore = nullptr;
cPartition* ClipboardScore = nullptr;
cMidi* Midi = nullptr;

TMainFormLink MainFormLink;
bool FirstActivation = false;

std::vector<ChordRecord> UsedChordList;
std::vector<ChordRecord> ChordTable;

bool IsPlaying()
{
    return Midi && Midi->Playing;
}
