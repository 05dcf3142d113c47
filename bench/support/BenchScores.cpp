/*
 * Builds the scores that benchmarks work on and keeps one of them, the world, behind the program's
 * global score, display, undo ring, player and configuration. UseWorld makes or reuses it, and the
 * edit functions change it through those globals, so they need a world in place. Grids are grown
 * first and filled with beats after, since the filling walks the cells that exist. Work that would
 * disturb the caller's world can run in a forked child that reports only success or failure.
 */
#include "BenchScores.h"

#include "midi/uMidi.h"
#include "midi/uMxMidiDef.h"
#include "platform/os/FileBytes.h"
#include "render/uAffichage.h"
#include "score/Variables.h"
#include "score/uFichierFST.h"
#include "score/uPartition.h"
#include "score/uUndoRedo.h"
#include "shell/uConfig.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr int BeatsPerCell = 8;
constexpr int NotesPerBeat = 6;

// Gives every cell of the score the beats that fill makes, in place of what it held.
template <class Fill> void RefillCells(cPartition& score, Fill fill)
{
    for (cPiste* track = score.FirstTrack; track; track = track->Next) {
        for (cMesurePiste* cell = track->FirstCell; cell; cell = cell->NextInTrack) {
            cell->DeleteAllBeats();
            fill(*track, *cell);
            cell->UpdateCompleteness();
        }
    }
}

void Fill(cPartition& score, int bars, int tracks)
{
    GrowGrid(score, bars, tracks);
    int n = 0;
    RefillCells(score, [&n](const cPiste&, cMesurePiste& cell) {
        for (int i = 0; i < BeatsPerCell; ++i) {
            cAccord* beat = cell.InsertBeatAfter(cell.LastBeat());
            cell.ResetBeat(beat, NotesPerBeat);
            beat->Duration = 1;
            beat->ComputeTicks();
            beat->PropagateDuration();
            beat->Status = 1;
            for (int s = 1; s <= NotesPerBeat; ++s) {
                cNote& note = beat->NoteAt(s);
                note.Kind = 1;
                note.Fret = static_cast<int8_t>(++n % 13);
            }
            // Each beat adds 6 to n, which shares no factor with 5, 31 or 97, so every fifth beat
            // gets vibrato (first at n = 30), every 31st a stroke and every 97th a text.
            if (n % 5 == 0) {
                beat->FirstNote->Effects = std::make_unique<cEffets_Note>();
                beat->FirstNote->Effects->Vibrato = 1;
            }
            if (n % 31 == 0) {
                beat->Effects() = std::make_unique<cEffets_Accord>();
                beat->Effects()->StrokeDown = 2;
            }
            if (n % 97 == 0) {
                beat->Text() = std::make_unique<cTexte>(cTexte{"text"});
            }
        }
    });
}

std::unique_ptr<ScoreWorld> World;
// Meaningful only while World is set; DropWorld leaves it as it was.
std::pair<int, int> WorldSize;

// The bar a fret is typed in: the middle of the world, or its last bar when it is shorter.
int FretBar(const cPartition& score)
{
    return std::min(1024, score.BarCount);
}

// The tempo set under the command protocol, its push to name none of the cells.
void ChangeTempo(int tempo)
{
    UndoRedo->StoreCursor();
    CurrentScore->Tempo = tempo;
    CurrentScore->Refresh();
    CurrentScore->SetModified(false);
}

// The bar deleted as Cut bars deletes it, the cursor on the bar before.
void DeleteBar(int bar)
{
    cPartition& score = *CurrentScore;
    // The cursor leaves the bar first, as the cell the last repaint showed it in goes with it.
    score.SetCursorBar(bar - 1);
    score.SetCursorBeat(1);
    score.SetCursorString(1);
    // Stored after the move, so the cursor kept is the one on the bar before: bar 1023 when 1024
    // is deleted.
    UndoRedo->StoreCursor();
    score.DeleteBar(score.Bars[bar]);
    Affichage->LastCursorCell = nullptr;
    score.SetModified(false);
}

// The track deleted as Delete track deletes it, the cursor on the first track.
void DeleteTrack(int track)
{
    cPartition& score = *CurrentScore;
    score.SetCursorBar(1);
    score.SetCursorTrack(1);
    score.SetCursorBeat(1);
    score.SetCursorString(1);
    UndoRedo->StoreCursor();
    // Must come before the deletion, while the track can still be read.
    UndoRedo->TakeBeatsOfDeleted(*score.Tracks[track]);
    score.DeleteTrack(score.Tracks[track]);
    Affichage->LastCursorCell = nullptr;
    Affichage->CountVisibleTracks();
    score.SetModified(false);
}

} // namespace

void GrowGrid(cPartition& score, int bars, int tracks)
{
    // The score must come with one bar and one track, so the loops add one fewer than asked for.
    // BulkLoad is on during the insertions only, and the tables are rebuilt once after them
    // instead of at each step.
    score.BulkLoad = 1;
    for (int t = 1; t < tracks; ++t) {
        score.InsertTrackAfter(score.LastTrack());
    }
    for (int b = 1; b < bars; ++b) {
        score.InsertBarAfter(score.FirstBar);
    }
    score.BulkLoad = 0;
    score.RebuildBarTable();
    score.RebuildTrackTable();
    score.InitAllTracks();
    score.InitAllBars();
    // Tracks made by the track commands always have a channel.
    int channel = 0;
    for (cPiste* track = score.FirstTrack; track; track = track->Next) {
        track->Channel = track->EffectChannel = channel++ % MidiChannelCount + 1;
    }
}

