// Opening a WAVE file of 100 chunks: the format, 97 chunks the reader steps over or keeps (INFO
// lists and DISP texts among them), and 4 seconds of CD-quality data.
#include "audio/MMWaveIO.h"
#include "tests/support/RiffBytes.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

std::string WaveOf100Chunks()
{
    // The length is given because the bytes contain zeros, at which a plain C string would end.
    std::string chunks =
        Chunk("fmt ", std::string("\x01\x00\x02\x00\x44\xAC\x00\x00\x10\xB1\x02\x00\x04\x00\x10\x00", 16));
    // The remainder picks the kind: 33 lists, 32 texts and 32 junk chunks, the last of both even
    // and odd length (102 bytes at i = 2, 105 at i = 5). With the format, data and cue chunks they
    // make 100.
    for (int i = 0; i < 97; ++i) {
        if (i % 3 == 0)
            chunks += Chunk("LIST", "INFO" + Chunk("INAM", "Take " + std::to_string(i) + '\0'));
        else if (i % 3 == 1)
            chunks += Chunk("DISP", Le32(1) + "A picture of take " + std::to_string(i) + '\0');
        else
            chunks += Chunk("junk", std::string(std::size_t(100 + i), 'j'));
    }
    // Four seconds of 44100 frames of 4 bytes, 176400 bytes a second, come to 705600 bytes.
    chunks += Chunk("data", std::string(4 * 176400, '\0'));
    chunks += Chunk("cue ", Le32(0));
    return Riff(chunks);
}

void BM_OpenWaveOf100Chunks(benchmark::State& state)
{
    const std::string path = "/tmp/fretscript-bench-wave-" + std::to_string(::getpid()) + ".wav";
    const std::string bytes = WaveOf100Chunks();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    for (auto _ : state) {
        PMMWaveIORec rec = nullptr;
        if (WaveIOOpen(rec, path, MakeFourCC('W', 'A', 'V', 'E'), wioNamedFile) != wioNoError)
            state.SkipWithError("the file does not open");
        benchmark::DoNotOptimize(rec);
        // Freed inside the round, so the time covers both the opening and the release.
        WaveIOFree(rec);
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_OpenWaveOf100Chunks)->Unit(benchmark::kMicrosecond);

} // namespace
