// Saving and opening score files of the score-model sizes, disk included.
#include "bench/support/BenchScores.h"
#include "bench/support/ProcessMemory.h"
#include "platform/os/FileBytes.h"
#include "score/Variables.h"
#include "score/uFichierFST.h"
#include "score/uPartition.h"
#include "score/uUndoRedo.h"
#include "shell/uConfig.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace {

std::string BenchFilePath()
{
    return (std::filesystem::temp_directory_path() /
            ("bench_ScoreFile_" + std::to_string(::getpid()) + ".fs4"))
        .string();
}

// Writes the file of the benchmark's world and gives its path.
std::string WriteWorldFile(benchmark::State& state)
{
    UseWorld(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::string path = BenchFilePath();
    WriteFileBytes(path, ScoreFileBytes(*CurrentScore, Version406));
    return path;
}

// One open as the program does it: the file read from the disk into a score fresh from Reset. As the
// clipboard score, the display leaves it alone. Nil when the file was refused.
std::unique_ptr<cPartition> OpenFile(const std::string& path)
{
    TLargeBytes bytes;
    ReadFileBytes(path, bytes, std::size_t(1) << 30);
    auto score = std::make_unique<cPartition>();
    ClipboardScore = score.get();
    score->Reset();
    std::vector<ChordRecord> chords;
    if (!ReadScoreFile(*score, bytes, chords).empty()) {
        score.reset();
        ClipboardScore = nullptr;
    }
    return score;
}

void FreeOpened(std::unique_ptr<cPartition>& score)
{
    score.reset();
    ClipboardScore = nullptr;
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
    const std::string path = WriteWorldFile(state);
    for (auto _ : state) {
        auto score = OpenFile(path);
        if (!score) {
            state.SkipWithError("the file was refused");
            break;
        }
        state.PauseTiming(); // freeing the score is not part of opening it
        FreeOpened(score);
        state.ResumeTiming();
    }
    ::unlink(path.c_str());
}
// Warm: the first open after the world was built finds the pools full and takes new blocks, and on a
// loaded machine that one open alone could fill the measuring time.
BENCHMARK(ReadScore)->Args({300, 8})->Args({2048, 16})->MinWarmUpTime(1)->Unit(benchmark::kMillisecond);

// File > Open as the program runs it, but for the window: the file read into a new score that replaces
// the current one, with the undo ring's first state of it. Arguments: rounds of an edit, its undo and
// its redo on the open score before each open, which leave the heap as a working session does, and
// the edit. The edits are not sounded: the synthesizer's thread would still be playing a typed fret
// in the time measured. After a tempo change, which names no cell, the ring reads back every bar from
// the file's records to compare it and keeps that second copy of every beat, which the next open frees.
void OpenWithUndo(benchmark::State& state)
{
    const std::string path = WriteWorldFile(state);
    const int rounds = static_cast<int>(state.range(2));
    const auto edit = static_cast<TWorldEdit>(state.range(3));
    const bool sounding = std::exchange(Config->JouerPendantSaisie, false);
    // Warm means the process has opened a score of this size before. Its first open takes the pools'
    // blocks from the system, which clears every page of them: that is the cold open, measured in fresh
    // processes below. The library's warm-up does not always stand in for this open: on a loaded
    // machine the row of no rounds timed that first open as its single iteration (0.6-1.6 s), and the
    // other row averaged it in.
    if (!OpenScoreFile(path)) {
        state.SkipWithError("the file was refused");
    }
    UndoRedo->Restart();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int round = 0; round < rounds; ++round) {
            MakeWorldEdit(edit, ++n);
            UndoRedo->Undo();
            UndoRedo->Redo();
        }
        state.ResumeTiming();
        if (!OpenScoreFile(path)) {
            state.SkipWithError("the file was refused");
            break;
        }
        UndoRedo->Restart();
    }
    Config->JouerPendantSaisie = sounding;
    ::unlink(path.c_str());
}
BENCHMARK(OpenWithUndo)
    ->ArgNames({"bars", "tracks", "rounds", "edit"})
    ->Args({2048, 16, 0, weFretTyped})
    ->Args({2048, 16, 20, weFretTyped})
    ->Args({2048, 16, 20, weTempoNamingNone})
    ->MinWarmUpTime(1)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The first edit after File > Open, its push included, or its undo: the ring, which still keeps the
// file's records, must not read those of the cells the edit left alone, nor copy them, even when it
// moved them, and an undo reads only what it gives back. Arguments: the edit, and whether its undo is
// what is timed. PushMs is the push alone, after a deletion (the entry command's cannot be parted).
void FirstEditAfterOpen(benchmark::State& state)
{
    const std::string path = WriteWorldFile(state);
    const auto edit = static_cast<TWorldEdit>(state.range(2));
    const bool undo = state.range(3) != 0;
    const bool sounding = std::exchange(Config->JouerPendantSaisie, false);
    double pushSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!OpenScoreFile(path)) {
            state.SkipWithError("the file was refused");
            break;
        }
        UndoRedo->Restart();
        if (undo) {
            MakeWorldEdit(edit, 7);
        }
        state.ResumeTiming();
        if (undo) {
            UndoRedo->Undo();
        } else if (edit == weFretTyped) {
            MakeWorldEdit(edit, 7);
        } else {
            const TChangedCells changed = ChangeWorld(edit, 7);
            const double start = ProcessCpuSeconds();
            UndoRedo->PushSnapshot(false, changed);
            pushSeconds += ProcessCpuSeconds() - start;
        }
    }
    if (!undo && edit != weFretTyped) {
        state.counters["PushMs"] = benchmark::Counter(pushSeconds * 1000, benchmark::Counter::kAvgIterations);
    }
    // The world as it was written, for the benchmarks after this one: the score opened last holds the
    // edit, a bar or a track fewer.
    OpenScoreFile(path);
    UndoRedo->Restart();
    Config->JouerPendantSaisie = sounding;
    ::unlink(path.c_str());
}
BENCHMARK(FirstEditAfterOpen)
    ->ArgNames({"bars", "tracks", "edit", "undo"})
    ->ArgsProduct({{2048}, {16}, {weFretTyped, weBarDeleted, weTrackDeleted}, {0, 1}})
    // Each edit needs an open before it, fifty times as long: as many iterations as the edit alone
    // would fill the measuring time with would take minutes.
    ->Iterations(30)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The first open of a process pays what later ones find ready: the pools' first blocks, the pages the
