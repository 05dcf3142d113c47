/*
 * Answers questions about a mixer and its lines through the mixer service, and carries the mixer's
 * change messages to those who listen. Messages reach the window that Open allocates, WndProc
 * turns them into change objects for the device's observers, and an audio line picks out the ones
 * for its own id and passes them on to its own observers and events. A line finds itself again in
 * UpdateLine when its mixer, target, destination line or identity changes, and ends that by
 * sending an id change. Queries take their device id from GetCurrentId, so an open handle decides
 * which mixer is asked.
 */
#include "audio/MMMixer.h"

#include "audio/MMUtils.h"
#include "platform/ui/Forms.h"

#include <algorithm>
#include <iterator>

namespace {

// Indexed by TMMComponentType, so the order here must be that of the enumerators; the reverse
// lookup turns a position back into an enumerator.
constexpr std::uint32_t ComponentTypes[] = {
    MIXERLINE_COMPONENTTYPE_DST_DIGITAL,     MIXERLINE_COMPONENTTYPE_DST_HEADPHONES,
    MIXERLINE_COMPONENTTYPE_DST_LINE,        MIXERLINE_COMPONENTTYPE_DST_MONITOR,
    MIXERLINE_COMPONENTTYPE_DST_SPEAKERS,    MIXERLINE_COMPONENTTYPE_DST_TELEPHONE,
    MIXERLINE_COMPONENTTYPE_DST_UNDEFINED,   MIXERLINE_COMPONENTTYPE_DST_VOICEIN,
    MIXERLINE_COMPONENTTYPE_DST_WAVEIN,      MIXERLINE_COMPONENTTYPE_SRC_ANALOG,
    MIXERLINE_COMPONENTTYPE_SRC_AUXILIARY,   MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC,
    MIXERLINE_COMPONENTTYPE_SRC_DIGITAL,     MIXERLINE_COMPONENTTYPE_SRC_LINE,
    MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE,  MIXERLINE_COMPONENTTYPE_SRC_PCSPEAKER,
    MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER, MIXERLINE_COMPONENTTYPE_SRC_TELEPHONE,
    MIXERLINE_COMPONENTTYPE_SRC_UNDEFINED,   MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT,
};
// This catches an added or dropped entry but not two swapped ones, so a new component type needs
// its constant at the matching position.
static_assert(std::size(ComponentTypes) == ctSrcWaveOut + 1);

// Flag bits other than these three are dropped.
TMMLineFlags LineFlagsFromAPI(std::uint32_t Flags)
{
    return ((Flags & MIXERLINE_LINEF_ACTIVE) ? cfActive : 0) |
           ((Flags & MIXERLINE_LINEF_DISCONNECTED) ? cfDisconnected : 0) |
           ((Flags & MIXERLINE_LINEF_SOURCE) ? cfSource : 0);
}

// The target a line that stands for the device would have.
TMixerTarget TargetOf(const TMMCustomAudioDevice& Device)
{
    const TMMDeviceCaps& caps = Device.DeviceCaps();
    TMixerTarget target;
    target.Type = MixerTargetType(Device.DeviceKind());
    target.Mid = caps.ManufacturerId();
    target.Pid = caps.ProductId();
    // The major version goes above the low byte: 4 and 10 give 4 * 256 + 10 = 1034.
    target.DriverVersion = caps.VerMajor() * 256u + caps.VerMinor();
    // A longer product name is cut to 31 characters; a shorter one passes whole.
    target.Name = caps.ProductName().substr(0, 31);
    return target;
}

} // namespace

std::uint32_t ComponentTypeToAPI(TMMComponentType Type)
{
    // There is no range check, so Type must be one of the enumerators the table covers.
    return ComponentTypes[Type];
}

TMMComponentType ComponentTypeFromAPI(std::uint32_t Value)
{
    const auto found = std::find(std::begin(ComponentTypes), std::end(ComponentTypes), Value);
    if (found == std::end(ComponentTypes))
        throw EMMMixerServiceError("Undefined API component type");
    // The distance from the start is the enumerator's value: a constant in third place gives 2.
    return TMMComponentType(found - std::begin(ComponentTypes));
}

// ---- TMMMixerDevice ----

