#pragma once

#include "score/Constantes.h"

#include <array>
#include <memory>
#include <vector>

class cPartition;

// The undo ring: whole-score copies of the current score, slot 1 the newest. While count > 0 the current
// score shows the state of slot Undone + 1; slots 1..Undone are the redo states and the slots after
// Undone + 1 the undo states.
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
    // After a score replaced the current one: a fresh ring whose first state is that score.
    void Restart();
    void PushSnapshot(bool force);
    void StoreCursor();
    void Undo();
    void Redo();

    bool CanUndo() const { return Count - Undone > 1; }
    bool CanRedo() const { return Undone > 0; }

private:
    // Copies dropped with the redo states, kept to receive the next pushes: freeing a whole score and
    // making another is what a push costs, so an edit after undoing costs no more than any other.
    // Slots in use and spares together never exceed five copies.
    std::vector<std::unique_ptr<cPartition>> Spares;

    void Restore(int slot);
    void UpdateActions() const;
};
