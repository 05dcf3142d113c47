#pragma once

#include "audio/MMDevice.h"
#include "platform/audio/Mixer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// The system mixer as the kit models it: a mixer device, the lines it has (destinations such as the
// speakers or the recording input, and the sources connected to them), and the change objects
// through which the device, its lines and their controls tell their dependants what changed.

class EMMMixerDeviceError : public EMMDeviceError
{
public:
    using EMMDeviceError::EMMDeviceError;
};

class EMMAudioLineError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A code of the system's mixer that the kit has no name for.
class EMMMixerServiceError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// What a line is, one to one with the system's component types.
enum TMMComponentType : std::uint8_t
{
    ctDstDigital,
    ctDstHeadPhones,
    ctDstLine,
    ctDstMonitor,
    ctDstSpeakers,
    ctDstTelephone,
    ctDstUndefined,
    ctDstVoiceIn,
    ctDstWaveIn,
    ctSrcAnalog,
    ctSrcAux,
    ctSrcCD,
    ctSrcDigital,
    ctSrcLine,
    ctSrcMicrophone,
    ctSrcPCSpeaker,
    ctSrcSynthesizer,
    ctSrcTelephone,
    ctSrcUndefined,
    ctSrcWaveOut
};

std::uint32_t ComponentTypeToAPI(TMMComponentType Type);
// Raises EMMMixerServiceError "Undefined API component type" for a value that has no name.
TMMComponentType ComponentTypeFromAPI(std::uint32_t Value);

// The line flags, as a set.
using TMMLineFlags = unsigned;
constexpr TMMLineFlags cfActive = 1;
constexpr TMMLineFlags cfDisconnected = 2;
constexpr TMMLineFlags cfSource = 4;

// A line's id; badLineId is no line.
using TMMLineId = std::int32_t;
constexpr TMMLineId badLineId = -1;
// A control's id; badControlId is no control.
using TMMControlId = std::int32_t;
constexpr TMMControlId badControlId = -1;

// What a found line is; nothing outside the line sets it.
class TMMLineInfo : public TObject
{
public:
    TMMLineFlags Flags() const { return flags; }
    int Channels() const { return channels; }
    // For a destination, how many sources are connected to it.
    int Connections() const { return connections; }
    int Controls() const { return controls; }
    // At most 16 and 64 characters.
    const std::string& ShortName() const { return shortName; }
    const std::string& Name() const { return name; }

private:
    friend class TMMAudioLine;
    void Clear()
    {
        flags = 0;
        channels = connections = controls = 0;
        shortName.clear();
        name.clear();
    }

    TMMLineFlags flags = 0;
    int channels = 0;
    int connections = 0;
    int controls = 0;
    std::string shortName;
    std::string name;
};

// The change objects. Each is made, told to an observer list and freed.
class TMMMixerChange : public TMMObject
{
};

// The mixer reports a change of a line.
class TMMLineChange : public TMMMixerChange
{
public:
    explicit TMMLineChange(TMMLineId Id) : LineId(Id) {}
    const TMMLineId LineId;
};

// The mixer reports a change of a control's values.
class TMMControlChange : public TMMMixerChange
{
public:
    TMMControlChange(TMMLineId Line, TMMControlId Control) : LineId(Line), ControlId(Control) {}
    const TMMLineId LineId;
    const TMMControlId ControlId;
};

// A line has read again what it is.
class TMMLineIdChange : public TMMMixerChange
{
};

// A control has read again what it is.
class TMMControlIdChange : public TMMMixerChange
{
};

using TMMLineChangeEvent = std::function<void(TObject* Sender, TMMLineId LineId)>;
using TMMControlChangeEvent = std::function<void(TObject* Sender, TMMLineId LineId, TMMControlId CtlId)>;

// One mixer device. It wraps every query and values call of the system's mixer for its lines and
// controls, and, while open, turns the mixer's change notices into observer notifications and
// events. With Device set, it follows the mixer that serves that device.
class TMMMixerDevice : public TMMCustomAudioDevice
{
public:
    explicit TMMMixerDevice(TComponent* AOwner);
    ~TMMMixerDevice() override;

    TMMCustomAudioDevice* Device() const { return device; }
    // A mixer cannot follow a mixer: EMMMixerDeviceError.
    void SetDevice(TMMCustomAudioDevice* Value);
    // The mixer's destination lines; 0 when the device is not valid.
    int Destinations();

    // The mixer's number: while open, as the open mixer tells it (a number other than DeviceId is
    // taken as DeviceId at once, and told as a change).
    TMMDeviceId GetCurrentId();

    // Lookups: false when nothing is found.
    bool GetLineInfoById(TMMLineId LineId, TMixerLine& Line);
    bool GetLineInfoByType(TMMComponentType Type, TMixerLine& Line);
    bool GetSourceLineInfo(int Destination, int Source, TMixerLine& Line);
    bool GetLineInfoByTarget(TMMCustomAudioDevice* Target, TMixerLine& Line);
    bool GetControlById(TMMControlId ControlId, TMixerControl& Control);
    bool GetControlByType(TMMLineId LineId, std::uint32_t ControlType, TMixerControl& Control);
    // badLineId when the mixer does not know the control.
    TMMLineId GetLineIdOfControl(TMMControlId ControlId);

