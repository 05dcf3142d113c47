/*
 * Puts itself in place as the mixer service for its lifetime, and lets a preset failure code cut
 * in ahead of the table's own value calls.
 */
#include "platform/audio/FakeMixer.h"

#include <stdexcept>

TFakeMixer::TFakeMixer()
{
    SetMixerService(this);
}

TFakeMixer::~TFakeMixer()
{
    SetMixerService(nullptr);
}

std::vector<std::int32_t>& TFakeMixer::ValuesOf(int Device, std::uint32_t ControlId)
{
    // Changing values through the returned reference records no write and posts no notice.
    TControlEntry* control = FindControl(Device, ControlId);
    if (!control)
        throw std::out_of_range("no such control");
    return control->Values;
}

int TFakeMixer::GetValues(int Device, std::uint32_t ControlId, int Channels, int Items,
                          std::vector<std::int32_t>& Values)
{
    return DetailsFailure ? DetailsFailure
                          : TTableMixer::GetValues(Device, ControlId, Channels, Items, Values);
}

int TFakeMixer::SetValues(int Device, std::uint32_t ControlId, int Channels, int Items,
                          const std::vector<std::int32_t>& Values)
{
    // A preset failure returns before the table is touched, so nothing is stored, recorded or
    // posted.
    return DetailsFailure ? DetailsFailure
                          : TTableMixer::SetValues(Device, ControlId, Channels, Items, Values);
}
