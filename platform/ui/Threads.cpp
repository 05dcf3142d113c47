#include "platform/ui/Threads.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <sys/resource.h>
#include <unistd.h>

bool IsUserInterfaceThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return !application || QThread::currentThread() == application->thread();
}

// A thread's niceness spans 40 steps against the 31 levels: each level is five steps, so a
// raised level is felt against the other threads of a busy machine.
bool ApplyThreadPriority(pid_t SystemId, int Level)
{
    const int niceness = std::clamp(-5 * Level, -20, 19);
    return setpriority(PRIO_PROCESS, id_t(SystemId), niceness) == 0;
}

struct TThread::TSync
{
    std::mutex mutex;
    std::condition_variable changed;
    // The Synchronize call waiting to run, and what it raised.
    const std::function<void()>* pending = nullptr;
    std::exception_ptr raised;
    bool finished = false;

    // On the user-interface thread, with Lock held: runs the waiting call, if any.
    void RunPending(std::unique_lock<std::mutex>& Lock)
    {
        if (!pending)
            return;
        const std::function<void()>* method = pending;
        Lock.unlock();
        std::exception_ptr error;
        try {
            (*method)();
        } catch (...) {
            error = std::current_exception();
        }
        Lock.lock();
        raised = error;
        pending = nullptr;
        changed.notify_all();
    }
};

TThread::TThread() : sync(std::make_shared<TSync>()) {}

TThread::~TThread()
{
    Terminate();
    WaitFor();
}

void TThread::Start()
{
    if (thread.joinable())
        return;
    thread = std::thread([this] {
        threadId = std::this_thread::get_id();
        systemId = gettid();
        if (const int level = priority)
            ApplyThreadPriority(systemId, level);
        Execute();
        // The system gives an ended thread's id to the next thread it makes.
        threadId = std::thread::id();
        const std::lock_guard lock(sync->mutex);
        sync->finished = true;
        sync->changed.notify_all();
    });
}

void TThread::WaitFor()
{
    if (!thread.joinable())
        return;
    if (IsUserInterfaceThread())
        WaitUntil([] { return false; });
    thread.join();
}

void TThread::WaitUntil(const std::function<bool()>& Done)
{
    if (!thread.joinable())
        return;
    const bool runsSynchronize = IsUserInterfaceThread();
    std::unique_lock lock(sync->mutex);
    for (;;) {
        if (runsSynchronize)
            sync->RunPending(lock);
        if (sync->finished || Done())
            return;
        sync->changed.wait(lock);
    }
}

void TThread::Wake()
{
    const std::lock_guard lock(sync->mutex);
    sync->changed.notify_all();
}

bool TThread::SetPriorityLevel(int Level)
{
    priority = Level;
    const pid_t id = systemId;
    return id == 0 || ApplyThreadPriority(id, Level);
}

void TThread::Synchronize(const std::function<void()>& Method)
{
    if (IsUserInterfaceThread()) {
        Method();
        return;
    }
    std::unique_lock lock(sync->mutex);
    sync->pending = &Method;
    sync->changed.notify_all(); // a WaitFor on the user-interface thread runs it
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [state = sync] {
            std::unique_lock lock(state->mutex);
            state->RunPending(lock);
        },
        Qt::QueuedConnection);
    sync->changed.wait(lock, [this] { return !sync->pending; });
    if (std::exception_ptr error = std::exchange(sync->raised, nullptr))
        std::rethrow_exception(error);
}
