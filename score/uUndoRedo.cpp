#include "score/uUndoRedo.h"

#include "midi/uMidi.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "shell/uConfig.h"

#include <algorithm>

cUndoRedo::cUndoRedo() = default;

cUndoRedo::~cUndoRedo()
{
    Clear();
}

void cUndoRedo::Clear()
{
    for (auto& snapshot : Snapshots) {
        snapshot.reset();
    }
    Spares.clear();
    Count = 0;
    Undone = 0;
}

void cUndoRedo::Restart()
{
    Clear();
    PushSnapshot(true);
}

void cUndoRedo::PushSnapshot(bool force)
{
    if (Config->NoUndoRedo && !force) {
        return;
    }
    // A new edit after undoing drops the redo states.
    if (Undone > 0) {
        auto first = Snapshots.begin() + 1;
        std::rotate(first, first + Undone, first + Count);
        for (int slot = Count - Undone + 1; slot <= Count; ++slot) {
            Spares.push_back(std::move(Snapshots[slot]));
        }
        Count -= Undone;
        Undone = 0;
    }
    int n = Count + 1;
    // The oldest copy, or a spare one, receives the new copy.
    std::unique_ptr<cPartition> newest;
    if (n > UndoSlotCount) {
        newest = std::move(Snapshots[UndoSlotCount]);
        n = UndoSlotCount;
    } else if (!Spares.empty()) {
        newest = std::move(Spares.back());
        Spares.pop_back();
    } else {
        newest = std::make_unique<cPartition>();
    }
    for (int slot = n; slot >= 2; --slot) {
        Snapshots[slot] = std::move(Snapshots[slot - 1]);
    }
    cPartition::CopyFrom(*CurrentScore, *newest);
    Snapshots[1] = std::move(newest);
    Count = n;
    if (Midi && !Midi->Playing) {
        UpdateActions();
    }
}

void cUndoRedo::StoreCursor()
{
    if (Config->NoUndoRedo || Count == 0) {
        return;
    }
    // The slot of the current state, which is the newest one only while nothing is undone.
    cPartition& state = *Snapshots[Undone + 1];
    state.CursorBarNumber = CurrentScore->CursorBarNumber;
    state.CursorTrackNumber = CurrentScore->CursorTrackNumber;
    state.CursorBeatNumber = CurrentScore->CursorBeatNumber;
    state.CursorStringNumber = CurrentScore->CursorStringNumber;
}

void cUndoRedo::Undo()
{
    if (!CanUndo()) {
        return;
    }
    Restore(Undone + 2);
    ++Undone;
    CurrentScore->SetModified(false);
    UpdateActions();
}

void cUndoRedo::Redo()
{
    if (!CanRedo()) {
        return;
    }
    Restore(Undone);
    --Undone;
    CurrentScore->SetModified(false);
    UpdateActions();
}

void cUndoRedo::Restore(int slot)
{
    cPartition& score = *CurrentScore;
    cPartition::CopyFrom(*Snapshots[slot], score);

    // The cursor objects are found again from the restored numbers.
    const bool valid = score.CursorBarNumber >= 1 && score.CursorBarNumber <= score.BarCount &&
                       score.CursorTrackNumber >= 1 && score.CursorTrackNumber <= score.TrackCount;
    if (valid) {
        score.CursorCell = score.CellAt(score.CursorBarNumber, score.CursorTrackNumber);
        const int beat = score.CursorBeatNumber;
        score.CursorBeat =
            beat >= 1 && beat <= score.CursorCell->BeatCount ? score.CursorCell->Beats[beat] : nullptr;
        if (!score.CursorBeat) {
            score.CursorBeatNumber = 1;
            score.CursorBeat = score.CursorCell->FirstBeat;
        }
        const int string = score.CursorStringNumber;
        if (string < 0) {
            score.CursorNote = score.NoteAtStaffPosition();
        } else if (score.CursorBeat) {
            score.CursorNote =
                &score.CursorBeat->NoteAt(string >= 1 && string <= score.CursorBeat->NoteCount ? string : 1);
        } else {
            score.CursorNote = nullptr;
        }
    } else {
        score.ResetCursor();
    }
    score.EndPendingInput();

    score.ShowWholeScore();
}

void cUndoRedo::UpdateActions() const
{
    MainFormLink.SetActionEnabled(TMainAction::Edition_Annuler, CanUndo());
    MainFormLink.SetActionEnabled(TMainAction::Edition_Retablir, CanRedo());
}
