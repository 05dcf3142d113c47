/*
 * Plays MIDI events through a clock and a port into a device that records them, and checks their
 * ticks, their order and the notices posted to a window. Events wait in the port until the clock
 * runs; the test then pumps the window's messages, which is how the notices get counted. Later
 * tests check how the default device list is built and which channel and values reach FluidSynth.
 */
#include "platform/midi/BuiltInSynth.h"
#include "platform/midi/CaptureDevice.h"
#include "platform/midi/MidiLibrary.h"
#include "platform/midi/SequencerDevices.h"
#include "platform/ui/Forms.h"
#include "tests/platform/PumpMessages.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// A clock and one output port on a capture device, with a window that counts the port's messages.
// The tempo is fast (a quarter in a millisecond) so that what is due plays at once.
class MidiPortTest : public testing::Test
{
protected:
    // Installs the devices first, since a new list is refused while a port is open. The window
    // comes before the clock and the port because both are given its handle, and the clock before
    // the port that plays by it.
    void SetUp() override
    {
        MidiDeviceList devices;
        devices.Outputs.push_back(capture.Output());
        devices.Inputs.push_back(capture.Input());
        ASSERT_TRUE(SetMidiDevices(std::move(devices)));
        window = new TForm(nullptr);
        for (const UINT message : {MidiOutAllPlayed, MidiOutCanTakeMore, MidiInputArrived})
            window->SetMessageHandler(message, [this](TMessage& m) { ++received[m.Msg]; });
        clock = OpenMidiClock(window->Handle());
        SetMidiClockTempo(clock, 1000);
        port = OpenMidiOutPort(window->Handle(), 0, clock);
        // An opening that fails returns 0, as it does for device 1 in
        // DevicesCannotChangeWhilePortsAreOpen.
        ASSERT_NE(port, 0);
        ASSERT_NE(port, 2);
    }
    // Undoes SetUp backwards: the port goes before its clock, and the window outlives both. The
    // default list can go in only once the port is closed, and it replaces the capture device
    // before the fixture's members are destroyed.
    void TearDown() override
    {
        CloseMidiOutPort(port);
        CloseMidiClock(clock);
        delete window;
        SetMidiDevices(DefaultMidiDevices({}));
    }

    // The delta counts from the event put before, so an event's tick is the sum of the deltas up
    // to it.
    void Put(int32_t delta, uint8_t status, uint8_t data1, uint8_t data2)
    {
        PutMidiOutEvent(port, {delta, status, data1, data2, 0});
    }
    // The count is not reset between runs, so this returns at once if an earlier run has posted
    // the notice; a test of a second run waits for a count of 2 instead.
    bool WaitForAllPlayed()
    {
        return PumpMessagesUntil([this] { return received[MidiOutAllPlayed] > 0; });
    }
    std::vector<std::pair<int64_t, uint8_t>> TicksAndStatus() const
    {
        std::vector<std::pair<int64_t, uint8_t>> out;
        for (const CaptureDevice::Captured& c : capture.Events())
            out.emplace_back(c.Message.Tick, c.Message.Status);
        return out;
    }

    CaptureDevice capture;
    TForm* window = nullptr;
    // Looking up a message that has not come yet inserts a count of 0, so no entry has to be set
    // up first.
    std::map<UINT, int> received;
    int32_t clock = 0;
    int32_t port = 0;
};

TEST_F(MidiPortTest, EventsPutWhileStoppedPlayFromTheNextStartInOrder)
{
    Put(0, 0xB0, 7, 100);
    Put(0, 0x90, 60, 100); // delta 0: the same tick as the one before
    Put(240, 0x80, 60, 0);
    Put(-5, 0x90, 62, 100); // a negative delta counts as 0
    Put(240, 0x80, 62, 0);
    EXPECT_EQ(MidiOutPending(port), 5u);
    EXPECT_TRUE(capture.Events().empty());

    StartMidiClock(clock);
    ASSERT_TRUE(WaitForAllPlayed());
    // The deltas 0, 0, 240, -5 and 240 add up to the ticks 0, 0, 240, 240 and 480; events on one
    // tick keep the order they were put in.
    const std::vector<std::pair<int64_t, uint8_t>> expected{
        {0, 0xB0}, {0, 0x90}, {240, 0x80}, {240, 0x90}, {480, 0x80}};
    EXPECT_EQ(TicksAndStatus(), expected);
    for (const CaptureDevice::Captured& c : capture.Events())
        EXPECT_GE(c.Sent, c.Message.Due); // never early
}