TMMMixerDevice::TMMMixerDevice(TComponent* AOwner)
    : TMMCustomAudioDevice(AOwner), deviceObserver(std::make_unique<TMMObserver>()),
      mixerObservers(std::make_unique<TMMObservable>())
{
    // Whatever the referenced device reports, the mixer id is read from it again.
    deviceObserver->OnNotify = [this](TObject*, void*) { DeviceChanged(); };
    try {
        SetDeviceKind(dkMixer);
    } catch (const EMMMCIError&) {
        // When the kind cannot be set with a device behind it, the component is still constructed
        // and simply holds no valid id.
        StoreDeviceId(InvalidId);
    }
}

TMMMixerDevice::~TMMMixerDevice()
{
    Close();
    deviceObserver.reset();
    // reset() clears the pointer before it deletes, so an observer that leaves from here on meets
    // the null test in RemoveMixerObserver.
    mixerObservers.reset();
}

void TMMMixerDevice::SetDevice(TMMCustomAudioDevice* Value)
{
    // Checked before anything is touched, so a refused device leaves the current link and the open
    // state as they were.
    if (Value && Value->DeviceKind() == dkMixer)
        throw EMMMixerDeviceError("Mixer can't reference mixer");
    if (Value == device)
        return;
    const bool wasActive = Active();
    // An open handle belongs to the old id, so the mixer is closed first, takes its new id in
    // DeviceChanged, and is opened again only if it was active before.
    Close();
    Relink(*this, device, Value, *deviceObserver, &TMMCustomAudioDevice::AddObserver);
    DeviceChanged();
    SetActive(wasActive);
}

void TMMMixerDevice::Notification(TComponent* AComponent)
{
    TMMCustomAudioDevice::Notification(AComponent);
    // Going through the setter also closes the mixer and reopens it if it was active; without a
    // referenced device it keeps the id it last had.
    if (AComponent == device)
        SetDevice(nullptr);
}

int TMMMixerDevice::Destinations()
{
    if (!IsDeviceValid())
        return 0;
    TMixerCaps caps;
    MMCheck(MixerService().GetDevCaps(GetCurrentId(), caps));
    return int(caps.Destinations);
}

// Gives the id the open handle has now, or the stored id while closed. A query can therefore send
// a device change to the observers before it returns.
TMMDeviceId TMMMixerDevice::GetCurrentId()
{
    if (!handle)
        return DeviceId();
    int id = 0;
    MMCheck(MixerService().GetIdOfHandle(handle, id));
    if (id != DeviceId()) {
        // The id is stored before Changed, because observers may query the mixer from inside the
        // notification. If the stored id is 1 and the handle reports 0, a nested call already
        // finds 0 on both sides and does not notify again.
        StoreDeviceId(id);
        Changed();
    }
    return id;
}

void TMMMixerDevice::Open()
{
    if (!IsDeviceValid())
        throw EMMMixerDeviceError("Device not valid");
    // The window must exist before the service is opened, as it is where the change messages are
    // sent.
    window = AllocateHWnd([this](TMessage& Message) { WndProc(Message); });
    // A failed open raises nothing: the window is given back, the handle stays 0 and the base
    // class's Open is not reached.
    if (MixerService().Open(DeviceId(), window, handle) != MMSYSERR_NOERROR) {
        DeallocateHWnd(window);
        window = 0;
        handle = 0;
        return;
    }
    TMMCustomAudioDevice::Open();
}

void TMMMixerDevice::Close()
{
    // The result is kept and checked last, so the handle and window are cleared and the base class
    // is closed even when the service reports an error. With nothing open it stays at no error.
    int result = MMSYSERR_NOERROR;
    // The handle goes before the window, so the service no longer has a destroyed window to send
    // to.
    if (handle)
        result = MixerService().Close(handle);
    handle = 0;
    if (window)
        DeallocateHWnd(window);
    window = 0;
    TMMCustomAudioDevice::Close();
    MMCheck(result);
}

void TMMMixerDevice::WndProc(TMessage& Message)
{
    // Messages of another mixer handle are ignored. The second test is needed because, while
    // closed, a message with WParam 0 would equal the cleared handle.
    if (Message.WParam != handle || !handle)
        return;
    try {
        if (Message.Msg == MM_MIXM_LINE_CHANGE)
            LineChanged(TMMLineId(Message.LParam));
        else if (Message.Msg == MM_MIXM_CONTROL_CHANGE)
            ControlChanged(TMMControlId(Message.LParam));
    } catch (...) {
        // An exception from an observer or an event handler ends here instead of leaving through
        // the window procedure.
        Application->HandleException();
    }
}

