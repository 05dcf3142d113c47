/*
 * Times ApplyEnvelope on one buffer that a two-point ramp spans from end to end, reported as bytes
 * per second.
 */
#include "audio/MMFade.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

namespace {

// One second of 16-bit stereo at 44100 a second faded in from silence to unity, both channels.
void BM_EnvelopeSecondStereo16(benchmark::State& state)
{
    TWaveFormatEx format{};
    pcmBuildFormat(format, 16, 2, 44100);
    // Two channels of two bytes make four per frame: 176400 bytes, so 88200 samples.
    const int bytes = 44100 * 4;
    std::vector<std::int16_t> data(std::size_t(bytes / 2));
    // The remainder wraps within 16 bits: i = 9 gives 71271, then 5735, stored as -27033.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = std::int16_t((i * 7919) % 65536 - 32768);
    TMMEnvelope envelope;
    envelope.Points.Add({0, 0, 0, 0, 0});
    envelope.Points.Add({bytes, 0, pcmUnityGain, pcmUnityGain, 0});
    for (auto _ : state) {
        // Rewound so that every round starts at the ramp's first point.
        envelope.Position = 0;
        benchmark::DoNotOptimize(ApplyEnvelope(&format, data.data(), bytes, envelope));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_EnvelopeSecondStereo16);

} // namespace
