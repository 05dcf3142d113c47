// Screen layout: a whole score after a load or a view change, and one cell after an edit, which must
// cost the same whatever the score's size.
#include "bench/support/BenchScoreView.h"
#include "bench/support/BenchScores.h"
#include "bench/support/WindowThreadMeter.h"
#include "render/uAffichage.h"
#include "score/Variables.h"
#include "score/uPartition.h"

#include <benchmark/benchmark.h>

namespace {

// The whole score laid out in the view chosen, the rounds measured on the window's thread as well.
void LayOutWhole(benchmark::State& state, bool pageView, bool multitrack)
{
    const BenchScoreView view(1200, 800, false);
    Affichage->PageView = static_cast<uint8_t>(pageView);
    Affichage->MultitrackView = static_cast<uint8_t>(multitrack);
    Affichage->CountVisibleTracks();
    TWindowThreadMeter meter;
    for (auto _ : state) {
        state.PauseTiming();
        meter.Start();
        state.ResumeTiming();
        Affichage->RelayoutTrack(CurrentScore->FirstTrack);
        state.PauseTiming();
        meter.Stop();
        state.ResumeTiming();
    }
    meter.Report(state);
    Affichage->PageView = 1;
    Affichage->MultitrackView = 0;
}

// Arguments: bars, tracks, page view (1) or linear view (0), multitrack view. In single-track view the
// tracks not shown cost nothing: 2048 x 64 costs what 2048 x 16 costs. The world has no lyrics: its
// layout is to spend nothing on them.
void FullLayout(benchmark::State& state)
{
    UseWorld(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    LayOutWhole(state, state.range(2) != 0, state.range(3) != 0);
}
BENCHMARK(FullLayout)
    ->ArgsProduct({{300}, {8}, {1, 0}, {0, 1}})
    ->ArgsProduct({{2048}, {16}, {1, 0}, {0, 1}})
    ->ArgsProduct({{2048}, {64}, {1, 0}, {0}})
    ->Unit(benchmark::kMillisecond);

// The same on 2048 x 16 with a syllable under every beat of the first track, the lyrics track: the page
// view measures them, in the bars that hold them. Arguments: page view, multitrack view.
void FullLayoutWithLyrics(benchmark::State& state)
{
    UseWorld(2048, 16);
    const WorldLyrics lyrics;
    LayOutWhole(state, state.range(0) != 0, state.range(1) != 0);
}
BENCHMARK(FullLayoutWithLyrics)->ArgsProduct({{1, 0}, {0, 1}})->Unit(benchmark::kMillisecond);

// The first whole layout after a change of the score, which reads every note again for the labels
// that widen a bar. Arguments: multitrack view.
void FullLayoutAfterChange(benchmark::State& state)
{
    UseWorld(2048, 16);
    const BenchScoreView view(1200, 800, false);
    Affichage->MultitrackView = static_cast<uint8_t>(state.range(0));
    Affichage->CountVisibleTracks();
    for (auto _ : state) {
        CurrentScore->SetModified(true);
        Affichage->RelayoutTrack(CurrentScore->FirstTrack);
    }
    Affichage->MultitrackView = 0;
}
BENCHMARK(FullLayoutAfterChange)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// An edit in the middle of the score that changes no line: the cursor cell of bar 1024 is laid out
// again after every track was. Arguments: multitrack view.
void RelayoutEditedCell(benchmark::State& state)
{
    UseWorld(2048, 16);
    const BenchScoreView view(1200, 800, false);
    Affichage->MultitrackView = static_cast<uint8_t>(state.range(0));
    Affichage->CountVisibleTracks();
    cMesurePiste* cell = CurrentScore->CellAt(1024, 1);
    CurrentScore->CursorCell = cell;
    Affichage->RelayoutTrack(CurrentScore->FirstTrack);
    Affichage->LastCursorCell = cell;
    for (auto _ : state) {
        Affichage->RelayoutCell(cell);
    }
    Affichage->MultitrackView = 0;
    Affichage->LastCursorCell = nullptr;
    CurrentScore->ResetCursor();
}
BENCHMARK(RelayoutEditedCell)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
