#pragma once

#include "score/Constantes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class cPartition;

// What an edit tells the undo ring of the cells whose beats it changed: nothing, so that every cell
// is compared with the state before, or that it marked each of them (cMesurePiste::MarkChanged).
enum TChangedCells
{
    ccUnknown,
    ccMarked
};

// The undo ring: states of the current score, slot 1 the newest. While count > 0 the current score shows
// the state of slot Undone + 1; slots 1..Undone are the redo states and the slots after Undone + 1 the
// undo states.
//
// Each state is a whole score, but the states hold the beats of a cell in common wherever the cell did
// not change between them: a state costs what its edit changed, not another score. Undo and redo
// likewise change only the cells of the current score that differ from the state given back.
class cUndoRedo
{
public:
    // Slots 1..Count are in use; entry 0 is unused.
    std::array<std::unique_ptr<cPartition>, UndoSlotCount + 1> Snapshots;
    int Count = 0;
    int Undone = 0;

    cUndoRedo();
    cUndoRedo(const cUndoRedo&) = delete;
    cUndoRedo& operator=(const cUndoRedo&) = delete;
    ~cUndoRedo();

    void Clear();
    // Takes the first state of a score read to replace the current one while the current one still
    // stands: running out of memory then throws std::bad_alloc before anything is replaced, and the
    // ring stays as it was. The next Restart starts from that state.
    void PrepareRestart(cPartition& score);
    // The score PrepareRestart was given is not taken after all: its state goes.
    void DropPreparedRestart() { Prepared.reset(); }
    // After a score replaced the current one: a fresh ring whose first state is that score.
    void Restart();
    // Stores the current score as the newest state. An edit that marked every cell whose beats it
    // changed says so (ccMarked): the other cells are then taken from the state before without being
    // compared.
    void PushSnapshot(bool force, TChangedCells changed = ccUnknown);
    void StoreCursor();
    void Undo();
    void Redo();

    // Whether every cell of the score not marked as changed holds the beats the ring keeps it as: so
    // from a push, an undo or a redo until the score's next change.
    bool KeepsCellsOf(const cPartition& score) const;

    bool CanUndo() const { return Count - Undone > 1; }
    bool CanRedo() const { return Undone > 0; }

private:
    // States dropped with the redo states, kept to receive the next pushes: a state that has the
    // score's size already keeps its grid, and its cells keep the beats they hold in common with the
    // other states. Slots in use and spares together never exceed five states.
    std::vector<std::unique_ptr<cPartition>> Spares;
    // The state PrepareRestart took, until Restart uses it.
    std::unique_ptr<cPartition> Prepared;
    // The score and its edit count when the ring last took or gave back all its cells (the state it
    // shows, or the state PrepareRestart took): while neither changed, an undo, a redo or the restart
    // finds the cells that differ from the held beats alone, without comparing.
    const cPartition* KeptScore = nullptr;
    uint64_t KeptStamp = 0;

    void DropRedoStates();
    // A state to receive the next push: a spare, the oldest state when the ring is full, or a new one.
    std::unique_ptr<cPartition> FreeState();
    // Running out of memory in the middle of a push: the ring starts again from the current score if
    // memory allows, else stays empty, and the user is told that earlier steps cannot be undone.
    void RecoverFromLowMemory();
    // The current score is the state the ring shows.
    void NoteScoreKept();
    void Restore(int slot);
    void UpdateActions() const;
};
