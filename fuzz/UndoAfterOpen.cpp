// Opens arbitrary bytes as a score file, as File > Open does, then makes the edits the input names and
// undoes and redoes them. The undo ring keeps an opened file's records rather than its beats, and
// reads a bar or a single cell from them only when an edit, an undo or a redo needs it; whatever the
// edits, every undo and redo must give back the score as it stood, byte for byte as it would be saved.
//
// The input: its first byte gives the number of steps (up to 15), each two bytes, the step and its
// argument; the bytes after them are the file.
#include "fuzz/support/FuzzProgram.h"
#include "fuzz/support/FuzzScores.h"
#include "render/uAffichage.h"
#include "score/Variables.h"
#include "score/uAccord.h"
#include "score/uFichierFST.h"
#include "score/uMesurePiste.h"
#include "score/uNote.h"
#include "score/uPartition.h"
#include "score/uUndoRedo.h"
#include "shell/uConfig.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

enum TStep : uint8_t
{
    stTypeFret,
    stDeleteTrack,
    stInsertTrack,
    stDeleteBar,
    stInsertBar,
    stUndo,
    stRedo,
    stFretNamingNone,
    stTrackRewritten,
    StepKinds
};

constexpr std::size_t MaxSteps = 15;

void PutCursor(cPartition& score, int bar, int track)
{
    score.SetCursorBar(bar);
    score.SetCursorTrack(track);
    score.SetCursorBeat(1);
    score.SetCursorString(1);
}

// A change of the grid as the commands make one, the cursor in a cell that stays while the grid
// changes and on the first cell after: the cells it links in or out are what the ring learns of it.
template <class Change> void ChangeGrid(cPartition& score, int cursorBar, int cursorTrack, Change change)
{
    PutCursor(score, cursorBar, cursorTrack);
    UndoRedo->StoreCursor();
    change();
    PutCursor(score, 1, 1);
    // The cell the last repaint showed the cursor in may have gone.
    Affichage->LastCursorCell = nullptr;
    Affichage->CountVisibleTracks();
    score.Refresh();
    score.SetModified(false);
    UndoRedo->PushSnapshot(false, ccMarked);
}

// A fret set on string 1 of the cell's first beat behind the command's back: only the push learns of
// it, from the ring's comparison of every cell (naming none) or of the track's cells. False for a cell
// without beats.
bool ChangeUntold(cPartition& score, int bar, int track, int fret, bool namingTrack)
{
    cAccord* const first = score.CellAt(bar, track)->FirstBeat;
    if (!first) {
        return false;
    }
    UndoRedo->StoreCursor();
    cAccord& beat = *first;
    beat.Status = btNotes;
    cNote& note = beat.NoteAt(1);
    note.Kind = nkNormal;
    note.Fret = static_cast<int8_t>(fret);
    score.Refresh();
    score.SetModified(false);
    if (namingTrack) {
        cUndoRedo::MarkChangedCellsOf(*score.Tracks[track]);
        UndoRedo->PushSnapshot(false, ccMarked);
    } else {
        UndoRedo->PushSnapshot(false);
    }
    return true;
}

// Makes the step; false when it changed nothing the ring was told of (an undo or a redo with none to
// make, a grid that cannot shrink).
bool MakeStep(TStep step, int argument)
{
    cPartition& score = *CurrentScore;
    const int bar = argument % score.BarCount + 1;
    const int track = argument % score.TrackCount + 1;
    switch (step) {
    case stTypeFret:
        PutCursor(score, bar, argument / 7 % score.TrackCount + 1);
        score.EnterFret(argument % 10, true);
        return true;
    case stDeleteTrack:
        if (score.TrackCount == 1) {
            return false;
        }
        ChangeGrid(score, 1, track == 1 ? 2 : 1, [&] {
            UndoRedo->TakeBeatsOfDeleted(*score.Tracks[track]);
            score.DeleteTrack(score.Tracks[track]);
        });
        return true;
    case stInsertTrack:
        if (score.TrackCount == MaxTracks) {
            return false;
        }
        ChangeGrid(score, 1, 1,
                   [&] { score.InitTrack(score.InsertTrackBefore(score.Tracks[track]), false); });
        return true;
    case stDeleteBar:
        if (score.BarCount == 1) {
            return false;
        }
        ChangeGrid(score, bar == 1 ? 2 : 1, 1, [&] { score.DeleteBar(score.Bars[bar]); });
        return true;
    case stInsertBar:
        if (score.BarCount == MaxBars) {
            return false;
        }
        ChangeGrid(score, 1, 1, [&] { score.InitBarHeader(score.InsertBarBefore(score.Bars[bar])); });
        return true;
    case stFretNamingNone:
    case stTrackRewritten:
        return ChangeUntold(score, bar, argument / 7 % score.TrackCount + 1, argument % 10,
                            step == stTrackRewritten);
    case stUndo:
    case stRedo:
    case StepKinds:
        break;
    }
    return false;
}

std::string SavedBytes()
{
    return ScoreFileBytes(*CurrentScore, Version406);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    PrepareFuzzEngine();
    // A typed fret would start the synthesizer for every input.
    Config->JouerPendantSaisie = false;
    const std::size_t steps = std::min<std::size_t>(data[0] % (MaxSteps + 1), (size - 1) / 2);
    const std::string_view file = FuzzBytes(data, size).substr(1 + 2 * steps);
    if (!OpenScoreFile(WriteProgramFile("data/undo.fs4", file))) {
        return 0;
    }
    UndoRedo->Restart();
    // The score after each step the ring took, and the one shown now.
    std::vector<std::string> states{SavedBytes()};
    std::size_t shown = 0;
    for (std::size_t i = 0; i < steps; ++i) {
        const auto step = static_cast<TStep>(data[1 + 2 * i] % StepKinds);
        const int argument = data[2 + 2 * i];
        if (step == stUndo && UndoRedo->CanUndo()) {
            UndoRedo->Undo();
            FuzzCheck(SavedBytes() == states[--shown]);
        } else if (step == stRedo && UndoRedo->CanRedo()) {
            UndoRedo->Redo();
            FuzzCheck(SavedBytes() == states[++shown]);
        } else if (MakeStep(step, argument)) {
            states.resize(++shown);
            states.push_back(SavedBytes());
        }
    }
    return 0;
}
