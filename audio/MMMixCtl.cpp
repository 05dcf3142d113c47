/*
 * Ties components to single controls of a Windows audio mixer line and carries their changes to
 * check boxes and level meters. A control component looks itself up on its line by id or by type,
 * keeps the flags, range and item count it finds, and reads and writes values through the line's
 * mixer device. Notices run the other way: the line tells the control, the control tells its
 * observers, and the link held by a check box or meter connector refreshes it. A pan can also be
 * simulated: the pan control then derives its position from the left and right volumes and hands
 * it to the volume control, which scales its channel writes by it.
 */
#include "audio/MMMixCtl.h"

#include "audio/MMUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace {

// Indexed by TMMControlType, so the entries must stand in the order of that enum. The assertion
// below checks their number, not their order.
constexpr std::uint32_t ControlTypes[] = {
    MIXERCONTROL_CONTROLTYPE_CUSTOM,       MIXERCONTROL_CONTROLTYPE_BASS,
    MIXERCONTROL_CONTROLTYPE_EQUALIZER,    MIXERCONTROL_CONTROLTYPE_FADER,
    MIXERCONTROL_CONTROLTYPE_TREBLE,       MIXERCONTROL_CONTROLTYPE_VOLUME,
    MIXERCONTROL_CONTROLTYPE_MIXER,        MIXERCONTROL_CONTROLTYPE_MULTIPLESELECT,
    MIXERCONTROL_CONTROLTYPE_MUX,          MIXERCONTROL_CONTROLTYPE_SINGLESELECT,
    MIXERCONTROL_CONTROLTYPE_BOOLEANMETER, MIXERCONTROL_CONTROLTYPE_PEAKMETER,
    MIXERCONTROL_CONTROLTYPE_SIGNEDMETER,  MIXERCONTROL_CONTROLTYPE_UNSIGNEDMETER,
    MIXERCONTROL_CONTROLTYPE_DECIBELS,     MIXERCONTROL_CONTROLTYPE_PERCENT,
    MIXERCONTROL_CONTROLTYPE_SIGNED,       MIXERCONTROL_CONTROLTYPE_UNSIGNED,
    MIXERCONTROL_CONTROLTYPE_PAN,          MIXERCONTROL_CONTROLTYPE_QSOUNDPAN,
    MIXERCONTROL_CONTROLTYPE_SLIDER,       MIXERCONTROL_CONTROLTYPE_BOOLEAN,
    MIXERCONTROL_CONTROLTYPE_BUTTON,       MIXERCONTROL_CONTROLTYPE_LOUDNESS,
    MIXERCONTROL_CONTROLTYPE_MONO,         MIXERCONTROL_CONTROLTYPE_MUTE,
    MIXERCONTROL_CONTROLTYPE_ONOFF,        MIXERCONTROL_CONTROLTYPE_STEREOENH,
    MIXERCONTROL_CONTROLTYPE_MICROTIME,    MIXERCONTROL_CONTROLTYPE_MILLITIME,
};
static_assert(std::size(ControlTypes) == ctMilliTime + 1);

// Indexed by TMMControlClass in the same way; ControlClassOf turns a position found here straight
// into the enum value.
constexpr std::uint32_t ControlClasses[] = {
    MIXERCONTROL_CT_CLASS_CUSTOM, MIXERCONTROL_CT_CLASS_FADER,  MIXERCONTROL_CT_CLASS_LIST,
    MIXERCONTROL_CT_CLASS_METER,  MIXERCONTROL_CT_CLASS_NUMBER, MIXERCONTROL_CT_CLASS_SLIDER,
    MIXERCONTROL_CT_CLASS_SWITCH, MIXERCONTROL_CT_CLASS_TIME,
};
static_assert(std::size(ControlClasses) == ccTime + 1);

// Translates the three flags the components use and drops any other bit.
TMMControlFlags ControlFlagsFromAPI(std::uint32_t Flags)
{
    return ((Flags & MIXERCONTROL_CONTROLF_DISABLED) ? cfDisabled : 0) |
           ((Flags & MIXERCONTROL_CONTROLF_MULTIPLE) ? cfMultiple : 0) |
           ((Flags & MIXERCONTROL_CONTROLF_UNIFORM) ? cfUniform : 0);
}

// The mixer's values calls for each kind of value.
void Fetch(TMMMixerDevice& Mixer, TMMControlId Id, int Channels, int Items, std::vector<std::int32_t>& Values)
{
    Mixer.GetSigneds(Id, Channels, Items, Values);
}

void Fetch(TMMMixerDevice& Mixer, TMMControlId Id, int Channels, int Items,
           std::vector<std::uint32_t>& Values)
{
    Mixer.GetUnsigneds(Id, Channels, Items, Values);
}

void Fetch(TMMMixerDevice& Mixer, TMMControlId Id, int Channels, int Items, std::vector<bool>& Values)
{
    Mixer.GetBooleans(Id, Channels, Items, Values);
}

