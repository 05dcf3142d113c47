// The peak detector on one tuner buffer: 2048 bytes of 8000 Hz 8-bit mono, padded to a frame of
// 16384 points, windowed, transformed and measured bin by bin.
#include "audio/MMPCMSup.h"
#include "audio/MMPeak.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

namespace {

void PeakDetectTunerBuffer(benchmark::State& state)
{
    TWaveFormatEx format{};
    pcmBuildFormat(format, 8, 1, 8000);
    TMMPeakDetect peak(nullptr);
    peak.SetFFTLength(16384);
    peak.SetPWaveFormat(&format);
    peak.Opened();
    std::vector<std::uint8_t> bytes(2048);
    std::uint32_t seed = 1;
    for (std::uint8_t& byte : bytes) {
        seed = seed * 1664525 + 1013904223;
        byte = std::uint8_t(seed >> 24);
    }
    TWaveHdr header{};
    header.lpData = reinterpret_cast<char*>(bytes.data());
    header.dwBytesRecorded = std::uint32_t(bytes.size());
    for (auto _ : state) {
        peak.BufferReady(&header);
        benchmark::DoNotOptimize(peak.GetPeak(2048));
    }
}
BENCHMARK(PeakDetectTunerBuffer)->Unit(benchmark::kMicrosecond);

} // namespace
