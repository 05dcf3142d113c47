#pragma once

#include "platform/ui/Messages.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The system mixer in the shape the audio kit expects of it. A mixer device has destination lines,
// where sound goes (the speakers, the recording input), and each destination has the source lines
// connected to it; every line has controls (a mute, a volume, the recording-source selector). Lines
// and controls are named by ids that are unique within their device. A list control of a
// destination (the recording-source selector) lists the destination's sources as its items.
//
// The calls are made on the user-interface thread and answer at once. An open mixer tells the
// window given when it was opened of every change of a line or of a control's values by posting
// MM_MIXM_LINE_CHANGE or MM_MIXM_CONTROL_CHANGE with the open mixer's handle as WParam and the
// line's or control's id as LParam; a change made through one open mixer is told to all of them.

// Result codes.
constexpr int MMSYSERR_NOERROR = 0;
constexpr int MMSYSERR_BADDEVICEID = 2;
constexpr int MMSYSERR_INVALHANDLE = 5;
constexpr int MMSYSERR_NODRIVER = 6;
constexpr int MMSYSERR_INVALPARAM = 11;
constexpr int MIXERR_INVALLINE = 1024;
constexpr int MIXERR_INVALCONTROL = 1025;

constexpr UINT MM_MIXM_LINE_CHANGE = 0x3D0;
constexpr UINT MM_MIXM_CONTROL_CHANGE = 0x3D1;

// The kinds of device a mixer line can stand for, and that a mixer can be asked to serve.
constexpr std::uint32_t MIXERLINE_TARGETTYPE_UNDEFINED = 0;
constexpr std::uint32_t MIXERLINE_TARGETTYPE_WAVEOUT = 1;
constexpr std::uint32_t MIXERLINE_TARGETTYPE_WAVEIN = 2;
constexpr std::uint32_t MIXERLINE_TARGETTYPE_MIDIOUT = 3;
constexpr std::uint32_t MIXERLINE_TARGETTYPE_MIDIIN = 4;
constexpr std::uint32_t MIXERLINE_TARGETTYPE_AUX = 5;

// The kinds of device a mixer can be asked to serve: the device's kind as an object flag.
constexpr std::uint32_t MIXER_OBJECTF_MIXER = 0x00000000;
constexpr std::uint32_t MIXER_OBJECTF_WAVEOUT = 0x10000000;
constexpr std::uint32_t MIXER_OBJECTF_WAVEIN = 0x20000000;
constexpr std::uint32_t MIXER_OBJECTF_MIDIOUT = 0x30000000;
constexpr std::uint32_t MIXER_OBJECTF_MIDIIN = 0x40000000;
constexpr std::uint32_t MIXER_OBJECTF_AUX = 0x50000000;

// Line flags.
constexpr std::uint32_t MIXERLINE_LINEF_ACTIVE = 0x1;
constexpr std::uint32_t MIXERLINE_LINEF_DISCONNECTED = 0x8000;
constexpr std::uint32_t MIXERLINE_LINEF_SOURCE = 0x80000000;

// What a line is.
constexpr std::uint32_t MIXERLINE_COMPONENTTYPE_DST_UNDEFINED = 0;
constexpr std::uint32_t MIXERLINE_COMPONENTTYPE_DST_DIGITAL = 1;
constexpr std::uint32_t MIXERLINE_COMPONENTTYPE_DST_LINE = 2;
constexpr std::uint32_t MIXERLINE_COMPONENTTYPE_DST_MONITOR = 3;
constexpr std::uint32_t MIXERLINE_COMPONENTTYPE_DST_SPEAKERS = 4;
constexpr std::uint32_t MIXERLINE_COMPONENTTYPE_DST_HEADPHONES = 5;
constexpr std::uint32_t MIXERLINE_COMPONENTTYPE_DST_TELEPHONE = 6;
constexpr std::uint32_t MIXERLINE_COMPONENTTYPE_DST_WAVEIN = 7;
constexpr std::uint32_t MIXERLINE_COMPONENTTYPE_DST_VOICEIN = 8;
constexpr std::uint32_t MIXERLINE_COMPONENTTYPE_SRC_UNDEFINED = 0x1000;
constexpr std::uint32_t MIXERLINE_COMPONENTTYPE_SRC_DIGITAL = 0x1001;
constexpr std::uint32_t MIXERLINE_COMPONENTTYPE_SRC_LINE = 0x1002;
constexpr std::uint32_t MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE = 0x1003;
constexpr std::uint32_t MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER = 0x1004;
constexpr std::uint32_t MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC = 0x1005;
constexpr std::uint32_t MIXERLINE_COMPONENTTYPE_SRC_TELEPHONE = 0x1006;
constexpr std::uint32_t MIXERLINE_COMPONENTTYPE_SRC_PCSPEAKER = 0x1007;
constexpr std::uint32_t MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT = 0x1008;
constexpr std::uint32_t MIXERLINE_COMPONENTTYPE_SRC_AUXILIARY = 0x1009;
constexpr std::uint32_t MIXERLINE_COMPONENTTYPE_SRC_ANALOG = 0x100A;