// The element type of the vector picks the overload, which lets ReadFor, WriteFor and WriteUniform
// be written once for all three kinds of value.
void Store(TMMMixerDevice& Mixer, TMMControlId Id, int Channels, int Items,
           const std::vector<std::int32_t>& Values)
{
    Mixer.SetSigneds(Id, Channels, Items, Values);
}

void Store(TMMMixerDevice& Mixer, TMMControlId Id, int Channels, int Items,
           const std::vector<std::uint32_t>& Values)
{
    Mixer.SetUnsigneds(Id, Channels, Items, Values);
}

void Store(TMMMixerDevice& Mixer, TMMControlId Id, int Channels, int Items, const std::vector<bool>& Values)
{
    Mixer.SetBooleans(Id, Channels, Items, Values);
}

} // namespace

std::uint32_t ControlTypeToAPI(TMMControlType Type)
{
    return ControlTypes[Type];
}

// A type missing from the table becomes ctCustom, so converting the result back does not give the
// original number in that case.
TMMControlType ControlTypeFromAPI(std::uint32_t Value)
{
    const auto found = std::find(std::begin(ControlTypes), std::end(ControlTypes), Value);
    return found == std::end(ControlTypes) ? ctCustom : TMMControlType(found - std::begin(ControlTypes));
}

// The API packs the class into the type's own bits, so masking them is enough: the volume type
// masks to the fader class, found at position 1, which is ccFader.
TMMControlClass ControlClassOf(TMMControlType Type)
{
    const std::uint32_t cls = ControlTypeToAPI(Type) & MIXERCONTROL_CT_CLASS_MASK;
    const auto found = std::find(std::begin(ControlClasses), std::end(ControlClasses), cls);
    if (found == std::end(ControlClasses))
        throw EMMMixerServiceError("Undefined API control class");
    return TMMControlClass(found - std::begin(ControlClasses));
}

// Meaningful for list types only: the subclass bits are zero for Mux and SingleSelect and set for
// Mixer and MultipleSelect, but a fader has none set either. WriteFor therefore checks for items
// first.
bool IsSingleSelect(TMMControlType Type)
{
    return (ControlTypeToAPI(Type) & MIXERCONTROL_CT_SUBCLASS_MASK) == 0;
}

// Names longer than 16 and 64 characters are cut; shorter ones are kept whole.
void TMMControlInfo::Set(TMMControlFlags Flags, TMMItemIndex Items, const std::string& Short,
                         const std::string& Long, int Min, int Max, int Steps)
{
    flags = Flags;
    multipleItems = Items;
    shortName = Short.substr(0, 16);
    name = Long.substr(0, 64);
    minValue = Min;
    maxValue = Max;
    steps = Steps;
}

// ---- TMMCustomMixerControl ----

TMMCustomMixerControl::TMMCustomMixerControl(TComponent* AOwner)
    : TMMNonVisualComponent(AOwner), lineObserver(std::make_unique<TMMObserver>()),
      observers(std::make_unique<TMMObservable>()), controlInfo(std::make_unique<TMMControlInfo>())
{
    lineObserver->OnNotify = [this](TObject*, void* Data) { LineNotify(Data); };
}

TMMCustomMixerControl::~TMMCustomMixerControl()
{
    // The line observer goes first, so that no notice from the line reaches a control half taken
    // down. The observers go next, and RemoveObserver copes with their absence.
    lineObserver.reset();
    observers.reset();
}

// The line reports changes of all its controls, so a value change counts only if both line id and
// control id match. A new line id means the control has to be looked up afresh.
void TMMCustomMixerControl::LineNotify(void* Data)
{
    if (const TMMControlChange* change = ChangeOf<TMMControlChange>(Data)) {
        if (audioLine && change->LineId == audioLine->LineId() && change->ControlId == controlId)
            Changed();
    } else if (ChangeOf<TMMLineIdChange>(Data))
        UpdateControl();
}

void TMMCustomMixerControl::SetAudioLine(TMMAudioLine* Value)
{
    if (Relink(*this, audioLine, Value, *lineObserver, &TMMAudioLine::AddObserver))
        UpdateControl();
}

// Setting the id passes ciControlId along, and setting the type passes ciControlType;
// identification is what UpdateControl consults to choose between the two lookups.
void TMMCustomMixerControl::SetControlId(TMMControlId Value)
{
    if (StoreIdentity(controlId, Value, identification, ciControlId))
        UpdateControl();
}

void TMMCustomMixerControl::SetControlType(TMMControlType Value)
{
    if (StoreIdentity(controlType, Value, identification, ciControlType))
        UpdateControl();
}

void TMMCustomMixerControl::Notification(TComponent* AComponent)
{
    TMMNonVisualComponent::Notification(AComponent);
    if (AComponent == audioLine)
        SetAudioLine(nullptr);
}

// While loading, UpdateControl settles the class only. The real lookup is made here, when the
// line, id and type have all been read.
void TMMCustomMixerControl::Loaded()
{
    TMMNonVisualComponent::Loaded();
    UpdateControl();
}

