/*
 * Queries mixers the way a client does: a device gives a line, the line's id finds a control, and
 * the control's id reads or sets values. The first test does this on an ALSA mixer whose card does
 * not exist, where the synthesizer's recording state follows the selector. The others use a small
 * table of lines and controls built by a fixture, to check how values are shaped per channel and
 * item and how handles behave.
 */
#include "platform/audio/Mixer.h"

#include "platform/audio/FakeMixer.h"
#include "platform/audio/SynthLoopback.h"

#include <gtest/gtest.h>

namespace {

TEST(AlsaMixer, WithoutACardTheSynthesizerIsTheOnlyRecordingSourceBesideTheSpeakers)
{
    // No card answers to this name, on this machine or any other.
    const std::unique_ptr<TMixerService> mixer = MakeAlsaMixer("hw:99");
    ASSERT_EQ(mixer->DeviceCount(), 1);
    TMixerCaps caps;
    ASSERT_EQ(mixer->GetDevCaps(0, caps), MMSYSERR_NOERROR);
    EXPECT_EQ(caps.Destinations, 2u);
    // There is one device, so index 1 is already past the end.
    EXPECT_EQ(mixer->GetDevCaps(1, caps), MMSYSERR_BADDEVICEID);

    TMixerLine speakers;
    // The component type is the search key; the call fills the rest of the same structure with the
    // line it finds.
    speakers.ComponentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
    ASSERT_EQ(mixer->GetLineInfo(0, TMixerLineQuery::ByComponentType, speakers), MMSYSERR_NOERROR);
    EXPECT_EQ(speakers.LineId, 0u);
    TMixerControl mute;
    EXPECT_EQ(mixer->GetControlByType(0, speakers.LineId, MIXERCONTROL_CONTROLTYPE_MUTE, mute),
              MMSYSERR_NOERROR);

    TMixerLine recording;
    recording.ComponentType = MIXERLINE_COMPONENTTYPE_DST_WAVEIN;
    ASSERT_EQ(mixer->GetLineInfo(0, TMixerLineQuery::ByComponentType, recording), MMSYSERR_NOERROR);
    EXPECT_EQ(recording.LineId, 1u);
    EXPECT_EQ(recording.Destination, 1u);
    ASSERT_EQ(recording.Connections, 1u);
    TMixerLine synthesizer;
    // A search by source uses these two indexes as its key: the first source of the recording
    // destination.
    synthesizer.Destination = 1;
    synthesizer.Source = 0;
    ASSERT_EQ(mixer->GetLineInfo(0, TMixerLineQuery::BySource, synthesizer), MMSYSERR_NOERROR);
    EXPECT_EQ(synthesizer.Name, "Synthesizer output");
    EXPECT_EQ(synthesizer.LineId, 0x10001u);
    EXPECT_EQ(synthesizer.ComponentType, MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER);
    EXPECT_EQ(synthesizer.Flags & MIXERLINE_LINEF_SOURCE, MIXERLINE_LINEF_SOURCE);

    TMixerControl mux;
    ASSERT_EQ(mixer->GetControlByType(0, recording.LineId, MIXERCONTROL_CONTROLTYPE_MUX, mux),
              MMSYSERR_NOERROR);
    EXPECT_EQ(mux.MultipleItems, 1u);
    EXPECT_EQ(mux.Flags, MIXERCONTROL_CONTROLF_UNIFORM | MIXERCONTROL_CONTROLF_MULTIPLE);
    std::vector<TMixerListText> texts;
    ASSERT_EQ(mixer->GetListTexts(0, mux.ControlId, 1, 1, texts), MMSYSERR_NOERROR);
    ASSERT_EQ(texts.size(), 1u);
    // Param1 carries the id of the line the item stands for, which lets a caller get from a
    // selector's item to its source line.
    EXPECT_EQ(texts[0].Param1, 0x10001u);
    EXPECT_EQ(texts[0].Name, "Synthesizer output");

    // The synthesizer is the selector's one item, chosen from the start, and the recording line
    // follows the selector.
    std::vector<std::int32_t> chosen;
    ASSERT_EQ(mixer->GetValues(0, mux.ControlId, 1, 1, chosen), MMSYSERR_NOERROR);
    EXPECT_EQ(chosen, std::vector<std::int32_t>{1});
    EXPECT_TRUE(SynthesizerRecorded());
    ASSERT_EQ(mixer->SetValues(0, mux.ControlId, 1, 1, {0}), MMSYSERR_NOERROR);
    EXPECT_FALSE(SynthesizerRecorded());
    // Choosing the item again also leaves the synthesizer recorded, as it was at the start; that
    // state is read through a free function and not through this mixer.
    ASSERT_EQ(mixer->SetValues(0, mux.ControlId, 1, 1, {1}), MMSYSERR_NOERROR);
    ASSERT_EQ(mixer->GetValues(0, mux.ControlId, 1, 1, chosen), MMSYSERR_NOERROR);
    EXPECT_EQ(chosen, std::vector<std::int32_t>{1});
    EXPECT_TRUE(SynthesizerRecorded());

    // The mixer serves the recording device and the synthesizer, and nothing it has no line for.
    int served = -2;
    EXPECT_EQ(mixer->GetMixerOf(MIXER_OBJECTF_WAVEIN, 0, served), MMSYSERR_NOERROR);
    EXPECT_EQ(served, 0);
    EXPECT_EQ(mixer->GetMixerOf(MIXER_OBJECTF_MIDIOUT, 0, served), MMSYSERR_NOERROR);
    EXPECT_EQ(served, 0);
    EXPECT_EQ(mixer->GetMixerOf(MIXER_OBJECTF_MIDIIN, 0, served), MMSYSERR_NODRIVER);
    // A refusal overwrites the result too: it held 0 from the call before.
    EXPECT_EQ(served, -1);
}

// One destination of two channels with a per-channel volume and a list over three sources.
struct TableMixer : testing::Test
{
    // Lines and controls are copied into the device and the device into the mixer, so each is
    // completed before it is handed on. Renumber runs last, over the finished table; the tests
    // then address Volume as control 0 and Mix as control 1.
    TableMixer()
    {
        TTableMixer::TDestination destination{
            TTableMixer::MakeLine(MIXERLINE_COMPONENTTYPE_DST_WAVEIN, "In", 2), {}};
        destination.Line.Controls = {
            TTableMixer::MakeControl(MIXERCONTROL_CONTROLTYPE_VOLUME, "Volume", 0, 0, 100),
            TTableMixer::MakeControl(MIXERCONTROL_CONTROLTYPE_MIXER, "Mix", 0, 0, 2)};
        for (const char* name : {"A", "B", "C"})
            destination.Sources.push_back(TTableMixer::MakeLine(MIXERLINE_COMPONENTTYPE_SRC_LINE, name, 2));
        TTableMixer::TDevice device;
        device.Destinations = {destination};
        mixer.Devices().push_back(device);
        mixer.Renumber();
    }
    TFakeMixer mixer;
};

TEST_F(TableMixer, ValuesAreTakenAsOneOrPerChannelAndAsTheFirstItemOrAll)
{
    // The list holds a value per channel of each of its three items.
    ASSERT_EQ(mixer.ValuesOf(0, 1).size(), 6u);
    mixer.ValuesOf(0, 0) = {30, 70};
    // Values lie item by item, with the channels side by side: A is 1, 0, B is 0, 1 and C is 1, 1.
    mixer.ValuesOf(0, 1) = {1, 0, 0, 1, 1, 1};
    std::vector<std::int32_t> values;
    ASSERT_EQ(mixer.GetValues(0, 0, 1, 0, values), MMSYSERR_NOERROR);
    // Asked for one channel, the mixer answers with the largest of them, here 70 out of 30 and 70.
    EXPECT_EQ(values, std::vector<std::int32_t>{70});
    ASSERT_EQ(mixer.GetValues(0, 0, 2, 0, values), MMSYSERR_NOERROR);
    EXPECT_EQ(values, (std::vector<std::int32_t>{30, 70}));
    ASSERT_EQ(mixer.GetValues(0, 1, 1, 3, values), MMSYSERR_NOERROR);
    // The same rule holds for each item of the list: the larger of 1 and 0, of 0 and 1, and of 1
    // and 1.
    EXPECT_EQ(values, (std::vector<std::int32_t>{1, 1, 1}));
    ASSERT_EQ(mixer.GetValues(0, 1, 2, 0, values), MMSYSERR_NOERROR);
    // An item count of 0 means the first item alone, here A with its two channels.
    EXPECT_EQ(values, (std::vector<std::int32_t>{1, 0}));

    ASSERT_EQ(mixer.SetValues(0, 0, 1, 0, {55}), MMSYSERR_NOERROR);
    // One value given for one channel is written to both.
    EXPECT_EQ(mixer.ValuesOf(0, 0), (std::vector<std::int32_t>{55, 55}));

    // In turn: three channels on a line of two, two items of a list of three, three values where 2
    // x 3 = 6 are needed, and a negative channel count.
    const struct
    {
        int Channels;
        int Items;
        std::size_t Given;
    } refused[] = {{3, 0, 3}, {1, 2, 2}, {2, 3, 3}, {-1, 0, 1}};
    for (const auto& call : refused)
        EXPECT_EQ(mixer.SetValues(0, 1, call.Channels, call.Items, std::vector<std::int32_t>(call.Given)),
                  MMSYSERR_INVALPARAM);
    EXPECT_EQ(mixer.GetValues(0, 9, 1, 0, values), MIXERR_INVALCONTROL);
}

// A handle belongs to one opening, not to the device: closing the first leaves the second usable,
// and a closed handle is refused from then on.
TEST_F(TableMixer, OpenMixersHaveHandlesOfTheirOwn)
{
    THMixer first = 0;
    THMixer second = 0;
    ASSERT_EQ(mixer.Open(0, 0, first), MMSYSERR_NOERROR);
    ASSERT_EQ(mixer.Open(0, 0, second), MMSYSERR_NOERROR);
    EXPECT_NE(first, second);
    int device = -1;
    EXPECT_EQ(mixer.GetIdOfHandle(second, device), MMSYSERR_NOERROR);
    EXPECT_EQ(device, 0);
    EXPECT_EQ(mixer.Close(first), MMSYSERR_NOERROR);
    EXPECT_EQ(mixer.Close(first), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(mixer.GetIdOfHandle(first, device), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(mixer.Open(1, 0, first), MMSYSERR_BADDEVICEID);
    EXPECT_EQ(mixer.Close(second), MMSYSERR_NOERROR);
}

} // namespace
