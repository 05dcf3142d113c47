/*
 * Measures how fast a chain of three audio components hands out 2048-byte buffers. A generated
 * wave file is written to the temp directory and read by the first component; each later one takes
 * the one before it as input, and the benchmark pulls from the last. All three are opened before
 * any is started, and the file is deleted at the end.
 */
#include "audio/MMACMCvt.h"
#include "audio/MMADCvt.h"
#include "audio/MMWavOut.h"
#include "audio/MMWave.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string Le16(std::uint16_t v)
{
    // Low byte first, as RIFF wants: 44100 is 0xAC44 and gives 44 AC.
    return {char(v & 0xFF), char(v >> 8)};
}

std::string Le32(std::uint32_t v)
{
    return Le16(std::uint16_t(v & 0xFFFF)) + Le16(std::uint16_t(v >> 16));
}

// Ten seconds of 16-bit stereo at 44100 a second, the player's usual diet.
std::string WriteWaveFile()
{
    const std::string path =
        (std::filesystem::temp_directory_path() / "fretscript_bench_player.wav").string();
    // 4 bytes a frame (two channels of 16 bits), so 1,764,000 bytes, or a little over 861 refills
    // of 2048.
    const std::uint32_t dataBytes = 44100 * 4 * 10;
    const std::string fmt = Le16(1) + Le16(2) + Le32(44100) + Le32(44100 * 4) + Le16(4) + Le16(16);
    std::string data(dataBytes, '\0');
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = char(i * 31);
    // The RIFF size counts what follows it: "WAVE", two 8-byte chunk headers, the 16 format bytes
    // and the data.
    std::ofstream(path, std::ios::binary) << "RIFF" << Le32(4 + 8 + 16 + 8 + dataBytes) << "WAVE"
                                          << "fmt " << Le32(16) << fmt << "data" << Le32(dataBytes) << data;
    return path;
}

// One refill of a 2048-byte buffer through the player's chain: the wave file, the ADPCM converter
// and the PCM converter, as the wave output pulls it.
void BM_PlayerChainRefill2048(benchmark::State& state)
{
    const std::string path = WriteWaveFile();
    TMMWaveFile file(nullptr);
    TMMADPCMConverter adpcm(nullptr);
    TMMPCMConverter pcm(nullptr);
    adpcm.SetInput(&file);
    pcm.SetInput(&adpcm);
    file.Wave().SetFileName(path);
    for (TMMDSPComponent* c : std::initializer_list<TMMDSPComponent*>{&file, &adpcm, &pcm})
        c->Opened();
    for (TMMDSPComponent* c : std::initializer_list<TMMDSPComponent*>{&file, &adpcm, &pcm})
        c->Started();
    std::int64_t delivered = 0;
    std::vector<char> block(sizeof(TMMWaveBlock) + 2048);
    auto& wave = *reinterpret_cast<TMMWaveBlock*>(block.data());
    for (auto _ : state) {
        wave.Header.lpData = wave.Data();
        wave.Header.dwBufferLength = 2048;
        bool more = true;
        pcm.BufferLoad(&wave.Header, more);
        // At the end of the input the file is rewound off the clock, so any number of iterations
        // can run.
        if (!more) {
            state.PauseTiming();
            file.Wave().SetPosition(0);
            state.ResumeTiming();
        }
        delivered += wave.Header.dwBytesRecorded;
    }
    state.SetBytesProcessed(delivered);
    file.Closed();
    std::filesystem::remove(path);
}
BENCHMARK(BM_PlayerChainRefill2048);

} // namespace
