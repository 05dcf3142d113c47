#pragma once

#include "audio/MMCCon.h"
#include "audio/MMMixer.h"
#include "audio/MMSlider.h"
#include "platform/ui/StdCtrls.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// The controls of a mixer line: a volume, a pan, a mute, a peak meter, or a list such as the
// recording-source selector. A control binds to a line, finds itself on it by id or by type, and
// reads and writes its values per channel and per list item.

class EMMMixerControlError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// What a control is, one to one with the system's control types.
enum TMMControlType : std::uint8_t
{
    ctCustom,
    ctBass,
    ctEqualizer,
    ctFader,
    ctTreble,
    ctVolume,
    ctMixer,
    ctMultipleSelect,
    ctMux,
    ctSingleSelect,
    ctBooleanMeter,
    ctPeakMeter,
    ctSignerMeter,
    ctUnsignedMeter,
    ctDecibels,
    ctPercent,
    ctSigned,
    ctUnsigned,
    ctPan,
    ctQSoundPan,
    ctSlider,
    ctBoolean,
    ctButton,
    ctLoudness,
    ctMono,
    ctMute,
    ctOnOff,
    ctStereoEnh,
    ctMicroTime,
    ctMilliTime
};

enum TMMControlClass : std::uint8_t
{
    ccCustom,
    ccFader,
    ccList,
    ccMeter,
    ccNumber,
    ccSlider,
    ccSwitch,
    ccTime
};

std::uint32_t ControlTypeToAPI(TMMControlType Type);
// A type the kit has no name for is ctCustom.
TMMControlType ControlTypeFromAPI(std::uint32_t Value);
// Raises EMMMixerServiceError "Undefined API control class" for a class the kit has no name for.
TMMControlClass ControlClassOf(TMMControlType Type);
// A list from which exactly one item is chosen.
bool IsSingleSelect(TMMControlType Type);

// The control flags, as a set.
using TMMControlFlags = unsigned;
constexpr TMMControlFlags cfDisabled = 1;
constexpr TMMControlFlags cfMultiple = 2;
constexpr TMMControlFlags cfUniform = 4;

// An item of a list control; NoItem is none.
using TMMItemIndex = std::int32_t;
constexpr TMMItemIndex NoItem = -1;

// What a found control is; nothing outside the control sets it.
class TMMControlInfo : public TObject
{
public:
    TMMControlFlags Flags() const { return flags; }
    // A list control's item count; 0 for any other.
    TMMItemIndex MultipleItems() const { return multipleItems; }
    // At most 16 and 64 characters.
    const std::string& ShortName() const { return shortName; }
    const std::string& Name() const { return name; }
    int MinValue() const { return minValue; }
    int MaxValue() const { return maxValue; }
    // 0 when the control has no steps of its own.
    int Steps() const { return steps; }

private:
    friend class TMMCustomMixerControl;
    friend class TMMPanControl;
    void Clear() { Set(0, 0, "", "", 0, 0, 0); }
    void Set(TMMControlFlags Flags, TMMItemIndex Items, const std::string& Short, const std::string& Long,
             int Min, int Max, int Steps);

    TMMControlFlags flags = 0;
    TMMItemIndex multipleItems = 0;
    std::string shortName;
    std::string name;
    int minValue = 0;
    int maxValue = 0;
    int steps = 0;
};

// An item of a list control: for a list of sources, Param1 is the source's line id.
struct TMMItemInfo
{
    std::uint32_t Param1 = 0;
    std::uint32_t Param2 = 0;
    std::string Name;
};

class TMMCustomMixerControl : public TMMNonVisualComponent
{
public:
    // How the control is looked up on its line.
    enum TControlIdentification
    {
        ciControlId,
        ciControlType
    };

    explicit TMMCustomMixerControl(TComponent* AOwner);
    ~TMMCustomMixerControl() override;

