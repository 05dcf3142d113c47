#include "audio/MMHTimer.h"

#include "FakeTimerService.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

#include <gtest/gtest.h>

namespace {

class MMHiTimer : public ::testing::Test
{
protected:
    // A timer as the main window keeps its playback timers, counting its calls.
    MMHiTimer()
    {
        timer.SetInterval(10);
        timer.SetPriority(tpHigher);
    }

    void CountCalls()
    {
        timer.SetOnTimer([this](TObject*) { ++calls; });
    }

    // The user-interface thread catching up with the ticks posted to it.
    void HandleTicks() { Application->ProcessMessages(); }

    TFakeTimerService service;
    TMMHiTimer timer{nullptr};
    int calls = 0;
};

TEST_F(MMHiTimer, RunsOnlyWithEnabledIntervalAndOnTimer)
{
    EXPECT_TRUE(timer.Enabled());
    EXPECT_TRUE(service.Events().empty());
    CountCalls();
    ASSERT_EQ(service.Events().size(), 1u);
    EXPECT_EQ(service.Events().begin()->second.PeriodMs, 10);
    EXPECT_EQ(service.Events().begin()->second.Level, 1);

    timer.SetInterval(0);
    EXPECT_TRUE(service.Events().empty());
    timer.SetInterval(100);
    ASSERT_EQ(service.Events().size(), 1u);
    EXPECT_EQ(service.Events().begin()->second.PeriodMs, 100);

    timer.SetEnabled(false);
    EXPECT_TRUE(service.Events().empty());
    timer.SetEnabled(true);
    EXPECT_EQ(service.Events().size(), 1u);

    timer.SetOnTimer(nullptr);
    EXPECT_TRUE(service.Events().empty());
}

// A timer being designed stays idle whatever its properties say, and runs once it is not; so does a
// timer owned by a component put in the design state.
TEST_F(MMHiTimer, StaysIdleWhileDesigned)
{
    CountCalls();
    ASSERT_EQ(service.Events().size(), 1u);
    timer.SetDesigning(true);
    EXPECT_TRUE(service.Events().empty());
    timer.SetInterval(20);
    timer.SetEnabled(false);
    timer.SetEnabled(true);
    EXPECT_TRUE(service.Events().empty());
    timer.SetDesigning(false);
    ASSERT_EQ(service.Events().size(), 1u);
    EXPECT_EQ(service.Events().begin()->second.PeriodMs, 20);

    TMMNonVisualComponent owner(nullptr);
    auto* owned = new TMMHiTimer(&owner);
    owned->SetOnTimer([](TObject*) {});
    EXPECT_EQ(service.Events().size(), 2u);
    owner.SetDesigning(true);
    EXPECT_TRUE(owned->Designing());
    EXPECT_EQ(service.Events().size(), 1u);
    owner.SetDesigning(false);
    EXPECT_FALSE(owned->Designing());
    EXPECT_EQ(service.Events().size(), 2u);
}

TEST_F(MMHiTimer, OnTimerRunsOnTheUserInterfaceThreadOnceATick)
{
    CountCalls();
    service.Fire(3);
    EXPECT_EQ(calls, 0);
    HandleTicks();
    EXPECT_EQ(calls, 3);
}

// A user-interface thread held up for 100 periods gets 10 calls afterwards; once it has caught
// up, the next ticks come through again.
TEST_F(MMHiTimer, AtMostTenTicksWait)
{
    CountCalls();
    service.Fire(100);
    HandleTicks();
    EXPECT_EQ(calls, 10);
    service.Fire(3);
    HandleTicks();
    EXPECT_EQ(calls, 13);
}

TEST_F(MMHiTimer, DisablingInsideOnTimerDropsTheTicksQueued)
{
    timer.SetOnTimer([this](TObject*) {
        ++calls;
        timer.SetEnabled(false);
    });
    service.Fire(5);
    HandleTicks();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(service.Events().empty());

    // Enabled again, it counts its own ticks only.
    timer.SetEnabled(true);
    service.Fire(1);
    HandleTicks();
    EXPECT_EQ(calls, 2);
}

// Ticks queued before a re-arm are dropped and leave the new arming's bound of 10 alone: had
// they lowered its count, 13 of the 15 ticks fired while the thread is held up would come.
TEST_F(MMHiTimer, TicksOfAnEarlierArmingAreIgnored)
{
    CountCalls();
    service.Fire(3);
    timer.SetInterval(20);
    service.Fire(10);
    HandleTicks();
    EXPECT_EQ(calls, 10);
    service.Fire(15);
    HandleTicks();
    EXPECT_EQ(calls, 20);
}

// A re-arm inside OnTimer starts a count of its own, which the tick that ran it must not lower.
TEST_F(MMHiTimer, ReenablingInsideOnTimerKeepsTheNewCount)
{
    timer.SetOnTimer([this](TObject*) {
        if (++calls > 1)
            return;
        timer.SetEnabled(false);
        timer.SetEnabled(true);
    });
    service.Fire(2);
    HandleTicks();
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(service.Events().size(), 1u);
    service.Fire(11);
    HandleTicks();
    EXPECT_EQ(calls, 11);
}

TEST_F(MMHiTimer, PriorityChangesTheRunningThread)
{
    CountCalls();
    const struct
    {
        TThreadPriority priority;
        int level;
    } cases[] = {{tpIdle, -15},  {tpLowest, -2}, {tpLower, -1},       {tpNormal, 0},
                 {tpHighest, 2}, {tpHigher, 1},  {tpTimeCritical, 15}};
    for (const auto& c : cases) {
        timer.SetPriority(c.priority);
        EXPECT_EQ(service.Events().begin()->second.Level, c.level) << int(c.priority);
    }
}

TEST_F(MMHiTimer, ThreadModeWithoutSynchronizeCallsOnTheTimerThread)
{
    timer.SetSynchronize(false);
    CountCalls();
    timer.SetCallBackMode(cmThread);
    service.Fire(2);
    EXPECT_EQ(calls, 2);

    // Synchronized, the calls wait for the user-interface thread.
    timer.SetSynchronize(true);
    timer.SetInterval(20);
    service.Fire(2);
    EXPECT_EQ(calls, 2);
    HandleTicks();
    EXPECT_EQ(calls, 4);
}

TEST_F(MMHiTimer, CallbackModeIsRefused)
{
    std::string caption, text;
    SetModalResponder([&](TForm& form) {
        caption = form.Caption();
        for (int i = 0; i < form.ControlCount(); ++i)
            if (auto* label = dynamic_cast<TLabel*>(form.Controls(i)))
                text = label->Caption();
        return mrOk;
    });
    timer.SetCallBackMode(cmCallback);
    SetModalResponder(nullptr);
    EXPECT_EQ(timer.CallBackMode(), cmWindow);
    EXPECT_EQ(caption, "TMMHiTimer");
    EXPECT_EQ(text, "\"CallBacks\" are called at interrupt time !\n\rThis is currently only supported under "
                    "Windows 95");
}

TEST_F(MMHiTimer, FreeingStopsTheTimer)
{
    auto* owned = new TMMHiTimer(nullptr);
    owned->SetOnTimer([this](TObject*) { ++calls; });
    ASSERT_EQ(service.Events().size(), 1u);
    service.Fire(2);
    delete owned;
    EXPECT_TRUE(service.Events().empty());
    HandleTicks();
    EXPECT_EQ(calls, 0);
}

} // namespace
