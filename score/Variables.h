#pragma once

#include "score/uDiagramme.h"
#include "score/uMainFormLink.h"

#include <vector>

class cConfig;
class cAffichage;
class cPartition;
class cUndoRedo;
class cMidi;
class TInstanceLock;

// The program's singletons, in the order of their creation at start-up: the settings (before any
// window), then, created by the main window, the display state, the undo ring, the current score, the
// clipboard score and the MIDI engine. They are freed in the reverse order. Each is nil while it does
// not exist.
extern cConfig* Config;
extern cAffichage* Affichage;
extern cUndoRedo* UndoRedo;
extern cPartition* CurrentScore;
extern cPartition* ClipboardScore;
extern cMidi* Midi;

// The main window as the score document reaches it.
extern TMainFormLink MainFormLink;

// Program-wide chord lists that belong to the current score and are emptied when it is destroyed: the
// chords its beats use (up to MaxUsedChords) and its print list (up to 50).
constexpr int MaxUsedChords = 700;
extern std::vector<ChordRecord> UsedChordList;
extern std::vector<ChordRecord> ChordTable;

// Set by the dialogs that sound the cursor beat themselves while open (their listen button down), so that
// the command that opened them does not sound it again; that command clears it.
extern bool BeatAlreadyHeard;

// Set while a track properties dialog is open: the mixer then opens none of its own.
extern bool TrackDialogOpen;

// Set while the score browser is open: playback then starts without count-down and moves on to the
// browser's next file after the bars of its jump-after choice.
extern bool BrowserOpen;

// The program folder's single-instance lock, taken by the program block before anything touches tmp/
// or the running marker; nil where none was taken (tests, which own their folder alone).
extern TInstanceLock* InstanceLock;
// The folder of this instance's temporary files (clipboard, automatic backup, recorded sample),
// ending with '/': the program folder's tmp/, unless another instance owns the program folder.
std::string TempFilesFolder();

// Set by the program block before the main window exists and cleared at the end of the main window's
// first activation; while it is set the cursor's track changes notify nobody.
extern bool FirstActivation;

// The singletons the main window makes once the display state exists: the undo ring, the current
// score reset to a new one-track score with its first undo copy, the clipboard score and the MIDI
// engine, in this order.
void CreateScoreSingletons();
// Frees the MIDI engine, the clipboard and current scores, the undo ring and the display state, in the
// reverse order of their creation. Each global goes to nil as soon as its object is freed: the
// destructors of the others ask whether the engine plays.
void FreeScoreSingletons();

// True while the MIDI engine exists and plays.
bool IsPlaying();
