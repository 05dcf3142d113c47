/*
 * Tests mixer controls, the balance between a volume and a pan, and the slider and check box bound
 * to controls, all against a table of mixer data held in memory. A line is tied to the device, a
 * control is found on that line by type or id, and a slider or check box is then bound to the
 * control. Tests seed the table through Values, act on a control or widget, and compare the stored
 * values and the log in Writes, usually cleared just before the step under test. Tests that wait
 * for change notices activate the device first and pump the message queue before they look.
 */
#include "audio/MMMixCtl.h"

#include "tests/audio/TypicalMixer.h"
#include "tests/platform/PumpMessages.h"
#include "tests/support/MessageOf.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

struct MMMixCtl : testing::Test
{
    // The mux is looked for on the recording line and the volume on the speakers line. The volume
    // is given no type here, unlike the plain TMMMixerControl objects, which need SetControlType
    // or SetControlId.
    MMMixCtl()
    {
        speakers.SetMixer(&device);
        speakers.SetComponentType(ctDstSpeakers);
        recording.SetMixer(&device);
        recording.SetComponentType(ctDstWaveIn);
        mux.SetAudioLine(&recording);
        mux.SetControlType(ctMux);
        volume.SetAudioLine(&speakers);
    }

    // This is a reference to the stored values of device 0. Assigning through it changes the table
    // directly, so seeding neither adds to Writes nor sends a change notice.
    std::vector<std::int32_t>& Values(std::uint32_t Control) { return typical.mixer.ValuesOf(0, Control); }

    // Members are destroyed in reverse order, so the controls go before their lines, the lines
    // before the device, and the table last. Keep this order when adding members.
    TTypicalMixer typical;
    TMMMixerDevice device{nullptr};
    TMMAudioLine speakers{nullptr};
    TMMAudioLine recording{nullptr};
    TMMMixerControl mux{nullptr};
    TMMVolumeControl volume{nullptr};
};

TEST_F(MMMixCtl, TheMuxIsAUniformListOfTheSourcesByTheirLineIds)
{
    ASSERT_TRUE(mux.IsValid());
    EXPECT_EQ(mux.ControlId(), 2);
    EXPECT_EQ(mux.ControlClass(), ccList);
    EXPECT_EQ(mux.ControlInfo().Flags(), cfMultiple | cfUniform);
    EXPECT_EQ(mux.ControlInfo().Name(), "Recording Source");
    EXPECT_EQ(mux.GetChannels(), 1);
    EXPECT_EQ(mux.GetItems(), 4);
    const char* names[] = {"Microphone", "Line In", "CD Audio", "Synthesizer output"};
    for (int i = 0; i < 4; ++i) {
        TMMItemInfo info;
        mux.GetItemInfo(i, info);
        // Param1 carries the id of the source line behind the item. That id, not the name, is what
        // links an item to a TMMAudioLine.
        EXPECT_EQ(info.Param1, std::uint32_t(TTypicalMixer::SourceIds[i]));
        EXPECT_EQ(info.Name, names[i]);
    }
    TMMItemInfo info;
    // Four items give the valid indices 0 to 3, so 4 is the first one past the end.
    EXPECT_EQ(MessageOf<EMMMixerControlError>([&] { mux.GetItemInfo(4, info); }), "Item index out of range");
    TMMMixerControl mute(nullptr);
    mute.SetAudioLine(&speakers);
    mute.SetControlType(ctMute);
    EXPECT_EQ(MessageOf<EMMMixerControlError>([&] { mute.GetItemInfo(0, info); }),
              "Item info requested from non-multiple control");
}

