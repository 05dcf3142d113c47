// What a beat and a cell cost in memory: a large file of the smallest beats a file can hold (a flags
// byte, a duration byte and a strings byte each), or a large grid of empty cells, is opened once, and
// the memory the open took is divided by the beats or the cells it made. The pools keep their blocks
// for the life of the program, so only the first open in a process shows what the heap had to grow
// by: each benchmark runs one iteration.
#include "bench/support/ProcessMemory.h"
#include "platform/os/FileBytes.h"
#include "score/Variables.h"
#include "score/uFichierFST.h"
#include "score/uFluxBinaire.h"
#include "score/uPartition.h"
#include "score/uPiste.h"
#include "shell/uConfig.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <malloc.h>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Bars = 2048;
constexpr int Tracks = 16;
constexpr int BeatsPerCell = 127;

std::size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

// A score of the given grid as an open gets it before reading the file's records.
std::unique_ptr<cPartition> GridScore(int bars, int tracks)
{
    auto score = std::make_unique<cPartition>();
    ClipboardScore = score.get(); // not the shown score: no window state follows it
    score->Reset();
    score->BulkLoad = 1;
    while (score->BarCount < bars) {
        score->InsertBarAfter(score->FirstBar);
    }
    while (score->TrackCount < tracks) {
        score->InsertTrackAfter(score->FirstTrack);
    }
    score->InitAllBars();
    score->InitAllTracks();
    score->BulkLoad = 0;
    score->RebuildBarTable();
    score->RebuildTrackTable();
    // Tracks made by the track commands always have a port and a channel; a file must name them.
    int channel = 0;
    for (cPiste* track = score->FirstTrack; track; track = track->Next) {
        track->Port = 1;
        track->Channel = track->EffectChannel = channel++ % MidiChannelCount + 1;
    }
    return score;
}

// The file: a grid written with one beat of notes and no notes per cell, each cell record (a beat
// count of 1 and the beat's three bytes) then replaced by one of BeatsPerCell such beats. The cell
// records are the last thing before the chord table, which holds only its count.
std::string MinimalBeatFile()
{
    std::string grid;
    {
        auto score = GridScore(Bars, Tracks);
        for (cMesure* bar = score->FirstBar; bar; bar = bar->Next) {
            for (cMesurePiste* cell = bar->FirstCell; cell; cell = cell->NextInBar) {
                cell->FirstBeat->Status = btNotes;
            }
        }
        grid = ScoreFileBytes(*score, Version406);
        ClipboardScore = nullptr;
    }
    const std::string oneBeatCell("\x01\x00\x00\x00\x00\x00\x00", 7);
    const std::size_t cells = std::size_t{Bars} * Tracks;
    const std::size_t chordTable = 4;
    const std::size_t cellsStart = grid.size() - chordTable - cells * oneBeatCell.size();
    TFileWriter fullCell;
    fullCell.Int32(BeatsPerCell);
    for (int i = 0; i < BeatsPerCell; ++i) {
        fullCell.Byte(0);       // flags: a beat of notes, no parts
        fullCell.SignedByte(0); // a quarter
        fullCell.Byte(0);       // no string holds a note
    }
    std::string file = grid.substr(0, cellsStart);
    for (std::size_t c = 0; c < cells; ++c) {
        if (grid.compare(cellsStart + c * oneBeatCell.size(), oneBeatCell.size(), oneBeatCell) != 0) {
            return {};
        }
        file += fullCell.Bytes;
    }
    file += grid.substr(grid.size() - chordTable);
    return file;
}

// The bytes of the model's objects in the pools, each at its size.
double PooledBytes()
{
    const auto bytes = [](auto pool, std::size_t size) { return static_cast<double>(pool()) * double(size); };
    return bytes(TObjectPool<cMesurePiste>::InUse, sizeof(cMesurePiste)) +
           bytes(TObjectPool<TBeatRow>::InUse, sizeof(TBeatRow)) +
           bytes(TObjectPool<cAccord>::InUse, sizeof(cAccord)) +
           bytes(TObjectPool<TBeatParts>::InUse, sizeof(TBeatParts)) +
           bytes(TObjectPool<cEffets_Accord>::InUse, sizeof(cEffets_Accord)) +
           bytes(TObjectPool<cNote>::InUse, sizeof(cNote)) +
           bytes(TObjectPool<cEffets_Note>::InUse, sizeof(cEffets_Note));
}

// Opens the file once per iteration and sets the counters of what it took, per unit (the beats or
// the cells it holds): in the pools and on the heap.
void MeasureOpen(benchmark::State& state, const std::string& file, double units, const std::string& unit)
{
    for (auto _ : state) {
        const double pooledBefore = PooledBytes();
        const std::size_t heapBefore = HeapInUse();
        const double rssBefore = ResidentMB();
        ResetPeakResident();
        std::vector<ChordRecord> chords;
        auto score = std::make_unique<cPartition>();
        ClipboardScore = score.get();
        score->Reset();
        if (!ReadScoreFile(*score, file, chords).empty()) {
            state.SkipWithError("the file was refused");
            break;
        }
        const double pooled = PooledBytes() - pooledBefore;
        state.counters["FileMB"] = static_cast<double>(file.size()) / (1 << 20);
        state.counters["BeatSize"] = sizeof(cAccord);
        state.counters["CellSize"] = sizeof(cMesurePiste);
        state.counters["PoolBytesPer" + unit] = pooled / units;
        state.counters["HeapBytesPer" + unit] = static_cast<double>(HeapInUse() - heapBefore) / units;
        state.counters["PeakMB"] = PeakResidentMB() - rssBefore;
        state.PauseTiming(); // freeing the score is not part of opening it
        score.reset();
        ClipboardScore = nullptr;
        state.ResumeTiming();
    }
}

void OpenMinimalBeats(benchmark::State& state)
{
    Config = new cConfig;
    const std::string file = MinimalBeatFile();
    if (file.empty()) {
        state.SkipWithError("the grid's cell records are not where the generator expects them");
    } else {
        MeasureOpen(state, file, double{Bars} * Tracks * BeatsPerCell, "Beat");
    }
    delete Config;
    Config = nullptr;
}
BENCHMARK(OpenMinimalBeats)->Iterations(1)->Unit(benchmark::kMillisecond);

// The empty grid of 2048 bars and 256 tracks as the program writes it: each cell holds the one empty
// beat of a new cell, the smallest a cell can be. Pool and heap bytes are of the score alone, without
// the undo ring's first state; PeakMB is the process's first open only when this benchmark runs alone.
void OpenEmptyCells(benchmark::State& state)
{
    constexpr int gridBars = 2048;
    constexpr int gridTracks = 256;
    Config = new cConfig;
    // Written by a child process: a grid made here would leave the pools grown for the open.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("bench_BeatMemory_" + std::to_string(::getpid()) + ".fs4"))
            .string();
    const pid_t child = ::fork();
    if (child == 0) {
        auto grid = GridScore(gridBars, gridTracks);
        ::_exit(WriteFileBytes(path, ScoreFileBytes(*grid, Version406)) ? 0 : 1);
    }
    int status = 0;
    std::string file;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0 || ReadFileBytes(path, file, std::size_t(1) << 30) != ReadOutcome::Read) {
        state.SkipWithError("the file could not be written");
    } else {
        MeasureOpen(state, file, double{gridBars} * gridTracks, "Cell");
    }
    ::unlink(path.c_str());
    delete Config;
    Config = nullptr;
}
BENCHMARK(OpenEmptyCells)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