    TMMAudioLine* AudioLine() const { return audioLine; }
    void SetAudioLine(TMMAudioLine* Value);
    TMMControlId ControlId() const { return controlId; }
    void SetControlId(TMMControlId Value);
    TMMControlClass ControlClass() const { return controlClass; }
    const TMMControlInfo& ControlInfo() const { return *controlInfo; }
    TControlIdentification ControlIdentification() const { return identification; }

    // Value links and mixer blocks listen here.
    void AddObserver(TMMObserver* Observer) { observers->AddObserver(Observer); }
    void RemoveObserver(TMMObserver* Observer);

    // The line's mixer, when the line has a valid one.
    TMMMixerDevice* GetMixer() const;
    bool IsLineValid() const;
    virtual bool IsValid() const;
    // Valid and not disabled.
    bool IsUsable() const;
    // EMMDeviceError "Mixer required for this operation" without a mixer, "Control not valid"
    // when the control was not found.
    void RequireControl() const;

    virtual int GetChannels() const;
    virtual int GetItems() const;
    void GetItemInfo(TMMItemIndex Index, TMMItemInfo& Info) const;
    // The item at which a source list lists the line; NoItem when it does not.
    TMMItemIndex GetItemOfLine(TMMAudioLine* Line) const;

    // The control as one value.
    virtual bool GetBoolean() const;
    virtual void SetBoolean(bool Value);
    virtual std::uint32_t GetUnsigned() const;
    virtual void SetUnsigned(std::uint32_t Value);
    virtual std::int32_t GetSigned() const;
    virtual void SetSigned(std::int32_t Value);
    // One channel (chBoth: the control as one) of one item (NoItem: the first).
    virtual std::int32_t GetSignedFor(TMMChannel Channel, TMMItemIndex Item) const;
    virtual void SetSignedFor(TMMChannel Channel, TMMItemIndex Item, std::int32_t Value);
    virtual std::uint32_t GetUnsignedFor(TMMChannel Channel, TMMItemIndex Item) const;
    virtual void SetUnsignedFor(TMMChannel Channel, TMMItemIndex Item, std::uint32_t Value);
    virtual bool GetBooleanFor(TMMChannel Channel, TMMItemIndex Item) const;
    // Choosing an item of a single-select list clears the others in the same write.
    virtual void SetBooleanFor(TMMChannel Channel, TMMItemIndex Item, bool Value);

    // Finds the control on its line again; ends with a TMMControlIdChange to the observers.
    virtual void UpdateControl();

    void Loaded() override;

    TNotifyEvent OnChange;

protected:
    TMMControlType ControlType() const { return controlType; }
    void SetControlType(TMMControlType Value);
    TMMControlInfo& Info() { return *controlInfo; }

    void Notification(TComponent* AComponent) override;
    // The control's values changed: a TMMControlChange to the observers, then OnChange.
    virtual void Changed();
    virtual void ControlIdChanged();
    virtual void DoChange();
    // Whether a control found on the line is the one wanted.
    virtual bool AcceptControl(const TMixerControl& Control) const;

private:
    struct TAccess
    {
        int Channels;
        int Items;
    };
    // Checks the control and the item, and gives the counts of a values call for them.
    TAccess Prepare(TMMChannel Channel, TMMItemIndex Item) const;
    // Where (channel, item) lies among the values of a call.
    int ValueIndex(TMMChannel Channel, TMMItemIndex Item) const;
    template <class T> T ReadFor(TMMChannel Channel, TMMItemIndex Item) const;
    template <class T> void WriteFor(TMMChannel Channel, TMMItemIndex Item, T Value);
    template <class T> void WriteUniform(T Value);
    void LineNotify(void* Data);

    TMMAudioLine* audioLine = nullptr;
    TMMControlId controlId = badControlId;
    TMMControlType controlType = ctCustom;
    TMMControlClass controlClass = ccCustom;
    TControlIdentification identification = ciControlId;
    std::unique_ptr<TMMObserver> lineObserver;
    std::unique_ptr<TMMObservable> observers;
    std::unique_ptr<TMMControlInfo> controlInfo;
};