void TMMMixerDevice::DeviceChanged()
{
    // With a referenced device the mixer id follows it; without one the id is left alone.
    if (device)
        SetDeviceId(device->GetMixerId());
    TMMCustomAudioDevice::DeviceChanged();
}

void TMMMixerDevice::Changed()
{
    // The change object lives only for this call, so observers must not keep a pointer to it.
    TMMDeviceChange change;
    NotifyChange(*mixerObservers, change);
    TMMCustomAudioDevice::Changed();
}

void TMMMixerDevice::LineChanged(TMMLineId LineId)
{
    TMMLineChange change(LineId);
    NotifyChange(*mixerObservers, change);
    DoLineChange(LineId);
}

void TMMMixerDevice::ControlChanged(TMMControlId ControlId)
{
    // The message names only the control, so its line is asked from the service; audio lines need
    // it to tell whether the change is theirs.
    const TMMLineId lineId = GetLineIdOfControl(ControlId);
    TMMControlChange change(lineId, ControlId);
    NotifyChange(*mixerObservers, change);
    DoControlChange(lineId, ControlId);
}

void TMMMixerDevice::DoLineChange(TMMLineId LineId)
{
    if (OnLineChange)
        OnLineChange(this, LineId);
}

void TMMMixerDevice::DoControlChange(TMMLineId LineId, TMMControlId ControlId)
{
    if (OnControlChange)
        OnControlChange(this, LineId, ControlId);
}

void TMMMixerDevice::RemoveMixerObserver(TMMObserver* Observer)
{
    if (mixerObservers)
        mixerObservers->RemoveObserver(Observer);
}

// Line is both question and answer: the caller first fills the field that Query searches by, and a
// successful call fills in the rest. The listed results mean that there is no such line and give
// false.
bool TMMMixerDevice::LineQuery(TMixerLineQuery Query, TMixerLine& Line)
{
    const int result = MixerService().GetLineInfo(GetCurrentId(), Query, Line);
    return MMCheckExcept(result, {MIXERR_INVALLINE, MMSYSERR_NODRIVER, MMSYSERR_INVALPARAM}) ==
           MMSYSERR_NOERROR;
}

bool TMMMixerDevice::GetLineInfoById(TMMLineId LineId, TMixerLine& Line)
{
    Line.LineId = std::uint32_t(LineId);
    return LineQuery(TMixerLineQuery::ByLineId, Line);
}

bool TMMMixerDevice::GetLineInfoByType(TMMComponentType Type, TMixerLine& Line)
{
    Line.ComponentType = ComponentTypeToAPI(Type);
    return LineQuery(TMixerLineQuery::ByComponentType, Line);
}

bool TMMMixerDevice::GetSourceLineInfo(int Destination, int Source, TMixerLine& Line)
{
    Line.Destination = std::uint32_t(Destination);
    Line.Source = std::uint32_t(Source);
    return LineQuery(TMixerLineQuery::BySource, Line);
}

bool TMMMixerDevice::GetLineInfoByTarget(TMMCustomAudioDevice* Target, TMixerLine& Line)
{
    // Target is dereferenced here, so callers must rule out null first, as FindOwn does.
    Line.Target = TargetOf(*Target);
    return LineQuery(TMixerLineQuery::ByTargetType, Line);
}

bool TMMMixerDevice::ControlQuery(int Result)
{
    // Takes the result of a call already made. Unlike in LineQuery, an invalid parameter is not
    // among the results that count as not found.
    return MMCheckExcept(Result, {MIXERR_INVALCONTROL, MIXERR_INVALLINE, MMSYSERR_NODRIVER}) ==
           MMSYSERR_NOERROR;
}

bool TMMMixerDevice::GetControlById(TMMControlId ControlId, TMixerControl& Control)
{
    return ControlQuery(MixerService().GetControlById(GetCurrentId(), std::uint32_t(ControlId), Control));
}