TEST_F(MidiPortTest, ASilencedTagLosesOnlyItsNoteOnsAndPitchWheel)
{
    // Both hold the same value, so only their addresses tell the two tags apart.
    const int muted = 0;
    const int playing = 0;
    const auto put = [this](MidiEventTag tag, uint8_t status, uint8_t data1, uint8_t data2) {
        PutMidiOutEvent(port, {10, status, data1, data2, 0}, tag);
    };
    put(&muted, 0x90, 60, 100); // tick 10: dropped
    put(&muted, 0x80, 60, 0);   // 20
    put(&muted, 0x90, 61, 0);   // 30: velocity 0 ends a note, so it plays
    put(&muted, 0xE0, 0, 80);   // 40: dropped
    put(&muted, 0xB0, 7, 90);   // 50
    put(&playing, 0x91, 62, 100);
    put(nullptr, 0x92, 63, 100);
    // Silenced after the hand-over: it counts when the events fall due.
    SetMidiOutSilencedTags(port, {&muted});
    StartMidiClock(clock);
    ASSERT_TRUE(WaitForAllPlayed());
    // A dropped event still moves the time on by its delta of 10: ticks 10 and 40 are missing, and
    // the others stay where they were.
    const std::vector<std::pair<int64_t, uint8_t>> expected{
        {20, 0x80}, {30, 0x90}, {50, 0xB0}, {60, 0x91}, {70, 0x92}};
    EXPECT_EQ(TicksAndStatus(), expected);
}

TEST_F(MidiPortTest, AnEventPlayedNowGoesAheadOfThoseThatWait)
{
    Put(0, 0x90, 60, 100);
    Put(0, 0x80, 60, 0);
    PlayMidiOutNow(port, {480, 0xB0, 7, 64, 0}); // its delta means nothing
    // The event is at the device as soon as the call returns, with the clock stopped and no
    // messages pumped.
    ASSERT_EQ(capture.Events().size(), 1u);
    EXPECT_EQ(capture.Events()[0].Message.Status, 0xB0);
    EXPECT_EQ(capture.Events()[0].Message.Tick, 0);
    EXPECT_EQ(MidiOutPending(port), 2u);
}

TEST_F(MidiPortTest, AllPlayedIsPostedOncePerRun)
{
    StartMidiClock(clock);
    Put(0, 0x90, 60, 100);
    ASSERT_TRUE(WaitForAllPlayed());
    Put(0, 0x80, 60, 0);
    // Waits on the device, because no second notice is expected in this run. Handling the
    // remaining messages afterwards makes sure that a surplus notice would have been counted.
    ASSERT_TRUE(PumpMessagesUntil([this] { return capture.Events().size() == 2; }));
    Application->ProcessMessages();
    EXPECT_EQ(received[MidiOutAllPlayed], 1);

    StopMidiClock(clock);
    StartMidiClock(clock);
    Put(0, 0x90, 61, 100);
    ASSERT_TRUE(PumpMessagesUntil([this] { return received[MidiOutAllPlayed] == 2; }));
}

