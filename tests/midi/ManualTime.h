#pragma once

#include "platform/midi/MidiTimeSource.h"

#include <cstdint>

// A time source moved by hand, so that a test sees the engine's clock at the moments it chooses.
class ManualTime final : public MidiTimeSource
{
public:
    int64_t NowMicroseconds() const override { return Now; }
    int64_t Now = 1000000;
};
