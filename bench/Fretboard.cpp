// The fretboard view as the cursor moves: every move collects the beat under the cursor and redraws
// the neck with its marks. In bar mode a move into another cell also collects that whole bar.
#include "bench/support/BenchScores.h"
#include "platform/ui/ExtCtrls.h"
#include "score/Variables.h"
#include "shell/uConfig.h"
#include "tools/uFretBoard.h"

#include <benchmark/benchmark.h>

namespace {

// A bar of eight beats of six notes, every mark labelled: the cell is forgotten before each update,
// as a relayout does, so that the whole bar is collected again. Time per update.
void CollectAndRedrawBar(benchmark::State& state)
{
    UseWorld(4, 1);
    Config->FretBoard_DisplayMode = 2;
    Config->FretBoard_DisplayNom = 2;
    Config->FretBoard_DisplayManche = 1;
    Config->FretBoard_DisplaySens = 1;
    TPanel host(nullptr);
    TFFretBoard view(nullptr);
    view.SetParent(&host);
    view.PrepareView();
    view.RefreshForTrack();
    for (auto _ : state) {
        view.ShownCell = nullptr;
        view.CollectBeatNotes();
        view.Redraw();
    }
}
BENCHMARK(CollectAndRedrawBar)->Unit(benchmark::kMicrosecond);

} // namespace
