#include "score/uUndoRedo.h"

#include "midi/uMidi.h"
#include "score/Variables.h"
#include "score/uMemoire.h"
#include "score/uPartition.h"
#include "shell/DlgMyMsg.h"
#include "shell/uConfig.h"
#include "shell/uTraduction.h"

#include <algorithm>
#include <cassert>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Below this many cells a score is compared on the calling thread alone.
constexpr std::size_t CellsWorthThreads = 2048;
// Comparing is bound by memory: on a loaded machine more threads than this cost more processor time
// in all and shorten the wait no further.
constexpr unsigned MostCompareThreads = 2;

// The cells of the score in bar order, then track order.
std::vector<cMesurePiste*> CellsOf(const cPartition& score)
{
    std::vector<cMesurePiste*> cells;
    cells.reserve(std::size_t(score.BarCount) * std::size_t(score.TrackCount));
    for (int i = 1; i <= score.BarCount; ++i) {
        for (cMesurePiste* c = score.Bars[i]->FirstCell; c; c = c->NextInBar) {
            cells.push_back(c);
        }
    }
    return cells;
}

// The held beats the cells of a state show, in bar order, then track order.
std::vector<const cMesurePiste*> HeldBeatsOf(const cPartition& state)
{
    std::vector<const cMesurePiste*> held;
    held.reserve(std::size_t(state.BarCount) * std::size_t(state.TrackCount));
    for (int i = 1; i <= state.BarCount; ++i) {
        for (const cMesurePiste* c = state.Bars[i]->FirstCell; c; c = c->NextInBar) {
            held.push_back(c->HeldBeats.get());
        }
    }
    return held;
}

// Marks each cell whose beats no longer equal the held beats the ring last kept it as. On a large score
// the comparison is most of what it costs to take a state: it reads every beat twice. It only reads,
// so the cells are shared out between threads.
void MarkUnequalCells(const std::vector<cMesurePiste*>& cells)
{
    // Taken on this thread: a held cell is freed with the last of its holders.
    std::vector<std::shared_ptr<const cMesurePiste>> kept(cells.size());
    for (std::size_t k = 0; k < cells.size(); ++k) {
        if (!cells[k]->ChangedSinceKept) {
            kept[k] = cells[k]->KeptBeats.lock();
        }
    }
    std::vector<char> equal(cells.size());
    const auto compare = [&](std::size_t first, std::size_t end) {
        for (std::size_t k = first; k < end; ++k) {
            equal[k] = kept[k] && *cells[k] == *kept[k];
        }
    };
    const unsigned threads = std::min(std::max(std::thread::hardware_concurrency(), 1u), MostCompareThreads);
    if (threads < 2 || cells.size() < CellsWorthThreads) {
        compare(0, cells.size());
    } else {
        // Cells first..end of share n; this thread takes the first share.
        const auto share = [&](unsigned n) {
            return std::pair(n * cells.size() / threads, (n + 1) * cells.size() / threads);
        };
        std::vector<std::thread> helpers;
        for (unsigned n = 1; n < threads; ++n) {
            const auto [first, end] = share(n);
            try {
                helpers.emplace_back(compare, first, end);
            } catch (const std::system_error&) {
                // No thread to be had: this one compares those cells too.
                compare(first, end);
            }
        }
        const auto [first, end] = share(0);
        compare(first, end);
        for (std::thread& helper : helpers) {
            helper.join();
        }
    }
    for (std::size_t k = 0; k < cells.size(); ++k) {
        if (!equal[k]) {
            cells[k]->MarkChanged();
        }
    }
}

// Whether the held beats are the ones the cell was last kept as, without taking them.
bool KeptAs(const cMesurePiste& cell, const std::shared_ptr<const cMesurePiste>& held)
{
    return held && !held.owner_before(cell.KeptBeats) && !cell.KeptBeats.owner_before(held);
}

// The held beats the ring last kept the cell as, while they still hold what the cell holds: nil for a
// cell made since, or one marked as changed.
std::shared_ptr<const cMesurePiste> KeptBeatsOf(const cMesurePiste& cell)
{
    return cell.ChangedSinceKept ? nullptr : cell.KeptBeats.lock();
}