void TMMCustomMixerControl::RemoveObserver(TMMObserver* Observer)
{
    // A link may let go of the control while the control is being destroyed, when the list of
    // observers is already gone.
    if (observers)
        observers->RemoveObserver(Observer);
}

TMMMixerDevice* TMMCustomMixerControl::GetMixer() const
{
    // A line that is being freed has let its observers go before the controls hear of it: a
    // control that sees it then (the pan, through the volume it shares the line with) must not
    // reach into it.
    const bool lineAlive = audioLine && lineObserver && lineObserver->Observable();
    return lineAlive && audioLine->IsLineMixerValid() ? audioLine->Mixer() : nullptr;
}

// The checks build on each other: GetMixer needs a live line with a valid mixer, IsLineValid adds
// a line id, IsValid a control id, and IsUsable a control that is not disabled.
bool TMMCustomMixerControl::IsLineValid() const
{
    return GetMixer() && audioLine->LineId() != badLineId;
}

bool TMMCustomMixerControl::IsValid() const
{
    return IsLineValid() && controlId != badControlId;
}

// Goes through the virtual IsValid, so a simulated pan, which has no control id of its own, can be
// usable too.
bool TMMCustomMixerControl::IsUsable() const
{
    return IsValid() && !(controlInfo->Flags() & cfDisabled);
}

// Tests the id itself rather than the virtual IsValid. A simulated pan would be refused here,
// which is why TMMPanControl answers its signed reads and writes before they get this far. After
// this call GetMixer is not null, and callers dereference it without a further test.
void TMMCustomMixerControl::RequireControl() const
{
    if (!GetMixer())
        throw EMMDeviceError("Mixer required for this operation");
    if (controlId == badControlId)
        throw EMMDeviceError("Control not valid");
}

// A uniform control has one value for all channels, whatever the line has. Without a mixer the
// count is 0, so callers that multiply by it raise it to 1 first.
int TMMCustomMixerControl::GetChannels() const
{
    if (!GetMixer())
        return 0;
    return (controlInfo->Flags() & cfUniform) ? 1 : audioLine->LineInfo().Channels();
}

int TMMCustomMixerControl::GetItems() const
{
    return GetMixer() ? controlInfo->MultipleItems() : 0;
}

// Looks the control up on its line and refreshes the cached id, type and info. Without a valid
// line these stay as they were, but IsValid is false then, so they do not pass for a live control.
void TMMCustomMixerControl::UpdateControl()
{
    // The class is needed even now, because CheckControlClass tests it when a check box or
    // connector is bound during loading.
    if (Loading()) {
        controlClass = ControlClassOf(controlType);
        return;
    }
    if (IsLineValid()) {
        TMMMixerDevice* mixer = GetMixer();
        TMixerControl found;
        const bool exists =
            identification == ciControlId
                ? mixer->GetControlById(controlId, found)
                : mixer->GetControlByType(audioLine->LineId(), ControlTypeToAPI(controlType), found);
        // A control that exists but is refused by AcceptControl is treated like one that was not
        // found.
        if (exists && AcceptControl(found)) {
            // Both id and type are taken from the result: whichever one served for the lookup, the
            // other is known afterwards.
            controlId = TMMControlId(found.ControlId);
            controlType = ControlTypeFromAPI(found.ControlType);
            controlInfo->Set(ControlFlagsFromAPI(found.Flags), TMMItemIndex(found.MultipleItems),
                             found.ShortName, found.Name, found.Minimum, found.Maximum, int(found.Steps));
        } else {
            controlId = badControlId;
            controlInfo->Clear();
        }
    }
    // The type may just have changed, so the class is derived again before the observers hear of
    // it. They are told even if the id is the same, since flags, range or items may differ.
    controlClass = ControlClassOf(controlType);
    ControlIdChanged();
}

// Lets a descendant refuse a control of the wrong type, which a lookup by id can turn up.
bool TMMCustomMixerControl::AcceptControl(const TMixerControl& Control) const
{
    (void)Control;
    return true;
}

// Observers are served before OnChange, so bound check boxes and connectors are notified by the
// time the event handler runs.
void TMMCustomMixerControl::Changed()
{
    TMMControlChange change(IsLineValid() ? audioLine->LineId() : badLineId, controlId);
    NotifyChange(*observers, change);
    DoChange();
}

void TMMCustomMixerControl::ControlIdChanged()
{
    TMMControlIdChange change;
    NotifyChange(*observers, change);
}

void TMMCustomMixerControl::DoChange()
{
    if (OnChange)
        OnChange(this);
}

// Values lie item by item, with one value per channel inside each item. On a stereo control the
// right channel of item 3 is at 2 * 3 + 1 = 7. For chBoth, Prepare asks for a single channel, so
// the item number is the index itself, and a negative item counts as 0. The counts passed to Fetch
// and the index computed here must keep to the same layout.
int TMMCustomMixerControl::ValueIndex(TMMChannel Channel, TMMItemIndex Item) const
{
    const int item = std::max(Item, 0);
    if (GetChannels() <= 1 || Channel == chBoth)
        return item;
    return std::max(GetChannels(), 1) * item + (Channel == chRight ? 1 : 0);
}

