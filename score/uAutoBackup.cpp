#include "score/uAutoBackup.h"

#include "platform/os/CpuTime.h"
#include "platform/os/FileBytes.h"
#include "score/Variables.h"
#include "score/uFichierFST.h"
#include "score/uPartition.h"
#include "score/uSnapshot.h"
#include "shell/DlgMyMsg.h"
#include "shell/WriteFailure.h"
#include "shell/uTraduction.h"

#include <exception>
#include <system_error>
#include <utility>

namespace {

// Posted by the writer's thread to the writer's window once a write has ended.
constexpr UINT WM_BACKUPWRITTEN = WM_USER + 1;

// Tells the user that backups cannot be written, what, where and why, or that one was written again.
void Tell(const TBackupOutcome& outcome)
{
    if (outcome.Written) {
        ShowMessageBox(Translate("Dlg-Information"),
                       TranslateAboutFile("Gene-SauvegardeAutoRetablie", outcome.Path), MsgIconInformation,
                       false, MsgDefaultOk, MsgButtonOk);
        return;
    }
    std::string text = TranslateWriteFailure("Gene-SauvegardeAutoImpossible", outcome.Path, outcome.Fault);
    if (outcome.OutOfMemory) {
        text += '\n';
        text += Translate("Gene-MemoireInsuffisante");
    }
    ShowErrorMessage(text);
}

} // namespace

void TBackupJob::Write() noexcept
{
    const double start = ThreadCpuSeconds();
    Outcome.Path = Path;
    try {
        Outcome.Written = WriteFileBytes(Path, BackupFileBytes(*State, Reserved, Chords, RecordsWritten));
        Outcome.Fault = LastWriteFault();
    } catch (const std::exception&) {
        // No memory for the file's bytes: the backup written before stays.
        Outcome.OutOfMemory = true;
    }
    CpuSeconds = ThreadCpuSeconds() - start;
}

std::unique_ptr<TBackupJob> BackupJobOf(const cPartition& score, std::shared_ptr<const cSnapshot> state)
{
    for (int i = 1; i <= state->BarCount; ++i) {
        state->Cells[std::size_t(i)]->ReadUnlessWritable();
    }
    auto job = std::make_unique<TBackupJob>();
    job->Path = BackupPath();
    job->State = std::move(state);
    job->Reserved = score.Reserved;
    job->Chords = ChordTable;
    return job;
}

cBackupWriter::cBackupWriter(TThreadStarter starter)
    : starter(std::move(starter)), window(AllocateHWnd([this](TMessage&) { TellNews(); }))
{
    if (!this->starter) {
        this->starter = [](std::function<void()> work) { return std::thread(std::move(work)); };
    }
}

cBackupWriter::~cBackupWriter()
{
    Finish();
    // What is still to be told goes with the writer.
    DeallocateHWnd(window);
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
        {
            const std::lock_guard lock(mutex);
            ++written;
            writing = waiting.get();
            if (waiting) {
                jobs.push_back(std::move(waiting));
            } else {
                ended.store(true, std::memory_order_release);
            }
        }
        PostMessage(window, WM_BACKUPWRITTEN, 0, 0);
    }
}

void cBackupWriter::Finish()
{
    if (thread.joinable()) {
        if (waitObserver) {
            waitObserver();
        }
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
    LookAtWritten();
    lastCpuSeconds = jobs.back()->CpuSeconds;
    // Freed here: their held beats go back to this thread's pools.
    jobs.clear();
    written = 0;
    seen = 0;
    underWay = false;
}

void cBackupWriter::LookAtWritten()
{
    const std::lock_guard lock(mutex);
    for (; seen < written; ++seen) {
        Note(jobs[seen]->Outcome);
    }
}

void cBackupWriter::Report(const TBackupOutcome& outcome)
{
    Note(outcome);
    // Told from the message loop, as the writer's thread's are.
    PostMessage(window, WM_BACKUPWRITTEN, 0, 0);
}

void cBackupWriter::Note(const TBackupOutcome& outcome)
{
    if (outcome.Written != failing) {
        return;
    }
    failing = !outcome.Written;
    // A failure and a success the user was not told of yet cancel out.
    if (news) {
        news.reset();
    } else {
        news = outcome;
    }
}

void cBackupWriter::TellNews()
{
    // Writes that ended are cleared away now rather than at the next backup: their states go.
    if (Busy()) {
        LookAtWritten();
    }
    if (!news) {
        return;
    }
    const TBackupOutcome told = std::move(*news);
    news.reset();
    Tell(told);
}
