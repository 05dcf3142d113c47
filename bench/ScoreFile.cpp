// Saving and opening score files of the score-model sizes, disk included.
#include "bench/support/BenchScores.h"
#include "platform/os/FileBytes.h"
#include "score/Variables.h"
#include "score/uFichierFST.h"
#include "score/uPartition.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

std::string BenchFilePath()
{
    return (std::filesystem::temp_directory_path() /
            ("bench_ScoreFile_" + std::to_string(::getpid()) + ".fs4"))
        .string();
}

void WriteScore(benchmark::State& state)
{
    UseWorld(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::string path = BenchFilePath();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string file = ScoreFileBytes(*CurrentScore, Version406);
        bytes = file.size();
        if (!WriteFileBytes(path, file)) {
            state.SkipWithError("the file could not be written");
        }
    }
    state.counters["FileKB"] = static_cast<double>(bytes) / 1024;
    ::unlink(path.c_str());
}
BENCHMARK(WriteScore)->Args({300, 8})->Args({2048, 16})->Unit(benchmark::kMillisecond);

void ReadScore(benchmark::State& state)
{
    UseWorld(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::string path = BenchFilePath();
    WriteFileBytes(path, ScoreFileBytes(*CurrentScore, Version406));
    for (auto _ : state) {
        std::string bytes;
        ReadFileBytes(path, bytes, std::size_t(1) << 30);
        // A score fresh from Reset, as an open gets it; as the clipboard score, the display leaves it alone.
        auto score = std::make_unique<cPartition>();
        ClipboardScore = score.get();
        score->Reset();
        std::vector<ChordRecord> chords;
        if (!ReadScoreFile(*score, bytes, chords).empty()) {
            state.SkipWithError("the file was refused");
            break;
        }
        state.PauseTiming(); // freeing the score is not part of opening it
        score.reset();
        ClipboardScore = nullptr;
        state.ResumeTiming();
    }
    ::unlink(path.c_str());
}
BENCHMARK(ReadScore)->Args({300, 8})->Args({2048, 16})->Unit(benchmark::kMillisecond);

} // namespace
