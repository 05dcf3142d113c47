#pragma once

#include "platform/audio/Mixer.h"

// A mixer for tests, in place of the system's while it lives: devices, lines, controls and values
// of the test's describing, a record of every write, and change notices sent when the test says.
class TFakeMixer : public TTableMixer
{
public:
    TFakeMixer();
    ~TFakeMixer() override;

    // The devices as the test describes them; Renumber after changing their shape.
    std::vector<TDevice>& Devices() { return devices; }
    void Renumber() { Number(); }

    // The values a control holds, item by item, each item's channels together.
    std::vector<std::int32_t>& ValuesOf(int Device, std::uint32_t ControlId);

    // Every write, as the control held its values after it.
    struct TWrite
    {
        std::uint32_t ControlId;
        std::vector<std::int32_t> Values;
    };
    std::vector<TWrite> Writes;

    // A code other than 0 makes every values call fail with it.
    int DetailsFailure = 0;

    int GetValues(int Device, std::uint32_t ControlId, int Channels, int Items,
                  std::vector<std::int32_t>& Values) override;
    int SetValues(int Device, std::uint32_t ControlId, int Channels, int Items,
                  const std::vector<std::int32_t>& Values) override;

    // As the hardware would tell the open mixers of a change.
    void ChangeLine(int Device, std::uint32_t LineId) { PostLineChange(Device, LineId); }
    void ChangeControl(int Device, std::uint32_t ControlId) { PostControlChange(Device, ControlId); }

protected:
    void Written(const TControlEntry& Control) override
    {
        Writes.push_back({Control.Info.ControlId, Control.Values});
    }
};
