// The real FFT at the lengths the peak detector runs: 4096 points, and the tuner's 16384 points
// (one frame of a buffer padded with silence), each on fresh noise-like samples in place.
#include "audio/MMFFT.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

namespace {

void RealFFTForward(benchmark::State& state)
{
    const int order = int(state.range(0));
    const auto plan = CreateFFTPlan(order);
    std::vector<float> samples(plan->N);
    std::uint32_t seed = 1;
    for (float& x : samples) {
        seed = seed * 1664525 + 1013904223;
        x = float(std::int32_t(seed) >> 16);
    }
    std::vector<float> data(samples.size());
    for (auto _ : state) {
        // The copy keeps each round on the same input, as the detector transforms a new frame.
        data = samples;
        RealFFT(plan.get(), data, 1);
        benchmark::DoNotOptimize(data.data());
    }
}
BENCHMARK(RealFFTForward)->Arg(12)->Arg(14)->Unit(benchmark::kMicrosecond);

} // namespace
