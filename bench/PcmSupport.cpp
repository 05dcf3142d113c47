#include "audio/MMPCMSup.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

// A 440 Hz tone on the left and 660 Hz on the right, as a recording would give: data whose samples
// change from frame to frame, so nothing about it is predictable.
std::vector<std::uint8_t> Tone(const TWaveFormatEx& format, int frames)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(frames) * format.nBlockAlign);
    std::uint8_t* p = bytes.data();
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < format.nChannels; ++c) {
            const double t = static_cast<double>(i) / format.nSamplesPerSec;
            const double v = 0.8 * std::sin(2 * std::numbers::pi * (c == 0 ? 440 : 660) * t);
            if (format.wBitsPerSample == 8) {
                *p++ = static_cast<std::uint8_t>(128 + std::lround(v * 127));
            } else {
                const auto s = static_cast<std::int16_t>(std::lround(v * 32767));
                *p++ = static_cast<std::uint8_t>(s & 0xFF);
                *p++ = static_cast<std::uint8_t>((s >> 8) & 0xFF);
            }
        }
    return bytes;
}

// One second of CD-quality stereo taken down to the wave recorder's 11025 Hz 8-bit mono.
void BM_ConvertSecond44kStereo16To11kMono8(benchmark::State& state)
{
    TWaveFormatEx from{};
    TWaveFormatEx to{};
    pcmBuildFormat(from, 16, 2, 44100);
    pcmBuildFormat(to, 8, 1, 11025);
    const std::vector<std::uint8_t> source = Tone(from, 44100);
    const int bytes = static_cast<int>(source.size());
    std::vector<std::uint8_t> dest(pcmConvertedSize(to, from, bytes));
    for (auto _ : state) {
        benchmark::DoNotOptimize(pcmConvert(to, dest.data(), from, source.data(), bytes));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ConvertSecond44kStereo16To11kMono8)->Unit(benchmark::kMicrosecond);

// The tuner's buffer: 2048 bytes of 8-bit mono at 8000 Hz, searched once as each arrives.
void BM_FindPeakTunerBuffer(benchmark::State& state)
{
    TWaveFormatEx format{};
    pcmBuildFormat(format, 8, 1, 8000);
    const std::vector<std::uint8_t> buffer = Tone(format, 2048);
    int left = 0;
    int right = 0;
    for (auto _ : state) {
        pcmFindPeak(left, right, 2048, buffer.data(), format);
        benchmark::DoNotOptimize(left);
        benchmark::DoNotOptimize(right);
    }
}
BENCHMARK(BM_FindPeakTunerBuffer)->Unit(benchmark::kNanosecond);

} // namespace
