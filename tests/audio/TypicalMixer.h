#pragma once

#include "platform/audio/FakeMixer.h"
#include "platform/audio/FakeWaveIn.h"

// A fake mixer laid out as a typical sound card's, in place of the system's while it lives, beside
// a fake recording device ("Fake recording device") that its recording destination stands for.
//
// Device 0, "Fake mixer" (manufacturer 1, product 2, driver 3.5):
//   destination 0, "Speakers", 2 channels, line id 0: control 0 Volume (0..65535, per channel),
//     control 1 Mute (uniform); no sources.
//   destination 1, "Recording Control", 2 channels, line id 1: control 2 Recording Source, a Mux
//     (uniform) over the four sources, the first chosen:
//       source 0 "Microphone"         line id 0x10001
//       source 1 "Line In"            line id 0x20001
//       source 2 "CD Audio"           line id 0x30001
//       source 3 "Synthesizer output" line id 0x40001
struct TTypicalMixer
{
    static constexpr std::uint32_t VolumeId = 0;
    static constexpr std::uint32_t MuteId = 1;
    static constexpr std::uint32_t MuxId = 2;
    static constexpr std::int32_t SourceIds[] = {0x10001, 0x20001, 0x30001, 0x40001};

    TTypicalMixer()
    {
        TTableMixer::TDevice device;
        device.Caps = {1, 2, 0x0305, "Fake mixer", 0};

        TTableMixer::TDestination speakers{
            TTableMixer::MakeLine(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, "Speakers", 2), {}};
        speakers.Line.Controls = {
            TTableMixer::MakeControl(MIXERCONTROL_CONTROLTYPE_VOLUME, "Volume", 0, 0, 65535),
            TTableMixer::MakeControl(MIXERCONTROL_CONTROLTYPE_MUTE, "Mute", MIXERCONTROL_CONTROLF_UNIFORM, 0,
                                     1)};

        TTableMixer::TDestination recording{
            TTableMixer::MakeLine(MIXERLINE_COMPONENTTYPE_DST_WAVEIN, "Recording Control", 2), {}};
        recording.Line.Info.Target = {MIXERLINE_TARGETTYPE_WAVEIN, 0, 0, 0, 0, "Fake recording device"};
        recording.Line.Controls = {TTableMixer::MakeControl(MIXERCONTROL_CONTROLTYPE_MUX, "Recording Source",
                                                            MIXERCONTROL_CONTROLF_UNIFORM, 0, 3)};
        recording.Line.Controls[0].Values = {1, 0, 0, 0};
        recording.Sources = {
            TTableMixer::MakeLine(MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE, "Microphone", 1),
            TTableMixer::MakeLine(MIXERLINE_COMPONENTTYPE_SRC_LINE, "Line In", 2),
            TTableMixer::MakeLine(MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC, "CD Audio", 2),
            TTableMixer::MakeLine(MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER, "Synthesizer output", 2)};

        device.Destinations = {speakers, recording};
        mixer.Devices().push_back(device);
        mixer.Renumber();
    }

    TFakeWaveIn waveIn;
    TFakeMixer mixer;
};
