#include "audio/MMHTimer.h"

#include "audio/MMUtils.h"

namespace {

constexpr UINT MM_HITIMER = 0x800A;
constexpr int MaxPendingTicks = 10;

} // namespace

TMMHiTimer::TMMHiTimer(TComponent* AOwner) : TMMNonVisualComponent(AOwner) {}

TMMHiTimer::~TMMHiTimer()
{
    onTimer = nullptr;
    enabled = false;
    UpdateTimer();
}

void TMMHiTimer::SetEnabled(bool value)
{
    if (value == enabled)
        return;
    enabled = value;
    UpdateTimer();
}

void TMMHiTimer::SetInterval(int value)
{
    if (value == interval)
        return;
    interval = value;
    UpdateTimer();
}

void TMMHiTimer::SetOnTimer(TNotifyEvent value)
{
    onTimer = std::move(value);
    UpdateTimer();
}

void TMMHiTimer::SetPriority(TThreadPriority value)
{
    priority = value;
    if (const TTimerId id = timerId)
        TimerService().SetEventPriority(id, ThreadPriorityLevel(priority));
}

void TMMHiTimer::SetCallBackMode(TMMCBMode value)
{
    if (value == callBackMode)
        return;
    if (value == cmCallback) {
        ShowCallbackRefusal("TMMHiTimer");
        return;
    }
    callBackMode = value;
    UpdateTimer();
}

void TMMHiTimer::Timer()
{
    if (onTimer && enabled)
        onTimer(this);
}

void TMMHiTimer::DesigningChanged(bool Value)
{
    TMMNonVisualComponent::DesigningChanged(Value);
    UpdateTimer();
}

void TMMHiTimer::UpdateTimer()
{
    // Once the old timer is killed its thread raises the count no more, and its ticks still
    // queued carry its id: they are dropped as they arrive and leave the new count alone.
    if (const TTimerId old = timerId.exchange(0))
        TimerService().KillEvent(old);
    pending = 0;
    if (interval == 0 || !enabled || !onTimer || Designing())
        return;
    const bool onWorker = callBackMode == cmThread && !synchronize;
    if (!onWorker && !window) {
        window = new TWinControl(this);
        window->SetMessageHandler(MM_HITIMER, [this](TMessage& Message) { TimerWndProc(Message); });
        windowHandle = window->Handle();
    }
    const TTimerId id =
        TimerService().SetEvent(interval, ThreadPriorityLevel(priority),
                                [this, onWorker](TTimerId Id) { TimerCallback(Id, onWorker); });
    if (id == 0)
        throw EOutOfResources("Not enough timers available");
    timerId = id;
}

void TMMHiTimer::TimerCallback(TTimerId Id, bool onWorker)
{
    if (onWorker) {
        Timer();
        return;
    }
    int waiting = pending;
    do {
        if (waiting >= MaxPendingTicks)
            return;
    } while (!pending.compare_exchange_weak(waiting, waiting + 1));
    if (!PostMessage(windowHandle, MM_HITIMER, WPARAM(Id), 0))
        --pending;
}

void TMMHiTimer::TimerWndProc(TMessage& Message)
{
    const TTimerId id = TTimerId(Message.WParam);
    if (id != timerId)
        return;
    // The tick leaves the count after OnTimer, also when OnTimer raises; an OnTimer that re-armed
    // the timer started a count of its own, which this tick never entered.
    const auto done = [&] {
        if (id == timerId)
            --pending;
    };
    try {
        Timer();
    } catch (...) {
        done();
        throw;
    }
    done();
}