    // Values calls: Max(Channels, 1) x Max(Items, 1) values, item by item, each item's channels
    // together; the counts go to the mixer as given.
    void GetListTexts(TMMControlId ControlId, int Channels, int Items, std::vector<TMixerListText>& Texts);
    void GetBooleans(TMMControlId ControlId, int Channels, int Items, std::vector<bool>& Values);
    void SetBooleans(TMMControlId ControlId, int Channels, int Items, const std::vector<bool>& Values);
    void GetSigneds(TMMControlId ControlId, int Channels, int Items, std::vector<std::int32_t>& Values);
    void SetSigneds(TMMControlId ControlId, int Channels, int Items, const std::vector<std::int32_t>& Values);
    void GetUnsigneds(TMMControlId ControlId, int Channels, int Items, std::vector<std::uint32_t>& Values);
    void SetUnsigneds(TMMControlId ControlId, int Channels, int Items,
                      const std::vector<std::uint32_t>& Values);

    // The lines of the mixer listen here, apart from the device's own observers.
    void AddMixerObserver(TMMObserver* Observer) { mixerObservers->AddObserver(Observer); }
    void RemoveMixerObserver(TMMObserver* Observer);

    TMMLineChangeEvent OnLineChange;
    TMMControlChangeEvent OnControlChange;

protected:
    void Notification(TComponent* AComponent) override;
    // Without a valid device: EMMMixerDeviceError. A mixer that cannot be opened stays closed.
    void Open() override;
    void Close() override;
    void DeviceChanged() override;
    void Changed() override;
    virtual void LineChanged(TMMLineId LineId);
    virtual void ControlChanged(TMMControlId ControlId);
    virtual void DoLineChange(TMMLineId LineId);
    virtual void DoControlChange(TMMLineId LineId, TMMControlId ControlId);

private:
    bool LineQuery(TMixerLineQuery Query, TMixerLine& Line);
    bool ControlQuery(int Result);
    void GetValues(TMMControlId ControlId, int Channels, int Items, std::vector<std::int32_t>& Values);
    void SetValues(TMMControlId ControlId, int Channels, int Items, const std::vector<std::int32_t>& Values);
    void WndProc(TMessage& Message);

    THMixer handle = 0;
    HWND window = 0;
    TMMCustomAudioDevice* device = nullptr;
    std::unique_ptr<TMMObserver> deviceObserver;
    std::unique_ptr<TMMObservable> mixerObservers;
};

// One line of a mixer, found by its id, by its component type, by the device it stands for, or
// as a source of another line, and what it is. Every re-read ends with a TMMLineIdChange to its
// observers, so that its controls find themselves again.
class TMMAudioLine : public TMMNonVisualComponent
{
public:
    // How the line is looked up.
    enum TLineIdentification
    {
        liLineId,
        liComponentType,
        liTarget
    };

    explicit TMMAudioLine(TComponent* AOwner);
    ~TMMAudioLine() override;

    TMMMixerDevice* Mixer() const { return mixer; }
    void SetMixer(TMMMixerDevice* Value);
    TMMLineId LineId() const { return lineId; }
    void SetLineId(TMMLineId Value);
    TMMComponentType ComponentType() const { return componentType; }
    void SetComponentType(TMMComponentType Value);
    TMMCustomAudioDevice* Target() const { return target; }
    // A mixer is no target: EMMMixerDeviceError.
    void SetTarget(TMMCustomAudioDevice* Value);
    TMMAudioLine* DestLine() const { return destLine; }
    // Only a line: EMMMixerDeviceError otherwise.
    void SetDestLine(TMMComponent* Value);
    const TMMLineInfo& LineInfo() const { return *lineInfo; }
    TLineIdentification LineIdentification() const { return identification; }
    // The destination's index of a destination line; -1 for a source or a line not found.
    int DestinationIndex() const { return destination; }

    int GetConnections() const { return lineInfo->Connections(); }
    // The id of the source connected at that index, from 0: EMMAudioLineError outside
    // 0 .. Connections - 1 (bounds in either order); badLineId when it cannot be found.
    TMMLineId GetSourceLineId(int Index);
    bool IsLineMixerValid() const;
    // Looks the line up again.
    void UpdateLine();
    // On a destination line: the source that matches the query line.
    bool FindSource(TMMAudioLine* Query, TMixerLine& Info);

    void AddObserver(TMMObserver* Observer) { observers->AddObserver(Observer); }
    void RemoveObserver(TMMObserver* Observer);

    void Loaded() override;

    TNotifyEvent OnChange;
    TMMControlChangeEvent OnControlChange;

protected:
    void Notification(TComponent* AComponent) override;
    virtual void Changed();
    virtual void LineIdChanged();
    virtual void ControlChanged(TMMControlId ControlId);
    virtual void DoChange();
    virtual void DoControlChange(TMMControlId ControlId);

private:
    bool LookUp(TMixerLine& Info);
    // Looks the line up the way it identifies itself.
    bool FindOwn(TMixerLine& Info);
    void MixerNotify(void* Data);

    TMMLineId lineId = badLineId;
    int destination = -1;
    TMMAudioLine* destLine = nullptr;
    std::unique_ptr<TMMObserver> destLineObserver;
    std::unique_ptr<TMMLineInfo> lineInfo;
    TMMComponentType componentType = ctDstDigital;
    TMMMixerDevice* mixer = nullptr;
    std::unique_ptr<TMMObserver> mixerObserver;
    TLineIdentification identification = liLineId;
    TMMCustomAudioDevice* target = nullptr;
    std::unique_ptr<TMMObserver> targetObserver;
    std::unique_ptr<TMMObservable> observers;
};