// Control flags.
constexpr std::uint32_t MIXERCONTROL_CONTROLF_UNIFORM = 0x1;
constexpr std::uint32_t MIXERCONTROL_CONTROLF_MULTIPLE = 0x2;
constexpr std::uint32_t MIXERCONTROL_CONTROLF_DISABLED = 0x80000000;

// A control type is its class (top four bits), its subclass (the next four) and its units, plus
// a number that tells apart the types sharing those.
constexpr std::uint32_t MIXERCONTROL_CT_CLASS_MASK = 0xF0000000;
constexpr std::uint32_t MIXERCONTROL_CT_CLASS_CUSTOM = 0x00000000;
constexpr std::uint32_t MIXERCONTROL_CT_CLASS_METER = 0x10000000;
constexpr std::uint32_t MIXERCONTROL_CT_CLASS_SWITCH = 0x20000000;
constexpr std::uint32_t MIXERCONTROL_CT_CLASS_NUMBER = 0x30000000;
constexpr std::uint32_t MIXERCONTROL_CT_CLASS_SLIDER = 0x40000000;
constexpr std::uint32_t MIXERCONTROL_CT_CLASS_FADER = 0x50000000;
constexpr std::uint32_t MIXERCONTROL_CT_CLASS_TIME = 0x60000000;
constexpr std::uint32_t MIXERCONTROL_CT_CLASS_LIST = 0x70000000;
constexpr std::uint32_t MIXERCONTROL_CT_SUBCLASS_MASK = 0x0F000000;

constexpr std::uint32_t MIXERCONTROL_CONTROLTYPE_CUSTOM = 0x00000000;
constexpr std::uint32_t MIXERCONTROL_CONTROLTYPE_BOOLEANMETER = 0x10010000;
constexpr std::uint32_t MIXERCONTROL_CONTROLTYPE_SIGNEDMETER = 0x10020000;
constexpr std::uint32_t MIXERCONTROL_CONTROLTYPE_PEAKMETER = 0x10020001;
constexpr std::uint32_t MIXERCONTROL_CONTROLTYPE_UNSIGNEDMETER = 0x10030000;
constexpr std::uint32_t MIXERCONTROL_CONTROLTYPE_BOOLEAN = 0x20010000;
constexpr std::uint32_t MIXERCONTROL_CONTROLTYPE_ONOFF = 0x20010001;
constexpr std::uint32_t MIXERCONTROL_CONTROLTYPE_MUTE = 0x20010002;
constexpr std::uint32_t MIXERCONTROL_CONTROLTYPE_MONO = 0x20010003;
constexpr std::uint32_t MIXERCONTROL_CONTROLTYPE_LOUDNESS = 0x20010004;
constexpr std::uint32_t MIXERCONTROL_CONTROLTYPE_STEREOENH = 0x20010005;
constexpr std::uint32_t MIXERCONTROL_CONTROLTYPE_BUTTON = 0x21010000;
constexpr std::uint32_t MIXERCONTROL_CONTROLTYPE_DECIBELS = 0x30040000;
constexpr std::uint32_t MIXERCONTROL_CONTROLTYPE_SIGNED = 0x30020000;
constexpr std::uint32_t MIXERCONTROL_CONTROLTYPE_UNSIGNED = 0x30030000;
constexpr std::uint32_t MIXERCONTROL_CONTROLTYPE_PERCENT = 0x30050000;
constexpr std::uint32_t MIXERCONTROL_CONTROLTYPE_SLIDER = 0x40020000;
constexpr std::uint32_t MIXERCONTROL_CONTROLTYPE_PAN = 0x40020001;
constexpr std::uint32_t MIXERCONTROL_CONTROLTYPE_QSOUNDPAN = 0x40020002;
constexpr std::uint32_t MIXERCONTROL_CONTROLTYPE_FADER = 0x50030000;
constexpr std::uint32_t MIXERCONTROL_CONTROLTYPE_VOLUME = 0x50030001;
constexpr std::uint32_t MIXERCONTROL_CONTROLTYPE_BASS = 0x50030002;
constexpr std::uint32_t MIXERCONTROL_CONTROLTYPE_TREBLE = 0x50030003;
constexpr std::uint32_t MIXERCONTROL_CONTROLTYPE_EQUALIZER = 0x50030004;
constexpr std::uint32_t MIXERCONTROL_CONTROLTYPE_MICROTIME = 0x60030000;
constexpr std::uint32_t MIXERCONTROL_CONTROLTYPE_MILLITIME = 0x61030000;
constexpr std::uint32_t MIXERCONTROL_CONTROLTYPE_SINGLESELECT = 0x70010000;
constexpr std::uint32_t MIXERCONTROL_CONTROLTYPE_MUX = 0x70010001;
constexpr std::uint32_t MIXERCONTROL_CONTROLTYPE_MULTIPLESELECT = 0x71010000;
constexpr std::uint32_t MIXERCONTROL_CONTROLTYPE_MIXER = 0x71010001;