bool TMMMixerDevice::GetControlByType(TMMLineId LineId, std::uint32_t ControlType, TMixerControl& Control)
{
    return ControlQuery(
        MixerService().GetControlByType(GetCurrentId(), std::uint32_t(LineId), ControlType, Control));
}

TMMLineId TMMMixerDevice::GetLineIdOfControl(TMMControlId ControlId)
{
    TMixerControl control;
    const int result = MixerService().GetControlById(GetCurrentId(), std::uint32_t(ControlId), control);
    // Only an unknown control gives badLineId; a missing driver, which ControlQuery accepts, is
    // not excused here.
    if (MMCheckExcept(result, {MIXERR_INVALCONTROL}) != MMSYSERR_NOERROR)
        return badLineId;
    return TMMLineId(control.LineId);
}

void TMMMixerDevice::GetListTexts(TMMControlId ControlId, int Channels, int Items,
                                  std::vector<TMixerListText>& Texts)
{
    // A failure here is not an answer, unlike in the lookups above, so no result is excepted; the
    // value calls below do the same.
    MMCheck(MixerService().GetListTexts(GetCurrentId(), std::uint32_t(ControlId), Channels, Items, Texts));
}

void TMMMixerDevice::GetValues(TMMControlId ControlId, int Channels, int Items,
                               std::vector<std::int32_t>& Values)
{
    MMCheck(MixerService().GetValues(GetCurrentId(), std::uint32_t(ControlId), Channels, Items, Values));
}

void TMMMixerDevice::SetValues(TMMControlId ControlId, int Channels, int Items,
                               const std::vector<std::int32_t>& Values)
{
    MMCheck(MixerService().SetValues(GetCurrentId(), std::uint32_t(ControlId), Channels, Items, Values));
}

void TMMMixerDevice::GetBooleans(TMMControlId ControlId, int Channels, int Items, std::vector<bool>& Values)
{
    std::vector<std::int32_t> raw;
    GetValues(ControlId, Channels, Items, raw);
    // A boolean is the low byte of the 32-bit value the mixer holds.
    Values.resize(raw.size());
    // Only the low byte counts: 0x101 reads as true, 0x100 as false.
    std::transform(raw.begin(), raw.end(), Values.begin(), [](std::int32_t v) { return (v & 0xFF) != 0; });
}

void TMMMixerDevice::SetBooleans(TMMControlId ControlId, int Channels, int Items,
                                 const std::vector<bool>& Values)
{
    // True is written as 1 and false as 0.
    SetValues(ControlId, Channels, Items, std::vector<std::int32_t>(Values.begin(), Values.end()));
}

void TMMMixerDevice::GetSigneds(TMMControlId ControlId, int Channels, int Items,
                                std::vector<std::int32_t>& Values)
{
    GetValues(ControlId, Channels, Items, Values);
}

void TMMMixerDevice::SetSigneds(TMMControlId ControlId, int Channels, int Items,
                                const std::vector<std::int32_t>& Values)
{
    SetValues(ControlId, Channels, Items, Values);
}

void TMMMixerDevice::GetUnsigneds(TMMControlId ControlId, int Channels, int Items,
                                  std::vector<std::uint32_t>& Values)
{
    std::vector<std::int32_t> raw;
    GetValues(ControlId, Channels, Items, raw);
    // The bits are kept, not the sign: a raw -1 reads as 4294967295.
    Values.assign(raw.begin(), raw.end());
}

void TMMMixerDevice::SetUnsigneds(TMMControlId ControlId, int Channels, int Items,
                                  const std::vector<std::uint32_t>& Values)
{
    // The reverse of GetUnsigneds: 4294967295 is written as -1, while values up to 2147483647 are
    // unchanged.
    SetValues(ControlId, Channels, Items, std::vector<std::int32_t>(Values.begin(), Values.end()));
}

// ---- TMMAudioLine ----

TMMAudioLine::TMMAudioLine(TComponent* AOwner)
    : TMMNonVisualComponent(AOwner), destLineObserver(std::make_unique<TMMObserver>()),
      lineInfo(std::make_unique<TMMLineInfo>()), mixerObserver(std::make_unique<TMMObserver>()),
      targetObserver(std::make_unique<TMMObserver>()), observers(std::make_unique<TMMObservable>())
{
    mixerObserver->OnNotify = [this](TObject*, void* Data) { MixerNotify(Data); };
    targetObserver->OnNotify = [this](TObject*, void*) { UpdateLine(); };
    destLineObserver->OnNotify = [this](TObject*, void* Data) {
        // Only a new identity of the destination can alter which source this line is; its value
        // and control changes are ignored.
        if (ChangeOf<TMMLineIdChange>(Data))
            UpdateLine();
    };
}

