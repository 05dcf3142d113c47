#include "platform/audio/PeriodicTimer.h"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Time moves only when a test moves it. It notes each deadline the timer thread sleeps to, so a
// test can wait for the thread to have caught up before it looks or moves time on.
class TFakeClock : public TPeriodicClock
{
public:
    TimePoint Now() override
    {
        std::lock_guard lock(mutex);
        return now;
    }

    void WaitUntil(std::unique_lock<std::mutex>& Lock, std::condition_variable& Wakeup, TimePoint Deadline,
                   const std::function<bool()>& Stopped) override
    {
        {
            std::lock_guard lock(mutex);
            deadlines.push_back(Deadline - start);
            sleeper = {Lock.mutex(), &Wakeup};
            changed.notify_all();
        }
        Wakeup.wait(Lock, [&] { return Stopped() || Now() >= Deadline; });
        std::lock_guard lock(mutex);
        sleeper = {};
    }

    void Advance(std::chrono::milliseconds step)
    {
        TSleeper woken;
        {
            std::lock_guard lock(mutex);
            now += step;
            woken = sleeper;
        }
        // Taking the sleeper's lock first makes sure it is blocked, so the notice is not lost.
        if (woken.wakeup) {
            std::lock_guard lock(*woken.mutex);
            woken.wakeup->notify_all();
        }
    }

    // Waits until the timer thread sleeps to its count-th deadline, with every deadline up to now
    // behind it. The time limit only keeps a broken case from hanging the run.
    std::vector<std::chrono::milliseconds> DeadlinesWhenAsleep(std::size_t count)
    {
        {
            std::unique_lock lock(mutex);
            EXPECT_TRUE(changed.wait_for(lock, 20s, [&] {
                return deadlines.size() >= count && sleeper.wakeup && deadlines.back() > now - start;
            }));
        }
        return Deadlines();
    }

    // The deadlines since the start, in the order the thread slept to them.
    std::vector<std::chrono::milliseconds> Deadlines()
    {
        std::lock_guard lock(mutex);
        std::vector<std::chrono::milliseconds> result;
        for (auto deadline : deadlines)
            result.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(deadline));
        return result;
    }

private:
    struct TSleeper
    {
        std::mutex* mutex = nullptr;
        std::condition_variable* wakeup = nullptr;
    };

    std::mutex mutex;
    std::condition_variable changed;
    const TimePoint start = std::chrono::steady_clock::now();
    TimePoint now = start;
    std::vector<TPeriodicClock::TimePoint::duration> deadlines;
    TSleeper sleeper;
};

using Deadlines = std::vector<std::chrono::milliseconds>;

// The first tick takes time of its own: it does not move the following deadlines (a timer that
// slept one period after each tick would sleep to 24 ms); when it takes longer than periods, the
// ticks missed follow at once.
TEST(PeriodicTimer, SleepsToDeadlinesOnePeriodApart)
{
    struct Case
    {
        std::chrono::milliseconds firstTickTakes;
        Deadlines expected; // once the clock has moved 30 ms in three steps, besides the tick
    };
    const Case cases[] = {
        {4ms, {10ms, 20ms, 30ms, 40ms}},
        {25ms, {10ms, 20ms, 30ms, 40ms, 50ms, 60ms}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstTickTakes.count());
        TFakeClock clock;
        int ticks = 0;
        TPeriodicTimer timer(
            [&] {
                if (++ticks == 1)
                    clock.Advance(c.firstTickTakes);
            },
            clock);
        timer.Start(10ms);
        clock.DeadlinesWhenAsleep(1);
        for (int step = 0; step < 3; ++step)
            clock.Advance(10ms);
        clock.DeadlinesWhenAsleep(c.expected.size());
        timer.Stop();
        EXPECT_EQ(clock.Deadlines(), c.expected);
        EXPECT_EQ(ticks, int(c.expected.size()) - 1);
    }
}

TEST(PeriodicTimer, NewPeriodAppliesAfterTheComingTick)
{
    TFakeClock clock;
    TPeriodicTimer timer([] {}, clock);
    timer.Start(10ms);
    clock.DeadlinesWhenAsleep(1);
    timer.SetPeriod(30ms);
    clock.Advance(10ms);
    EXPECT_EQ(clock.DeadlinesWhenAsleep(2), (Deadlines{10ms, 40ms}));
}

TEST(PeriodicTimer, StartAgainCountsFromNow)
{
    TFakeClock clock;
    int ticks = 0;
    TPeriodicTimer timer([&] { ++ticks; }, clock);
    timer.Start(10ms);
    clock.DeadlinesWhenAsleep(1);
    clock.Advance(6ms);
    timer.Start(10ms);
    EXPECT_EQ(clock.DeadlinesWhenAsleep(2), (Deadlines{10ms, 16ms}));
    clock.Advance(4ms);
    timer.Stop();
    EXPECT_EQ(ticks, 0);
}

// Stopping from inside a tick cannot wait for its own thread: that tick is the last, and the
// timer may be started again at once.
TEST(PeriodicTimer, StopFromInsideATickEndsTheTicks)
{
    TFakeClock clock;
    std::atomic<int> ticks = 0;
    std::promise<void> stopped;
    TPeriodicTimer timer(
        [&] {
            if (++ticks > 1)
                return;
            timer.Stop();
            stopped.set_value();
        },
        clock);
    timer.Start(10ms);
    clock.DeadlinesWhenAsleep(1);
    clock.Advance(10ms);
    ASSERT_EQ(stopped.get_future().wait_for(20s), std::future_status::ready);
    EXPECT_FALSE(timer.Running());
    // The stopped thread sleeps no more: the next sleep seen is the new thread's first.
    timer.Start(10ms);
    EXPECT_EQ(clock.DeadlinesWhenAsleep(2), (Deadlines{10ms, 20ms}));
    timer.Stop();
    EXPECT_EQ(ticks, 1);
}

} // namespace
