#include "score/uAutoBackup.h"

#include "platform/os/CpuTime.h"
#include "platform/os/FileBytes.h"
#include "score/Variables.h"
#include "score/uFichierFST.h"
#include "score/uPartition.h"
#include "score/uSnapshot.h"

#include <exception>
#include <system_error>
#include <utility>

void TBackupJob::Write() noexcept
{
    const double start = ThreadCpuSeconds();
    try {
        WriteFileBytes(Path, BackupFileBytes(*State, Reserved, Chords));
    } catch (const std::exception&) {
        // Out of memory for the file's bytes: the backup written before stays.
    }
    CpuSeconds = ThreadCpuSeconds() - start;
}

std::unique_ptr<TBackupJob> BackupJobOf(const cPartition& score, const cSnapshot& state)
{
    auto job = std::make_unique<TBackupJob>();
    job->Path = BackupPath();
    job->State = std::make_unique<cSnapshot>();
    cSnapshot& copy = *job->State;
    copy.TakeValuesOf(score);
    copy.Cells.reserve(std::size_t(state.BarCount) + 1);
    copy.Cells.emplace_back();
    for (int i = 1; i <= state.BarCount; ++i) {
        copy.Cells.push_back(cHeldBar::ForWriting(state.Cells[std::size_t(i)]));
    }
    job->Reserved = score.Reserved;
    job->Chords = ChordTable;
    return job;
}

cBackupWriter::cBackupWriter(TThreadStarter starter) : starter(std::move(starter))
{
    if (!this->starter) {
        this->starter = [](std::function<void()> work) { return std::thread(std::move(work)); };
    }
}

cBackupWriter::~cBackupWriter()
{
    Finish();
}

bool cBackupWriter::Busy()
{
    if (underWay && ended.load(std::memory_order_acquire)) {
        ClearEnded();
    }
    return underWay;
}

void cBackupWriter::Start(std::unique_ptr<TBackupJob> next)
{
    if (Busy()) {
        std::unique_lock lock(mutex);
        // The thread may have ended since: then it is started again below.
        if (!ended.load(std::memory_order_relaxed)) {
            std::swap(waiting, next);
            lock.unlock();
            // A job that waited in vain is freed here, on the thread that made it.
            return;
        }
    }
    Finish();
    jobs.push_back(std::move(next));
    underWay = true;
    ended.store(false, std::memory_order_relaxed);
    TBackupJob* const first = jobs.back().get();
    try {
        thread = starter([this, first] { WriteJobs(first); });
    } catch (const std::system_error&) {
        // No thread to be had: the backup is written here, as it was before there were threads.
        WriteJobs(first);
    }
}

void cBackupWriter::WriteJobs(TBackupJob* first)
{
    for (TBackupJob* writing = first; writing;) {
        writing->Write();
        const std::lock_guard lock(mutex);
        writing = waiting.get();
        if (waiting) {
            jobs.push_back(std::move(waiting));
        } else {
            ended.store(true, std::memory_order_release);
        }
    }
}

void cBackupWriter::Finish()
{
    if (thread.joinable()) {
        thread.join();
    }
    if (underWay) {
        ClearEnded();
    }
}

void cBackupWriter::ClearEnded()
{
    if (thread.joinable()) {
        thread.join();
    }
    lastCpuSeconds = jobs.back()->CpuSeconds;
    // Freed here: their held beats go back to this thread's pools.
    jobs.clear();
    underWay = false;
}
