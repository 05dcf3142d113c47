#pragma once

#include <functional>

// The multimedia timer service the audio kit's timers stand on: periodic timers that call back
// on a thread of their own, each named by an id that is never used again, so that a tick that
// carries an id can always tell whether its timer still runs.

using TTimerId = unsigned;
using TTimerProc = std::function<void(TTimerId Id)>;

class TTimerService
{
public:
    virtual ~TTimerService() = default;

    // Calls Proc every PeriodMs milliseconds on a thread whose priority is Level (see
    // TPeriodicTimer::SetPriority). Returns the timer's id, or 0 when no timer can be made.
    virtual TTimerId SetEvent(int PeriodMs, int Level, TTimerProc Proc) = 0;
    // Returns once Proc no longer runs and never will again. An unknown id changes nothing.
    virtual void KillEvent(TTimerId Id) = 0;
    virtual void SetEventPriority(TTimerId Id, int Level) = 0;
};

// The service in use: the system's, unless a test has put its own in place.
TTimerService& TimerService();
// For tests: none brings the system's service back.
void SetTimerService(TTimerService* Service);