// Works out how many channels and items a call to the mixer covers. chBoth asks for one channel,
// which stands for all of them. With an item given, the count is that of the whole control, not 1,
// because the items are transferred together; without one it stays 0.
TMMCustomMixerControl::TAccess TMMCustomMixerControl::Prepare(TMMChannel Channel, TMMItemIndex Item) const
{
    RequireControl();
    TAccess access{Channel == chBoth ? std::min(GetChannels(), 1) : GetChannels(), 0};
    if (Item != NoItem) {
        if (!InRangeU(Item, 0, GetItems() - 1))
            throw EMMMixerControlError("Item index out of range");
        access.Items = GetItems();
    }
    return access;
}

template <class T> T TMMCustomMixerControl::ReadFor(TMMChannel Channel, TMMItemIndex Item) const
{
    const TAccess access = Prepare(Channel, Item);
    std::vector<T> values;
    Fetch(*GetMixer(), controlId, access.Channels, access.Items, values);
    // The checked access throws if the mixer returned fewer values than the layout calls for.
    return values.at(std::size_t(ValueIndex(Channel, Item)));
}

// Reads all values, changes one and writes them all back, since the mixer takes the whole set;
// without the read, the other channels and items would be overwritten with defaults.
template <class T> void TMMCustomMixerControl::WriteFor(TMMChannel Channel, TMMItemIndex Item, T Value)
{
    const TAccess access = Prepare(Channel, Item);
    std::vector<T> values;
    Fetch(*GetMixer(), controlId, access.Channels, access.Items, values);
    // In a single-select list at most one item may be on, so the channel's items are all cleared
    // before the chosen one is set. With three stereo items, selecting item 1 on the right clears
    // indices 1, 3 and 5 and then sets 3; the left channel's 0, 2 and 4 keep their state. Writing
    // false leaves nothing selected on that channel.
    if constexpr (std::is_same_v<T, bool>) {
        if (access.Items > 0 && IsSingleSelect(controlType))
            for (TMMItemIndex item = 0; item < access.Items; ++item)
                values.at(std::size_t(ValueIndex(Channel, item))) = false;
    }
    values.at(std::size_t(ValueIndex(Channel, Item))) = Value;
    Store(*GetMixer(), controlId, access.Channels, access.Items, values);
}

// One value covers all channels, so there is nothing to preserve and no read is needed first.
template <class T> void TMMCustomMixerControl::WriteUniform(T Value)
{
    RequireControl();
    Store(*GetMixer(), controlId, std::min(GetChannels(), 1), 0, std::vector<T>{Value});
}

bool TMMCustomMixerControl::GetBoolean() const
{
    return ReadFor<bool>(chBoth, NoItem);
}

void TMMCustomMixerControl::SetBoolean(bool Value)
{
    WriteUniform(Value);
}

std::uint32_t TMMCustomMixerControl::GetUnsigned() const
{
    return ReadFor<std::uint32_t>(chBoth, NoItem);
}

void TMMCustomMixerControl::SetUnsigned(std::uint32_t Value)
{
    WriteUniform(Value);
}

std::int32_t TMMCustomMixerControl::GetSigned() const
{
    return ReadFor<std::int32_t>(chBoth, NoItem);
}

void TMMCustomMixerControl::SetSigned(std::int32_t Value)
{
    WriteUniform(Value);
}

std::int32_t TMMCustomMixerControl::GetSignedFor(TMMChannel Channel, TMMItemIndex Item) const
{
    return ReadFor<std::int32_t>(Channel, Item);
}

void TMMCustomMixerControl::SetSignedFor(TMMChannel Channel, TMMItemIndex Item, std::int32_t Value)
{
    WriteFor(Channel, Item, Value);
}

std::uint32_t TMMCustomMixerControl::GetUnsignedFor(TMMChannel Channel, TMMItemIndex Item) const
{
    return ReadFor<std::uint32_t>(Channel, Item);
}

void TMMCustomMixerControl::SetUnsignedFor(TMMChannel Channel, TMMItemIndex Item, std::uint32_t Value)
{
    WriteFor(Channel, Item, Value);
}

bool TMMCustomMixerControl::GetBooleanFor(TMMChannel Channel, TMMItemIndex Item) const
{
    return ReadFor<bool>(Channel, Item);
}

void TMMCustomMixerControl::SetBooleanFor(TMMChannel Channel, TMMItemIndex Item, bool Value)
{
    WriteFor(Channel, Item, Value);
}

