#pragma once

#include <cstdint>

// Where the library's clocks read the time. The library runs on the steady clock; tests give a clock
// a source they move by hand, so tempo arithmetic can be checked without waiting.
class MidiTimeSource
{
public:
    virtual ~MidiTimeSource() = default;
    virtual int64_t NowMicroseconds() const = 0;
};

// The monotonic system clock, in microseconds.
const MidiTimeSource& SteadyTimeSource();