// A control chosen by its type or its id.
class TMMMixerControl : public TMMCustomMixerControl
{
public:
    using TMMCustomMixerControl::TMMCustomMixerControl;

    using TMMCustomMixerControl::ControlType;
    using TMMCustomMixerControl::SetControlType;
};

// A line's volume, with a balance between its two channels: writing the volume as one value writes
// each channel scaled by the balance.
class TMMVolumeControl : public TMMCustomMixerControl
{
public:
    explicit TMMVolumeControl(TComponent* AOwner);

    // From -32768 (left only) to 32767 (right only). A change writes the volume again.
    int PanValue() const { return panValue; }
    void SetPanValue(int Value);

    void SetUnsigned(std::uint32_t Value) override;
    void SetSigned(std::int32_t Value) override;
    void SetSignedFor(TMMChannel Channel, TMMItemIndex Item, std::int32_t Value) override;
    void SetUnsignedFor(TMMChannel Channel, TMMItemIndex Item, std::uint32_t Value) override;

protected:
    bool AcceptControl(const TMixerControl& Control) const override;

private:
    friend class TMMPanControl;
    double LeftFactor() const;
    double RightFactor() const;

    int panValue = 0;
};

// A line's pan. A line without one but with a stereo volume gets a simulated pan, which reads the
// balance from the two channels' volumes and writes it as the volume control's balance.
class TMMPanControl : public TMMCustomMixerControl
{
public:
    explicit TMMPanControl(TComponent* AOwner);
    ~TMMPanControl() override;

    TMMVolumeControl* VolumeControl() const { return volumeControl; }
    void SetVolumeControl(TMMVolumeControl* Value);
    bool Simulate() const { return simulate; }
    void SetSimulate(bool Value);
    bool Simulated() const { return simulated; }

    void UpdateControl() override;
    std::int32_t GetSigned() const override;
    void SetSigned(std::int32_t Value) override;
    bool IsValid() const override;
    int GetChannels() const override { return 1; }
    int GetItems() const override { return 0; }
    std::int32_t GetSignedFor(TMMChannel Channel, TMMItemIndex Item) const override;
    void SetSignedFor(TMMChannel Channel, TMMItemIndex Item, std::int32_t Value) override;

protected:
    void Notification(TComponent* AComponent) override;
    bool AcceptControl(const TMixerControl& Control) const override;

private:
    void DecideSimulation();
    void PanFromVolumes();
    void StorePan(std::int32_t Value);

    TMMVolumeControl* volumeControl = nullptr;
    std::unique_ptr<TMMObserver> volumeObserver;
    bool simulate = true;
    bool simulated = false;
    std::int32_t pan = 0;
};

// ---- Controls bound to a mixer control ----

class EMMMixerControlsError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// How an on-screen control or a connector follows its mixer control: the control's value changes
// and identity changes reach the owner through the two callbacks. Unlike a plain observer it
// delivers while locked too: its owners lock it only to keep their own writes from coming back
// to them.
class TMMControlLink : public TMMObserver
{
public:
    TMMCustomMixerControl* Control() const { return control; }
    // Leaves the old control's observers and joins the new one's.
    void SetControl(TMMCustomMixerControl* Value);

    void ObserverUpdate(void* Data) override;

    std::function<void(TMMCustomMixerControl* Control)> OnValueChange;
    std::function<void()> OnIdChange;

private:
    TMMCustomMixerControl* control = nullptr;
};

// Locks a link for the scope, so that what the owner writes is not read back into it.
class TMMLinkLock
{
public:
    explicit TMMLinkLock(TMMControlLink& Link) : link(Link) { link.Lock(); }
    ~TMMLinkLock() { link.Unlock(); }
    TMMLinkLock(const TMMLinkLock&) = delete;
    TMMLinkLock& operator=(const TMMLinkLock&) = delete;

private:
    TMMControlLink& link;
};

