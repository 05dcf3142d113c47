#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// The time a periodic timer keeps. Tests put a clock of their own in its place, so that no test
// waits for real time to pass.
class TPeriodicClock
{
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~TPeriodicClock() = default;

    virtual TimePoint Now() = 0;
    // Blocks the timer's thread until Deadline has come or Stopped holds. Lock is held on entry and
    // on return and released while blocked; Wakeup is notified under Lock whenever Stopped may
    // have changed.
    virtual void WaitUntil(std::unique_lock<std::mutex>& Lock, std::condition_variable& Wakeup,
                           TimePoint Deadline, const std::function<bool()>& Stopped) = 0;
};

// The machine's steady clock.
TPeriodicClock& SteadyPeriodicClock();

// Calls a function on a thread of its own once every period. The thread sleeps to absolute
// deadlines, each one period after the one before, so the time a tick takes does not delay the
// following ones; ticks that fall due while one still runs follow at once, none is lost.
class TPeriodicTimer
{
public:
    using TTick = std::function<void()>;

    explicit TPeriodicTimer(TTick Tick, TPeriodicClock& Clock = SteadyPeriodicClock());
    ~TPeriodicTimer();
    TPeriodicTimer(const TPeriodicTimer&) = delete;
    TPeriodicTimer& operator=(const TPeriodicTimer&) = delete;

    // Starts ticking one Period from now; a running timer starts again.
    void Start(std::chrono::milliseconds Period);
    // From another thread, returns once the ticking thread has ended, so the tick never runs
    // again. From inside a tick, that tick is the last: the thread ends as it returns.
    void Stop();
    bool Running() const { return state != nullptr; }

    // Applies from the coming tick on: the deadline after it lies one new period later.
    void SetPeriod(std::chrono::milliseconds Period);
    // The thread's priority as a level relative to normal, from -15 (idle) to 15 (time
    // critical). A level the system does not permit leaves the thread as it is.
    void SetPriority(int Level);

private:
    struct TState;
    static void Run(std::shared_ptr<TState> State);

    TTick tick;
    TPeriodicClock& clock;
    std::chrono::milliseconds period{0};
    int priority = 0;
    // Shared with the ticking thread, which outlives a stop from inside a tick.
    std::shared_ptr<TState> state;
    std::thread thread;
};
