// The automatic backup's job as a change that asks for one takes it on the window's thread, from the
// undo ring's state of the 2048 x 256 grid of single notes, four a cell, opened from its file (the
// cells stay in the file's bytes) after a fret typed into bar 1 (what 0), then every bar's cells read
// (1), or track 8 deleted (2: every bar is the opened one but for its tracks). What the job allocates
// and the page faults it takes are counted a job.
#include "bench/allocations/CountedAllocations.h"
#include "bench/support/BenchScores.h"
#include "bench/support/ProcessMemory.h"
#include "platform/os/CpuTime.h"
#include "score/Variables.h"
#include "score/uAutoBackup.h"
#include "score/uFichierFST.h"
#include "score/uMesurePiste.h"
#include "score/uNote.h"
#include "score/uPartition.h"
#include "score/uSnapshot.h"
#include "score/uUndoRedo.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

void BackupJobOfOpenedGrid(benchmark::State& state)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("bench_BackupJob_" + std::to_string(::getpid()) + ".fs4"))
            .string();
    if (!WriteGridByChild(path, 256, 4, btNotes)) {
        state.SkipWithError("the file could not be written");
        return;
    }
    UseWorld(1, 1);
    if (!OpenScoreFile(path)) {
        state.SkipWithError("the file was refused");
        return;
    }
    CurrentScore->ResetCursor();
    CurrentScore->AfterLoad();
    UndoRedo->Restart();
    cMesurePiste& cell = *CurrentScore->CellAt(1, 1);
    cell.FirstBeat->NoteAt(1).Fret = 3;
    cell.MarkChanged();
    UndoRedo->PushSnapshot(false, ccMarked);
    if (state.range(0) == 2) {
        UndoRedo->PushSnapshot(false, ChangeWorld(weTrackDeleted, 1));
    }
    const std::shared_ptr<cSnapshot> shown = UndoRedo->Snapshots[1];
    if (state.range(0) == 1) {
        for (int i = 1; i <= shown->BarCount; ++i) {
            shown->Cells[std::size_t(i)]->Cells();
        }
    }
    long allocated = 0;
    long faults = 0;
    for (auto _ : state) {
        const long allocationsBefore = AllocationsSoFar();
        const long faultsBefore = ThreadPageFaults();
        std::unique_ptr<TBackupJob> job = BackupJobOf(*CurrentScore, shown);
        allocated += AllocationsSoFar() - allocationsBefore;
        faults += ThreadPageFaults() - faultsBefore;
        state.PauseTiming();
        job.reset();
        state.ResumeTiming();
    }
    state.counters["Allocations"] = double(allocated) / double(state.iterations());
    state.counters["Faults"] = double(faults) / double(state.iterations());
    ::unlink(path.c_str());
    DropWorld();
}
BENCHMARK(BackupJobOfOpenedGrid)
    ->ArgName("what")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(20)
    ->Unit(benchmark::kMicrosecond);

} // namespace
