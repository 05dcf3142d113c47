// Whole-score copies, and the undo states an edit pushes.
#include "bench/support/BenchScores.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "score/uUndoRedo.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

void CopyFrom(benchmark::State& state)
{
    UseWorld(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // The first copy into an empty target also grows the heap; the ones after it are what an edit costs.
    cPartition target;
    cPartition::CopyFrom(*CurrentScore, target);
    for (auto _ : state) {
        cPartition::CopyFrom(*CurrentScore, target);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(CopyFrom)->Args({300, 8})->Args({2048, 16})->Unit(benchmark::kMillisecond);

void UndoPush(benchmark::State& state)
{
    UseWorld(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        UndoRedo->PushSnapshot(false);
    }
}
// Nothing changed, so every cell is compared; on several threads from a size on, all of them counted.
BENCHMARK(UndoPush)->Args({300, 8})->Args({2048, 16})->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// An edit right after undoing a number of steps: it drops the redo states and pushes once.
void EditAfterUndoSteps(benchmark::State& state)
{
    UseWorld(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const int steps = static_cast<int>(state.range(2));
    int tempo = 60;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < steps; ++i) {
            UndoRedo->Undo();
        }
        state.ResumeTiming();
        ScoreWorld::Edit(++tempo % 200 + 40);
        state.PauseTiming();
        // Refill the ring so that every round starts from five copies.
        while (UndoRedo->Count < UndoSlotCount) {
            ScoreWorld::Edit(++tempo % 200 + 40);
        }
        state.ResumeTiming();
    }
}
BENCHMARK(EditAfterUndoSteps)
    ->ArgsProduct({{300}, {8}, {0, 1, 2, 4}})
    ->ArgsProduct({{2048}, {16}, {0, 4}})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The process's peak memory with the largest score and its full undo ring.
void PeakMemory(benchmark::State& state)
{
    UseWorld(2048, 16);
    for (auto _ : state) {
        UndoRedo->PushSnapshot(false);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["MaxRSS_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
    DropWorld();
}
BENCHMARK(PeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
