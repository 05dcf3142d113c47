/*
 * Runs a tick function on a thread of its own against a clock that can be replaced. Start makes a
 * state block shared with the thread, the setters change both the timer's own copy and that block,
 * and Stop raises a flag in it and wakes the thread. The block's mutex is released during a tick,
 * so a tick may itself call Stop or the setters.
 */
#include "platform/audio/PeriodicTimer.h"

#include "platform/ui/Threads.h"

#include <unistd.h>

namespace {

class TSteadyPeriodicClock : public TPeriodicClock
{
public:
    TimePoint Now() override { return std::chrono::steady_clock::now(); }
    void WaitUntil(std::unique_lock<std::mutex>& Lock, std::condition_variable& Wakeup, TimePoint Deadline,
                   const std::function<bool()>& Stopped) override
    {
        Wakeup.wait_until(Lock, Deadline, Stopped);
    }
};

} // namespace

TPeriodicClock& SteadyPeriodicClock()
{
    static TSteadyPeriodicClock clock;
    return clock;
}

struct TPeriodicTimer::TState
{
    TState(TTick tick, TPeriodicClock& clock, std::chrono::milliseconds period, int priority)
        : tick(std::move(tick)), clock(clock), period(period), priority(priority)
    {
    }

    // A copy of its own, so a detached thread can finish its tick after the timer is gone; the
    // clock is a reference and must outlive the thread.
    const TTick tick;
    TPeriodicClock& clock;
    std::mutex mutex;
    std::condition_variable wakeup;
    // Guarded by mutex.
    std::chrono::milliseconds period;
    int priority;
    bool stopping = false;
};

TPeriodicTimer::TPeriodicTimer(TTick Tick, TPeriodicClock& Clock) : tick(std::move(Tick)), clock(Clock) {}

TPeriodicTimer::~TPeriodicTimer()
{
    Stop();
}

void TPeriodicTimer::Start(std::chrono::milliseconds Period)
{
    // Assigning to a std::thread that is still joinable ends the program, so the old thread is
    // joined or detached first.
    Stop();
    period = Period;
    state = std::make_shared<TState>(tick, clock, period, priority);
    thread = std::thread(Run, state);
}

void TPeriodicTimer::Stop()
{
    if (!state)
        return;
    {
        // Set under the lock, or the thread could test the flag, miss the notification and sleep
        // on until its deadline.
        std::lock_guard lock(state->mutex);
        state->stopping = true;
    }
    state->wakeup.notify_all();
    // A thread cannot join itself, so a stop from inside a tick lets it go; its own reference
    // keeps the state alive until Run returns.
    if (thread.get_id() == std::this_thread::get_id())
        thread.detach();
    else
        thread.join();
    state.reset();
}

void TPeriodicTimer::SetPeriod(std::chrono::milliseconds Period)
{
    period = Period;
    if (state) {
        std::lock_guard lock(state->mutex);
        state->period = Period;
    }
}

void TPeriodicTimer::SetPriority(int Level)
{
    priority = Level;
    if (state) {
        std::lock_guard lock(state->mutex);
        state->priority = Level;
    }
}

void TPeriodicTimer::Run(std::shared_ptr<TState> State)
{
    std::unique_lock lock(State->mutex);
    auto deadline = State->clock.Now() + State->period;
    int applied = 0;
    while (!State->stopping) {
        State->clock.WaitUntil(lock, State->wakeup, deadline, [&] { return State->stopping; });
        // A wait may end early without a reason; only a deadline that has come makes a tick.
        if (State->stopping || State->clock.Now() < deadline)
            continue;
        // Counted from the old deadline, not from now: with a period of 10 ms and a first tick
        // lasting from 10 to 35, the ticks due at 20 and 30 follow at once and the next waits for
        // 40.
        deadline += State->period;
        const int priority = State->priority;
        lock.unlock();
        if (priority != applied) {
            ApplyThreadPriority(gettid(), priority);
            applied = priority;
        }
        State->tick();
        lock.lock();
    }
}