// Both cases start with item 0 selected and then check item 2. The mux goes from 1,0,0,0 to
// 0,0,1,0, while the mixer type keeps item 0 and ends at 1,0,1,0.
TEST_F(MMMixCtl, CheckingAnItemWritesTheWholeListOnceClearingTheOthersOnlyForASingleSelectList)
{
    struct TCase
    {
        std::uint32_t Type;
        std::vector<std::int32_t> Written;
    };
    const TCase cases[] = {{MIXERCONTROL_CONTROLTYPE_MUX, {0, 0, 1, 0}},
                           {MIXERCONTROL_CONTROLTYPE_MIXER, {1, 0, 1, 0}}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Type);
        // The type is changed in the table before the list is created, so each pass binds a fresh
        // control to the changed entry. The fixture's own mux was bound earlier and is not used
        // here.
        typical.mixer.Devices()[0].Destinations[1].Line.Controls[0].Info.ControlType = c.Type;
        Values(TTypicalMixer::MuxId) = {1, 0, 0, 0};
        typical.mixer.Writes.clear();
        TMMMixerControl list(nullptr);
        list.SetAudioLine(&recording);
        list.SetControlId(TTypicalMixer::MuxId);
        list.SetBooleanFor(chBoth, 2, true);
        // A single write must carry all four values. Writing item by item would show up here as
        // more than one entry.
        ASSERT_EQ(typical.mixer.Writes.size(), 1u);
        EXPECT_EQ(typical.mixer.Writes[0].ControlId, TTypicalMixer::MuxId);
        EXPECT_EQ(typical.mixer.Writes[0].Values, c.Written);
        EXPECT_TRUE(list.GetBooleanFor(chBoth, 2));
        EXPECT_EQ(list.GetBooleanFor(chBoth, 0), c.Type == MIXERCONTROL_CONTROLTYPE_MIXER);
    }
}

TEST_F(MMMixCtl, TheItemOfALineIsFoundOnlyInASourceList)
{
    TMMAudioLine cd(nullptr);
    cd.SetMixer(&device);
    cd.SetLineId(TTypicalMixer::SourceIds[2]);
    EXPECT_EQ(mux.GetItemOfLine(&cd), 2);
    // The speakers are a destination, not one of the recording sources, so the lookup ends in
    // NoItem just as it does for a null line.
    EXPECT_EQ(mux.GetItemOfLine(&speakers), NoItem);
    EXPECT_EQ(mux.GetItemOfLine(nullptr), NoItem);
    TMMMixerControl mute(nullptr);
    mute.SetAudioLine(&speakers);
    mute.SetControlType(ctMute);
    // The mute has to be valid first, so that the NoItem below comes from its not being a list and
    // not from a failed lookup.
    ASSERT_TRUE(mute.IsValid());
    EXPECT_EQ(mute.GetItemOfLine(&cd), NoItem);
}

TEST_F(MMMixCtl, AChannelIsReadFromItsPlaceOrFromTheOnlyValue)
{
    Values(TTypicalMixer::VolumeId) = {100, 200};
    // The mute stores one value for the whole line, so asking for the right channel must fall back
    // to that value instead of reading a second one.
    Values(TTypicalMixer::MuteId) = {1};
    ASSERT_EQ(volume.GetChannels(), 2);
    EXPECT_EQ(volume.GetSignedFor(chLeft, NoItem), 100);
    EXPECT_EQ(volume.GetSignedFor(chRight, NoItem), 200);
    TMMMixerControl mute(nullptr);
    mute.SetAudioLine(&speakers);
    mute.SetControlType(ctMute);
    EXPECT_EQ(mute.GetChannels(), 1);
    EXPECT_EQ(mute.GetSignedFor(chRight, NoItem), 1);
    // A control with no items takes item 0: the bounds 0 and -1 are taken in either order.
    EXPECT_TRUE(mute.GetBooleanFor(chBoth, 0));
    EXPECT_THROW(mute.GetBooleanFor(chBoth, 1), EMMMixerControlError);
    // Item -1 of a list reads its first item alone.
    EXPECT_TRUE(mux.GetBooleanFor(chBoth, NoItem));
}

// Two failures are told apart: a control with no line has no mixer to ask, while the meter has a
// mixer but no matching control on the speakers. The meter still reports its class, which follows
// from the requested type alone.
TEST_F(MMMixCtl, AControlWithoutMixerOrNotFoundRefusesValues)
{
    TMMMixerControl lonely(nullptr);
    EXPECT_EQ(MessageOf<EMMDeviceError>([&] { lonely.GetBoolean(); }), "Mixer required for this operation");
    TMMMixerControl meter(nullptr);
    meter.SetAudioLine(&speakers);
    meter.SetControlType(ctPeakMeter);
    EXPECT_EQ(meter.ControlId(), badControlId);
    EXPECT_EQ(meter.ControlClass(), ccMeter);
    EXPECT_EQ(MessageOf<EMMDeviceError>([&] { meter.GetSigned(); }), "Control not valid");
}