// Makes the target the state of the score: a cell that still holds the beats the ring last kept it as
// shows those, any other cell gets copies of its own, which the cell is then kept as. Unless the edit
// marked every cell it changed, the cells are compared to find them.
void TakeState(cPartition& score, cPartition& target, TChangedCells changed)
{
    const std::vector<cMesurePiste*> cells = CellsOf(score);
    if (changed != ccMarked) {
        MarkUnequalCells(cells);
    }
    cPartition::CopyAllButBeats(score, target);
    std::size_t k = 0;
    for (int i = 1; i <= score.BarCount; ++i) {
        for (cMesurePiste* t = target.Bars[i]->FirstCell; t; t = t->NextInBar, ++k) {
            cMesurePiste& cell = *cells[k];
            // A target recycled from an older state mostly shows what it should already.
            if (cell.ChangedSinceKept || !KeptAs(cell, t->HeldBeats)) {
                std::shared_ptr<const cMesurePiste> held = KeptBeatsOf(cell);
                if (!held) {
                    auto copy = std::make_shared<cMesurePiste>();
                    copy->AppendCopiesOf(cell);
                    cell.KeptBeats = copy;
                    // Labels read since the last change are of the beats just kept.
                    cell.LabelsOfKept = cell.LabelsStamp == score.EditStamp && !cell.LabelsOnHold;
                    held = std::move(copy);
                }
                t->ShowHeldBeats(std::move(held));
            }
            cell.ChangedSinceKept = false;
            cell.LabelsOnHold = false;
        }
    }
    // An edit that fails to mark a cell it changed would make undo give back a score that never was.
    assert(changed != ccMarked || target == score);
}

using TMovingBeats = std::vector<std::pair<const cMesurePiste*, std::unique_ptr<cMesurePiste>>>;

// Gives the score's cell the beats of the state's cell, which shows those held beats: the score's own
// beats that equal them when they are among the moving ones, else copies.
void TakeBeatsFor(cMesurePiste& cell, const cMesurePiste& stateCell, const cMesurePiste* held,
                  TMovingBeats& moving)
{
    const auto found =
        std::lower_bound(moving.begin(), moving.end(), held, [](const auto& entry, const cMesurePiste* h) {
            return std::less<>()(entry.first, h);
        });
    if (found != moving.end() && found->first == held && found->second) {
        cell.TakeBeatsOf(*found->second);
        found->second.reset();
    } else {
        cell.DeleteAllBeats();
        cell.AppendCopiesOf(stateCell);
    }
}

// Makes the score the state. A cell kept as the held beats the state shows at its place keeps its beats
// where they are; the beats of a cell kept as held beats the state shows elsewhere (a bar or a track was
// added or removed) move there; only the cells whose beats no cell of the score holds are copied. Unless
// the cells not marked are known to be unchanged since the ring kept them, they are compared.
void RestoreState(const cPartition& state, cPartition& score, bool unchangedSinceKept)
{
    const std::vector<cMesurePiste*> cells = CellsOf(score);
    if (!unchangedSinceKept) {
        MarkUnequalCells(cells);
    }
    std::vector<std::shared_ptr<const cMesurePiste>> kept(cells.size());
    std::transform(cells.begin(), cells.end(), kept.begin(),
                   [](const cMesurePiste* c) { return KeptBeatsOf(*c); });
    const std::vector<const cMesurePiste*> stateHeld = HeldBeatsOf(state);
    const bool sameGrid = state.BarCount == score.BarCount && state.TrackCount == score.TrackCount;

    // The beats that move, by the held beats they equal; a cell whose beats stay is marked.
    TMovingBeats moving;
    std::vector<char> stays(stateHeld.size());
    for (std::size_t k = 0; k < cells.size(); ++k) {
        if (!kept[k]) {
            continue;
        }
        if (sameGrid && kept[k].get() == stateHeld[k]) {
            stays[k] = 1;
        } else {
            auto beats = std::make_unique<cMesurePiste>();
            beats->TakeBeatsOf(*cells[k]);
            moving.emplace_back(kept[k].get(), std::move(beats));
        }
    }
    std::sort(moving.begin(), moving.end(),
              [](const auto& a, const auto& b) { return std::less<>()(a.first, b.first); });

    cPartition::CopyAllButBeats(state, score);
    std::size_t k = 0;
    for (int i = 1; i <= state.BarCount; ++i) {
        const cMesurePiste* s = state.Bars[i]->FirstCell;
        for (cMesurePiste* c = score.Bars[i]->FirstCell; c && s; c = c->NextInBar, s = s->NextInBar, ++k) {
            if (!stays[k]) {
                TakeBeatsFor(*c, *s, stateHeld[k], moving);
            }
            c->KeptBeats = s->HeldBeats;
            c->ChangedSinceKept = false;
            c->LabelsOnHold = false;
        }
    }
    // A restore that moved the wrong beats would give back a score that never was.
    assert(score == state);
}

} // namespace