TEST_F(MidiPortTest, StopDropsPendingEventsAndSilencesSoundingNotes)
{
    StartMidiClock(clock);
    Put(0, 0x90, 60, 100);
    Put(0, 0x91, 64, 100);
    Put(0, 0x91, 64, 0); // ended by a note-on of velocity 0
    // Far enough ahead to be still pending when the clock stops.
    Put(100000000, 0x80, 60, 0);
    ASSERT_TRUE(PumpMessagesUntil([this] { return capture.Events().size() == 3; }));
    StopMidiClock(clock);
    EXPECT_EQ(MidiOutPending(port), 0u);
    const std::vector<CaptureDevice::Captured> events = capture.Events();
    // Three events played, and the stop added a note-off.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[3].Message.Status, 0x80); // only note 60 still sounded
    EXPECT_EQ(events[3].Message.Data1, 60);

    // The next run counts from tick 0 again.
    capture.Clear();
    // Its delta counts from the new start, not from the dropped event at tick 100000000.
    Put(10, 0xB0, 7, 1);
    StartMidiClock(clock);
    ASSERT_TRUE(PumpMessagesUntil([this] { return capture.Events().size() == 1; }));
    EXPECT_EQ(capture.Events()[0].Message.Tick, 10);
}

TEST_F(MidiPortTest, BacklogRunningLowAsksForMore)
{
    for (int i = 0; i < 100; ++i)
        Put(1, 0xB0, 7, uint8_t(i));
    StartMidiClock(clock);
    ASSERT_TRUE(WaitForAllPlayed());
    Application->ProcessMessages();
    // The notice marks the backlog falling low, so it comes once and is not repeated for each
    // event played after that.
    EXPECT_EQ(received[MidiOutCanTakeMore], 1);
}

TEST_F(MidiPortTest, InputEventsArriveInOrderWithOneNotice)
{
    const int32_t input = OpenMidiInPort(window->Handle(), 0);
    ASSERT_NE(input, 0);
    EXPECT_FALSE(capture.Feed(0x90, 60, 1)); // not started: nothing listens
    StartMidiInPort(input);
    EXPECT_TRUE(capture.Feed(0x90, 60, 100));
    EXPECT_TRUE(capture.Feed(0x80, 60, 0));
    // Both events were fed before any message was handled, and one notice stands for them. A
    // reader therefore has to take events until NextMidiInEvent returns false.
    ASSERT_TRUE(PumpMessagesUntil([this] { return received[MidiInputArrived] > 0; }));
    MidiRecord record;
    ASSERT_TRUE(NextMidiInEvent(input, record));
    EXPECT_EQ(record.Status, 0x90);
    ASSERT_TRUE(NextMidiInEvent(input, record));
    EXPECT_EQ(record.Status, 0x80);
    EXPECT_FALSE(NextMidiInEvent(input, record));
    EXPECT_EQ(received[MidiInputArrived], 1);
    StopMidiInPort(input);
    CloseMidiInPort(input);
}

TEST_F(MidiPortTest, DevicesCannotChangeWhilePortsAreOpen)
{
    // The fixture's port is open, so the list is refused and the capture device stays in place as
    // device 0.
    EXPECT_FALSE(SetMidiDevices(DefaultMidiDevices({})));
    EXPECT_EQ(MidiOutDeviceName(0), "Capture");
    EXPECT_EQ(MidiOutDeviceName(1), "");
    EXPECT_EQ(OpenMidiOutPort(window->Handle(), 1, clock), 0);
}

TEST(MidiDevicesTest, BuiltInSynthesizerComesFirstThenTheSequencer)
{
    const MidiDeviceList without = DefaultMidiDevices({});
    ASSERT_EQ(without.Outputs.size(), 1u);
    EXPECT_EQ(without.Outputs[0].Name, "Built-in GM synthesizer");
    EXPECT_TRUE(without.Inputs.empty());

    SequencerPorts ports;
    ports.Outputs = {{"USB MIDI Interface MIDI 1 with a very long name", 20, 0}, {"Synth", 128, 0}};
    ports.Inputs = {{"Keyboard", 24, 0}};
    const MidiDeviceList with = DefaultMidiDevices(ports);
    ASSERT_EQ(with.Outputs.size(), 3u);
    EXPECT_EQ(with.Outputs[0].Name, "Built-in GM synthesizer");
    // Cut after 32 bytes, the value MaxMidiDeviceName is compared with on the next line.
    EXPECT_EQ(with.Outputs[1].Name, "USB MIDI Interface MIDI 1 with a");
    EXPECT_EQ(with.Outputs[1].Name.size(), MaxMidiDeviceName);
    EXPECT_EQ(with.Outputs[2].Name, "Synth");
    ASSERT_EQ(with.Inputs.size(), 1u);
    EXPECT_EQ(with.Inputs[0].Name, "Keyboard");
}

