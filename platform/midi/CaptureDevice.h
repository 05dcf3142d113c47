#pragma once

#include "platform/midi/MidiDevice.h"

#include <mutex>
#include <vector>

// A device for tests: as an output it records every message it is sent, with its tick, the time it
// was due and the time it was sent; as an input it delivers the messages a test feeds it. It must
// outlive the ports opened on it.
class CaptureDevice
{
public:
    struct Captured
    {
        MidiMessage Message;
        int64_t Sent = 0; // steady clock, microseconds
    };

    explicit CaptureDevice(std::string name = "Capture") : name_(std::move(name)) {}

    MidiOutDevice Output();
    MidiInDevice Input();

    // What was sent so far, in order.
    std::vector<Captured> Events() const;
    void Clear();

    // Hands the message to the open, started input, as a device would on arrival; false when no
    // input is listening.
    bool Feed(uint8_t status, uint8_t data1, uint8_t data2);

private:
    class Output_;
    class Input_;

    std::string name_;
    mutable std::mutex mutex_;
    std::vector<Captured> events_;
    Input_* listening_ = nullptr;
};
