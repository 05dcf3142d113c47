#pragma once

#include "platform/ui/Messages.h"

#include <cstdint>

// One MIDI event as the library passes it: the delta in ticks since the previous event of the same
// output port or file track, then the status byte and up to three data bytes.
struct MidiRecord
{
    int32_t Delta = 0;
    uint8_t Status = 0;
    uint8_t Data1 = 0;
    uint8_t Data2 = 0;
    uint8_t Data3 = 0;
};
static_assert(sizeof(MidiRecord) == 8);

// What an event handed to an output port belongs to, for silencing it when it falls due. Opaque to
// the library; none (nullptr) is never silenced.
using MidiEventTag = const void*;

// The messages the library posts to the window given when a clock or port was opened. WParam is the
// handle of the port concerned.
constexpr UINT MidiInputArrived = 963;      // an input port holds received events
constexpr UINT MidiOutCanTakeMore = 0x5453; // an output port's backlog ran low
constexpr UINT MidiOutAllPlayed = 0x5457;   // an output port played everything it was given

// The library's tick rate.
constexpr int MidiTicksPerQuarter = 480;
