#pragma once

#include "platform/audio/MultimediaTimer.h"

#include <gtest/gtest.h>
#include <map>

// Stands in for the system's timers while it lives: the test fires the ticks by hand, on its own
// thread, in place of a timer thread.
class TFakeTimerService : public TTimerService
{
public:
    struct TEvent
    {
        int PeriodMs;
        int Level;
        TTimerProc Proc;
    };

    TFakeTimerService() { SetTimerService(this); }
    ~TFakeTimerService() override { SetTimerService(nullptr); }

    TTimerId SetEvent(int PeriodMs, int Level, TTimerProc Proc) override
    {
        events[++lastId] = {PeriodMs, Level, std::move(Proc)};
        return lastId;
    }
    void KillEvent(TTimerId Id) override { events.erase(Id); }
    void SetEventPriority(TTimerId Id, int Level) override { events.at(Id).Level = Level; }

    // The running timers by id; ids are never used again.
    const std::map<TTimerId, TEvent>& Events() const { return events; }

    // Ticks the one running timer count times.
    void Fire(int count = 1)
    {
        ASSERT_EQ(events.size(), 1u);
        const auto [id, event] = *events.begin();
        for (int i = 0; i < count; ++i)
            event.Proc(id);
    }

private:
    std::map<TTimerId, TEvent> events;
    TTimerId lastId = 0;
};
