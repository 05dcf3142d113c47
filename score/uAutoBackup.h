#pragma once

#include "platform/os/FileBytes.h"
#include "platform/ui/Messages.h"
#include "score/uDiagramme.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class cCellRecords;
class cPartition;
class cSnapshot;

// The automatic backup of the current score, every so many changes. Writing a large score takes far
// longer than an edit, so it is not written on the window's thread: at the change, the undo ring's state
// of the score is shared with it, which costs the same whatever the score's size, and a thread of its
// own writes that state while the user goes on.

// What became of the write of a backup.
struct TBackupOutcome
{
    std::string Path;
    bool Written = false;
    // Why it was not, as far as the system told; or that no memory was left for the file's bytes.
    WriteFault Fault = WriteFault::None;
    bool OutOfMemory = false;
};

// A backup to write: the state and what the file takes besides it. The writer's thread only reads it,
// and it is freed on the thread that made it, as the beats it holds come from that thread's pools.
struct TBackupJob
{
    std::string Path;
    // The undo ring's own state, which nothing changes but the cursor's numbers (which a file does not
    // hold) and the reading of its cells from a file's records, which a writer finds as it was or as it
    // became (cHeldBar::CellsToWrite).
    std::shared_ptr<const cSnapshot> State;
    // The file records the writer's thread wrote cells from, kept until the job is freed.
    std::vector<std::shared_ptr<const cCellRecords>> RecordsWritten;
    uint8_t Reserved = 0;
    std::vector<ChordRecord> Chords;
    // The processor time the write took on its thread, in seconds.
    double CpuSeconds = 0;
    TBackupOutcome Outcome;

    // Writes the file through a temporary renamed over it, so that a crash or a failure at any point
    // leaves the backup written before; what became of it is kept in Outcome.
    void Write() noexcept;
};

// The job of the backup file of the score, from the ring's state of it (which must hold what the score
// holds), which the job shares rather than copies. Cells of the state still in a file's records are
// written from those; only records of an older format are read first. May throw std::bad_alloc.
std::unique_ptr<TBackupJob> BackupJobOf(const cPartition& score, std::shared_ptr<const cSnapshot> state);

// Writes one backup at a time on a thread of its own; only the thread that made it uses it. A backup
// asked for while one is being written waits its turn, in the place of any that waited before it (a
// later state holds all an earlier one would write), and the same thread writes it next: the last
// change that asked for a backup is in the file once the writes end, whether or not another change
// comes after it.
//
// A backup that cannot be written leaves the last one written where it is, and the user is told, on
// the thread that made the writer, from its message loop: once when backups start to fail, not again
// while they keep failing, and once when one is written again. The next backup due tries again.
class cBackupWriter
{
public:
    // Starts a thread running the work; may throw std::system_error, as when the system is out of
    // threads or memory.
    using TThreadStarter = std::function<std::thread(std::function<void()>)>;

    explicit cBackupWriter(TThreadStarter starter = nullptr);
    cBackupWriter(const cBackupWriter&) = delete;
    cBackupWriter& operator=(const cBackupWriter&) = delete;
    // Waits for the write under way.
    ~cBackupWriter();

    // Whether a write is still under way. One that has ended is cleared away.
    bool Busy();
    // Writes the job on a thread of its own, or after the write under way on its thread, without
    // waiting. When no thread can be started the job is written here and now.
    void Start(std::unique_ptr<TBackupJob> job);
    // Waits for the writes under way and waiting: before the backup file is written on this thread,
    // read or deleted.
    void Finish();
    // The processor time the last write that ended took on its thread, in seconds.
    double LastWriteCpuSeconds() const { return lastCpuSeconds; }
    // What became of a backup written on this thread rather than the writer's, told as theirs are.
    void Report(const TBackupOutcome& outcome);
    // For tests: called on this thread each time it is about to wait for a write under way.
    void SetWaitObserver(std::function<void()> observer) { waitObserver = std::move(observer); }

private:
    TThreadStarter starter;
    std::thread thread;
    // The jobs the thread took, in the order written; freed on this thread once it has ended, as
    // their held beats belong to this thread's pools.
    std::vector<std::unique_ptr<TBackupJob>> jobs;
    // Guards jobs, waiting and written while the thread runs, and the thread's decision to end.
    std::mutex mutex;
    std::unique_ptr<TBackupJob> waiting;
    // How many of the jobs have been written, and how many of those this thread has looked at.
    std::size_t written = 0;
    std::size_t seen = 0;
    // Whether jobs were started and not yet cleared away; read and written on this thread only.
    bool underWay = false;
    std::atomic<bool> ended{true};
    double lastCpuSeconds = 0;
    // The window the writer's thread posts to once a write has ended, for this thread to tell what
    // became of it from its message loop.
    const HWND window;
    // This thread's only: whether the user was last told that backups cannot be written, and what
    // the user is still to be told of.
    bool failing = false;
    std::optional<TBackupOutcome> news;
    std::function<void()> waitObserver;

    // The thread's work: the first job, then each that waited, until none waits.
    void WriteJobs(TBackupJob* first);
    void ClearEnded();
    // Looks at the outcomes of the writes that have ended since last time.
    void LookAtWritten();
    void Note(const TBackupOutcome& outcome);
    void TellNews();
};