TMMAudioLine::~TMMAudioLine()
{
    observers.reset();
}

// Line and control changes count only when they carry this line's id. A device change makes the
// line look itself up again, since what it found belonged to the earlier device.
void TMMAudioLine::MixerNotify(void* Data)
{
    if (const TMMLineChange* change = ChangeOf<TMMLineChange>(Data)) {
        if (change->LineId == lineId)
            Changed();
    } else if (const TMMControlChange* change = ChangeOf<TMMControlChange>(Data)) {
        if (change->LineId == lineId)
            ControlChanged(change->ControlId);
    } else if (ChangeOf<TMMDeviceChange>(Data))
        UpdateLine();
}

void TMMAudioLine::SetMixer(TMMMixerDevice* Value)
{
    if (Relink(*this, mixer, Value, *mixerObserver, &TMMMixerDevice::AddMixerObserver))
        UpdateLine();
}

void TMMAudioLine::SetLineId(TMMLineId Value)
{
    // The identification is handed over with the value, so the property set last decides how the
    // line is looked up.
    if (StoreIdentity(lineId, Value, identification, liLineId))
        UpdateLine();
}

void TMMAudioLine::SetComponentType(TMMComponentType Value)
{
    if (StoreIdentity(componentType, Value, identification, liComponentType))
        UpdateLine();
}

void TMMAudioLine::SetTarget(TMMCustomAudioDevice* Value)
{
    if (Value && Value->DeviceKind() == dkMixer)
        throw EMMMixerDeviceError("Can't target to mixer");
    if (!Relink(*this, target, Value, *targetObserver, &TMMCustomAudioDevice::AddObserver))
        return;
    identification = liTarget;
    UpdateLine();
}

void TMMAudioLine::SetDestLine(TMMComponent* Value)
{
    TMMAudioLine* line = dynamic_cast<TMMAudioLine*>(Value);
    // The cast gives null for a null Value as well as for a wrong type, so Value is tested too:
    // null is allowed and clears the link.
    if (Value && !line)
        throw EMMMixerDeviceError("DestLine should be TMMAudioLine");
    if (Relink(*this, destLine, line, *destLineObserver, &TMMAudioLine::AddObserver))
        UpdateLine();
}

void TMMAudioLine::Notification(TComponent* AComponent)
{
    // Freed components are dropped through the setters, so the line also looks itself up again and
    // tells its observers.
    TMMNonVisualComponent::Notification(AComponent);
    if (AComponent == mixer)
        SetMixer(nullptr);
    if (AComponent == target)
        SetTarget(nullptr);
    if (AComponent == destLine)
        SetDestLine(nullptr);
}

void TMMAudioLine::Loaded()
{
    TMMNonVisualComponent::Loaded();
    UpdateLine();
}

bool TMMAudioLine::IsLineMixerValid() const
{
    return mixer && mixer->IsDeviceValid();
}

void TMMAudioLine::UpdateLine()
{
    // While properties are still being read the line may lack its mixer or destination; Loaded
    // makes the lookup once they are in place.
    if (Loading())
        return;
    destination = -1;
    // Without a valid mixer the id, type and info stay as they were, so an id set before the mixer
    // is still there to be looked up later.
    if (IsLineMixerValid()) {
        TMixerLine info;
        if (LookUp(info)) {
            // A successful lookup rewrites both id and type, whichever of them the line was found
            // by.
            lineId = TMMLineId(info.LineId);
            componentType = ComponentTypeFromAPI(info.ComponentType);
            lineInfo->flags = LineFlagsFromAPI(info.Flags);
            lineInfo->channels = int(info.Channels);
            lineInfo->connections = int(info.Connections);
            lineInfo->controls = int(info.Controls);
            // Only a destination line has a destination index of its own; a source line keeps -1.
            destination = (lineInfo->flags & cfSource) ? -1 : int(info.Destination);
            lineInfo->shortName = info.ShortName.substr(0, 16);
            lineInfo->name = info.Name.substr(0, 64);
        } else {
            lineId = badLineId;
            lineInfo->Clear();
        }
    }
    // Sent after a failed lookup and for an unchanged id too, because controls and source lines
    // that depend on this line must bind again or let go.
    LineIdChanged();
}