// system hands out for the first time, the code and tables not yet in the caches. Each iteration runs
// this program again, in a fresh process that only opens the file named by this variable, and takes
// the processor time of that open (page faults included), the page faults it took and the most memory
// the process held, from the file it writes beside it.
constexpr const char* ColdOpenVariable = "FRETSCRIPT_BENCH_COLD_OPEN";
constexpr const char* ColdOpenBenchmark = "FirstOpenOfProcess";

std::string FiguresPath(const std::string& scorePath)
{
    return scorePath + ".figures";
}

long PageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// The open is the program's, undo ring included; the world it replaces is the smallest.
void FirstOpenOfProcess(benchmark::State& state)
{
    const std::string path = std::getenv(ColdOpenVariable);
    UseWorld(1, 1);
    for (auto _ : state) {
        const long faultsBefore = PageFaults();
        const double start = ProcessCpuSeconds();
        const bool opened = OpenScoreFile(path);
        UndoRedo->Restart();
        const double seconds = ProcessCpuSeconds() - start;
        const long faults = PageFaults() - faultsBefore;
        if (opened) {
            std::ofstream(FiguresPath(path)) << seconds << ' ' << faults << ' ' << PeakResidentMB();
        }
    }
    DropWorld();
}
// Only the process spawned for a cold open has it.
[[maybe_unused]] const bool ColdOpenRegistered =
    std::getenv(ColdOpenVariable) &&
    benchmark::RegisterBenchmark(ColdOpenBenchmark, FirstOpenOfProcess)->Iterations(1);

// Runs this program for one cold open of the file; false when it did not open it.
bool RunColdOpen(const std::string& path)
{
    const std::string executable = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string filter = std::string("--benchmark_filter=^") + ColdOpenBenchmark + "/";
    char* const argv[] = {const_cast<char*>(executable.c_str()), const_cast<char*>(filter.c_str()), nullptr};
    std::string variable = std::string(ColdOpenVariable) + "=" + path;
    std::vector<char*> environment{variable.data()};
    for (char** entry = environ; *entry; ++entry) {
        environment.push_back(*entry);
    }
    environment.push_back(nullptr);
    // Its report is not this one's.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const bool spawned =
        ::posix_spawn(&child, executable.c_str(), &actions, nullptr, argv, environment.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The files opened in fresh processes: the benchmark world's, the empty grid of 2048 x 256, and the
// 2048 x 32 grid of 100 quarter rests a cell (a file of 20 MB).
enum TColdFile
{
    cfWorld = 0,
    cfEmptyGrid = 1,
    cfRests = 2
};

std::string WriteColdFile(benchmark::State& state)
{
    const auto kind = static_cast<TColdFile>(state.range(0));
    if (kind == cfWorld) {
        UseWorld(2048, 16);
    } else {
        UseWorld(1, 1);
    }
    const std::string path = BenchFilePath();
    if (kind == cfWorld) {
        WriteFileBytes(path, ScoreFileBytes(*CurrentScore, Version406));
        return path;
    }
    cPartition grid;
    grid.Reset();
    GrowGrid(grid, 2048, kind == cfEmptyGrid ? 256 : 32);
    if (kind == cfRests) {
        FillWithBeats(grid, 100, btRest);
    }
    WriteFileBytes(path, ScoreFileBytes(grid, Version406));
    return path;
}

void OpenInFreshProcess(benchmark::State& state)
{
    const std::string path = WriteColdFile(state);
    const std::string figures = FiguresPath(path);
    double faults = 0;
    double worst = 0;
    double peak = 0;
    for (auto _ : state) {
        ::unlink(figures.c_str());
        double seconds = 0;
        long openFaults = 0;
        double peakMB = 0;
        if (!RunColdOpen(path) || !(std::ifstream(figures) >> seconds >> openFaults >> peakMB)) {
            state.SkipWithError("the fresh process did not open the file");
            break;
        }
        state.SetIterationTime(seconds);
        worst = std::max(worst, seconds);
        peak = std::max(peak, peakMB);
        faults += static_cast<double>(openFaults);
    }
    state.counters["PageFaults"] = benchmark::Counter(faults, benchmark::Counter::kAvgIterations);
    state.counters["WorstMs"] = worst * 1000;
    state.counters["PeakMB"] = peak;
    state.counters["FileMB"] = static_cast<double>(std::filesystem::file_size(path)) / (1 << 20);
    ::unlink(figures.c_str());
    ::unlink(path.c_str());
}
// The time shown is the processor time of the open in the fresh process, every thread's; WorstMs is the
// slowest of the ten, PeakMB the most memory one of the processes held.
BENCHMARK(OpenInFreshProcess)
    ->ArgName("file")
    ->Arg(cfWorld)
    ->Arg(cfEmptyGrid)
    ->Arg(cfRests)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

} // namespace
