// The ASCII tablature export of one track of the largest score: the rendering alone, and the
// rendering into the export dialog's memo.
#include "bench/support/BenchScores.h"
#include "dialogs/DlgExportASCII.h"
#include "dialogs/uAsciiTabWriter.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "shell/uConfig.h"

#include <benchmark/benchmark.h>

namespace {

void RenderTrack(benchmark::State& state)
{
    UseWorld(2048, 16);
    for (auto _ : state) {
        benchmark::DoNotOptimize(RenderAsciiTablature(*CurrentScore, 1, 6, DefaultAsciiColumns));
    }
}
BENCHMARK(RenderTrack)->Unit(benchmark::kMillisecond);

void RenderIntoTheMemo(benchmark::State& state)
{
    UseWorld(2048, 16);
    Config->NbColASCII = DefaultAsciiColumns;
    TFExportASCII dialog(nullptr);
    dialog.SetStringCount(6);
    for (auto _ : state) {
        // A blank memo first, so that every round sets the whole text again.
        state.PauseTiming();
        dialog.MemoASCII->SetText("");
        state.ResumeTiming();
        dialog.RenderTablature();
    }
}
BENCHMARK(RenderIntoTheMemo)->Unit(benchmark::kMillisecond);

} // namespace
