// The scale finder reads every note of the chosen bars and tries each scale on each root: here every
// bar of a long, dense score (eight beats of six notes) against a full table of 1,000 scales. The goal
// is a search under 50 ms, quick enough to feel immediate after a click.
#include "bench/support/BenchScores.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "tools/DlgScales.h"

#include <array>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

constexpr int Bars = 2048;

// Scales of the root and a spread of the other eleven semitones, each its own.
std::vector<TGamme> ScaleTable()
{
    std::vector<TGamme> scales;
    for (int k = 1; k <= TFScales::MaxScales; ++k) {
        TGamme scale;
        scale.Name = "Scale " + std::to_string(k);
        scale.Positions = {1};
        const unsigned bits = (unsigned(k) * 2654435761u >> 7) % 2048;
        for (int i = 0; i < 11; ++i) {
            if (bits & (1u << i)) {
                scale.Positions.push_back(i + 2);
            }
        }
        scale.Labels.assign(scale.Positions.size(), "-");
        scales.push_back(scale);
    }
    return scales;
}

void FindScalesInEveryBar(benchmark::State& state)
{
    UseWorld(Bars, 1);
    const std::vector<TGamme> scales = ScaleTable();
    int progress = 0;
    for (auto _ : state) {
        std::array<int, 12> counts{};
        CountPitchClasses(*CurrentScore->FirstTrack, 1, Bars, counts);
        const std::vector<TScaleFinder> found =
            FindScales(scales, counts, [&](int root, int scale) { progress = root + scale; });
        benchmark::DoNotOptimize(found.data());
    }
    benchmark::DoNotOptimize(progress);
}
BENCHMARK(FindScalesInEveryBar)->Unit(benchmark::kMillisecond);

} // namespace