// The control is valid and the item one it has: NoItem for a control without items, one of its
// items for a list.
bool IsItemValid(const TMMCustomMixerControl* Control, TMMItemIndex Item);
// Valid, and the control is not disabled.
bool IsItemUsable(const TMMCustomMixerControl* Control, TMMItemIndex Item);
// Raises EMMMixerControlsError "Invalid control class" unless Control is none or of an accepted
// class.
void CheckControlClass(const TMMCustomMixerControl* Control, std::initializer_list<TMMControlClass> Accepted);
// Points the link of Self at Value after checking its class; false when the link holds it already.
bool BindControl(TComponent& Self, TMMControlLink& Link, TMMCustomMixerControl* Value,
                 std::initializer_list<TMMControlClass> Accepted);

// A slider that moves with a numeric control (a volume, a pan) and writes it when moved, built on
// the slider class given: it needs Min, Max and Position with their setters (setting Position fires
// the virtual Change), SetEnabled, and the component's free notices. The slider is disabled until
// its control and item are usable.
template <class Slider> class TMMMixerSliderOf : public Slider
{
public:
    explicit TMMMixerSliderOf(TComponent* AOwner) : Slider(AOwner), link(std::make_unique<TMMControlLink>())
    {
        link->OnValueChange = [this](TMMCustomMixerControl*) { UpdateSlider(); };
        link->OnIdChange = [this] { UpdateSlider(); };
        this->SetEnabled(false);
    }

    // A fader, number, slider or time control.
    TMMCustomMixerControl* Control() const { return link->Control(); }
    void SetControl(TMMCustomMixerControl* Value)
    {
        if (BindControl(*this, *link, Value, {ccFader, ccNumber, ccSlider, ccTime}))
            UpdateSlider();
    }
    TMMChannel Channel() const { return channel; }
    void SetChannel(TMMChannel Value)
    {
        if (StoreChanged(channel, Value))
            UpdateSlider();
    }

    // Binds to the control, then shows its value.
    void UpdateSlider()
    {
        TMMCustomMixerControl* control = Control();
        if (!control || this->Destroying()) {
            this->SetEnabled(false);
            return;
        }
        const bool usable = IsItemUsable(control, item);
        this->SetEnabled(usable);
        TMMLinkLock lock(*link);
        const TMMControlInfo& info = control->ControlInfo();
        if (usable) {
            const double range = double(info.MaxValue()) - info.MinValue();
            // Controls without steps of their own get 32.
            step = range / (info.Steps() != 0 ? info.Steps() : 32);
            this->SetMin(0);
            this->SetMax(step != 0 ? int(range / step) : 1);
        } else {
            this->SetMin(0);
            this->SetMax(2);
            step = 1.0;
        }
        ShowValue();
    }

protected:
    // The user moved the slider: the control takes the value of the position, unless it is
    // disabled, when the slider goes back to the control's value.
    void Change() override
    {
        TMMCustomMixerControl* control = Control();
        if (!link->IsLocked() && control) {
            TMMLinkLock lock(*link);
            if (control->ControlInfo().Flags() & cfDisabled)
                ShowValue();
            else if (IsItemUsable(control, item))
                control->SetSignedFor(channel, item,
                                      std::int32_t(std::nearbyint(this->Position() * step +
                                                                  control->ControlInfo().MinValue())));
        }
        Slider::Change();
    }

    void Notification(TComponent* AComponent) override
    {
        Slider::Notification(AComponent);
        if (link && AComponent == Control())
            SetControl(nullptr);
    }

private:
    // Halves round to even; a value that cannot be read shows the middle.
    void ShowValue()
    {
        TMMCustomMixerControl* control = Control();
        if (IsItemValid(control, item) && step != 0 && this->Min() < this->Max())
            this->SetPosition(int(std::nearbyint(
                (control->GetSignedFor(channel, item) - double(control->ControlInfo().MinValue())) / step)));
        else
            this->SetPosition(std::max(this->Min(), (this->Min() + this->Max()) / 2));
    }

    std::unique_ptr<TMMControlLink> link;
    TMMChannel channel = chBoth;
    // Nothing chooses an item for a slider: it moves with the control as a whole.
    static constexpr TMMItemIndex item = NoItem;
    // Control units per slider position.
    double step = 0;
};