TEST(MidiDevicesTest, NamesAreCutWithoutSplittingACharacter)
{
    // In UTF-8 the accented letter takes bytes 32 and 33, so a cut at 32 would halve it. The whole
    // letter is left out and 31 bytes remain.
    const std::string name = std::string(31, 'a') + "\u00E9t\u00E9";
    EXPECT_EQ(ShortDeviceName(name), std::string(31, 'a'));
}

} // namespace

namespace {

// Device 0 on a fresh install: the built-in synthesizer opens at once, while its sound font is
// still loading, and plays (silently, on a machine without a sound device) instead of failing.
TEST(BuiltInSynthTest, OpensAtOnceAndPlaysWithoutASoundDevice)
{
    ASSERT_TRUE(SetMidiDevices(DefaultMidiDevices({})));
    TForm window(nullptr);
    int allPlayed = 0;
    window.SetMessageHandler(MidiOutAllPlayed, [&](TMessage&) { ++allPlayed; });
    const int32_t clock = OpenMidiClock(window.Handle());
    SetMidiClockTempo(clock, 10000);
    const int32_t port = OpenMidiOutPort(window.Handle(), 0, clock);
    ASSERT_NE(port, 0);
    for (const MidiRecord& record :
         {MidiRecord{0, 0xC0, 25, 0, 0}, MidiRecord{0, 0x90, 60, 100, 0}, MidiRecord{480, 0x80, 60, 0, 0}})
        PutMidiOutEvent(port, record);
    StartMidiClock(clock);
    // The notice depends on the events having been played, not on anything being heard.
    EXPECT_TRUE(PumpMessagesUntil([&] { return allPlayed == 1; }));
    CloseMidiOutPort(port);
    CloseMidiClock(clock);
}

// Each channel message becomes the synthesizer's call on the message's channel; a pitch bend's data
// bytes are its low then its high seven bits.
TEST(BuiltInSynthTest, ChannelMessagesReachTheirChannelWithTheirValues)
{
    fluid_settings_t* settings = new_fluid_settings();
    fluid_synth_t* synth = new_fluid_synth(settings);
    ASSERT_NE(synth, nullptr);
    SendToFluidSynth(synth, {0xE3, 0x01, 0x40}); // 64 x 128 + 1
    SendToFluidSynth(synth, {0xE5, 0x7F, 0x00}); // 127
    SendToFluidSynth(synth, {0xE6, 0x00, 0x7F}); // 127 x 128
    SendToFluidSynth(synth, {0xB2, 7, 90});
    SendToFluidSynth(synth, {0xC4, 25, 0});
    // Channel 0 was sent no bend and stays at the centre, 8192, which shows that the bends did not
    // spill over to it.
    const struct
    {
        int channel;
        int bend;
    } bends[] = {{0, 8192}, {3, 8193}, {5, 127}, {6, 16256}};
    for (const auto& c : bends) {
        // No bend is negative, so a call that wrote nothing would fail the comparison.
        int bend = -1;
        fluid_synth_get_pitch_bend(synth, c.channel, &bend);
        EXPECT_EQ(bend, c.bend) << "channel " << c.channel;
    }
    int volume = -1;
    fluid_synth_get_cc(synth, 2, 7, &volume);
    EXPECT_EQ(volume, 90);
    fluid_synth_get_cc(synth, 0, 7, &volume);
    EXPECT_EQ(volume, 100) << "another channel keeps its default";
    int font = -1;
    int bank = -1;
    int program = -1;
    fluid_synth_get_program(synth, 4, &font, &bank, &program);
    EXPECT_EQ(program, 25);
    // The synthesizer uses the settings for as long as it lives, so it is deleted first.
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
}

} // namespace
