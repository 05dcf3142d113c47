#pragma once

#include "score/Constantes.h"
#include "score/uAutoBackup.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class cCellRecords;
class cPartition;
class cPiste;
class cSnapshot;
class TKeptPlaces;
struct TBeatsOfHeld;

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
// Each state holds a whole score's values, but the states hold the beats of a cell in common wherever
// the cell did not change between them, in blocks of a bar's cells: a state costs what its edit
// changed, not another score. Undo and redo likewise change only the cells of the current score that
// differ from the state given back.
class cUndoRedo
{
public:
    // Slots 1..Count are in use; entry 0 is unused. A backup being written shares the state it writes,
    // which goes with the last of the two.
    std::array<std::shared_ptr<cSnapshot>, UndoSlotCount + 1> Snapshots;
    int Count = 0;
    int Undone = 0;

    cUndoRedo();
    cUndoRedo(const cUndoRedo&) = delete;
    cUndoRedo& operator=(const cUndoRedo&) = delete;
    ~cUndoRedo();

    void Clear();
    // Takes the first state of a score read to replace the current one while the current one still
    // stands: running out of memory then throws std::bad_alloc before anything is replaced, and the
    // ring stays as it was. The next Restart starts from that state. A score just read from a file
    // may give the file's records of its cells: the state then keeps them rather than copies of the
    // beats, and reads a cell's or a bar's held beats from them when it first needs them.
    void PrepareRestart(cPartition& score, std::shared_ptr<const cCellRecords> records = nullptr);
    // The score PrepareRestart was given is not taken after all: its state goes.
    void DropPreparedRestart();
    // After a score replaced the current one: a fresh ring whose first state is that score.
    void Restart();
    // Stores the current score as the newest state. An edit that marked every cell whose beats it
    // changed says so (ccMarked): the other cells are then taken from the state before without being
    // compared.
    void PushSnapshot(bool force, TChangedCells changed = ccUnknown);
    // For an edit that knows the track whose cells it may have changed, but not which: marks those of
    // its cells that differ from the held beats the ring keeps them as, so that its push can tell the
    // ring that it marked them (ccMarked) and no cell of another track is compared.
    static void MarkChangedCellsOf(const cPiste& track);
    // Before a command deletes the track: while the ring keeps the score's cells, it takes the beats
    // of the track's cells it keeps, for an undo that gives the track back.
    void TakeBeatsOfDeleted(cPiste& track);
    void StoreCursor();
    void Undo();
    void Redo();

    // Whether every cell of the score not marked as changed holds the beats the ring keeps it as: so
    // from a push, an undo or a redo until the score's next change.
    bool KeepsCellsOf(const cPartition& score) const;
    // For a change of a score whose cells the ring kept until then, and that marked every cell it
    // changed: the ring keeps the others still.
    void KeepMarkedChangesOf(const cPartition& score);

    bool CanUndo() const { return Count - Undone > 1; }
    bool CanRedo() const { return Undone > 0; }

    // The writer of the automatic backup, which a change that asked for it hands the state the ring
    // takes at its end, unless a backup is still being written: the next change's state then goes.
    cBackupWriter Backup;
    // Waits for the backup being written, if any: before its file is written here, read or deleted.
    void FinishBackup() { Backup.Finish(); }

private:
    // The state PrepareRestart took, until Restart uses it.
    std::unique_ptr<cSnapshot> Prepared;
    // The beats of cells that the last change deleted from the score, while the ring kept them: an undo
    // that gives those cells back moves these in, with what the layout read of them, rather than copy
    // the held beats and read them all again. They go with the change after that one; those a command
    // deleted, with the change after its push (DeletedForPush).
    std::vector<TBeatsOfHeld> Deleted;
    bool DeletedForPush = false;
    // The score, its edit count, its grid's and its tracks' counts when the ring last took or gave
    // back all its cells, and the state whose held beats its cells were then kept as, cell for cell
    // (the state the ring shows, or the state PrepareRestart took), with the marks each bar and each
    // track then got with its place in that state. While the edit count stays, an undo, a redo or the
    // restart finds the cells that differ from the held beats alone, without comparing; while the
    // tracks stay, the ring visits only the cells of the bars marked or linked in since, and a push
    // after tracks were linked in or out leaves the other tracks' cells where the state keeps them.
    const cPartition* KeptScore = nullptr;
    uint64_t KeptStamp = 0;
    uint64_t KeptGridStamp = 0;
    uint64_t KeptTrackStamp = 0;
    uint64_t KeptMark = 0;
    uint64_t KeptTrackMark = 0;
    const cSnapshot* KeptSnapshot = nullptr;

    // Where the score's cells are kept in the state the ring shows, while the score's tracks have not
    // changed since it was kept, or also across tracks linked in or out (for a push); else nowhere.
    TKeptPlaces KeptPlacesOf(const cPartition& score, const cSnapshot* shown,
                             bool acrossTrackChanges = false) const;
    void DropRedoStates();
    // Running out of memory in the middle of a push: the ring starts again from the current score if
    // memory allows, else stays empty, and the user is told that earlier steps cannot be undone.
    void RecoverFromLowMemory();
    // The score's cells are kept as the state: each bar gets its place in it.
    void NoteKept(cPartition& score, const cSnapshot* state);
    // False when memory ran out first: the score stays as it was and the ring starts again from it.
    bool Restore(int slot);
    void UpdateActions() const;
    // Hands the state the current score shows to the backup writer when a backup is due and none is
    // being written.
    void BackUpIfDue();
};