// A device a line stands for: its kind (a target type), its number among the devices of that kind,
// and what identifies its driver.
struct TMixerTarget
{
    std::uint32_t Type = MIXERLINE_TARGETTYPE_UNDEFINED;
    int DeviceId = -1;
    std::uint16_t Mid = 0;
    std::uint16_t Pid = 0;
    std::uint32_t DriverVersion = 0;
    std::string Name;
};

// Whether a line's target is that device: the same kind, driver identity and name.
bool SameDriverTarget(const TMixerTarget& A, const TMixerTarget& B);

// A mixer device's identity.
struct TMixerCaps
{
    std::uint16_t Mid = 0;
    std::uint16_t Pid = 0;
    std::uint32_t DriverVersion = 0;
    // At most 31 characters.
    std::string Name;
    std::uint32_t Destinations = 0;
};

struct TMixerLine
{
    // The destination's index; for a source, the destination it is connected to.
    std::uint32_t Destination = 0;
    // A source's index among its destination's sources; 0 for a destination.
    std::uint32_t Source = 0;
    std::uint32_t LineId = 0;
    std::uint32_t Flags = 0;
    std::uint32_t ComponentType = 0;
    std::uint32_t Channels = 1;
    // For a destination, how many sources are connected to it.
    std::uint32_t Connections = 0;
    std::uint32_t Controls = 0;
    // At most 15 and 63 characters.
    std::string ShortName;
    std::string Name;
    TMixerTarget Target;
};

struct TMixerControl
{
    std::uint32_t ControlId = 0;
    std::uint32_t ControlType = MIXERCONTROL_CONTROLTYPE_CUSTOM;
    std::uint32_t Flags = 0;
    // A list control's item count; 0 for any other.
    std::uint32_t MultipleItems = 0;
    std::string ShortName;
    std::string Name;
    std::int32_t Minimum = 0;
    std::int32_t Maximum = 0;
    // 0 when the control has no steps of its own.
    std::uint32_t Steps = 0;
    // The line the control belongs to.
    std::uint32_t LineId = 0;
};

// One item of a list control: for a list of sources, Param1 is the source's line id and Param2 its
// component type.
struct TMixerListText
{
    std::uint32_t Param1 = 0;
    std::uint32_t Param2 = 0;
    std::string Name;
};

// How a line is looked up.
enum class TMixerLineQuery
{
    ByLineId,        // Line.LineId
    ByComponentType, // Line.ComponentType: the first line of that type
    BySource,        // Line.Destination and Line.Source
    ByTargetType     // Line.Target: type, driver identity and name
};

// An opened mixer; 0 is none.
using THMixer = std::uintptr_t;

class TMixerService
{
public:
    virtual ~TMixerService() = default;

    virtual int DeviceCount() = 0;
    virtual int GetDevCaps(int Device, TMixerCaps& Caps) = 0;
    // The mixer that serves the device of that kind (an object flag) and number: the mixer with a
    // line standing for it, or -1 with MMSYSERR_NODRIVER when none has. A mixer serves itself.
    virtual int GetMixerOf(std::uint32_t ObjectKind, int Device, int& Mixer) = 0;

    virtual int Open(int Device, HWND Window, THMixer& Mixer) = 0;
    virtual int Close(THMixer Mixer) = 0;
    // The device an open mixer is.
    virtual int GetIdOfHandle(THMixer Mixer, int& Device) = 0;

    // Looks a line up by the fields that Query names, and fills the rest.
    virtual int GetLineInfo(int Device, TMixerLineQuery Query, TMixerLine& Line) = 0;
    virtual int GetControlById(int Device, std::uint32_t ControlId, TMixerControl& Control) = 0;
    // The first control of that type on the line.
    virtual int GetControlByType(int Device, std::uint32_t LineId, std::uint32_t ControlType,
                                 TMixerControl& Control) = 0;

