#include "audio/MMTimer.h"

#include "FakeTimerService.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Each client notes the 25 ms ticks at which it was called.
class SharedTimer : public ::testing::Test
{
protected:
    ~SharedTimer() override
    {
        for (TSharedTimerClient* client : clients)
            RemoveSharedTimerClient(client);
    }

    struct TCalls
    {
        int tick = 0;
        std::vector<int> at;
    };

    TSharedTimerClient* Add(int interval, bool paused, TCalls& calls)
    {
        clients.push_back(AddSharedTimerClient(interval, paused, &Note, &calls));
        return clients.back();
    }

    // Ticks the 25 ms timer count times; each client's tick count moves with it.
    void Tick(int count, std::initializer_list<TCalls*> calls)
    {
        for (int i = 0; i < count; ++i) {
            for (TCalls* c : calls)
                ++c->tick;
            service.Fire();
        }
    }

    static void Note(TSharedTimerClient*, void* data)
    {
        auto& calls = *static_cast<TCalls*>(data);
        calls.at.push_back(calls.tick);
    }

    TFakeTimerService service;
    std::vector<TSharedTimerClient*> clients;
};

// The elapsed time grows in 25 ms steps and is compared with the interval by at least.
TEST_F(SharedTimer, CallsEachClientAtItsInterval)
{
    const struct
    {
        int interval;
        std::vector<int> ticks;
    } cases[] = {
        {10, {1, 2, 3, 4, 5, 6}},
        {25, {1, 2, 3, 4, 5, 6}},
        {26, {2, 4, 6}},
        {60, {3, 6}},
        {75, {3, 6}},
        {100, {4}},
    };
    for (const auto& c : cases) {
        TCalls calls;
        Add(c.interval, false, calls);
        ASSERT_EQ(service.Events().size(), 1u);
        EXPECT_EQ(service.Events().begin()->second.PeriodMs, 25);
        Tick(6, {&calls});
        EXPECT_EQ(calls.at, c.ticks) << c.interval;
        RemoveSharedTimerClient(clients.back());
        clients.pop_back();
    }
}

TEST_F(SharedTimer, PausedClientWaitsForAsManyResumes)
{
    TCalls calls;
    TSharedTimerClient* client = Add(50, true, calls);
    Tick(4, {&calls});
    PauseSharedTimerClient(client);
    ResumeSharedTimerClient(client);
    Tick(2, {&calls});
    EXPECT_TRUE(calls.at.empty());
    ResumeSharedTimerClient(client);
    Tick(2, {&calls});
    EXPECT_EQ(calls.at, (std::vector<int>{8}));
    // A resume too many changes nothing.
    ResumeSharedTimerClient(client);
    PauseSharedTimerClient(client);
    Tick(2, {&calls});
    EXPECT_EQ(calls.at, (std::vector<int>{8}));
}

// Pausing and a new interval both start the count again.
TEST_F(SharedTimer, PauseAndNewIntervalRestartTheCount)
{
    TCalls calls;
    TSharedTimerClient* client = Add(75, false, calls);
    Tick(2, {&calls});
    PauseSharedTimerClient(client);
    ResumeSharedTimerClient(client);
    Tick(3, {&calls});
    SetSharedTimerClientInterval(client, 50);
    Tick(1, {&calls});
    SetSharedTimerClientInterval(client, 50);
    Tick(2, {&calls});
    EXPECT_EQ(calls.at, (std::vector<int>{5, 8}));
}

TEST_F(SharedTimer, RunsWhileItHasClients)
{
    TCalls first, second;
    TSharedTimerClient* a = Add(25, false, first);
    Add(50, false, second);
    Tick(2, {&first, &second});
    EXPECT_EQ(first.at, (std::vector<int>{1, 2}));
    EXPECT_EQ(second.at, (std::vector<int>{2}));

    RemoveSharedTimerClient(a);
    clients.erase(clients.begin());
    EXPECT_EQ(service.Events().size(), 1u);
    RemoveSharedTimerClient(clients.back());
    clients.pop_back();
    EXPECT_TRUE(service.Events().empty());
    // A client already gone changes nothing.
    RemoveSharedTimerClient(a);
    PauseSharedTimerClient(a);

    Add(25, false, first);
    ASSERT_EQ(service.Events().size(), 1u);
    Tick(1, {&first});
    EXPECT_EQ(first.at, (std::vector<int>{1, 2, 3}));
}

// A tick that comes while the clients of the one before are still being called is skipped.
TEST_F(SharedTimer, TickInsideATickIsSkipped)
{
    TCalls calls;
    static TFakeTimerService* ticking;
    ticking = &service;
    clients.push_back(AddSharedTimerClient(
        25, false,
        [](TSharedTimerClient*, void* data) {
            Note(nullptr, data);
            ticking->Fire();
        },
        &calls));
    Tick(2, {&calls});
    EXPECT_EQ(calls.at, (std::vector<int>{1, 2}));
}

} // namespace
