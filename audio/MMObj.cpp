#include "audio/MMObj.h"

#include <charconv>
#include <strings.h>

int ThreadPriorityLevel(TThreadPriority Priority)
{
    switch (Priority) {
    case tpIdle:
        return -15;
    case tpLowest:
        return -2;
    case tpLower:
        return -1;
    case tpNormal:
        return 0;
    case tpHigher:
        return 1;
    case tpHighest:
        return 2;
    case tpTimeCritical:
        return 15;
    }
    return 0;
}

namespace {

struct TDeviceIdName
{
    TMMDeviceId Id;
    const char* Name;
};

constexpr TDeviceIdName DeviceIdNames[] = {{MapperId, "MapperId"}, {InvalidId, "InvalidId"}};

} // namespace

std::string DeviceIdToString(TMMDeviceId Id)
{
    for (const TDeviceIdName& entry : DeviceIdNames)
        if (entry.Id == Id)
            return entry.Name;
    return std::to_string(Id);
}

std::optional<TMMDeviceId> DeviceIdFromString(const std::string& Text)
{
    for (const TDeviceIdName& entry : DeviceIdNames)
        if (strcasecmp(entry.Name, Text.c_str()) == 0)
            return entry.Id;
    TMMDeviceId id = 0;
    const char* end = Text.data() + Text.size();
    const auto [stop, error] = std::from_chars(Text.data(), end, id);
    if (Text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return id;
}

void TMMObject::BeginUpdate()
{
    if (updateCount == 0)
        SetUpdateState(true);
    ++updateCount;
}

void TMMObject::EndUpdate()
{
    --updateCount;
    if (updateCount == 0)
        SetUpdateState(false);
}

void TMMObject::SetUpdateState(bool Updating)
{
    if (Updating)
        Changing();
    else
        Changed();
}

void TMMObject::Changing()
{
    if (updateCount == 0 && OnChanging)
        OnChanging(this);
}

void TMMObject::Changed()
{
    if (updateCount == 0 && OnChange)
        OnChange(this);
}

TMMBevel::TMMBevel() : colors{clBtnFace, clBlack, clBtnHighlight, clBtnShadow, clBtnHighlight, clBtnShadow} {}

void TMMBevel::Assign(const TMMBevel& Source)
{
    if (&Source == this)
        return;
    BeginUpdate();
    SetBevelInner(Source.bevelInner);
    SetBevelOuter(Source.bevelOuter);
    SetBevelInnerWidth(Source.bevelInnerWidth);
    SetBevelOuterWidth(Source.bevelOuterWidth);
    SetBorderStyle(Source.borderStyle);
    SetBorderWidth(Source.borderWidth);
    SetBorderSpace(Source.borderSpace);
    for (int index = 0; index < ColorCount; ++index)
        SetColor(TColorIndex(index), Source.colors[index]);
    EndUpdate();
}

int TMMBevel::TotalWidth() const
{
    int width = borderWidth + borderSpace;
    if (bevelOuter != bvNone)
        width += bevelOuterWidth;
    if (bevelInner != bvNone)
        width += bevelInnerWidth;
    if (borderStyle == bsSingle)
        ++width;
    return width;
}
