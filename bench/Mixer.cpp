#include "bench/support/BenchScores.h"
#include "midi/FS_MixTable.h"
#include "midi/uTableMixage.h"
#include "platform/ui/Graphics.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A mixer of the world's tracks, tall enough for strips of them, filled once.
std::unique_ptr<TFS_MixTable> FilledMixer(int strips)
{
    auto table = std::make_unique<TFS_MixTable>(nullptr);
    table->SetBounds(0, 0, 1200, 20 + strips * 20);
    SetMixerTable(table.get());
    RefreshMixerTable();
    return table;
}

void DropMixer(std::unique_ptr<TFS_MixTable>& table)
{
    SetMixerTable(nullptr);
    table.reset();
    DropWorld();
}

// Filling the mixer from a score of 256 tracks, as a loaded score or an undo does: every row's values
// stored, the shown strips written and the name column fitted. The mixer is tall enough for its 100
// strips. A mixer that shows every row already is left as it is, so each round changes its first row.
void BM_FillMixer256Tracks(benchmark::State& state)
{
    UseWorld(4, 256);
    auto table = FilledMixer(100);
    for (auto _ : state) {
        state.PauseTiming();
        table->SetRowValues(1, TFS_MixTable_Values_UnePiste{}, mNomPiste);
        state.ResumeTiming();
        RefreshMixerTable();
    }
    DropMixer(table);
}
BENCHMARK(BM_FillMixer256Tracks)->Unit(benchmark::kMillisecond);

// Painting a filled mixer of 16 tracks into a picture, as a repaint of the shown window does: the
// column titles and every strip's cells are kit labels, drawn with the strips' other controls.
void BM_PaintMixer16Tracks(benchmark::State& state)
{
    UseWorld(4, 16);
    auto table = FilledMixer(16);
    TBitmap picture;
    for (auto _ : state)
        table->PaintTo(picture);
    DropMixer(table);
}
BENCHMARK(BM_PaintMixer16Tracks)->Unit(benchmark::kMillisecond);

} // namespace