cUndoRedo::cUndoRedo()
{
    // A push must not need memory after it has taken a state out of the ring.
    Spares.reserve(UndoSlotCount);
}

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
    Prepared.reset();
    Count = 0;
    Undone = 0;
}

void cUndoRedo::PrepareRestart(cPartition& score)
{
    auto first = std::make_unique<cPartition>();
    TakeState(score, *first, ccUnknown);
    Prepared = std::move(first);
    KeptScore = &score;
    KeptStamp = score.EditStamp;
}

void cUndoRedo::Restart()
{
    std::unique_ptr<cPartition> first = std::move(Prepared);
    // A prepared state shares every cell the score still has as it was read; while the score has not
    // changed since, that is every cell, and none needs comparing.
    const bool unchanged = first && KeepsCellsOf(*CurrentScore);
    Clear();
    try {
        if (!first) {
            first = std::make_unique<cPartition>();
        }
        TakeState(*CurrentScore, *first, unchanged ? ccMarked : ccUnknown);
    } catch (const std::bad_alloc&) {
        first.reset();
        RecoverFromLowMemory();
        return;
    }
    Snapshots[1] = std::move(first);
    Count = 1;
    NoteScoreKept();
    if (Midi && !Midi->Playing) {
        UpdateActions();
    }
}

void cUndoRedo::DropRedoStates()
{
    if (Undone == 0) {
        return;
    }
    auto first = Snapshots.begin() + 1;
    std::rotate(first, first + Undone, first + Count);
    for (int slot = Count - Undone + 1; slot <= Count; ++slot) {
        Spares.push_back(std::move(Snapshots[slot]));
    }
    Count -= Undone;
    Undone = 0;
}

std::unique_ptr<cPartition> cUndoRedo::FreeState()
{
    if (Count == UndoSlotCount) {
        --Count;
        return std::move(Snapshots[UndoSlotCount]);
    }
    if (!Spares.empty()) {
        std::unique_ptr<cPartition> spare = std::move(Spares.back());
        Spares.pop_back();
        return spare;
    }
    return std::make_unique<cPartition>();
}

void cUndoRedo::PushSnapshot(bool force, TChangedCells changed)
{
    if (Config->NoUndoRedo && !force) {
        return;
    }
    // A new edit after undoing drops the redo states.
    DropRedoStates();
    // Until the new state is whole the ring stays as it is, less the state given up to receive it.
    std::unique_ptr<cPartition> newest;
    try {
        newest = FreeState();
        TakeState(*CurrentScore, *newest, changed);
    } catch (const std::bad_alloc&) {
        newest.reset();
        RecoverFromLowMemory();
        return;
    }
    for (int slot = Count + 1; slot >= 2; --slot) {
        Snapshots[slot] = std::move(Snapshots[slot - 1]);
    }
    Snapshots[1] = std::move(newest);
    ++Count;
    NoteScoreKept();
    if (Midi && !Midi->Playing) {
        UpdateActions();
    }
}

void cUndoRedo::RecoverFromLowMemory()
{
    Clear();
    GiveBackScoreMemory();
    try {
        auto first = std::make_unique<cPartition>();
        TakeState(*CurrentScore, *first, ccUnknown);
        Snapshots[1] = std::move(first);
        Count = 1;
        NoteScoreKept();
    } catch (const std::bad_alloc&) {
        // Nothing to undo and nothing kept: StoreCursor and the actions see an empty ring.
    }
    UpdateActions();
    ShowErrorMessage(Translate("Annul-MemoireInsuffisante"));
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
    NoteScoreKept();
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
    NoteScoreKept();
    UpdateActions();
}

void cUndoRedo::NoteScoreKept()
{
    KeptScore = CurrentScore;
    KeptStamp = CurrentScore->EditStamp;
}

bool cUndoRedo::KeepsCellsOf(const cPartition& score) const
{
    return KeptScore == &score && KeptStamp == score.EditStamp;
}

void cUndoRedo::Restore(int slot)
{
    cPartition& score = *CurrentScore;
    RestoreState(*Snapshots[slot], score, KeepsCellsOf(score));
    // The view laid out below may keep what it read of the cells the restore left alone.
    NoteScoreKept();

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
            // A beat the restore left in place may keep staff steps worked out under a key or clef
            // it changed: until they are worked out again, as for a beat just copied, there are none.
            if (score.CursorBeat) {
                score.CursorBeat->Notation.reset();
            }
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