void TMMCustomMixerControl::GetItemInfo(TMMItemIndex Index, TMMItemInfo& Info) const
{
    RequireControl();
    if (!(controlInfo->Flags() & cfMultiple))
        throw EMMMixerControlError("Item info requested from non-multiple control");
    if (!InRangeU(Index, 0, GetItems() - 1))
        throw EMMMixerControlError("Item index out of range");
    std::vector<TMixerListText> texts;
    GetMixer()->GetListTexts(controlId, GetChannels(), GetItems(), texts);
    // The texts follow the layout of the values, one per channel within each item; the first
    // channel's text is taken. With two channels, item 3 is at 6.
    const TMixerListText& text = texts.at(std::size_t(Index) * std::size_t(std::max(GetChannels(), 1)));
    Info = {text.Param1, text.Param2, text.Name.substr(0, 64)};
}

// Finds which source of a Mux or Mixer list stands for the given line. For these two types the
// first parameter of an item's text is the id of its source line. The first match wins, and NoItem
// means that the line is not listed or the control cannot be asked.
TMMItemIndex TMMCustomMixerControl::GetItemOfLine(TMMAudioLine* Line) const
{
    if (!Line || Line->LineId() == badLineId || !IsValid() || !(controlInfo->Flags() & cfMultiple) ||
        (controlType != ctMixer && controlType != ctMux))
        return NoItem;
    for (TMMItemIndex item = 0; item < GetItems(); ++item) {
        TMMItemInfo info;
        GetItemInfo(item, info);
        if (info.Param1 == std::uint32_t(Line->LineId()))
            return item;
    }
    return NoItem;
}

// ---- TMMVolumeControl ----

TMMVolumeControl::TMMVolumeControl(TComponent* AOwner) : TMMCustomMixerControl(AOwner)
{
    SetControlType(ctVolume);
}

bool TMMVolumeControl::AcceptControl(const TMixerControl& Control) const
{
    return Control.ControlType == MIXERCONTROL_CONTROLTYPE_VOLUME;
}

// Panning to one side lowers the opposite channel and leaves the near one at full volume. At pan
// 16384 the left factor is 16383 / 32767, about 0.5, and the right one is 1. The two methods
// divide by different numbers because the range is uneven: 32767 silences the left exactly, -32768
// the right.
double TMMVolumeControl::LeftFactor() const
{
    return panValue <= 0 ? 1.0 : (32767.0 - panValue) / 32767.0;
}

double TMMVolumeControl::RightFactor() const
{
    return panValue >= 0 ? 1.0 : (panValue + 32768.0) / 32768.0;
}

// The new position must be stored before the volume is written again, because the factors are
// computed from panValue during that write.
void TMMVolumeControl::SetPanValue(int Value)
{
    if (Value == panValue)
        return;
    panValue = Value;
    if (IsValid())
        SetSigned(GetSigned());
}

// Replaces the inherited uniform write, which would give both channels the same value and lose the
// pan.
void TMMVolumeControl::SetUnsigned(std::uint32_t Value)
{
    SetUnsignedFor(chBoth, NoItem, Value);
}

void TMMVolumeControl::SetSigned(std::int32_t Value)
{
    SetSignedFor(chBoth, NoItem, Value);
}

// A write to one channel is passed on unscaled; only a write to both applies the pan. With pan
// 16384, a value of 32768 becomes 16383 on the left, the fraction being cut off, and stays 32768
// on the right. The second write reads the values again and so keeps what the first one stored.
void TMMVolumeControl::SetSignedFor(TMMChannel Channel, TMMItemIndex Item, std::int32_t Value)
{
    if (Channel != chBoth)
        return TMMCustomMixerControl::SetSignedFor(Channel, Item, Value);
    TMMCustomMixerControl::SetSignedFor(chLeft, Item, std::int32_t(LeftFactor() * Value));
    TMMCustomMixerControl::SetSignedFor(chRight, Item, std::int32_t(RightFactor() * Value));
}

void TMMVolumeControl::SetUnsignedFor(TMMChannel Channel, TMMItemIndex Item, std::uint32_t Value)
{
    if (Channel != chBoth)
        return TMMCustomMixerControl::SetUnsignedFor(Channel, Item, Value);
    TMMCustomMixerControl::SetUnsignedFor(chLeft, Item, std::uint32_t(LeftFactor() * Value));
    TMMCustomMixerControl::SetUnsignedFor(chRight, Item, std::uint32_t(RightFactor() * Value));
}

// ---- TMMPanControl ----

TMMPanControl::TMMPanControl(TComponent* AOwner)
    : TMMCustomMixerControl(AOwner), volumeObserver(std::make_unique<TMMObserver>())
{
    // A changed id of the volume control can make simulation possible or end it, so the whole
    // decision is taken again. Any other notice means that the volumes may have moved, and the
    // position is derived from them.
    volumeObserver->OnNotify = [this](TObject*, void* Data) {
        if (ChangeOf<TMMControlIdChange>(Data))
            UpdateControl();
        else
            PanFromVolumes();
    };
    SetControlType(ctPan);
}

TMMPanControl::~TMMPanControl()
{
    volumeObserver.reset();
}

bool TMMPanControl::AcceptControl(const TMixerControl& Control) const
{
    return Control.ControlType == MIXERCONTROL_CONTROLTYPE_PAN;
}

