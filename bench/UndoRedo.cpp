// Undo and redo as the user runs them on the largest score, with the undo ring on: the state given
// back and the view laid out and painted with it, and the push each edit ends with. The time is the
// processor time of the whole process, helper threads included; window_ms is the window's thread's
// alone.
#include "bench/support/BenchScoreView.h"
#include "bench/support/BenchScores.h"
#include "bench/support/WindowThreadMeter.h"
#include "render/uAffichage.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "score/uUndoRedo.h"
#include "shell/uConfig.h"

#include <benchmark/benchmark.h>
#include <utility>

namespace {

// The view in the multitrack view or not, laid out.
void ChooseView(bool multitrack)
{
    Affichage->MultitrackView = static_cast<uint8_t>(multitrack);
    Affichage->CountVisibleTracks();
    Affichage->RelayoutTrack(CurrentScore->FirstTrack);
}

// Edit > Undo of the edit just made, or Edit > Redo of the edit just undone, in the view chosen. The
// fret typed before each undo does not sound: the synthesizer's thread would go on playing it, and
// reading its sound font, in the time measured.
void UndoOrRedo(benchmark::State& state, TWorldEdit edit, bool multitrack, bool redo)
{
    UseWorld(2048, 16);
    const BenchScoreView view;
    ChooseView(multitrack);
    const bool sounding = std::exchange(Config->JouerPendantSaisie, false);
    TWindowThreadMeter meter;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        MakeWorldEdit(edit, ++n);
        if (redo) {
            UndoRedo->Undo();
        }
        meter.Start();
        state.ResumeTiming();
        if (redo) {
            UndoRedo->Redo();
        } else {
            UndoRedo->Undo();
        }
        state.PauseTiming();
        meter.Stop();
        if (redo) {
            // The deleted bar or track comes back, so that every round starts from the whole grid.
            UndoRedo->Undo();
        }
        state.ResumeTiming();
    }
    meter.Report(state);
    Config->JouerPendantSaisie = sounding;
}

// Arguments: the edit (a fret or the tempo), the multitrack view, redo.
void UndoOrRedoSilentEntrySoTheSynthIsNotTimed(benchmark::State& state)
{
    UndoOrRedo(state, static_cast<TWorldEdit>(state.range(0)), state.range(1) != 0, state.range(2) != 0);
}
BENCHMARK(UndoOrRedoSilentEntrySoTheSynthIsNotTimed)
    ->ArgNames({"tempo", "multitrack", "redo"})
    ->ArgsProduct({{weFretTyped, weTempoNamingNone}, {0, 1}, {0, 1}})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// Undo and redo across bar 1024 deleted, which moves the cells of every bar after it, or across track
// 8 of the 16 deleted, which moves those of every track after it. Arguments: a track, the multitrack
// view, redo.
void UndoOrRedoAcrossADeletedBarOrTrack(benchmark::State& state)
{
    UndoOrRedo(state, state.range(0) != 0 ? weTrackDeleted : weBarDeleted, state.range(1) != 0,
               state.range(2) != 0);
}
BENCHMARK(UndoOrRedoAcrossADeletedBarOrTrack)
    ->ArgNames({"track", "multitrack", "redo"})
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The push an edit ends with, once the score has changed: after a fret typed (its cell named), a tempo
// change (no cell named, so every cell is compared), bar 1024 deleted or track 8 deleted. Argument:
// the edit.
void PushAfterAnEdit(benchmark::State& state)
{
    UseWorld(2048, 16);
    const auto edit = static_cast<TWorldEdit>(state.range(0));
    TWindowThreadMeter meter;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const TChangedCells changed = ChangeWorld(edit, ++n);
        meter.Start();
        state.ResumeTiming();
        UndoRedo->PushSnapshot(false, changed);
        state.PauseTiming();
        meter.Stop();
        if (edit == weBarDeleted || edit == weTrackDeleted) {
            // The bar or track comes back, so that every round deletes from the whole grid.
            UndoRedo->Undo();
        }
        state.ResumeTiming();
    }
    meter.Report(state);
}
BENCHMARK(PushAfterAnEdit)
    ->ArgName("edit")
    ->DenseRange(weFretTyped, weTrackDeleted)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
