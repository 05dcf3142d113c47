#pragma once

// The shared 25 ms timer: one periodic timer that serves any number of clients, each called back
// every interval of its own (rounded up to a whole number of 25 ms ticks, at least one). The
// callbacks run on the timer's thread while the client list is locked, so a callback must not add
// or remove clients. Every routine but AddSharedTimerClient does nothing for a missing client.

struct TSharedTimerClient;
using TSharedTimerCallback = void (*)(TSharedTimerClient* Client, void* Data);

// The timer starts with the first client. None when it cannot be started.
TSharedTimerClient* AddSharedTimerClient(int Interval, bool Paused, TSharedTimerCallback Callback,
                                         void* Data);
// The interval is at least 25 ms; the time counted towards it starts again.
void SetSharedTimerClientInterval(TSharedTimerClient* Client, int Interval);
// A client paused as often as it was resumed runs; pausing starts its count again.
void PauseSharedTimerClient(TSharedTimerClient* Client);
void ResumeSharedTimerClient(TSharedTimerClient* Client);
// The timer stops with the last client.
void RemoveSharedTimerClient(TSharedTimerClient* Client);
