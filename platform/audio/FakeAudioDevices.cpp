/*
 * Answers what the fake recording and playing services share: which numbers name a device, which
 * formats it takes and how an Open ends.
 */
#include "platform/audio/FakeAudioDevices.h"

#include <cerrno>

std::string TFakeAudioDevices::Name(int Device) const
{
    return Device >= 0 && std::size_t(Device) < Devices.size() ? Devices[std::size_t(Device)] : "";
}

bool TFakeAudioDevices::Takes(int Device, const TCaptureFormat& Format) const
{
    // The system's choice has no entry of its own and counts as known while there is at least one
    // device.
    const bool known =
        Device == WaveInMapper ? !Devices.empty() : Device >= 0 && std::size_t(Device) < Devices.size();
    return known && Format.Valid() && (!Accepts || Accepts(Device, Format));
}

int TFakeAudioDevices::OpenResult(int Device, const TCaptureFormat& Format) const
{
    if (OpenFailure)
        return OpenFailure;
    return Takes(Device, Format) ? 0 : -EINVAL;
}

std::string TFakeAudioDevices::Text(int Code)
{
    return Code ? "Fake error " + std::to_string(Code) : "";
}
