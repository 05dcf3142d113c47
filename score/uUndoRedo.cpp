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
constexpr int CellsWorthThreads = 2048;
// Comparing is bound by memory: more threads than this gain nothing.
constexpr unsigned MostCompareThreads = 4;

// Whether each cell of the score equals the base's cell at the same place, in bar order, then track
// order; the base has the score's size. On a large score the comparison is most of what a push costs: it
// reads every beat of two scores. It only reads, so the bars are shared out between threads.
std::vector<char> CellsEqualToBase(const cPartition& score, const cPartition& base)
{
    const int tracks = score.TrackCount;
    std::vector<char> equal(std::size_t(score.BarCount) * std::size_t(tracks));
    const auto compareBars = [&](int first, int last) {
        for (int i = first; i <= last; ++i) {
            std::size_t k = std::size_t(i - 1) * std::size_t(tracks);
            const cMesurePiste* b = base.Bars[i]->FirstCell;
            for (const cMesurePiste* c = score.Bars[i]->FirstCell; c && b;
                 c = c->NextInBar, b = b->NextInBar) {
                equal[k++] = *c == *b;
            }
        }
    };
    const unsigned threads = std::min(std::max(std::thread::hardware_concurrency(), 1u), MostCompareThreads);
    if (threads < 2 || score.BarCount * tracks < CellsWorthThreads) {
        compareBars(1, score.BarCount);
        return equal;
    }
    // Bars first..last of share n; this thread takes the first share.
    const auto share = [&](unsigned n) {
        return std::pair(int(n * unsigned(score.BarCount) / threads) + 1,
                         int((n + 1) * unsigned(score.BarCount) / threads));
    };
    std::vector<std::thread> helpers;
    for (unsigned n = 1; n < threads; ++n) {
        const auto [first, last] = share(n);
        try {
            helpers.emplace_back(compareBars, first, last);
        } catch (const std::system_error&) {
            // No thread to be had: this one compares those bars too.
            compareBars(first, last);
        }
    }
    const auto [first, last] = share(0);
    compareBars(first, last);
    for (std::thread& helper : helpers) {
        helper.join();
    }
    return equal;
}

// Makes the target the state of the score. A cell equal to the base's cell at the same place (the base
// having the score's size) shows the base's beats; any other cell gets copies of its own. With
// onlyChanged, every other cell is taken as equal without comparing it.
void TakeState(const cPartition& score, cPartition& target, const cPartition* base,
               const cMesurePiste* onlyChanged)
{
    const bool sameGrid = base && base->BarCount == score.BarCount && base->TrackCount == score.TrackCount;
    // Compared before the target changes, which may be the base itself.
    const std::vector<char> equal =
        sameGrid && !onlyChanged ? CellsEqualToBase(score, *base) : std::vector<char>();
    cPartition::CopyAllButBeats(score, target);
    std::size_t k = 0;
    for (int i = 1; i <= score.BarCount; ++i) {
        const cMesurePiste* b = sameGrid ? base->Bars[i]->FirstCell : nullptr;
        cMesurePiste* t = target.Bars[i]->FirstCell;
        for (const cMesurePiste* c = score.Bars[i]->FirstCell; c && t;
             c = c->NextInBar, t = t->NextInBar, ++k) {
            if (b && (onlyChanged ? c != onlyChanged : equal[k])) {
                t->ShowHeldBeats(b->HeldBeats);
            } else {
                auto held = std::make_shared<cMesurePiste>();
                held->AppendCopiesOf(*c);
                t->ShowHeldBeats(std::move(held));
            }
            b = b ? b->NextInBar : nullptr;
        }
    }
    // An edit that names its one changed cell wrongly would make undo give back a score that never was.
    assert(!onlyChanged || target == score);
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

void cUndoRedo::PrepareRestart(const cPartition& score)
{
    auto first = std::make_unique<cPartition>();
    TakeState(score, *first, nullptr, nullptr);
    Prepared = std::move(first);
}

void cUndoRedo::Restart()
{
    std::unique_ptr<cPartition> first = std::move(Prepared);
    Clear();
    try {
        if (!first) {
            first = std::make_unique<cPartition>();
        }
        // A prepared state shares every cell the score still has as it was read.
        TakeState(*CurrentScore, *first, first.get(), nullptr);
    } catch (const std::bad_alloc&) {
        first.reset();
        RecoverFromLowMemory();
        return;
    }
    Snapshots[1] = std::move(first);
    Count = 1;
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

void cUndoRedo::PushSnapshot(bool force, const cMesurePiste* onlyChanged)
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
        TakeState(*CurrentScore, *newest, Count > 0 ? Snapshots[1].get() : nullptr, onlyChanged);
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
        TakeState(*CurrentScore, *first, nullptr, nullptr);
        Snapshots[1] = std::move(first);
        Count = 1;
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