    // A control's values are held item by item, each item's channels together. Channels is 1, to
    // take the control as one value (reading gives the largest channel's, writing sets them all),
    // or its channel count; Items is 0, for the first item only, or its item count. Values holds
    // Max(Channels, 1) x Max(Items, 1) values.
    virtual int GetValues(int Device, std::uint32_t ControlId, int Channels, int Items,
                          std::vector<std::int32_t>& Values) = 0;
    virtual int SetValues(int Device, std::uint32_t ControlId, int Channels, int Items,
                          const std::vector<std::int32_t>& Values) = 0;
    // The texts of a list control's items, one per item (and channel, when Channels is above 1).
    virtual int GetListTexts(int Device, std::uint32_t ControlId, int Channels, int Items,
                             std::vector<TMixerListText>& Texts) = 0;
};

// A mixer described by a table of its lines, controls and values: what the system's mixer and the
// fake one for tests have in common. A subclass describes its devices, numbers them (Number) and
// may hear of reads and writes to keep its values in step with the hardware.
class TTableMixer : public TMixerService
{
public:
    struct TControlEntry
    {
        TMixerControl Info;
        std::vector<std::int32_t> Values;
    };
    struct TLineEntry
    {
        TMixerLine Info;
        std::vector<TControlEntry> Controls;
    };
    struct TDestination
    {
        TLineEntry Line;
        std::vector<TLineEntry> Sources;
    };
    struct TDevice
    {
        TMixerCaps Caps;
        std::vector<TDestination> Destinations;
    };

    int DeviceCount() override { return int(devices.size()); }
    int GetDevCaps(int Device, TMixerCaps& Caps) override;
    int GetMixerOf(std::uint32_t ObjectKind, int Device, int& Mixer) override;
    int Open(int Device, HWND Window, THMixer& Mixer) override;
    int Close(THMixer Mixer) override;
    int GetIdOfHandle(THMixer Mixer, int& Device) override;
    int GetLineInfo(int Device, TMixerLineQuery Query, TMixerLine& Line) override;
    int GetControlById(int Device, std::uint32_t ControlId, TMixerControl& Control) override;
    int GetControlByType(int Device, std::uint32_t LineId, std::uint32_t ControlType,
                         TMixerControl& Control) override;
    int GetValues(int Device, std::uint32_t ControlId, int Channels, int Items,
                  std::vector<std::int32_t>& Values) override;
    int SetValues(int Device, std::uint32_t ControlId, int Channels, int Items,
                  const std::vector<std::int32_t>& Values) override;
    int GetListTexts(int Device, std::uint32_t ControlId, int Channels, int Items,
                     std::vector<TMixerListText>& Texts) override;

    // A line or a control as a table describes it before numbering; the short name is the name cut
    // to 15 characters, and the line is active.
    static TLineEntry MakeLine(std::uint32_t ComponentType, const std::string& Name, std::uint32_t Channels);
    static TControlEntry MakeControl(std::uint32_t ControlType, const std::string& Name, std::uint32_t Flags,
                                     std::int32_t Minimum, std::int32_t Maximum);

    // A destination's line id is its index; a source's is (its index + 1) x 65536 + its
    // destination's index.
    static std::uint32_t LineIdOf(std::uint32_t Destination, std::optional<std::uint32_t> Source);

protected:
    // Fills in what follows from the table's shape: the indexes and ids of the lines, the ids of
    // the controls (numbered from 0 in table order), the counts, the items of every list control
    // (the sources of its destination) and, for values not given, zeros.
    void Number();

    // Before a control's values are read, and after they were written; the values are the table's.
    virtual void Reading(TControlEntry& Control) { (void)Control; }
    virtual void Written(const TControlEntry& Control) { (void)Control; }

    // Tells every open mixer of the device.
    void PostLineChange(int Device, std::uint32_t LineId);
    void PostControlChange(int Device, std::uint32_t ControlId);

    // None for a device or control that does not exist.
    TControlEntry* FindControl(int Device, std::uint32_t ControlId);

    std::vector<TDevice> devices;

private:
    struct TOpened
    {
        int Device;
        HWND Window;
    };

    const TLineEntry* FindLine(int Device, std::uint32_t LineId) const;
    void Post(int Device, UINT Msg, LPARAM Id);

    // Change notices may come from a thread of the subclass's own.
    std::mutex openedMutex;
    std::vector<std::pair<THMixer, TOpened>> opened;
    THMixer lastHandle = 0;
};

// The service in use: the system's, unless a test has put its own in place.
TMixerService& MixerService();
// For tests: none brings the system's service back.
void SetMixerService(TMixerService* Service);

// The name of the source through which the built-in synthesizer's output can be recorded.
constexpr std::string_view SynthesizerOutputName = "Synthesizer output";

// The mixer over ALSA: device 0, with a speakers destination that has a mute (the card's master
// playback switch) and a recording destination whose selector chooses among the card's capture
// elements and the built-in synthesizer's output. Without the card there is still device 0, with
// the synthesizer's output as the only recording source. Card names the ALSA control device.
std::unique_ptr<TMixerService> MakeAlsaMixer(std::string_view Card = "default");