void TMMPanControl::SetVolumeControl(TMMVolumeControl* Value)
{
    if (Value == volumeControl)
        return;
    // The old volume control must lose its pan while it is still linked, or it would go on scaling
    // its channels for a pan that no longer drives it.
    if (volumeControl)
        volumeControl->SetPanValue(0);
    Relink(*this, volumeControl, Value, *volumeObserver, &TMMVolumeControl::AddObserver);
    UpdateControl();
}

void TMMPanControl::SetSimulate(bool Value)
{
    if (Value == simulate)
        return;
    simulate = Value;
    UpdateControl();
}

void TMMPanControl::Notification(TComponent* AComponent)
{
    TMMCustomMixerControl::Notification(AComponent);
    // The volume control is gone already: nothing of it is reset.
    if (AComponent == volumeControl) {
        // Cleared before the update, so that DecideSimulation finds no volume control and ends the
        // simulation without touching the freed one.
        volumeControl = nullptr;
        UpdateControl();
    }
}

// While simulated, the inherited lookup is skipped: finding no pan control on the line, it would
// clear the info that DecideSimulation has filled in.
void TMMPanControl::UpdateControl()
{
    DecideSimulation();
    if (!simulated)
        TMMCustomMixerControl::UpdateControl();
}

void TMMPanControl::DecideSimulation()
{
    if (Loading())
        return;
    // The inherited IsValid is called by name because the override returns true while simulating,
    // which would make the simulation switch itself off. The volume must have separate channels,
    // as a uniform one has no left and right to balance.
    const bool now = !TMMCustomMixerControl::IsValid() && simulate && volumeControl &&
                     volumeControl->IsValid() && !(volumeControl->ControlInfo().Flags() & cfUniform) &&
                     volumeControl->GetChannels() > 1;
    if (now)
        Info().Set(cfUniform, 0, "Pan", "Simulated pan", -32768, 32767, 0);
    // Observers are told only when the mode flips. The position is then read from the current
    // volumes, so that starting the simulation does not move them.
    if (now != simulated) {
        simulated = now;
        ControlIdChanged();
        if (simulated)
            PanFromVolumes();
    }
    // After PanFromVolumes the volume control already has this position, and the call changes
    // nothing. When there is no simulation, 0 brings both factors back to 1.
    if (volumeControl)
        volumeControl->SetPanValue(simulated ? pan : 0);
}

// The position is the difference of the channels relative to the louder one. With left 65535 and
// right 32768 it is -32767 * 32767 / 65535, cut to -16383, about half way left. If one channel is
// silent, the pan goes to the far end of the other. If both are, nothing can be derived and the
// last position stays.
void TMMPanControl::PanFromVolumes()
{
    if (!simulated)
        return;
    const std::int32_t l = volumeControl->GetSignedFor(chLeft, NoItem);
    const std::int32_t r = volumeControl->GetSignedFor(chRight, NoItem);
    if (l != 0 && r != 0) {
        // The product wraps as 32-bit integers do.
        const auto product = std::int32_t(std::uint32_t(std::int64_t(r - l) * 32767));
        pan = product / std::max(r, l);
    } else if (l != 0)
        pan = -32768;
    else if (r != 0)
        pan = 32767;
    // Stored directly, not through SetPanValue, which would write back the volumes that were just
    // read.
    volumeControl->panValue = pan;
    Changed();
}

std::int32_t TMMPanControl::GetSigned() const
{
    return simulated ? pan : TMMCustomMixerControl::GetSigned();
}

std::int32_t TMMPanControl::GetSignedFor(TMMChannel Channel, TMMItemIndex Item) const
{
    return simulated ? pan : TMMCustomMixerControl::GetSignedFor(Channel, Item);
}

// Used only while simulating, when volumeControl is known to be set. Moving the pan rewrites the
// volumes through SetPanValue.
void TMMPanControl::StorePan(std::int32_t Value)
{
    pan = Value;
    volumeControl->SetPanValue(Value);
}

void TMMPanControl::SetSigned(std::int32_t Value)
{
    if (simulated)
        StorePan(Value);
    else
        TMMCustomMixerControl::SetSigned(Value);
}

void TMMPanControl::SetSignedFor(TMMChannel Channel, TMMItemIndex Item, std::int32_t Value)
{
    if (simulated)
        StorePan(Value);
    else
        TMMCustomMixerControl::SetSignedFor(Channel, Item, Value);
}

bool TMMPanControl::IsValid() const
{
    return simulated || TMMCustomMixerControl::IsValid();
}

// ---- Controls bound to a mixer control ----

void TMMControlLink::SetControl(TMMCustomMixerControl* Value)
{
    if (Value == control)
        return;
    Detach(*this);
    control = Value;
    if (control)
        control->AddObserver(this);
}

