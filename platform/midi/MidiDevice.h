#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A channel message on its way to a device, with the tick it was due at and the time (on the
// library's steady clock, in microseconds) at which that tick fell due.
struct MidiMessage
{
    uint8_t Status = 0;
    uint8_t Data1 = 0;
    uint8_t Data2 = 0;
    int64_t Tick = 0;
    int64_t Due = 0;
};

// An open output device. Send is called under the library's lock, one call at a time: from its
// dispatcher thread, or from the caller's for an event played at once.
class MidiOutput
{
public:
    virtual ~MidiOutput() = default;
    virtual void Send(const MidiMessage& message) = 0;
};

// An open input device. It hands each received message to the sink given when it was opened, from
// whatever thread it reads on, between Start and Stop only.
class MidiInput
{
public:
    virtual ~MidiInput() = default;
    virtual void Start() = 0;
    virtual void Stop() = 0;
};
using MidiInputSink = std::function<void(uint8_t status, uint8_t data1, uint8_t data2)>;

// A device the library lists: its name (at most 32 characters) and how to open it. Opening gives
// nothing when the device cannot be had.
struct MidiOutDevice
{
    std::string Name;
    std::function<std::unique_ptr<MidiOutput>()> Open;
};
struct MidiInDevice
{
    std::string Name;
    std::function<std::unique_ptr<MidiInput>(MidiInputSink sink)> Open;
};

struct MidiDeviceList
{
    std::vector<MidiOutDevice> Outputs;
    std::vector<MidiInDevice> Inputs;
};

// Device names are handed over in 33-byte buffers: at most 32 bytes, never a cut character.
constexpr std::size_t MaxMidiDeviceName = 32;
std::string ShortDeviceName(const std::string& name);

// How many data bytes follow a channel status (0x80..0xEF); 0 for anything else.
int ChannelMessageDataBytes(uint8_t status);