TEST_F(MMMixCtl, TheBalanceScalesTheChannelsOfAVolumeWrittenAsOne)
{
    // A positive pan lowers the left channel and a negative one the right, while the other keeps
    // the full value. The divisors 32767 and 32768 match the two ends of the pan range, so either
    // extreme brings its channel to exactly 0.
    struct TCase
    {
        int Pan;
        std::vector<std::int32_t> Written;
    };
    // 40000 x 16383 / 32767 = 19999.39; 40000 x 16384 / 32768 = 20000.
    const TCase cases[] = {{16384, {19999, 40000}}, {-16384, {40000, 20000}}, {0, {40000, 40000}}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Pan);
        Values(TTypicalMixer::VolumeId) = {0, 0};
        volume.SetPanValue(c.Pan);
        // Cleared after the pan is set, so that only writes made by SetSigned are counted. Two are
        // expected even at pan 0, where both channels get the same value.
        typical.mixer.Writes.clear();
        volume.SetSigned(40000);
        EXPECT_EQ(Values(TTypicalMixer::VolumeId), c.Written);
        EXPECT_EQ(typical.mixer.Writes.size(), 2u);
    }
}

TEST_F(MMMixCtl, APanIsSimulatedOnAStereoVolumeWithoutOne)
{
    TMMPanControl pan(nullptr);
    pan.SetAudioLine(&speakers);
    EXPECT_FALSE(pan.Simulated());
    // The volumes are seeded before the pan gets its volume control, because the starting pan is
    // worked out from them: (1000 - 0) x 32767 / 1000 = 32767, fully right.
    Values(TTypicalMixer::VolumeId) = {0, 1000};
    pan.SetVolumeControl(&volume);
    ASSERT_TRUE(pan.Simulated());
    EXPECT_TRUE(pan.IsValid());
    EXPECT_EQ(pan.ControlInfo().Name(), "Simulated pan");
    EXPECT_EQ(pan.ControlInfo().ShortName(), "Pan");
    EXPECT_EQ(pan.ControlInfo().MinValue(), -32768);
    EXPECT_EQ(pan.ControlInfo().MaxValue(), 32767);
    EXPECT_EQ(pan.GetSigned(), 32767);
    EXPECT_EQ(volume.PanValue(), 32767);

    // A change of the volumes moves the pan: (500 - 1000) x 32767 / 1000 = -16383.5.
    device.SetActive(true);
    volume.SetSignedFor(chLeft, NoItem, 1000);
    volume.SetSignedFor(chRight, NoItem, 500);
    // The pan is recalculated when the queued notices are handled, so reading it before this call
    // could still give the old position.
    ASSERT_TRUE(HandleQueuedMessages());
    // The half is cut off toward zero; rounding to even would give -16384.
    EXPECT_EQ(pan.GetSigned(), -16383);

    // Setting the pan writes the volume again with the new balance: the louder channel's 1000 is
    // kept on the left and the right gets 1000 x 24576 / 32768.
    pan.SetSigned(-8192);
    EXPECT_EQ(Values(TTypicalMixer::VolumeId), (std::vector<std::int32_t>{1000, 750}));

    // Without simulation the pan has no control of its own on this line and becomes invalid. It
    // also resets the volume's balance to 0, so later volume writes are no longer scaled.
    pan.SetSimulate(false);
    EXPECT_FALSE(pan.Simulated());
    EXPECT_FALSE(pan.IsValid());
    EXPECT_EQ(volume.PanValue(), 0);
}

