// Opening a score file the way the open command does: reading it into a new score, which then replaces
// the current one and is laid out and shown.
#include "bench/support/BenchScoreView.h"
#include "bench/support/BenchScores.h"
#include "platform/os/FileBytes.h"
#include "render/uAffichage.h"
#include "score/Variables.h"
#include "score/uAccord.h"
#include "score/uFichierFST.h"
#include "score/uNote.h"
#include "score/uPartition.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string BenchFilePath()
{
    return (std::filesystem::temp_directory_path() /
            ("bench_OpenScore_" + std::to_string(::getpid()) + ".fs4"))
        .string();
}

// A field of /proc/self/status, in megabytes.
double StatusMB(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::stod(line.substr(field.size() + 1)) / 1024;
        }
    }
    return 0;
}

bool OpenAndShow(const std::string& path)
{
    if (!OpenScoreFile(path)) {
        return false;
    }
    CurrentScore->ResetCursor();
    CurrentScore->AfterLoad();
    return true;
}

// The peak memory of opening the 2048 x 16 benchmark score in a process that never held it: the file is
// written by a child process, since the note and beat pools keep their memory once grown. Runs first in
// its program for the same reason.
void OpenPeakMemory(benchmark::State& state)
{
    const std::string path = BenchFilePath();
    const pid_t child = ::fork();
    if (child == 0) {
        UseWorld(2048, 16);
        ::_exit(WriteFileBytes(path, ScoreFileBytes(*CurrentScore, Version406)) ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        state.SkipWithError("the file could not be written");
        return;
    }
    UseWorld(1, 1);
    const double before = StatusMB("VmRSS");
    for (auto _ : state) {
        if (!OpenAndShow(path)) {
            state.SkipWithError("the file was refused");
        }
    }
    const double peak = StatusMB("VmHWM");
    state.counters["BeforeMB"] = before;
    state.counters["PeakMB"] = peak;
    state.counters["OpenMB"] = peak - before;
    state.counters["FileMB"] = static_cast<double>(std::filesystem::file_size(path)) / (1 << 20);
    // What a beat of a six-string track costs, each object in a pool slot of its own size.
    state.counters["AccordBytes"] = sizeof(cAccord);
    state.counters["NoteBytes"] = sizeof(cNote);
    ::unlink(path.c_str());
    DropWorld();
}
BENCHMARK(OpenPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// An empty grid of 2048 bars and 256 tracks, in single-track view (0) and in the multitrack view with
// every track shown (1).
void OpenGrid(benchmark::State& state)
{
    const std::string path = BenchFilePath();
    {
        UseWorld(1, 1);
        cPartition grid;
        grid.Reset();
        GrowGrid(grid, 2048, 256);
        WriteFileBytes(path, ScoreFileBytes(grid, Version406));
    }
    const BenchScoreView view;
    Affichage->MultitrackView = static_cast<uint8_t>(state.range(0));
    for (auto _ : state) {
        if (!OpenAndShow(path)) {
            state.SkipWithError("the file was refused");
            break;
        }
        state.PauseTiming(); // the next open starts from a new score, as after closing this one
        delete CurrentScore;
        CurrentScore = new cPartition;
        CurrentScore->NewScore();
        state.ResumeTiming();
    }
    state.counters["FileMB"] = static_cast<double>(std::filesystem::file_size(path)) / (1 << 20);
    ::unlink(path.c_str());
}
BENCHMARK(OpenGrid)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