void FillWithBeats(cPartition& score, int beats, TBeatStatus status)
{
    int n = 0;
    RefillCells(score, [&n, beats, status](const cPiste& track, cMesurePiste& cell) {
        for (int i = 0; i < beats; ++i) {
            cAccord* beat = cell.InsertBeatAfter(cell.LastBeat());
            cell.ResetBeat(beat, track.StringCount);
            beat->Status = status;
            // Only btNotes gets a note, on string 1 with frets 1 to 12 and then 0; with another
            // status the strings stay as ResetBeat made them.
            if (status == btNotes) {
                cNote& note = beat->NoteAt(1);
                note.Kind = 1;
                note.Fret = static_cast<int8_t>(++n % 13);
            }
        }
    });
}

ScoreWorld::ScoreWorld(int bars, int tracks)
{
    Config = new cConfig;
    Affichage = new cAffichage;
    UndoRedo = new cUndoRedo;
    CurrentScore = new cPartition;
    CurrentScore->Reset();
    Fill(*CurrentScore, bars, tracks);
    UndoRedo->Clear();
    // One push for each slot, so that the first push a benchmark measures meets a ring that is
    // already full.
    for (int i = 0; i < UndoSlotCount; ++i) {
        UndoRedo->PushSnapshot(true);
    }
    Midi = new cMidi;
}

ScoreWorld::~ScoreWorld()
{
    FreeScoreSingletons();
    delete Config;
    Config = nullptr;
}

void ScoreWorld::Edit(int tempo)
{
    ChangeTempo(tempo);
    UndoRedo->PushSnapshot(false);
}

void ScoreWorld::TypeFret(int fret)
{
    cPartition& score = *CurrentScore;
    score.SetCursorBar(FretBar(score));
    score.SetCursorTrack(1);
    score.SetCursorBeat(2);
    score.SetCursorString(3);
    score.EnterFret(fret, true);
}

// Makes the edit but leaves the push to the caller, who hands the result to PushSnapshot to say
// whether the changed cells are marked. Successive n give different frets (0 to 9) or tempos (40
// to 239), so a round does not repeat the value of the one before. The deletions need a world of
// at least 1024 bars and 8 tracks.
TChangedCells ChangeWorld(TWorldEdit edit, int n)
{
    switch (edit) {
    case weFretTyped: {
        cMesurePiste& cell = *CurrentScore->CellAt(FretBar(*CurrentScore), 1);
        cell.FirstBeat->NoteAt(1).Fret = static_cast<int8_t>(n % 10);
        cell.MarkChanged();
        return ccMarked;
    }
    case weTempoNamingNone:
        ChangeTempo(n % 200 + 40);
        return ccUnknown;
    // The cells a deletion changed, none, are marked.
    case weBarDeleted:
        DeleteBar(1024);
        return ccMarked;
    case weTrackDeleted:
        DeleteTrack(8);
        return ccMarked;
    }
    return ccUnknown;
}

void MakeWorldEdit(TWorldEdit edit, int n)
{
    if (edit == weFretTyped) {
        ScoreWorld::TypeFret(n % 10);
    } else {
        UndoRedo->PushSnapshot(false, ChangeWorld(edit, n));
    }
}

WorldLyrics::WorldLyrics()
{
    cPartition& score = *CurrentScore;
    // A line of the text for each bar: a line break ends the search for the next syllable's end.
    std::string text;
    for (int bar = 1; bar <= score.BarCount; ++bar) {
        text += "la so- mi re long+sung do ti- fa\r\n";
    }
    score.Informations->LyricsTrack = 1;
    score.Informations->Lyrics[0] = {1, text};
    score.ApplyLyrics(text, 1, 1, 1);
}

// Works on the current score, so the object must go before DropWorld or a UseWorld of another
// size.
WorldLyrics::~WorldLyrics()
{
    cPartition& score = *CurrentScore;
    score.ClearLyrics(1);
    score.Informations->LyricsTrack = 0;
    score.Informations->Lyrics[0] = {};
}

void UseWorld(int bars, int tracks)
{
    if (!World || WorldSize != std::pair{bars, tracks}) {
        // The old world goes first: both use the same globals, and destroying it after the new one
        // is built would free the new one's objects.
        World.reset();
        World = std::make_unique<ScoreWorld>(bars, tracks);
        WorldSize = {bars, tracks};
    }
}

void DropWorld()
{
    World.reset();
}

void PlaybackTimerTicks()
{
    const double position = GetPosition(Midi->Clock, 0);
    // Ports are numbered from 1. Those with tracks send what is due at the one position read
    // beforehand, and the tick follows.
    for (int port = 1; port <= MidiPortCount; ++port)
        if (Midi->Piles[std::size_t(port)]->TrackCount > 0)
            Midi->Piles[std::size_t(port)]->SendDueEvents(position);
    Midi->PlaybackTick();
}

double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

bool WrittenByChild(const std::string& path, const std::function<bool(const std::string&)>& write)
{
    const pid_t child = ::fork();
    // The child leaves through _exit, which runs no static destructors and does not flush the
    // stdio buffers copied from the parent.
    if (child == 0) {
        ::_exit(write(path) ? 0 : 1);
    }
    int status = 0;
    // A failed fork gives -1 and so false without waiting; a child ended by a signal counts as
    // false too.
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

bool WriteGridByChild(const std::string& path, int tracks, int beats, TBeatStatus status)
{
    return WrittenByChild(path, [tracks, beats, status](const std::string& file) {
        // Runs in the child only, so the caller's world stays; the small world supplies the
        // globals while the grid is built apart from it.
        UseWorld(1, 1);
        cPartition grid;
        grid.Reset();
        GrowGrid(grid, 2048, tracks);
        FillWithBeats(grid, beats, status);
        return WriteFileBytes(file, ScoreFileBytes(grid, Version406));
    });
}