// A value change reaches OnValueChange and a changed identity OnIdChange; either handler may be
// unset, and other notices are ignored.
void TMMControlLink::ObserverUpdate(void* Data)
{
    if (ChangeOf<TMMControlChange>(Data)) {
        if (OnValueChange)
            OnValueChange(control);
    } else if (ChangeOf<TMMControlIdChange>(Data) && OnIdChange)
        OnIdChange();
}

// A control with multiple items needs an item within its range, while any other control must be
// given NoItem. A null control is never valid.
bool IsItemValid(const TMMCustomMixerControl* Control, TMMItemIndex Item)
{
    if (!Control || !Control->IsValid())
        return false;
    if (!(Control->ControlInfo().Flags() & cfMultiple))
        return Item == NoItem;
    return InRangeU(Item, 0, Control->GetItems() - 1);
}

bool IsItemUsable(const TMMCustomMixerControl* Control, TMMItemIndex Item)
{
    return IsItemValid(Control, Item) && Control->IsUsable();
}

// Null passes, so that a control can always be unbound.
void CheckControlClass(const TMMCustomMixerControl* Control, std::initializer_list<TMMControlClass> Accepted)
{
    if (Control && std::find(Accepted.begin(), Accepted.end(), Control->ControlClass()) == Accepted.end())
        throw EMMMixerControlsError("Invalid control class");
}

// The class is checked before anything changes, so a refused control leaves the old binding in
// place. FreeNotification makes the new control's destruction reach Notification of the bound
// component, which then unbinds it. The result tells the caller whether a refresh is due.
bool BindControl(TComponent& Self, TMMControlLink& Link, TMMCustomMixerControl* Value,
                 std::initializer_list<TMMControlClass> Accepted)
{
    CheckControlClass(Value, Accepted);
    if (Value == Link.Control())
        return false;
    Link.SetControl(Value);
    if (Value)
        Value->FreeNotification(&Self);
    return true;
}

TMMCustomMixerCheckBox::TMMCustomMixerCheckBox(TComponent* AOwner)
    : TCheckBox(AOwner), link(std::make_unique<TMMControlLink>()),
      itemLineObserver(std::make_unique<TMMObserver>())
{
    link->OnValueChange = [this](TMMCustomMixerControl*) { UpdateCheckBox(); };
    link->OnIdChange = [this] { UpdateCheckBox(); };
    itemLineObserver->OnNotify = [this](TObject*, void* Data) {
        if (ChangeOf<TMMLineIdChange>(Data))
            UpdateCheckBox();
    };
    // Nothing is bound yet. The inherited enabled state shows whether the box can be used now,
    // while the box's own enabled field keeps what was asked for through SetEnabled.
    TCheckBox::SetEnabled(false);
}

TMMCustomMixerCheckBox::~TMMCustomMixerCheckBox()
{
    BeginDestroy();
    link.reset();
    itemLineObserver.reset();
}

void TMMCustomMixerCheckBox::SetControl(TMMCustomMixerControl* Value)
{
    if (BindControl(*this, *link, Value, {ccList, ccSwitch}))
        UpdateCheckBox();
}

void TMMCustomMixerCheckBox::SetChannel(TMMChannel Value)
{
    Store(channel, Value);
}

void TMMCustomMixerCheckBox::SetItem(TMMItemIndex Value)
{
    Store(item, Value);
}

void TMMCustomMixerCheckBox::SetAutoCaption(bool Value)
{
    Store(autoCaption, Value);
}

void TMMCustomMixerCheckBox::SetShort(bool Value)
{
    Store(shortName, Value);
}

void TMMCustomMixerCheckBox::SetEnabled(bool Value)
{
    Store(enabled, Value);
}

void TMMCustomMixerCheckBox::SetItemLine(TMMAudioLine* Value)
{
    if (Relink(*this, itemLine, Value, *itemLineObserver, &TMMAudioLine::AddObserver))
        UpdateCheckBox();
}

void TMMCustomMixerCheckBox::UpdateCheckBox()
{
    TMMCustomMixerControl* control = Control();
    if (!control) {
        TCheckBox::SetEnabled(false);
        return;
    }
    // With an item line set, the item is looked up at each refresh and replaces whatever SetItem
    // gave.
    if (itemLine)
        item = control->GetItemOfLine(itemLine);
    const bool usable = enabled && IsItemUsable(control, item);
    TCheckBox::SetEnabled(usable);
    if (usable && autoCaption) {
        if (item != NoItem) {
            TMMItemInfo info;
            control->GetItemInfo(item, info);
            SetCaption(info.Name);
        } else
            SetCaption(shortName ? control->ControlInfo().ShortName() : control->ControlInfo().Name());
    }
    // Valid is enough here, usable is not required: a disabled control still shows its current
    // state in the greyed box.
    if (IsItemValid(control, item)) {
        // Setting the check can raise Click, which would write the value just read back to the
        // mixer; the lock stops that.
        TMMLinkLock lock(*link);
        SetChecked(control->GetBooleanFor(channel, item));
    }
}