bool TMMAudioLine::LookUp(TMixerLine& Info)
{
    // With a destination line set, the search runs on that line, with this one as the query, and
    // both must be on the same mixer.
    if (destLine)
        return destLine->Mixer() == mixer && destLine->FindSource(this, Info);
    return FindOwn(Info);
}

// The mixer is used without a test here; UpdateLine and FindSource check that it is valid before
// they get this far.
bool TMMAudioLine::FindOwn(TMixerLine& Info)
{
    switch (identification) {
    case liLineId:
        return lineId != badLineId && mixer->GetLineInfoById(lineId, Info);
    case liComponentType:
        return mixer->GetLineInfoByType(componentType, Info);
    case liTarget:
        return target && mixer->GetLineInfoByTarget(target, Info);
    }
    return false;
}

bool TMMAudioLine::FindSource(TMMAudioLine* Query, TMixerLine& Info)
{
    // This runs on the destination line, which must itself be loaded, found and not a source. If
    // it is found only later, its id change makes the querying line try again.
    if (Loading() || !IsLineMixerValid() || lineId == badLineId || (lineInfo->Flags() & cfSource))
        return false;
    TMixerLine found;
    if (!Query->IsLineMixerValid() || !Query->FindOwn(found))
        return false;
    // A line that is one of this destination's own is taken as it was found.
    if (lineId >= 0 && lineId == TMMLineId(found.Destination)) {
        Info = found;
        return true;
    }
    // An id names one line exactly, so no other source can stand in for it; a type or target may
    // occur under several destinations.
    if (Query->identification == liLineId)
        return false;
    // If the service first finds a microphone under destination 0 but this line is destination 1,
    // the connections of destination 1 are searched for a microphone of its own. A connection that
    // cannot be read is skipped.
    for (int i = 0; i < lineInfo->Connections(); ++i) {
        TMixerLine source;
        if (!mixer->GetSourceLineInfo(destination, i, source))
            continue;
        // Query->target cannot be null here: for a line identified by target, FindOwn succeeds
        // only when it has one.
        const bool matches = Query->identification == liComponentType
                                 ? source.ComponentType == ComponentTypeToAPI(Query->componentType)
                                 : SameDriverTarget(source.Target, TargetOf(*Query->target));
        if (matches) {
            Info = source;
            return true;
        }
    }
    return false;
}

TMMLineId TMMAudioLine::GetSourceLineId(int Index)
{
    // An index out of range raises: with 3 connections, 0 to 2 are accepted. A mixer that is not
    // valid or a source that is not found gives badLineId instead.
    if (!InRangeU(Index, 0, GetConnections() - 1))
        throw EMMAudioLineError("Connection index out of range");
    TMixerLine source;
    if (IsLineMixerValid() && mixer->GetSourceLineInfo(destination, Index, source))
        return TMMLineId(source.LineId);
    return badLineId;
}

void TMMAudioLine::Changed()
{
    TMMLineChange change(lineId);
    NotifyChange(*observers, change);
    DoChange();
}

void TMMAudioLine::LineIdChanged()
{
    // An identity change goes to the observers only; no event is fired for it.
    TMMLineIdChange change;
    NotifyChange(*observers, change);
}

void TMMAudioLine::ControlChanged(TMMControlId ControlId)
{
    TMMControlChange change(lineId, ControlId);
    NotifyChange(*observers, change);
    DoControlChange(ControlId);
}

void TMMAudioLine::DoChange()
{
    if (OnChange)
        OnChange(this);
}

void TMMAudioLine::DoControlChange(TMMControlId ControlId)
{
    if (OnControlChange)
        OnControlChange(this, lineId, ControlId);
}

void TMMAudioLine::RemoveObserver(TMMObserver* Observer)
{
    // The destructor resets observers first, and a listener may still leave after that.
    if (observers)
        observers->RemoveObserver(Observer);
}
