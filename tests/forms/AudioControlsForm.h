#pragma once

// The audio kit's visual controls on one window, following a fake mixer: a meter and two level
// bars fed by a level connector from the speakers' peak meter, and two equal sliders bound to the
// left and right channel of the speakers' volume. A designer sets the window's client height once
// everything is in place. The window to look at and the tests share it.

#include "audio/MMDesign.h"
#include "audio/MMLevel.h"
#include "audio/MMMeter.h"
#include "audio/MMMixCtl.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "tests/audio/TypicalMixer.h"

#include <initializer_list>
#include <string>
#include <vector>

// The typical sound card's mixer, in place of the system's while it lives, its speakers with a
// stereo peak meter (-32768..32767) after their volume and mute.
struct TAudioControlsMixer : TTypicalMixer
{
    TAudioControlsMixer()
    {
        auto& controls = mixer.Devices()[0].Destinations[0].Line.Controls;
        controls.push_back(
            TTableMixer::MakeControl(MIXERCONTROL_CONTROLTYPE_PEAKMETER, "Peak", 0, -32768, 32767));
        mixer.Renumber();
        peakId = controls.back().Info.ControlId;
        Volume() = {49152, 16384};
    }

    // Left, then right.
    std::vector<std::int32_t>& Volume() { return mixer.ValuesOf(0, VolumeId); }
    std::vector<std::int32_t>& Peak() { return mixer.ValuesOf(0, peakId); }

private:
    std::uint32_t peakId;
};

class TAudioControlsForm : public TForm
{
public:
    // The client height the designer gives the window: the controls' bottom and a margin.
    static constexpr int RuntimeHeight = 240;

    explicit TAudioControlsForm(TComponent* AOwner) : TForm(AOwner)
    {
        SetCaption("Audio controls");
        // Taller than it runs, as it was designed: the designer cuts it to its controls.
        SetBounds(100, 80, 490, 400);

        Device = new TMMMixerDevice(this);
        Speakers = new TMMAudioLine(this);
        Speakers->SetMixer(Device);
        Speakers->SetComponentType(ctDstSpeakers);
        Volume = new TMMVolumeControl(this);
        Volume->SetAudioLine(Speakers);
        Peak = new TMMMixerControl(this);
        Peak->SetAudioLine(Speakers);
        Peak->SetControlType(ctPeakMeter);

        Meter = Place(new TMMCustomMeter(this), 10, 10, 170, 90);

        AddLabel("Left peak", 190, 10);
        LeftLevel = Place(new TMMCustomLevel(this), 190, 28, 202, 17);
        LeftLevel->SetSegmentWidth(3);

        AddLabel("Right peak", 400, 10);
        RightLevel = new TMMCustomLevel(this);
        RightLevel->SetOrientation(loVertical);
        Place(RightLevel, 420, 28, 17, 202);
        RightLevel->SetSegmentWidth(3);

        AddLabel("Left volume", 190, 60);
        LeftVolume = AddVolumeSlider(chLeft, 78);
        AddLabel("Right volume", 190, 160);
        RightVolume = AddVolumeSlider(chRight, 178);

        // A single meter shows both channels together; two levels show one channel each.
        Connector = new TMMMixerConnector(this);
        Connector->SetLevel1(LeftLevel);
        Connector->SetLevel2(RightLevel);
        Connector->SetMeter1(Meter);
        Connector->SetControl(Peak);

        Designer = new TMMDesigner(this);
        Designer->SetRuntimeHeight(RuntimeHeight);
        // The window's description is read: the components take what depends on one another.
        for (TMMComponent* component :
             std::initializer_list<TMMComponent*>{Device, Speakers, Volume, Peak, Connector, Designer})
            component->Loaded();
    }

    TMMMixerDevice* Device;
    TMMAudioLine* Speakers;
    TMMVolumeControl* Volume;
    TMMMixerControl* Peak;
    TMMCustomMeter* Meter;
    TMMCustomLevel* LeftLevel;
    TMMCustomLevel* RightLevel;
    TMMCustomMixerSlider* LeftVolume;
    TMMCustomMixerSlider* RightVolume;
    TMMMixerConnector* Connector;
    TMMDesigner* Designer;

private:
    template <class T> T* Place(T* Control, int Left, int Top, int Width, int Height)
    {
        Control->SetParent(this);
        Control->SetBounds(Left, Top, Width, Height);
        return Control;
    }

    void AddLabel(const std::string& Caption, int Left, int Top)
    {
        auto* label = new TLabel(this);
        label->SetParent(this);
        label->SetLeft(Left);
        label->SetTop(Top);
        label->SetCaption(Caption);
    }

    // 32 steps over a free track of 160 pixels: 5 pixels a step.
    TMMCustomMixerSlider* AddVolumeSlider(TMMChannel Channel, int Top)
    {
        auto* slider = Place(new TMMCustomMixerSlider(this), 190, Top, 183, 50);
        slider->Scale().SetVisible(true);
        slider->SetChannel(Channel);
        slider->SetControl(Volume);
        return slider;
    }
};
