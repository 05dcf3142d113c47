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
    if (job && ended.load(std::memory_order_acquire)) {
        ClearEnded();
    }
    return job != nullptr;
}

void cBackupWriter::Start(std::unique_ptr<TBackupJob> next)
{
    Finish();
    job = std::move(next);
    ended.store(false, std::memory_order_relaxed);
    TBackupJob* const writing = job.get();
    try {
        thread = starter([this, writing] {
            writing->Write();
            ended.store(true, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        // No thread to be had: the backup is written here, as it was before there were threads.
        writing->Write();
        ended.store(true, std::memory_order_release);
    }
}

void cBackupWriter::Finish()
{
    if (thread.joinable()) {
        thread.join();
    }
    if (job) {
        ClearEnded();
    }
}

void cBackupWriter::ClearEnded()
{
    if (thread.joinable()) {
        thread.join();
    }
    lastCpuSeconds = job->CpuSeconds;
    // Freed here: its held beats go back to this thread's pools.
    job.reset();
}
