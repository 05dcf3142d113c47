// What a beat costs in memory: a large file of the smallest beats a file can hold (a flags byte, a
// duration byte and a strings byte each) is opened once, and the memory the open took is divided by
// the beats it made. The pools keep their blocks for the life of the program, so only the first open
// in a process shows what the heap had to grow by: each benchmark runs one iteration.
#include "bench/support/ProcessMemory.h"
#include "score/Variables.h"
#include "score/uFichierFST.h"
#include "score/uFluxBinaire.h"
#include "score/uPartition.h"
#include "score/uPiste.h"
#include "shell/uConfig.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>
#include <string>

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

void OpenMinimalBeats(benchmark::State& state)
{
    Config = new cConfig;
    const std::string file = MinimalBeatFile();
    if (file.empty()) {
        state.SkipWithError("the grid's cell records are not where the generator expects them");
        delete Config;
        Config = nullptr;
        return;
    }
    const double beats = double{Bars} * Tracks * BeatsPerCell;
    for (auto _ : state) {
        const std::size_t beatsBefore = TObjectPool<cAccord>::InUse();
        const std::size_t notesBefore = TObjectPool<cNote>::InUse();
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
        const double pooled =
            static_cast<double>(TObjectPool<cAccord>::InUse() - beatsBefore) * sizeof(cAccord) +
            static_cast<double>(TObjectPool<cNote>::InUse() - notesBefore) * sizeof(cNote);
        state.counters["FileMB"] = static_cast<double>(file.size()) / (1 << 20);
        state.counters["BeatSize"] = sizeof(cAccord);
        state.counters["PoolBytesPerBeat"] = pooled / beats;
        state.counters["HeapBytesPerBeat"] = static_cast<double>(HeapInUse() - heapBefore) / beats;
        state.counters["PeakMB"] = PeakResidentMB() - rssBefore;
        state.PauseTiming(); // freeing the score is not part of opening it
        score.reset();
        ClipboardScore = nullptr;
        state.ResumeTiming();
    }
    delete Config;
    Config = nullptr;
}
BENCHMARK(OpenMinimalBeats)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
