#include "bench/support/BenchScores.h"
#include "midi/FS_MixTable.h"
#include "midi/uTableMixage.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Filling the mixer from a score of 256 tracks, as a loaded score or an undo does: every row's values
// stored, the shown strips written and the name column fitted. The mixer is tall enough for its 100
// strips.
void BM_FillMixer256Tracks(benchmark::State& state)
{
    UseWorld(4, 256);
    auto table = std::make_unique<TFS_MixTable>(nullptr);
    table->SetBounds(0, 0, 1200, 20 + 100 * 20);
    SetMixerTable(table.get());
    RefreshMixerTable();
    for (auto _ : state)
        RefreshMixerTable();
    SetMixerTable(nullptr);
    table.reset();
    DropWorld();
}
BENCHMARK(BM_FillMixer256Tracks)->Unit(benchmark::kMillisecond);

} // namespace
