// One frame of the level bar and one needle redraw of the meter: both are drawn on every value
// the level connector reads, some forty times a second for each control.

#include "audio/MMLevel.h"
#include "audio/MMMeter.h"

#include <benchmark/benchmark.h>

namespace {

// A bar at its default size whose frame the benchmark paints.
class TPaintedLevel : public TMMCustomLevel
{
public:
    TPaintedLevel() : TMMCustomLevel(nullptr) {}
    using TMMCustomLevel::Paint;
};

// The unlit image copied, 70 of the 99 segments lit over two zones (-7.3 dB), and the peak
// marker on the last segment.
void BM_LevelFrame(benchmark::State& state)
{
    TPaintedLevel level;
    level.SetValue(32767);
    level.SetValue(10000);
    for (auto _ : state)
        level.Paint();
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

// Each value moves the needle: the saved scale is copied back and both needles drawn.
void BM_MeterNeedles(benchmark::State& state)
{
    TMMCustomMeter meter(nullptr);
    meter.SetValue(32767);
    int value = 1036;
    for (auto _ : state) {
        meter.SetValue(value);
        value = value == 1036 ? 8000 : 1036;
    }
}
BENCHMARK(BM_MeterNeedles)->Unit(benchmark::kMicrosecond);

} // namespace
