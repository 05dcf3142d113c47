/*
 * Backs one device component with tables of functions and constants that are indexed by device
 * kind. A new number or kind closes the device, is stored, has its identity re-read into the
 * cached capabilities, and is then announced to the observers and OnChange. Only a change of
 * number opens the device again. Result codes of the system layer become exceptions in MMCheck,
 * except where a caller allows certain codes as an ordinary "nothing there".
 */
#include "audio/MMDevice.h"

#include "audio/MMUtils.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/WaveIn.h"
#include "platform/audio/WaveOut.h"
#include "platform/midi/MidiLibrary.h"

#include <algorithm>

namespace {

// A device's identity as the system's capabilities call answers it.
struct TCapsRecord
{
    std::uint16_t Mid = 0;
    std::uint16_t Pid = 0;
    std::uint32_t DriverVersion = 0;
    std::string Name;
};

// The capabilities call of a device kind whose identity is only its name.
int NamedCaps(int Count, std::string Name, int Device, TCapsRecord& Caps)
{
    // With a count of 2, numbers 0 and 1 pass, while -1 and 2 are refused and leave Caps as it
    // was. The ids and version are not set here, so they stay 0.
    if (Device < 0 || Device >= Count)
        return MMSYSERR_BADDEVICEID;
    Caps.Name = std::move(Name);
    return MMSYSERR_NOERROR;
}

// What each kind of device asks the system: how many there are and a device's identity. The
// mapper (-1) exists where the system chooses a device itself: only for recording, where ALSA's
// "default" stands beside the cards. Auxiliary devices have no layer of their own here, so the kit
// counts none.
struct TKindOps
{
    int (*Count)();
    int (*Caps)(int Device, TCapsRecord& Caps);
};

int NoDevices()
{
    return 0;
}

int NoCaps(int, TCapsRecord&)
{
    return MMSYSERR_BADDEVICEID;
}

int MixerCaps(int Device, TCapsRecord& Caps)
{
    TMixerCaps mixer;
    const int result = MixerService().GetDevCaps(Device, mixer);
    // Filled even when the call failed, so a caller must check the result before it uses the
    // record.
    Caps = {mixer.Mid, mixer.Pid, mixer.DriverVersion, mixer.Name};
    return result;
}

int WaveInCaps(int Device, TCapsRecord& Caps)
{
    TWaveInService& service = WaveInService();
    // The mapper counts as present once there is a device to record from. Its record stays empty,
    // so choosing it shows a blank name.
    if (Device == WaveInMapper)
        return service.DeviceCount() > 0 ? MMSYSERR_NOERROR : MMSYSERR_BADDEVICEID;
    return NamedCaps(service.DeviceCount(), service.DeviceName(Device), Device, Caps);
}

// Indexed by TMMDeviceKind, as are the two tables below: rows must keep the order of the enum.
constexpr TKindOps KindOps[] = {
    {MidiInDeviceCount,
     [](int Device, TCapsRecord& Caps) {
         return NamedCaps(MidiInDeviceCount(), MidiInDeviceName(Device), Device, Caps);
     }},
    {MidiOutDeviceCount,
     [](int Device, TCapsRecord& Caps) {
         return NamedCaps(MidiOutDeviceCount(), MidiOutDeviceName(Device), Device, Caps);
     }},
    {[] { return WaveInService().DeviceCount(); }, WaveInCaps},
    {[] { return WaveOutService().DeviceCount(); },
     [](int Device, TCapsRecord& Caps) {
         TWaveOutService& service = WaveOutService();
         return NamedCaps(service.DeviceCount(), service.DeviceName(Device), Device, Caps);
     }},
    {NoDevices, NoCaps},
    {[] { return MixerService().DeviceCount(); }, MixerCaps},
};

// The object flag by which the system's mixer is asked which mixer serves a device of the kind.
constexpr std::uint32_t MixerObjectFlags[] = {MIXER_OBJECTF_MIDIIN, MIXER_OBJECTF_MIDIOUT,
                                              MIXER_OBJECTF_WAVEIN, MIXER_OBJECTF_WAVEOUT,
                                              MIXER_OBJECTF_AUX,    MIXER_OBJECTF_MIXER};

constexpr std::uint32_t TargetTypes[] = {MIXERLINE_TARGETTYPE_MIDIIN, MIXERLINE_TARGETTYPE_MIDIOUT,
                                         MIXERLINE_TARGETTYPE_WAVEIN, MIXERLINE_TARGETTYPE_WAVEOUT,
                                         MIXERLINE_TARGETTYPE_AUX,    MIXERLINE_TARGETTYPE_UNDEFINED};

const TKindOps* OpsOf(TMMDeviceKind Kind)
{
    return Kind < std::size(KindOps) ? &KindOps[Kind] : nullptr;
}

} // namespace

std::uint32_t MixerTargetType(TMMDeviceKind Kind)
{
    return TargetTypes[Kind];
}

EMMMCIError::EMMMCIError(int Code)
    : std::runtime_error("MMSystem error: " + std::to_string(Code)), errorCode(Code)
{
}

void NotifyChange(TMMObservable& Observers, TObject& Change)
{
    // The parameter's type makes this address a TObject*, the type ChangeOf casts the untyped
    // pointer back to.
    Observers.NotifyObservers(&Change);
}

void Detach(TMMObserver& Observer)
{
    if (TMMObservable* observable = Observer.Observable())
        observable->RemoveObserver(&Observer);
}