TEST_F(MMMixCtl, AWriteThroughAnOpenMixerIsToldToTheControlAndItsObservers)
{
    device.SetActive(true);
    int changes = 0;
    mux.OnChange = [&](TObject*) { ++changes; };
    TMMObserver observer;
    // Starts as the invalid id, so the final check fails if no control change arrives. ChangeOf
    // gives null for other kinds of notice, which are skipped.
    TMMControlId heardId = badControlId;
    observer.OnNotify = [&](TObject*, void* Data) {
        if (const auto* change = ChangeOf<TMMControlChange>(Data))
            heardId = change->ControlId;
    };
    mux.AddObserver(&observer);
    mux.SetBooleanFor(chBoth, 3, true);
    ASSERT_TRUE(HandleQueuedMessages());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(heardId, TMMControlId(TTypicalMixer::MuxId));
}

TEST_F(MMMixCtl, APanAndItsVolumeLetGoOfTheirLineWhenItIsFreed)
{
    // Held by pointer so that the line can be freed while both controls still exist, the reverse
    // of the fixture's order.
    auto line = std::make_unique<TMMAudioLine>(nullptr);
    line->SetMixer(&device);
    line->SetComponentType(ctDstSpeakers);
    TMMVolumeControl lineVolume(nullptr);
    lineVolume.SetAudioLine(line.get());
    TMMPanControl pan(nullptr);
    pan.SetAudioLine(line.get());
    pan.SetVolumeControl(&lineVolume);
    ASSERT_TRUE(pan.Simulated());
    // Whichever hears first, neither may reach into the line on its way out.
    line.reset();
    EXPECT_EQ(lineVolume.AudioLine(), nullptr);
    EXPECT_EQ(pan.AudioLine(), nullptr);
    EXPECT_FALSE(pan.IsValid());
}

// The least a slider class gives the mixer slider: a range, a position whose change fires Change,
// and an enabled state.
class TSliderBase : public TComponent
{
public:
    using TComponent::TComponent;

    int Min() const { return min; }
    void SetMin(int Value) { min = Value; }
    int Max() const { return max; }
    void SetMax(int Value) { max = Value; }
    int Position() const { return position; }
    // Setting the present position returns early and does not call Change. The range is not
    // enforced here: neither this method nor SetMin and SetMax clamp the position.
    void SetPosition(int Value)
    {
        if (Value == position)
            return;
        position = Value;
        Change();
    }
    bool Enabled() const { return enabled; }
    void SetEnabled(bool Value) { enabled = Value; }

protected:
    // Called after the new position is stored, so an override reads the new value from Position().
    virtual void Change() {}

private:
    int min = 0;
    int max = 10;
    int position = 0;
    bool enabled = true;
};

using TMixerSlider = TMMMixerSliderOf<TSliderBase>;

TEST_F(MMMixCtl, ASliderHas32StepsOfAControlWithoutStepsAndWritesWhatTheUserMovesTo)
{
    TMMMixerControl fader(nullptr);
    fader.SetAudioLine(&speakers);
    fader.SetControlType(ctVolume);
    Values(TTypicalMixer::VolumeId) = {65535, 0};
    TMixerSlider slider(nullptr);
    // The base class starts enabled, so it is the mixer slider that disables itself while it has
    // no control.
    EXPECT_FALSE(slider.Enabled());
    slider.SetChannel(chLeft);
    slider.SetControl(&fader);
    EXPECT_TRUE(slider.Enabled());
    // 65535 / 32 = 2047.96875 units a step; 65535 / 2047.96875 = 32.
    EXPECT_EQ(slider.Min(), 0);
    EXPECT_EQ(slider.Max(), 32);
    EXPECT_EQ(slider.Position(), 32);
    typical.mixer.Writes.clear();
    slider.SetChannel(chRight);
    EXPECT_EQ(slider.Position(), 0);
    // Switching the channel moved the position from 32 to 0. That move comes from reading the
    // control and must not be written back as if the user had made it.
    EXPECT_TRUE(typical.mixer.Writes.empty());

    // 16 x 2047.96875 = 32767.5, rounded to even.
    slider.SetPosition(16);
    ASSERT_EQ(typical.mixer.Writes.size(), 1u);
    // Only the right channel changes; the left keeps its 65535.
    EXPECT_EQ(Values(TTypicalMixer::VolumeId), (std::vector<std::int32_t>{65535, 32768}));
}

