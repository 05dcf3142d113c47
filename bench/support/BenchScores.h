#pragma once

// Scores of a given size for the benchmarks, with the singletons they live among.

#include "platform/os/CpuTime.h"
#include "score/uAccord.h"
#include "score/uUndoRedo.h"

#include <functional>
#include <string>

class cPartition;

// Grows a score fresh from Reset to bars x tracks, every track with a channel and every cell with the
// one empty beat of a new cell.
void GrowGrid(cPartition& score, int bars, int tracks);
// Gives every cell of the score beats quarter beats of the status, in place of what it held: a beat of
// notes holds one note, on the first string.
void FillWithBeats(cPartition& score, int beats, TBeatStatus status);

// Writes the score file that write makes at the path in a child process, and gives whether it was
// written: the benchmark's process then opens a file it never held as a score, as the program does
// one given on its command line, and the memory the score took to build is not there, touched
// already, for what comes after the open to take.
bool WrittenByChild(const std::string& path, const std::function<bool(const std::string&)>& write);
// The file of a grid of 2048 bars x tracks with beats quarter beats of the status in every cell, as
// the program writes it, written by a child process.
bool WriteGridByChild(const std::string& path, int tracks, int beats, TBeatStatus status);

// The singletons around one current score: bars x tracks, every cell holding eight beats of six notes,
// some of them with note or beat effects, and a full undo ring.
class ScoreWorld
{
public:
    ScoreWorld(int bars, int tracks);
    ~ScoreWorld();
    ScoreWorld(const ScoreWorld&) = delete;
    ScoreWorld& operator=(const ScoreWorld&) = delete;

    // A tempo change under the command protocol, pushed as an edit that names none of its cells: the
    // push compares every cell.
    static void Edit(int tempo);
    // A fret typed in the middle of the score through the entry command, which names its one cell.
    static void TypeFret(int fret);
};

// The edits the benchmarks make on the world, by the number a benchmark's argument gives: a fret typed
// into one cell through the entry command, which names its cell, as the program's edits do; a tempo
// change pushed as an edit that names none, whose push compares every cell; bar 1024 deleted, which
// moves every bar after it; track 8 deleted, which changes every bar's cells. A deletion is made as its
// command makes it, the cursor out of its way, and its push names the cells it changed: none.
enum TWorldEdit
{
    weFretTyped = 0,
    weTempoNamingNone = 1,
    weBarDeleted = 2,
    weTrackDeleted = 3
};
// The edit, the n-th of its rounds, its push included: the fret and the tempo change with n, so that
// each round changes the score.
void MakeWorldEdit(TWorldEdit edit, int n);
// The edit's change alone, and what its push is to be told of the cells it changed, so that the push
// can be timed apart. The fret is set in its cell, which is marked, without the entry command (whose
// push cannot be parted from it).
TChangedCells ChangeWorld(TWorldEdit edit, int n);

// Lyric line 1 of the current score on its first track, made its lyrics track, while this lives: a
// syllable on every beat, some of them long or joined by a "+", as the score information dialog applies
// them. The score gets its beats back without syllables when it goes.
class WorldLyrics
{
public:
    WorldLyrics();
    ~WorldLyrics();
    WorldLyrics(const WorldLyrics&) = delete;
    WorldLyrics& operator=(const WorldLyrics&) = delete;
};

// The singletons hold one world at a time; a benchmark of another size replaces it.
void UseWorld(int bars, int tracks);
// Frees the world, so that a measurement after it starts from an empty heap.
void DropWorld();

// The processor time every thread of the process has used, in seconds.
double ProcessCpuSeconds();

// The main window's MIDI timer tick, then its display timer's, for the world while it plays.
void PlaybackTimerTicks();
