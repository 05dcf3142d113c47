#include "audio/MMADPCM.h"
#include "audio/MMPCMSup.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

namespace {

constexpr int Seconds = 60;
constexpr int Rate = 44100;

// Codes that change at random, so that neither the predictions nor the steps settle.
std::vector<std::uint8_t> Codes(std::size_t size)
{
    std::vector<std::uint8_t> bytes(size);
    std::uint32_t seed = 7;
    for (auto& byte : bytes) {
        seed = seed * 1664525 + 1013904223;
        byte = static_cast<std::uint8_t>(seed >> 24);
    }
    return bytes;
}

// A minute of 44.1 kHz stereo in the blocks suggested for it, decoded to 16 bits at once.
void BM_DecodeMinuteMSADPCMStereo(benchmark::State& state)
{
    TWaveFormatEx pcm{};
    pcmBuildFormat(pcm, 16, 2, Rate);
    TADPCMWaveFormat adpcm;
    MSADPCMSuggest(&pcm, adpcm, 0, 0, 0);
    const int align = adpcm.wfx.nBlockAlign;
    const int blocks = (Seconds * Rate + adpcm.wSamplesPerBlock - 1) / adpcm.wSamplesPerBlock;
    std::vector<std::uint8_t> data = Codes(std::size_t(blocks) * std::size_t(align));
    // Each block's header names a predictor the format has, and a sensible starting step.
    for (int b = 0; b < blocks; ++b) {
        std::uint8_t* header = data.data() + std::size_t(b) * std::size_t(align);
        header[0] = static_cast<std::uint8_t>(b % ADPCMNumCoef);
        header[1] = static_cast<std::uint8_t>((b + 3) % ADPCMNumCoef);
        header[2] = header[4] = 64;
        header[3] = header[5] = 0;
    }
    std::vector<std::uint8_t> output(std::size_t(blocks) * adpcm.wSamplesPerBlock * 4);
    for (auto _ : state) {
        benchmark::DoNotOptimize(MSADPCMDecode(&adpcm.wfx, &pcm, data.data(), int(data.size()), output.data(),
                                               int(output.size())));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DecodeMinuteMSADPCMStereo)->Unit(benchmark::kMillisecond);

// The same minute in codec B's stereo stream: one byte a frame.
void BM_DecodeMinuteIMAStereoB(benchmark::State& state)
{
    const std::vector<std::uint8_t> data = Codes(std::size_t(Seconds) * Rate);
    std::vector<std::uint8_t> output(data.size() * 4);
    for (auto _ : state) {
        TIMAState decoder{};
        benchmark::DoNotOptimize(IMADecodeStereoB(decoder, int(data.size()), data.data(), output.data()));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DecodeMinuteIMAStereoB)->Unit(benchmark::kMillisecond);

} // namespace