TEST_F(MMMixCtl, ASliderOnADisabledControlGoesBackInsteadOfWriting)
{
    typical.mixer.Devices()[0].Destinations[0].Line.Controls[0].Info.Flags |= MIXERCONTROL_CONTROLF_DISABLED;
    Values(TTypicalMixer::VolumeId) = {1, 1};
    TMMMixerControl fader(nullptr);
    fader.SetAudioLine(&speakers);
    fader.SetControlType(ctVolume);
    TMixerSlider slider(nullptr);
    slider.SetControl(&fader);
    EXPECT_FALSE(slider.Enabled());
    // On the 32-step scale a value of 1 would round to position 0. A disabled control instead
    // gives the slider a short range with the position at 1, in the middle.
    EXPECT_EQ(slider.Max(), 2);
    EXPECT_EQ(slider.Position(), 1);
    typical.mixer.Writes.clear();
    slider.SetPosition(2);
    EXPECT_EQ(slider.Position(), 1);
    EXPECT_TRUE(typical.mixer.Writes.empty());

    // This mute has no line and was never found in a mixer, so the refusal rests on the class of
    // its type alone.
    TMMMixerControl mute(nullptr);
    mute.SetControlType(ctMute);
    EXPECT_EQ(MessageOf<EMMMixerControlsError>([&] { slider.SetControl(&mute); }), "Invalid control class");
}

TEST_F(MMMixCtl, ACheckBoxOnTheMuxShowsAndSelectsItsLinesItemInOneWrite)
{
    TMMAudioLine cd(nullptr);
    cd.SetMixer(&device);
    cd.SetLineId(TTypicalMixer::SourceIds[2]);
    TMMMixerCheckBox box(nullptr);
    box.SetItemLine(&cd);
    box.SetControl(&mux);
    EXPECT_EQ(box.Item(), 2);
    EXPECT_EQ(box.Caption(), "CD Audio");
    EXPECT_TRUE(box.TCheckBox::Enabled());
    EXPECT_FALSE(box.Checked());
    typical.mixer.Writes.clear();

    int clicks = 0;
    box.OnClick = [&](TObject*) { ++clicks; };
    box.SetChecked(true);
    ASSERT_EQ(typical.mixer.Writes.size(), 1u);
    EXPECT_EQ(typical.mixer.Writes[0].Values, (std::vector<std::int32_t>{0, 0, 1, 0}));
    EXPECT_EQ(clicks, 1);

    // The state it shows already: no click, no write.
    box.SetChecked(true);
    EXPECT_EQ(typical.mixer.Writes.size(), 1u);
    EXPECT_EQ(clicks, 1);

    // The line moves to another source: the box follows it and reads that source's state.
    cd.SetLineId(TTypicalMixer::SourceIds[0]);
    EXPECT_EQ(box.Item(), 0);
    EXPECT_EQ(box.Caption(), "Microphone");
    // Selecting the CD item cleared the microphone's item in the same write, so the box now reads
    // 0 there.
    EXPECT_FALSE(box.Checked());
    EXPECT_EQ(typical.mixer.Writes.size(), 1u);
}