void MMCheck(int Result)
{
    if (Result != MMSYSERR_NOERROR)
        throw EMMMCIError(Result);
}

int MMCheckExcept(int Result, std::initializer_list<int> Allowed)
{
    if (std::find(Allowed.begin(), Allowed.end(), Result) != Allowed.end())
        return Result;
    MMCheck(Result);
    return MMSYSERR_NOERROR;
}

TMMCustomAudioDevice::TMMCustomAudioDevice(TComponent* AOwner)
    : TMMNonVisualComponent(AOwner), caps(std::make_unique<TMMDeviceCaps>()),
      observers(std::make_unique<TMMObservable>())
{
    try {
        ReadCaps();
    } catch (const EMMMCIError&) {
        // With InvalidId chosen, the second ReadCaps only clears the identity and makes no system
        // call, so construction goes on without a device.
        deviceId = InvalidId;
        ReadCaps();
    }
}

TMMCustomAudioDevice::~TMMCustomAudioDevice()
{
    // A descendant's part is already gone here, so its own Close is not reached: it has to close
    // its device in its own destructor.
    TMMCustomAudioDevice::Close();
    caps.reset();
    observers.reset();
}

int TMMCustomAudioDevice::DeviceCount() const
{
    const TKindOps* ops = OpsOf(kind);
    return ops ? ops->Count() : 0;
}

bool TMMCustomAudioDevice::IsDeviceValid() const
{
    // MapperId passes this test too; whether the kind really has a mapper shows only when its
    // capabilities are asked for.
    return DeviceCount() >= 1 && deviceId != InvalidId;
}

void TMMCustomAudioDevice::ReadCaps()
{
    const TKindOps* ops = OpsOf(kind);
    if (!ops || !IsDeviceValid()) {
        caps->Clear();
        return;
    }
    TCapsRecord record;
    // A failure throws before caps is touched, so the identity read earlier stays.
    MMCheck(ops->Caps(deviceId, record));
    caps->manufacturerId = record.Mid;
    caps->productId = record.Pid;
    // Only the low 16 bits count: 0x0105 gives major 1 and minor 5.
    caps->verMajor = std::uint8_t(record.DriverVersion >> 8);
    caps->verMinor = std::uint8_t(record.DriverVersion);
    caps->productName = record.Name.substr(0, 31);
}

bool TMMCustomAudioDevice::Mapper() const
{
    const TKindOps* ops = OpsOf(kind);
    if (!ops)
        return false;
    TCapsRecord record;
    // A refused mapper number means there is none and gives false; other failures raise
    // EMMMCIError.
    return MMCheckExcept(ops->Caps(MapperId, record), {MMSYSERR_BADDEVICEID, MMSYSERR_INVALHANDLE}) ==
           MMSYSERR_NOERROR;
}

bool TMMCustomAudioDevice::Active() const
{
    return Loading() ? loadedActive : opened;
}

void TMMCustomAudioDevice::SetActive(bool Value)
{
    if (Loading()) {
        loadedActive = Value;
        return;
    }
    if (Value == opened)
        return;
    // Also runs when the device is closed and about to be opened, so a descendant's Close must
    // cope with nothing being open.
    Close();
    if (Value)
        Open();
}

void TMMCustomAudioDevice::Loaded()
{
    // Must come first: while Loading() still holds, SetActive would only store the value again
    // instead of opening the device.
    TMMNonVisualComponent::Loaded();
    SetActive(loadedActive);
}

void TMMCustomAudioDevice::SetDeviceId(TMMDeviceId Value)
{
    if (Value != 0 && Value != MapperId && Value != InvalidId && !InRangeU(Value, 0, DeviceCount() - 1))
        throw EMMDeviceError("Device id is out of range");
    if (Value == deviceId)
        return;
    // Read before Close clears the state. During loading this is the value kept for Loaded, and
    // the SetActive below merely keeps it again. The number changes after Close, so the old device
    // is closed under its own number, and observers are told before the new one opens.
    const bool wasActive = Active();
    Close();
    deviceId = Value;
    DeviceChanged();
    if (wasActive)
        SetActive(true);
}

void TMMCustomAudioDevice::SetDeviceKind(TMMDeviceKind Value)
{
    if (Value == kind)
        return;
    Close();
    kind = Value;
    deviceId = 0;
    DeviceChanged();
}

void TMMCustomAudioDevice::DeviceChanged()
{
    ReadCaps();
    Changed();
}

void TMMCustomAudioDevice::Changed()
{
    // Lives only for this broadcast, so an observer must not keep the pointer.
    TMMDeviceChange change;
    NotifyChange(*observers, change);
    DoChange();
}

void TMMCustomAudioDevice::DoChange()
{
    if (OnChange)
        OnChange(this);
}

void TMMCustomAudioDevice::RemoveObserver(TMMObserver* Observer)
{
    // The destructor's reset empties this pointer before it deletes the list, so an observer that
    // detaches from then on finds nothing to do.
    if (observers)
        observers->RemoveObserver(Observer);
}

TMMDeviceId TMMCustomAudioDevice::GetMixerId() const
{
    // Stays -1 when the allowed "no driver" result comes back without a mixer, and is then turned
    // into InvalidId.
    int mixer = -1;
    MMCheckExcept(MixerService().GetMixerOf(MixerObjectFlags[kind], deviceId, mixer), {MMSYSERR_NODRIVER});
    return mixer == -1 ? InvalidId : mixer;
}
