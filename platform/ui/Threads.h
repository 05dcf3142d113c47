#pragma once

#include "platform/ui/Classes.h"

#include <atomic>
#include <functional>
#include <memory>
#include <sys/types.h>
#include <thread>

// Whether the calling thread is the user-interface thread (any thread while no toolkit runs).
bool IsUserInterfaceThread();

// Sets the priority of the thread with that system id as a level relative to normal, from -15
// (idle) to 15 (time critical). Returns false when the system refused it (raising a priority
// needs rights a user may lack); the thread then stays as it was.
bool ApplyThreadPriority(pid_t SystemId, int Level);

// A thread of the program's own. It is made suspended: Start runs Execute on it, once. Freeing
// it asks it to end (Terminate) and waits until it has.
class TThread : public TObject
{
public:
    TThread();
    ~TThread() override;

    void Start();
    // Asks Execute to end; Execute reads Terminated.
    void Terminate() { terminated = true; }
    bool Terminated() const { return terminated; }
    // Returns once Execute has returned, at once when the thread never started. On the
    // user-interface thread it runs the thread's Synchronize calls meanwhile, so a thread that
    // synchronizes as it ends cannot hang the wait.
    void WaitFor();
    // Returns once Done holds or Execute has returned (at once when the thread never started).
    // On the user-interface thread it runs the thread's Synchronize calls meanwhile, so a thread
    // that synchronizes cannot hang the wait. Done is asked again after every Wake; it must take
    // no lock that is held while Wake or Synchronize is called.
    void WaitUntil(const std::function<bool()>& Done);
    // Tells a WaitUntil that what its Done reads may have changed.
    void Wake();

    // The id of the thread while it runs; no thread's id before and after.
    std::thread::id ThreadID() const { return threadId; }

    // Applied at once while the thread runs, else when it starts.
    bool SetPriorityLevel(int Level);

    // From the thread: runs Method on the user-interface thread and returns once it has run; an
    // exception it raises comes back here. On the user-interface thread itself it simply runs.
    void Synchronize(const std::function<void()>& Method);

protected:
    virtual void Execute() = 0;

private:
    // Shared with the queued calls that hand a Synchronize to the user-interface thread, which
    // may arrive after the thread object is gone.
    struct TSync;

    std::shared_ptr<TSync> sync;
    std::thread thread;
    std::atomic<bool> terminated = false;
    // Set by the thread itself, so that it knows its id from its first step on.
    std::atomic<std::thread::id> threadId;
    std::atomic<pid_t> systemId = 0;
    std::atomic<int> priority = 0;
};