TEST_F(MMMixCtl, ACheckBoxOnASwitchReadsAndWritesItsOneValueUnderTheControlsName)
{
    auto& muteInfo = typical.mixer.Devices()[0].Destinations[0].Line.Controls[1].Info;
    // The two names differ so that the caption shows which one is used: the short name at first,
    // the full name after SetShort(false).
    muteInfo.ShortName = "Mute";
    muteInfo.Name = "Speakers Mute";
    Values(TTypicalMixer::MuteId) = {1};
    TMMMixerControl mute(nullptr);
    mute.SetAudioLine(&speakers);
    mute.SetControlType(ctMute);
    TMMMixerCheckBox box(nullptr);
    box.SetItemLine(&speakers);
    box.SetControl(&mute);
    EXPECT_EQ(box.Item(), NoItem);
    EXPECT_EQ(box.Caption(), "Mute");
    EXPECT_TRUE(box.Checked());
    box.SetShort(false);
    EXPECT_EQ(box.Caption(), "Speakers Mute");

    typical.mixer.Writes.clear();
    box.SetChecked(false);
    EXPECT_EQ(Values(TTypicalMixer::MuteId), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(typical.mixer.Writes.size(), 1u);

    // Disabled by its user, the box shows the control again instead of writing it.
    box.SetEnabled(false);
    EXPECT_FALSE(box.TCheckBox::Enabled());
    box.SetChecked(true);
    EXPECT_FALSE(box.Checked());
    EXPECT_EQ(typical.mixer.Writes.size(), 1u);
}

TEST_F(MMMixCtl, ACheckBoxWhoseControlIsNotFoundIsDisabledAndWritesNothing)
{
    // The test uses its own line because it moves it to another destination, where the mute is no
    // longer found.
    TMMAudioLine lost(nullptr);
    lost.SetMixer(&device);
    lost.SetComponentType(ctDstSpeakers);
    TMMMixerControl mute(nullptr);
    mute.SetAudioLine(&lost);
    mute.SetControlType(ctMute);
    TMMMixerCheckBox box(nullptr);
    box.SetControl(&mute);
    ASSERT_TRUE(box.TCheckBox::Enabled());
    lost.SetComponentType(ctDstHeadPhones);
    ASSERT_FALSE(mute.IsValid());
    EXPECT_FALSE(box.TCheckBox::Enabled());
    typical.mixer.Writes.clear();
    // The opposite of the present state is requested, since setting the same state would write
    // nothing on any box and prove nothing.
    box.SetChecked(!box.Checked());
    EXPECT_TRUE(typical.mixer.Writes.empty());
}

TEST_F(MMMixCtl, ACheckBoxRefusesAControlThatIsNoSwitchOrList)
{
    TMMMixerCheckBox box(nullptr);
    EXPECT_EQ(MessageOf<EMMMixerControlsError>([&] { box.SetControl(&volume); }), "Invalid control class");
    EXPECT_EQ(box.Control(), nullptr);
}

TEST_F(MMMixCtl, ACheckBoxForgetsAFreedControl)
{
    // The box outlives the control declared in the inner scope, so it has to drop its pointer and
    // disable itself when the control is destroyed.
    TMMMixerCheckBox box(nullptr);
    {
        TMMMixerControl mute(nullptr);
        mute.SetAudioLine(&speakers);
        mute.SetControlType(ctMute);
        box.SetControl(&mute);
        ASSERT_TRUE(box.TCheckBox::Enabled());
    }
    EXPECT_EQ(box.Control(), nullptr);
    EXPECT_FALSE(box.TCheckBox::Enabled());
}

TEST(MMMixCtlTypes, MapOntoTheSystemsWithTheirClassesAndSelection)
{
    struct TCase
    {
        TMMControlType Type;
        std::uint32_t Value;
        TMMControlClass Class;
        bool SingleSelect;
    };
    // Each row is checked in both directions. The last column is not limited to lists: faders,
    // meters, switches and sliders also count as single select, while the time type does not.
    const TCase cases[] = {
        {ctMux, 0x70010001, ccList, true},        {ctSingleSelect, 0x70010000, ccList, true},
        {ctMixer, 0x71010001, ccList, false},     {ctMultipleSelect, 0x71010000, ccList, false},
        {ctVolume, 0x50030001, ccFader, true},    {ctPeakMeter, 0x10020001, ccMeter, true},
        {ctMute, 0x20010002, ccSwitch, true},     {ctPan, 0x40020001, ccSlider, true},
        {ctMilliTime, 0x61030000, ccTime, false}, {ctCustom, 0, ccCustom, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Value);
        EXPECT_EQ(ControlTypeToAPI(c.Type), c.Value);
        EXPECT_EQ(ControlTypeFromAPI(c.Value), c.Type);
        EXPECT_EQ(ControlClassOf(c.Type), c.Class);
        EXPECT_EQ(IsSingleSelect(c.Type), c.SingleSelect);
    }
    // An unknown value falls back to ctCustom, which maps to 0, so the original number does not
    // survive a round trip.
    EXPECT_EQ(ControlTypeFromAPI(0x12345678), ctCustom);
}

} // namespace