void TMMCustomMixerCheckBox::Click()
{
    if (link && !link->IsLocked()) {
        // Held during the write, so that a refresh caused by the change cannot lead to a second
        // write through Click.
        TMMLinkLock lock(*link);
        // The inherited state is true only after a refresh found a usable control and item.
        // Otherwise the click is undone by showing the mixer's value again.
        if (TCheckBox::Enabled())
            Control()->SetBooleanFor(channel, item, Checked());
        else
            UpdateCheckBox();
    }
    TCheckBox::Click();
}

void TMMCustomMixerCheckBox::Notification(TComponent* AComponent)
{
    TCheckBox::Notification(AComponent);
    if (AComponent == Control())
        SetControl(nullptr);
    if (AComponent == itemLine)
        SetItemLine(nullptr);
}

// ---- TMMCustomMixerConnector ----

namespace {

// The one driver whose peak meters read unsigned, from 0 up, rather than as magnitudes either side
// of 0.
constexpr std::uint16_t UnsignedMeterManufacturer = 31;

} // namespace

TMMCustomMixerConnector::TMMCustomMixerConnector(TComponent* AOwner)
    : TMMCustomLevelConnector(AOwner), link(std::make_unique<TMMControlLink>())
{
    link->OnValueChange = [this](TMMCustomMixerControl*) { ConnectorChanged(); };
    link->OnIdChange = [this] { ConnectorChanged(); };
}

TMMCustomMixerConnector::~TMMCustomMixerConnector() = default;

void TMMCustomMixerConnector::SetControl(TMMCustomMixerControl* Value)
{
    if (BindControl(*this, *link, Value, {ccFader, ccMeter, ccNumber, ccSlider, ccTime}))
        ConnectorChanged();
}

void TMMCustomMixerConnector::SetItem(TMMItemIndex Value)
{
    if (StoreChanged(item, Value))
        ConnectorChanged();
}

void TMMCustomMixerConnector::Notification(TComponent* AComponent)
{
    TMMCustomLevelConnector::Notification(AComponent);
    if (link && AComponent == Control())
        SetControl(nullptr);
}

// Prepares the conversion of raw readings to levels from 0 to 32768. A scale of 0 marks that there
// is nothing to convert, and GetValues then reports zeros.
void TMMCustomMixerConnector::ResetConnector()
{
    scale = 0;
    const TMMCustomMixerControl* control = Control();
    const bool usable = control && Enabled() && IsItemValid(control, item);
    for (TTargetSlot slot : {tsMeter1, tsMeter2, tsLevel1, tsLevel2})
        if (TMMLevelTarget* target = Target(slot))
            target->SetActive(usable);
    if (usable) {
        const int minValue = control->ControlInfo().MinValue();
        const int maxValue = control->ControlInfo().MaxValue();
        symmetric = !(control->IsLineValid() &&
                      control->GetMixer()->DeviceCaps().ManufacturerId() == UnsignedMeterManufacturer);
        double range = 0;
        // The larger magnitude gives full scale: a range of -32768 to 32767 yields 32768 and a
        // scale of 1. Converting to double before taking the magnitude matters, since that of the
        // lowest integer does not fit an int.
        if (symmetric)
            range = std::max(std::abs(double(minValue)), std::abs(double(maxValue)));
        else {
            // A negative minimum is shifted up to 0. For -100 to 100 the offset is 100 and the
            // scale 32768 / 200 = 163.84, so -100 reads as 0 and 100 as 32768.
            range = double(maxValue) - double(minValue);
            offset = minValue < 0 ? -minValue : 0;
        }
        scale = range != 0 ? 32768 / range : 0;
    }
    // Called last, when scale, offset and symmetry match the control again.
    TMMCustomLevelConnector::ResetConnector();
}

// For a symmetric meter only the distance from 0 counts: at a scale of 1, both -16384 and 16384
// give 16384.
int TMMCustomMixerConnector::Scaled(std::int32_t Raw) const
{
    // Halves round to even, as the rounding mode in force does.
    return int(std::nearbyint(symmetric ? std::abs(double(Raw)) * scale : (double(Raw) + offset) * scale));
}

void TMMCustomMixerConnector::GetValues(int& Left, int& Right, int& Both)
{
    // Set before any early return, so the caller gets silence when the control or item cannot be
    // read.
    Left = Right = Both = 0;
    TMMCustomMixerControl* control = Control();
    if (Loading() || !IsItemValid(control, item))
        return;
    const std::int32_t left = control->GetSignedFor(chLeft, item);
    const std::int32_t right = control->GetSignedFor(chRight, item);
    const std::int32_t both = control->GetSignedFor(chBoth, item);
    if (scale != 0) {
        Left = Scaled(left);
        Right = Scaled(right);
        Both = Scaled(both);
    }
    // The raw readings are compared, not the scaled levels, and ValuesChanged is called only if
    // StoreReading returns true.
    if (StoreReading({both, left, right}))
        ValuesChanged();
}

void TMMCustomMixerConnector::DoChange()
{
    if (OnChange)
        OnChange(this);
}
