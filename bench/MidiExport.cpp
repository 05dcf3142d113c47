// The MIDI file export of the largest score, 2048 bars of sixteen dense tracks: every event
// generated along the play order, written to the file's tracks, and the file saved to the disk.
#include "bench/support/BenchScores.h"
#include "midi/uMidiImportExport.h"
#include "platform/midi/MidiFile.h"
#include "platform/os/FileBytes.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

namespace {

void ExportLargestScore(benchmark::State& state)
{
    UseWorld(2048, 16);
    const std::string path =
        (std::filesystem::temp_directory_path() / ("bench_MidiExport_" + std::to_string(::getpid()) + ".mid"))
            .string();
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
BENCHMARK(ExportLargestScore)->Unit(benchmark::kMillisecond);

} // namespace
