#pragma once

#include "audio/MMObj.h"
#include "platform/audio/MultimediaTimer.h"
#include "platform/ui/Controls.h"

#include <atomic>
#include <stdexcept>

// Raised when the system has no timer left to give.
class EOutOfResources : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Calls OnTimer every Interval milliseconds from a timer thread of its own. It runs while Enabled
// is true, Interval is not 0, OnTimer is assigned and the timer is not being designed; any change
// of those starts it again from scratch, so a new Interval restarts the period.
//
// In cmWindow mode the timer thread posts each tick to the user-interface thread, where OnTimer
// runs. At most 10 ticks of the current arming wait there: a user-interface thread held up for a
// while gets 10 calls afterwards, not one for every period missed. Each arming has an id of its
// own, which its ticks carry: once the timer is disabled or re-armed, ticks still queued from
// before are dropped as they arrive, so no OnTimer follows SetEnabled(false), and OnTimer may
// itself disable or re-arm its timer.
//
// In cmThread mode the timer thread is the worker: OnTimer runs on it, or, with Synchronize, on
// the user-interface thread as in cmWindow mode. Stopping the timer always waits for a tick
// running on the worker to end, so OnTimer never runs after the timer is freed.
class TMMHiTimer : public TMMNonVisualComponent
{
public:
    explicit TMMHiTimer(TComponent* AOwner);
    ~TMMHiTimer() override;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    int Interval() const { return interval; }
    void SetInterval(int value);
    const TNotifyEvent& OnTimer() const { return onTimer; }
    void SetOnTimer(TNotifyEvent value);
    // The priority of the timer's thread, changed at once while it runs.
    TThreadPriority Priority() const { return priority; }
    void SetPriority(TThreadPriority value);
    // Read when the timer is armed.
    bool Synchronize() const { return synchronize; }
    void SetSynchronize(bool value) { synchronize = value; }
    bool WaitForTerminate() const { return waitForTerminate; }
    void SetWaitForTerminate(bool value) { waitForTerminate = value; }
    // cmCallback would call OnTimer at interrupt time, which this system never allows: asking for
    // it tells the user so and keeps the mode.
    TMMCBMode CallBackMode() const { return callBackMode; }
    void SetCallBackMode(TMMCBMode value);

protected:
    // One tick: calls OnTimer while the timer is enabled.
    virtual void Timer();
    void DesigningChanged(bool Value) override;

private:
    void UpdateTimer();
    // On the timer thread.
    void TimerCallback(TTimerId Id, bool onWorker);
    void TimerWndProc(TMessage& Message);

    bool enabled = true;
    int interval = 1000;
    TNotifyEvent onTimer;
    TThreadPriority priority = tpNormal;
    bool synchronize = true;
    bool waitForTerminate = false;
    TMMCBMode callBackMode = cmWindow;

    // Receives the posted ticks; made at the first arming that needs it.
    TWinControl* window = nullptr;
    HWND windowHandle = 0;
    // The current arming's timer, 0 while the timer is idle.
    std::atomic<TTimerId> timerId = 0;
    // Ticks of the current arming posted and not yet handled: raised on the timer thread,
    // lowered on the user-interface thread.
    std::atomic<int> pending = 0;
};
