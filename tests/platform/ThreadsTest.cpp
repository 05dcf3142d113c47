/*
 * Checks starting, stopping, waiting, calls handed to the user interface thread, and priority,
 * using a thread whose body is a lambda. The test runs on the user interface thread and reads what
 * the body left in captured variables once a wait or a flag says it is there.
 */
#include "platform/ui/Threads.h"

#include "PumpMessages.h"

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// A thread that runs the given body.
class TBodyThread : public TThread
{
public:
    explicit TBodyThread(std::function<void(TBodyThread&)> body) : body(std::move(body)) {}
    ~TBodyThread() override
    {
        // The thread must have ended before this destructor returns, because the body it runs is a
        // member destroyed right after.
        Terminate();
        WaitFor();
    }

protected:
    void Execute() override { body(*this); }

private:
    std::function<void(TBodyThread&)> body;
};

TEST(Thread, RunsOnlyOnceStartedAndEndsWhenAsked)
{
    std::atomic<int> rounds = 0;
    {
        // This thread is never started, so its destructor also shows that waiting for such a
        // thread returns.
        TBodyThread never([&](TBodyThread&) { ++rounds; });
    }
    EXPECT_EQ(rounds, 0);

    TBodyThread looping([&](TBodyThread& self) {
        while (!self.Terminated())
            ++rounds;
    });
    looping.Start();
    // The request may come before the first round, so the count can be 0; the test only asks that
    // it stands still after the wait.
    looping.Terminate();
    looping.WaitFor();
    const int counted = rounds;
    looping.WaitFor(); // a second wait returns at once
    EXPECT_EQ(rounds, counted);
}

TEST(Thread, SynchronizeRunsOnTheUserInterfaceThreadAlsoWhileItWaitsForTheThread)
{
    ASSERT_TRUE(IsUserInterfaceThread());
    bool ranOnUserInterface = false;
    std::atomic<bool> workerIsElsewhere = true;
    TBodyThread thread([&](TBodyThread& self) {
        workerIsElsewhere = !IsUserInterfaceThread();
        // A plain bool is enough, since the user interface thread both writes it in this call and
        // reads it after the wait.
        self.Synchronize([&] { ranOnUserInterface = IsUserInterfaceThread(); });
    });
    thread.Start();
    thread.WaitFor(); // would hang if the wait did not run the call
    EXPECT_TRUE(workerIsElsewhere);
    EXPECT_TRUE(ranOnUserInterface);
}

TEST(Thread, SynchronizeRunsFromTheMessageLoopAndHandsBackWhatItRaised)
{
    std::atomic<bool> caught = false;
    std::atomic<bool> done = false;
    TBodyThread thread([&](TBodyThread& self) {
        try {
            self.Synchronize([] { throw std::runtime_error("refused"); });
        } catch (const std::runtime_error&) {
            caught = true;
        }
        // Set last, so that the outcome of the catch is settled when the pumping below stops.
        done = true;
    });
    thread.Start();
    ASSERT_TRUE(PumpMessagesUntil([&] { return done.load(); }));
    EXPECT_TRUE(caught);
}

TEST(Thread, APriorityGivenBeforeTheStartIsAppliedAsTheThreadBegins)
{
    std::atomic<int> niceness = 0;
    // On Linux each thread has its own niceness, so the thread id is asked for, from inside the
    // thread itself.
    TBodyThread thread([&](TBodyThread&) { niceness = getpriority(PRIO_PROCESS, id_t(gettid())); });
    EXPECT_TRUE(thread.SetPriorityLevel(-2)); // lowering needs no rights: 2 levels of 5 steps
    thread.Start();
    thread.WaitFor();
    EXPECT_EQ(niceness, 10);
}

} // namespace
