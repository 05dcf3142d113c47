/*
 * Keeps each mixer device as a table of destinations, sources, controls and values, and answers
 * the mixer calls from it. A subclass fills the table and calls Number, which gives out the ids
 * that lookups search by and sizes the values that GetValues and SetValues rely on. Reads go
 * through the Reading hook before values are copied; writes are stored, passed to Written and then
 * posted to the windows of the mixers open on that device. The list of open mixers is guarded by a
 * mutex, the table is not. MixerService hands out either the ALSA mixer or the replacement set in
 * its place.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>

namespace {

TMixerService* mixerReplacement = nullptr;

// The channel count a control's values are held with: one for a uniform control.
int HeldChannels(const TTableMixer::TControlEntry& Control, const TMixerLine& Line)
{
    return (Control.Info.Flags & MIXERCONTROL_CONTROLF_UNIFORM)
               ? 1
               : int(std::max<std::uint32_t>(Line.Channels, 1));
}

} // namespace

bool SameDriverTarget(const TMixerTarget& A, const TMixerTarget& B)
{
    // DeviceId is left out, so targets that differ only in their number match.
    return A.Type == B.Type && A.Mid == B.Mid && A.Pid == B.Pid && A.DriverVersion == B.DriverVersion &&
           A.Name == B.Name;
}

std::uint32_t TTableMixer::LineIdOf(std::uint32_t Destination, std::optional<std::uint32_t> Source)
{
    // Adding 1 keeps sources apart from destinations: destination 1 is 0x1, while its source 0 is
    // 0x10001. The low 16 bits hold the destination, so ids are unique only with fewer than 65536
    // destinations.
    return Source ? (*Source + 1) * 0x10000 + Destination : Destination;
}

TTableMixer::TLineEntry TTableMixer::MakeLine(std::uint32_t ComponentType, const std::string& Name,
                                              std::uint32_t Channels)
{
    // The ids and counts stay at their defaults until Number runs.
    TLineEntry line;
    line.Info.ComponentType = ComponentType;
    line.Info.Flags = MIXERLINE_LINEF_ACTIVE;
    line.Info.Channels = Channels;
    line.Info.ShortName = Name.substr(0, 15);
    line.Info.Name = Name.substr(0, 63);
    return line;
}

TTableMixer::TControlEntry TTableMixer::MakeControl(std::uint32_t ControlType, const std::string& Name,
                                                    std::uint32_t Flags, std::int32_t Minimum,
                                                    std::int32_t Maximum)
{
    // Values starts empty; Number sizes it once the line's channels and the item count are known.
    TControlEntry control;
    control.Info.ControlType = ControlType;
    control.Info.Flags = Flags;
    control.Info.ShortName = Name.substr(0, 15);
    control.Info.Name = Name.substr(0, 63);
    control.Info.Minimum = Minimum;
    control.Info.Maximum = Maximum;
    return control;
}

// May run again after the table changes, but ids follow position: inserting a line or control
// shifts those after it, and an id kept from before may then name something else.
void TTableMixer::Number()
{
    for (TDevice& device : devices) {
        // The counter runs on across all lines of a device: two controls on the first destination
        // get 0 and 1, and the first control on its first source gets 2.
        std::uint32_t controlId = 0;
        const auto numberLine = [&controlId](TLineEntry& Line, std::uint32_t LineId) {
            Line.Info.LineId = LineId;
            Line.Info.Controls = std::uint32_t(Line.Controls.size());
            for (TControlEntry& control : Line.Controls) {
                control.Info.ControlId = controlId++;
                control.Info.LineId = LineId;
            }
        };
        device.Caps.Destinations = std::uint32_t(device.Destinations.size());
        for (std::uint32_t d = 0; d < device.Destinations.size(); ++d) {
            TDestination& destination = device.Destinations[d];
            destination.Line.Info.Destination = d;
            destination.Line.Info.Source = 0;
            destination.Line.Info.Flags &= ~MIXERLINE_LINEF_SOURCE;
            destination.Line.Info.Connections = std::uint32_t(destination.Sources.size());
            numberLine(destination.Line, LineIdOf(d, std::nullopt));
            for (std::uint32_t s = 0; s < destination.Sources.size(); ++s) {
                TLineEntry& source = destination.Sources[s];
                source.Info.Destination = d;
                source.Info.Source = s;
                source.Info.Flags |= MIXERLINE_LINEF_SOURCE;
                source.Info.Connections = 0;
                numberLine(source, LineIdOf(d, s));
            }
            // A list's item count is the number of sources connected to its destination, and has
            // to be set before the values are sized below. Lists on source lines are not touched
            // here.
            for (TControlEntry& control : destination.Line.Controls)
                if ((control.Info.ControlType & MIXERCONTROL_CT_CLASS_MASK) == MIXERCONTROL_CT_CLASS_LIST) {
                    control.Info.MultipleItems = destination.Line.Info.Connections;
                    control.Info.Flags |= MIXERCONTROL_CONTROLF_MULTIPLE;
                }
            // Resizing keeps values already given, adds zeros and cuts any excess. A selector over
            // 3 sources on a stereo line holds 2 x 3 = 6 values, or 3 if it is uniform.
            const auto sizeValues = [](TLineEntry& Line) {
                for (TControlEntry& control : Line.Controls)
                    control.Values.resize(std::size_t(HeldChannels(control, Line.Info)) *
                                          std::max<std::uint32_t>(control.Info.MultipleItems, 1));
            };
            sizeValues(destination.Line);
            std::for_each(destination.Sources.begin(), destination.Sources.end(), sizeValues);
        }
    }
}

int TTableMixer::GetDevCaps(int Device, TMixerCaps& Caps)
{
    if (Device < 0 || Device >= DeviceCount())
        return MMSYSERR_BADDEVICEID;
    Caps = devices[std::size_t(Device)].Caps;
    return MMSYSERR_NOERROR;
}

int TTableMixer::GetMixerOf(std::uint32_t ObjectKind, int Device, int& Mixer)
{
    // Set first, so that every failing path leaves -1 behind.
    Mixer = -1;
    if (ObjectKind == MIXER_OBJECTF_MIXER) {
        if (Device < 0 || Device >= DeviceCount())
            return MMSYSERR_BADDEVICEID;
        Mixer = Device;
        return MMSYSERR_NOERROR;
    }
    // The object flags of the device kinds are their target types in the top four bits.
    const std::uint32_t targetType = ObjectKind >> 28;
    // A wave-in request, 0x20000000, has become type 2 here. The first mixer in table order wins,
    // whether a destination or one of its sources matches.
    for (std::size_t m = 0; m < devices.size(); ++m)
        for (const TDestination& destination : devices[m].Destinations) {
            bool serves = destination.Line.Info.Target.Type == targetType &&
                          destination.Line.Info.Target.DeviceId == Device;
            for (const TLineEntry& source : destination.Sources)
                serves = serves ||
                         (source.Info.Target.Type == targetType && source.Info.Target.DeviceId == Device);
            if (serves) {
                Mixer = int(m);
                return MMSYSERR_NOERROR;
            }
        }
    return MMSYSERR_NODRIVER;
}

int TTableMixer::Open(int Device, HWND Window, THMixer& Mixer)
{
    Mixer = 0;
    if (Device < 0 || Device >= DeviceCount())
        return MMSYSERR_BADDEVICEID;
    std::lock_guard lock(openedMutex);
    // Counting up from 1 keeps 0 free for none and does not give a closed mixer's handle to a
    // later one.
    Mixer = ++lastHandle;
    opened.push_back({Mixer, {Device, Window}});
    return MMSYSERR_NOERROR;
}

int TTableMixer::Close(THMixer Mixer)
{
    std::lock_guard lock(openedMutex);
    const auto found = std::find_if(opened.begin(), opened.end(),
                                    [Mixer](const auto& Entry) { return Entry.first == Mixer; });
    if (found == opened.end())
        return MMSYSERR_INVALHANDLE;
    opened.erase(found);
    return MMSYSERR_NOERROR;
}

int TTableMixer::GetIdOfHandle(THMixer Mixer, int& Device)
{
    std::lock_guard lock(openedMutex);
    for (const auto& [handle, entry] : opened)
        if (handle == Mixer) {
            Device = entry.Device;
            return MMSYSERR_NOERROR;
        }
    return MMSYSERR_INVALHANDLE;
}

// Line carries the question in and the answer out: success replaces the whole record, failure
// leaves it as given.
int TTableMixer::GetLineInfo(int Device, TMixerLineQuery Query, TMixerLine& Line)
{
    if (Device < 0 || Device >= DeviceCount())
        return MMSYSERR_BADDEVICEID;
    const TDevice& device = devices[std::size_t(Device)];
    const auto answer = [&Line](const TLineEntry& Found) {
        Line = Found.Info;
        return MMSYSERR_NOERROR;
    };
    switch (Query) {
    case TMixerLineQuery::ByLineId:
        if (const TLineEntry* found = FindLine(Device, Line.LineId))
            return answer(*found);
        return MIXERR_INVALLINE;
    case TMixerLineQuery::BySource:
        if (Line.Destination >= device.Destinations.size())
            return MMSYSERR_INVALPARAM;
        // The destination has to be checked first, because the source count is read from it.
        if (Line.Source >= device.Destinations[Line.Destination].Sources.size())
            return MIXERR_INVALLINE;
        return answer(device.Destinations[Line.Destination].Sources[Line.Source]);
    case TMixerLineQuery::ByComponentType:
    case TMixerLineQuery::ByTargetType:
        for (const TDestination& destination : device.Destinations) {
            const auto matches = [&](const TLineEntry& Entry) {
                return Query == TMixerLineQuery::ByComponentType
                           ? Entry.Info.ComponentType == Line.ComponentType
                           : SameDriverTarget(Entry.Info.Target, Line.Target);
            };
            // A destination is tried before its own sources, so it wins when both match.
            if (matches(destination.Line))
                return answer(destination.Line);
            for (const TLineEntry& source : destination.Sources)
                if (matches(source))
                    return answer(source);
        }
        return MIXERR_INVALLINE;
    }
    return MMSYSERR_INVALPARAM;
}

// Device is used as an index without a check, so callers check it first. The pointer holds only
// until the table's vectors change.
const TTableMixer::TLineEntry* TTableMixer::FindLine(int Device, std::uint32_t LineId) const
{
    for (const TDestination& destination : devices[std::size_t(Device)].Destinations) {
        if (destination.Line.Info.LineId == LineId)
            return &destination.Line;
        for (const TLineEntry& source : destination.Sources)
            if (source.Info.LineId == LineId)
                return &source;
    }
    return nullptr;
}

// Unlike FindLine, this checks Device itself, and GetValues, SetValues and GetListTexts depend on
// that: for them an unknown device ends as MIXERR_INVALCONTROL.
TTableMixer::TControlEntry* TTableMixer::FindControl(int Device, std::uint32_t ControlId)
{
    if (Device < 0 || Device >= DeviceCount())
        return nullptr;
    for (TDestination& destination : devices[std::size_t(Device)].Destinations) {
        for (TControlEntry& control : destination.Line.Controls)
            if (control.Info.ControlId == ControlId)
                return &control;
        for (TLineEntry& source : destination.Sources)
            for (TControlEntry& control : source.Controls)
                if (control.Info.ControlId == ControlId)
                    return &control;
    }
    return nullptr;
}

int TTableMixer::GetControlById(int Device, std::uint32_t ControlId, TMixerControl& Control)
{
    if (Device < 0 || Device >= DeviceCount())
        return MMSYSERR_BADDEVICEID;
    const TControlEntry* found = FindControl(Device, ControlId);
    if (!found)
        return MIXERR_INVALCONTROL;
    Control = found->Info;
    return MMSYSERR_NOERROR;
}

int TTableMixer::GetControlByType(int Device, std::uint32_t LineId, std::uint32_t ControlType,
                                  TMixerControl& Control)
{
    if (Device < 0 || Device >= DeviceCount())
        return MMSYSERR_BADDEVICEID;
    const TLineEntry* line = FindLine(Device, LineId);
    if (!line)
        return MIXERR_INVALLINE;
    // The full type is compared, not the class: asking for a plain fader does not find a volume
    // control.
    for (const TControlEntry& control : line->Controls)
        if (control.Info.ControlType == ControlType) {
            Control = control.Info;
            return MMSYSERR_NOERROR;
        }
    return MIXERR_INVALCONTROL;
}

namespace {

// A details call takes a control as one value (1 channel) or with all the channels it holds, and
// its first item (0 items) or all of them.
bool ShapeFits(const TTableMixer::TControlEntry& Control, int Held, int Channels, int Items)
{
    // A control that is not a list has MultipleItems 0, so Items has to be 0 for it and 1 is
    // refused; for a list of 3, both 0 and 3 fit.
    return Channels >= 0 && (Channels <= 1 || Channels == Held) &&
           (Items == 0 || Items == int(Control.Info.MultipleItems));
}

int HeldPerItem(const TTableMixer::TControlEntry& Control)
{
    // Worked back from the stored size: 6 values over 3 items make 2 channels each. This needs
    // Number to have sized the values.
    return int(Control.Values.size()) / int(std::max<std::uint32_t>(Control.Info.MultipleItems, 1));
}

} // namespace

int TTableMixer::GetValues(int Device, std::uint32_t ControlId, int Channels, int Items,
                           std::vector<std::int32_t>& Values)
{
    TControlEntry* control = FindControl(Device, ControlId);
    if (!control)
        return MIXERR_INVALCONTROL;
    const int held = HeldPerItem(*control);
    if (!ShapeFits(*control, held, Channels, Items))
        return MMSYSERR_INVALPARAM;
    const int channels = std::max(Channels, 1);
    const int items = std::max(Items, 1);
    // The hook may refresh the values but must not change how many there are, because held was
    // worked out before it.
    Reading(*control);
    Values.assign(std::size_t(channels * items), 0);
    for (int item = 0; item < items; ++item) {
        const auto first = control->Values.begin() + item * held;
        // Read as one channel, a stereo pair of 30 and 70 gives 70. More than one channel can only
        // mean all that are held, so the copy keeps the same layout on both sides.
        if (channels == 1)
            Values[std::size_t(item)] = *std::max_element(first, first + held);
        else
            std::copy(first, first + held, Values.begin() + item * held);
    }
    return MMSYSERR_NOERROR;
}

int TTableMixer::SetValues(int Device, std::uint32_t ControlId, int Channels, int Items,
                           const std::vector<std::int32_t>& Values)
{
    TControlEntry* control = FindControl(Device, ControlId);
    if (!control)
        return MIXERR_INVALCONTROL;
    const int held = HeldPerItem(*control);
    const int channels = std::max(Channels, 1);
    const int items = std::max(Items, 1);
    // Everything is checked before the first store, so a refused call changes nothing and posts
    // nothing.
    if (!ShapeFits(*control, held, Channels, Items) || Values.size() != std::size_t(channels * items))
        return MMSYSERR_INVALPARAM;
    // With one channel given, the min picks its value for every held channel, so 50 written to a
    // stereo control stores 50 and 50; otherwise each channel takes its own value.
    for (int item = 0; item < items; ++item)
        for (int channel = 0; channel < held; ++channel)
            control->Values[std::size_t(item * held + channel)] =
                Values[std::size_t(item * channels + std::min(channel, channels - 1))];
    // The hook runs before the notice goes out, so a subclass has acted on the new values before
    // any window is told.
    Written(*control);
    PostControlChange(Device, ControlId);
    return MMSYSERR_NOERROR;
}

int TTableMixer::GetListTexts(int Device, std::uint32_t ControlId, int Channels, int Items,
                              std::vector<TMixerListText>& Texts)
{
    const TControlEntry* control = FindControl(Device, ControlId);
    if (!control)
        return MIXERR_INVALCONTROL;
    // The items have to be asked for all at once; 0 does not stand for the first item as it does
    // in the value calls.
    if (!(control->Info.Flags & MIXERCONTROL_CONTROLF_MULTIPLE) || Items != int(control->Info.MultipleItems))
        return MMSYSERR_INVALPARAM;
    // Only destinations are searched, so a list control on a source line ends in
    // MMSYSERR_INVALPARAM.
    const TDestination* owner = nullptr;
    for (const TDestination& destination : devices[std::size_t(Device)].Destinations)
        if (destination.Line.Info.LineId == control->Info.LineId)
            owner = &destination;
    if (!owner)
        return MMSYSERR_INVALPARAM;
    Texts.clear();
    // Each source's text is repeated per channel: 3 sources with 2 channels give 6 entries, in
    // source order.
    for (const TLineEntry& source : owner->Sources)
        for (int channel = 0; channel < std::max(Channels, 1); ++channel)
            Texts.push_back({source.Info.LineId, source.Info.ComponentType, source.Info.Name});
    return MMSYSERR_NOERROR;
}

void TTableMixer::PostLineChange(int Device, std::uint32_t LineId)
{
    Post(Device, MM_MIXM_LINE_CHANGE, LPARAM(LineId));
}

void TTableMixer::PostControlChange(int Device, std::uint32_t ControlId)
{
    Post(Device, MM_MIXM_CONTROL_CHANGE, LPARAM(ControlId));
}

void TTableMixer::Post(int Device, UINT Msg, LPARAM Id)
{
    // The mutex is held through the loop and is not recursive, so nothing called from here may
    // open or close a mixer on this thread.
    std::lock_guard lock(openedMutex);
    for (const auto& [handle, entry] : opened)
        if (entry.Device == Device)
            PostMessage(entry.Window, Msg, handle, Id);
}

// The system's mixer is made on the first call, even if a replacement is already set.
TMixerService& MixerService()
{
    // Never freed: the system's mixer may watch the card from a thread of its own until the end.
    static TMixerService* system = MakeAlsaMixer().release();
    return mixerReplacement ? *mixerReplacement : *system;
}

// Takes no ownership: a replacement has to be taken out before it is destroyed, or MixerService
// would hand out a dangling reference. Nothing is stacked, so the last call decides.
void SetMixerService(TMixerService* Service)
{
    mixerReplacement = Service;
}
