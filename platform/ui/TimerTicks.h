#pragma once

// For tests: while timers are held, no TTimer fires by itself and time passes for them only as a
// test advances it, so that a test steps through a timer's ticks without waiting on the clock.
void HoldTimers(bool Held);
// Moves the held timers' time on by Milliseconds: each running timer fires once for every whole
// Interval that has passed since it was last started or last fired.
void AdvanceTimers(int Milliseconds);
