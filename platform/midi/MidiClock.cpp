/*
 * The position is computed on demand from an anchor, a tick count paired with a time, plus the
 * time elapsed since at the present tempo.
 */
#include "platform/midi/MidiClock.h"

#include "platform/midi/MidiRecord.h"

#include <cmath>

void MidiClock::SetTempo(uint32_t microsecondsPerQuarter)
{
    if (microsecondsPerQuarter == 0)
        return;
    if (running_) {
        // Taken while tempo_ still holds the old rate, which the elapsed time ran at.
        anchorTicks_ = Position();
        anchorTime_ = time_.NowMicroseconds();
    }
    tempo_ = microsecondsPerQuarter;
}

void MidiClock::Start()
{
    anchorTicks_ = 0;
    anchorTime_ = time_.NowMicroseconds();
    running_ = true;
    ++run_;
}

void MidiClock::Stop()
{
    if (!running_)
        return;
    anchorTicks_ = Position();
    running_ = false;
}

double MidiClock::Position() const
{
    if (!running_)
        return anchorTicks_;
    const double elapsed = double(time_.NowMicroseconds() - anchorTime_);
    return anchorTicks_ + elapsed * MidiTicksPerQuarter / tempo_;
}

// With tick 0 anchored at time 0 and a tempo of 500000, tick 1 falls at 1041.67, giving 1042.
int64_t MidiClock::TimeOfTick(double tick) const
{
    // Rounded up, so that a wait until this time never wakes before the tick is due.
    return anchorTime_ + int64_t(std::ceil((tick - anchorTicks_) * tempo_ / MidiTicksPerQuarter));
}
