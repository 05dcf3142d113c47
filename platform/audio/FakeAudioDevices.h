#pragma once

#include "platform/audio/WaveIn.h"

#include <functional>
#include <string>
#include <vector>

// What the fake wave services share: devices of the test's choosing, the formats each takes, and
// a failure the test asks for.
class TFakeAudioDevices
{
public:
    // The devices' names, numbered from 0.
    std::vector<std::string> Devices;
    // Which formats a device takes; by default every valid one.
    std::function<bool(int Device, const TCaptureFormat& Format)> Accepts;
    // A code other than 0 makes every Open fail with it.
    int OpenFailure = 0;

protected:
    explicit TFakeAudioDevices(std::string Name) : Devices{std::move(Name)} {}

    std::string Name(int Device) const;
    // Whether a device of that number (or -1 for the system's choice) takes the format.
    bool Takes(int Device, const TCaptureFormat& Format) const;
    // The result of an Open: the failure asked for, or else whether the device takes the format.
    int OpenResult(int Device, const TCaptureFormat& Format) const;
    static std::string Text(int Code);
};
