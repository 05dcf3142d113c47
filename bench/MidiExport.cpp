// The MIDI file export of the largest score, 2048 bars of sixteen dense tracks: every event
// generated along the play order, written to the file's tracks, and the file saved to the disk.
#include "bench/support/BenchScores.h"
#include "bench/support/ProcessMemory.h"
#include "midi/uMidiImportExport.h"
#include "platform/midi/MidiFile.h"
#include "platform/os/FileBytes.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

namespace {

std::string BenchFilePath()
{
    return (std::filesystem::temp_directory_path() /
            ("bench_MidiExport_" + std::to_string(::getpid()) + ".mid"))
        .string();
}

// The program's memory around an export: resident before it, at its peak and once it is done, the
// score and its undo ring already loaded. Runs first in its program, so that the export's memory is
// not already there from an earlier one.
void ExportMemory(benchmark::State& state)
{
    UseWorld(2048, 16);
    const std::string path = BenchFilePath();
    const double before = ResidentMB();
    ResetPeakResident();
    for (auto _ : state) {
        if (!ExportMidiFile(path))
            state.SkipWithError("the file could not be written");
    }
    const double peak = PeakResidentMB();
    const double after = ResidentMB();
    state.counters["BeforeMB"] = before;
    state.counters["PeakMB"] = peak;
    state.counters["AfterMB"] = after;
    state.counters["KeptMB"] = after - before;
    std::filesystem::remove(path);
}
BENCHMARK(ExportMemory)->Iterations(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void ExportLargestScore(benchmark::State& state)
{
    UseWorld(2048, 16);
    const std::string path = BenchFilePath();
    for (auto _ : state) {
        if (!ExportMidiFile(path))
            state.SkipWithError("the file could not be written");
    }
    std::string bytes;
    ReadFileBytes(path, bytes, std::size_t(1) << 30);
    MidiFile file;
    double events = 0;
    if (file.Parse(bytes))
        for (int track = 0; track < file.TrackCount(); ++track)
            events += double(file.Events(track).size());
    state.counters["FileMB"] = double(bytes.size()) / (1 << 20);
    state.counters["events"] = events;
    std::filesystem::remove(path);
}
BENCHMARK(ExportLargestScore)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace
