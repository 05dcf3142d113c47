#pragma once

#include "platform/midi/MidiTimeSource.h"

#include <cstdint>

// A clock counting ticks at 480 per quarter note. Its tempo may change while it runs: the position
// goes on from where it was at the new rate, so it never jumps. Starting sets the position to 0;
// stopping halts it where it is. Not thread-safe: the library guards it with its own lock.
class MidiClock
{
public:
    static constexpr uint32_t DefaultTempo = 500000; // microseconds per quarter: 120 bpm

    explicit MidiClock(const MidiTimeSource& time) : time_(time) {}

    // A tempo of 0 would stop time for good (and divide by zero when a tick's time is asked): it
    // is refused and the tempo stays as it was.
    void SetTempo(uint32_t microsecondsPerQuarter);
    uint32_t Tempo() const { return tempo_; }

    void Start();
    void Stop();
    bool Running() const { return running_; }
    // How many times the clock was started: each start begins a new run.
    int Run() const { return run_; }

    // The time of the source now.
    int64_t Now() const { return time_.NowMicroseconds(); }
    // Ticks since the start, with their fraction.
    double Position() const;
    // The time of the source at which the position reaches the tick, at the present tempo.
    int64_t TimeOfTick(double tick) const;

private:
    const MidiTimeSource& time_;
    uint32_t tempo_ = DefaultTempo;
    bool running_ = false;
    int run_ = 0;
    // The position was anchorTicks_ at anchorTime_; it has advanced at tempo_ since, while running.
    double anchorTicks_ = 0;
    int64_t anchorTime_ = 0;
};
