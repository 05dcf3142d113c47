// Placing the fingering of whole tracks again, as a transposition of every track or a MIDI import
// does: six-note chords give each beat 720 assignments to weigh.
#include "bench/support/BenchScores.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "tools/uTools.h"

#include <benchmark/benchmark.h>

namespace {

void OptimizeAllTracks(benchmark::State& state)
{
    const int bars = static_cast<int>(state.range(0));
    UseWorld(bars, static_cast<int>(state.range(1)));
    for (auto _ : state) {
        for (int t = 1; t <= CurrentScore->TrackCount; ++t) {
            OptimizeFingerPlacement(CurrentScore->Tracks[t], 1, bars);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(OptimizeAllTracks)->Args({2048, 16})->Unit(benchmark::kMillisecond);

} // namespace
