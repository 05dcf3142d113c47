// Filling a rectangle of the DIB canvas: the level bar fills its segments on every value.

#include "audio/MMDIBCv.h"

#include <benchmark/benchmark.h>

namespace {

void FillRect8Bit1024(benchmark::State& state)
{
    TMMDIBCanvas canvas(nullptr);
    canvas.SetBounds(0, 0, 1024, 1024);
    canvas.BeginDraw();
    canvas.SetDrawColor(clRed);
    for (auto _ : state) {
        canvas.DIBFillRect(Rect(0, 0, 1024, 1024));
        benchmark::ClobberMemory();
    }
    canvas.EndDraw();
}
BENCHMARK(FillRect8Bit1024)->Unit(benchmark::kMillisecond);

} // namespace
