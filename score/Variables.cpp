/*
 * Holds the program-wide pointers and flags, and builds and frees the objects behind them in a
 * fixed order. The display state is freed here but not made here.
 */
#include "score/Variables.h"

#include "midi/uMidi.h"
#include "platform/os/InstanceLock.h"
#include "platform/os/Paths.h"
#include "render/uAffichage.h"
#include "score/uPartition.h"
#include "score/uUndoRedo.h"

cConfig* Config = nullptr;
cAffichage* Affichage = nullptr;
cUndoRedo* UndoRedo = nullptr;
cPartition* CurrentScore = nullptr;
cPartition* ClipboardScore = nullptr;
cMidi* Midi = nullptr;

TMainFormLink MainFormLink;
bool FirstActivation = false;
bool BeatAlreadyHeard = false;
bool TrackDialogOpen = false;
bool BrowserOpen = false;
TInstanceLock* InstanceLock = nullptr;

std::string TempFilesFolder()
{
    // Without a lock there is no instance to ask, so the program folder's own tmp/ is used.
    return InstanceLock ? InstanceLock->TempFolder() : ProgramFolder() + "tmp/";
}

std::vector<ChordRecord> UsedChordList;
std::vector<ChordRecord> ChordTable;

void CreateScoreSingletons()
{
    UndoRedo = new cUndoRedo;
    CurrentScore = new cPartition;
    CurrentScore->Reset();
    // The ring restarts after the reset, so its first copy is the fresh one-track score.
    UndoRedo->Restart();
    ClipboardScore = new cPartition;
    Midi = new cMidi;
}

void FreeScoreSingletons()
{
    delete Midi;
    Midi = nullptr;
    delete ClipboardScore;
    ClipboardScore = nullptr;
    delete CurrentScore;
    CurrentScore = nullptr;
    delete UndoRedo;
    UndoRedo = nullptr;
    delete Affichage;
    Affichage = nullptr;
}

bool IsPlaying()
{
    // The null test makes this false once the engine is freed, while the scores are still being
    // destroyed.
    return Midi && Midi->Playing;
}