// The kit's track bar bound to a mixer control.
class TMMCustomMixerSlider : public TMMMixerSliderOf<TMMCustomSlider>
{
public:
    using TMMMixerSliderOf::TMMMixerSliderOf;
};

// A check box that shows a switch (a mute) or one item of a list (a source of the recording
// selector) and writes it when clicked. It stays disabled until its control and item are usable.
class TMMCustomMixerCheckBox : public TCheckBox
{
public:
    explicit TMMCustomMixerCheckBox(TComponent* AOwner);
    ~TMMCustomMixerCheckBox() override;

    // A list or a switch.
    TMMCustomMixerControl* Control() const { return link->Control(); }
    void SetControl(TMMCustomMixerControl* Value);
    TMMChannel Channel() const { return channel; }
    void SetChannel(TMMChannel Value);
    TMMItemIndex Item() const { return item; }
    void SetItem(TMMItemIndex Value);
    // The caption follows the item's or the control's name.
    bool AutoCaption() const { return autoCaption; }
    void SetAutoCaption(bool Value);
    // The control's short name rather than its long one.
    bool Short() const { return shortName; }
    void SetShort(bool Value);
    // The line whose item of a list control the box shows; its item is looked up anew whenever the
    // line finds itself again.
    TMMAudioLine* ItemLine() const { return itemLine; }
    void SetItemLine(TMMAudioLine* Value);
    // What the user of the box wishes; the box is enabled only when the control and item are
    // usable too.
    bool Enabled() const { return enabled; }
    void SetEnabled(bool Value);

    // Binds to the control and shows its value.
    void UpdateCheckBox();

    // Writes the shown state to the control, unless the box is showing the control's own value.
    void Click() override;

protected:
    void Notification(TComponent* AComponent) override;

private:
    template <class T> void Store(T& Field, T Value)
    {
        if (StoreChanged(Field, Value))
            UpdateCheckBox();
    }

    std::unique_ptr<TMMControlLink> link;
    TMMChannel channel = chBoth;
    TMMItemIndex item = NoItem;
    bool autoCaption = true;
    bool shortName = true;
    TMMAudioLine* itemLine = nullptr;
    std::unique_ptr<TMMObserver> itemLineObserver;
    bool enabled = true;
};

class TMMMixerCheckBox : public TMMCustomMixerCheckBox
{
public:
    using TMMCustomMixerCheckBox::TMMCustomMixerCheckBox;
};

// A level connector whose source is a mixer control, a peak meter as a rule: its values are
// scaled to the 16-bit range, and OnChange tells when they change.
class TMMCustomMixerConnector : public TMMCustomLevelConnector
{
public:
    explicit TMMCustomMixerConnector(TComponent* AOwner);
    ~TMMCustomMixerConnector() override;

    // A fader, meter, number, slider or time control.
    TMMCustomMixerControl* Control() const { return link->Control(); }
    void SetControl(TMMCustomMixerControl* Value);
    TMMItemIndex Item() const { return item; }
    void SetItem(TMMItemIndex Value);

    void GetValues(int& Left, int& Right, int& Both) override;

    TNotifyEvent OnChange;

protected:
    void Notification(TComponent* AComponent) override;
    void ResetConnector() override;
    virtual void ValuesChanged() { DoChange(); }
    virtual void DoChange();

private:
    int Scaled(std::int32_t Raw) const;

    std::unique_ptr<TMMControlLink> link;
    double scale = 0;
    TMMItemIndex item = NoItem;
    bool symmetric = true;
    std::int32_t offset = 0;
};

class TMMMixerConnector : public TMMCustomMixerConnector
{
public:
    using TMMCustomMixerConnector::TMMCustomMixerConnector;
};
