/*
 * Tests a mixer connector that polls a peak meter and passes the scaled levels on to its targets.
 * The fixture puts a meter on one line of a simulated mixer; Bind opens device, line and control
 * on it, Watch attaches a connector, and Tick plays the timer. A timer tick only posts a poll, so
 * nothing is read until the message queue is handled, while Trigger reads at once. Values thus run
 * from the raw table through the control and the connector into a target double.
 */
#include "audio/MMCCon.h"

#include "audio/MMMixCtl.h"
#include "tests/audio/FakeTimerService.h"
#include "tests/audio/TypicalMixer.h"
#include "tests/platform/PumpMessages.h"
#include "tests/support/MessageOf.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// A level bar or meter that records what the connector tells it.
struct TTargetDouble : TComponent, TMMLevelTarget
{
    TTargetDouble() : TComponent(nullptr) {}
    TComponent& TargetComponent() override { return *this; }
    void SetValue(int Value) override { Values.push_back(Value); }
    void SetActive(bool Value) override { Active = Value; }
    void SetBitLength(TMMBits Value) override { Bits = Value; }

    std::vector<int> Values;
    bool Active = false;
    // Starts at 8 bits, so that the 16 bits set by the connector show as a change.
    TMMBits Bits = b8Bit;
};

// The "Line In" source gets a stereo peak meter.
struct MMCCon : testing::Test
{
    MMCCon()
    {
        auto& lineIn = typical.mixer.Devices()[0].Destinations[1].Sources[1];
        lineIn.Controls = {
            TTableMixer::MakeControl(MIXERCONTROL_CONTROLTYPE_PEAKMETER, "Peak", 0, -32768, 32767)};
        // Has to follow the new control and come before PeakValues(), which looks the values up by
        // control id.
        typical.mixer.Renumber();
        // Unlike signs and sizes, so that swapped channels or a lost magnitude would show.
        PeakValues() = {-100, 200};
    }

    std::vector<std::int32_t>& PeakValues() { return typical.mixer.ValuesOf(0, PeakId); }

    // Binds a line and its peak meter on a mixer device made now, so that it reads the caps as the
    // test has set them.
    void Bind()
    {
        device = std::make_unique<TMMMixerDevice>(nullptr);
        line = std::make_unique<TMMAudioLine>(nullptr);
        line->SetMixer(device.get());
        line->SetLineId(TTypicalMixer::SourceIds[1]);
        peak = std::make_unique<TMMMixerControl>(nullptr);
        peak->SetAudioLine(line.get());
        peak->SetControlType(ctPeakMeter);
        ASSERT_TRUE(peak->IsValid());
    }

    // Binds the connector to the peak meter and counts its polls in polls.
    void Watch(TMMMixerConnector& Connector)
    {
        Connector.SetControl(peak.get());
        // The handler captures the fixture, which outlives any connector made in a test body.
        Connector.OnPoll = [this](TObject*) { ++polls; };
    }

    // Ticks the shared timer and handles the polls it posted.
    bool Tick(int Count = 1)
    {
        // All ticks fire before any message is handled, so Tick(3) is three ticks with an
        // undisturbed queue, not three rounds of tick and poll.
        timers.Fire(Count);
        return HandleQueuedMessages();
    }

    // Must stay in step with the id the meter has after Renumber(), since the raw values are found
    // by it.
    static constexpr std::uint32_t PeakId = 3;
    int polls = 0;
    TFakeTimerService timers;
    TTypicalMixer typical;
    // Declared in order of dependence, so that destruction runs backwards: the control goes before
    // its line, the line before its device, and all three before the simulated mixer and timer.
    std::unique_ptr<TMMMixerDevice> device;
    std::unique_ptr<TMMAudioLine> line;
    std::unique_ptr<TMMMixerControl> peak;
};

TEST_F(MMCCon, APeakMeterIsScaledToThe16BitRange)
{
    struct TCase
    {
        std::uint16_t Manufacturer;
        int Min;
        int Max;
        std::vector<std::int32_t> Raw;
        int Left;
        int Right;
    };
    const TCase cases[] = {
        // Symmetric: 32768 / max(|-32768|, |32767|) = 1, magnitudes.
        {1, -32768, 32767, {-100, 200}, 100, 200},
        // Manufacturer 31 reads unsigned: 65535 x 32768 / 65535 = 32768; 1000 x 32768 / 65535 = 500.008.
        {31, 0, 65535, {65535, 1000}, 32768, 500},
        // Unsigned with a negative minimum: offset 100, (-100 + 100) x 32768 / 200 = 0,
        // (50 + 100) x 32768 / 200 = 24576.
        {31, -100, 100, {-100, 50}, 0, 24576},
        // Halves round to even: 32768 / 65536 = 0.5; 3 x 0.5 = 1.5 -> 2, 5 x 0.5 = 2.5 -> 2.
        {1, 0, 65536, {3, 5}, 2, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Manufacturer);
        typical.mixer.Devices()[0].Caps.Mid = c.Manufacturer;
        auto& info = typical.mixer.Devices()[0].Destinations[1].Sources[1].Controls[0].Info;
        info.Minimum = c.Min;
        info.Maximum = c.Max;
        PeakValues() = c.Raw;
        Bind();
        TTargetDouble left;
        TTargetDouble right;
        // Declared after the targets and therefore destroyed before them.
        TMMMixerConnector connector(nullptr);
        connector.SetLevel1(&left);
        connector.SetLevel2(&right);
        connector.SetControl(peak.get());
        EXPECT_TRUE(left.Active);
        EXPECT_EQ(left.Bits, b16Bit);
        // Binding targets and control has sent no value yet, so after this one trigger each list
        // holds a single entry.
        connector.Trigger();
        EXPECT_EQ(left.Values, std::vector<int>{c.Left});
        EXPECT_EQ(right.Values, std::vector<int>{c.Right});
    }
}

TEST_F(MMCCon, ASingleLevelShowsBothChannelsTogether)
{
    Bind();
    TTargetDouble level;
    TMMMixerConnector connector(nullptr);
    connector.SetLevel1(&level);
    connector.SetControl(peak.get());
    connector.Trigger();
    // Both channels as one read the louder: 200.
    EXPECT_EQ(level.Values, std::vector<int>{200});
    // A level held by the other slot is refused.
    connector.SetLevel2(&level);
    // The refusal is silent: the slot stays empty and nothing is thrown.
    EXPECT_EQ(connector.Level2(), nullptr);
}

TEST_F(MMCCon, WithoutAUsableControlTheTargetsAreOffAndReadZero)
{
    Bind();
    TTargetDouble level;
    // Switched on beforehand, so that being turned off by a connector without a control can be
    // seen.
    level.Active = true;
    TMMMixerConnector connector(nullptr);
    connector.SetLevel1(&level);
    EXPECT_FALSE(level.Active);
    connector.SetControl(peak.get());
    EXPECT_TRUE(level.Active);
    connector.SetEnabled(false);
    EXPECT_FALSE(level.Active);
    connector.SetEnabled(true);
    // Choosing item 0 makes this meter unusable although the connector is enabled. A trigger then
    // sends 0 instead of leaving the last level standing, and it is the only value sent: switching
    // on and off sends none.
    connector.SetItem(0);
    EXPECT_FALSE(level.Active);
    connector.Trigger();
    EXPECT_EQ(level.Values, std::vector<int>{0});
}

TEST_F(MMCCon, TheIntervalMustBePositiveAndPollsNoFasterThanTheTimer)
{
    Bind();
    TMMMixerConnector connector(nullptr);
    Watch(connector);
    EXPECT_EQ(MessageOf<EMMLevelConnectorError>([&] { connector.SetInterval(0); }), "Interval should be > 0");
    EXPECT_EQ(MessageOf<EMMLevelConnectorError>([&] { connector.SetInterval(-5); }),
              "Interval should be > 0");
    // Both refused values leave the initial 25 in place.
    EXPECT_EQ(connector.Interval(), 25);
    // An interval below the timer's period is kept as given but does not speed up the timer: the
    // one event stays at 25 ms, so polls come no faster than that.
    connector.SetInterval(10);
    EXPECT_EQ(connector.Interval(), 10);
    ASSERT_EQ(timers.Events().size(), 1u);
    EXPECT_EQ(timers.Events().begin()->second.PeriodMs, 25);
    // Every 25 ms tick polls once.
    for (int tick = 1; tick <= 3; ++tick) {
        ASSERT_TRUE(Tick());
        EXPECT_EQ(polls, tick);
    }
    // An interval of 50 ms polls on every second tick.
    connector.SetInterval(50);
    // Only 25 of the 50 ms have passed, so this tick adds no poll; the next one completes the
    // interval.
    ASSERT_TRUE(Tick());
    EXPECT_EQ(polls, 3);
    ASSERT_TRUE(Tick());
    EXPECT_EQ(polls, 4);
}

TEST_F(MMCCon, AConnectorWaitsForItsPollToBeHandledAndPollsOnlyWhenEnabledAndAutomatic)
{
    Bind();
    TMMMixerConnector connector(nullptr);
    Watch(connector);
    // The first tick posts a poll and the other two find it still waiting, so they add none.
    // Without this a slow message loop would pile up polls.
    ASSERT_TRUE(Tick(3));
    EXPECT_EQ(polls, 1);

    connector.SetEnabled(false);
    ASSERT_TRUE(Tick());
    EXPECT_EQ(polls, 1);
    connector.SetEnabled(true);

    // Manual: no polls from the timer, one on every change instead.
    connector.SetAutoTrigger(false);
    ASSERT_TRUE(Tick());
    EXPECT_EQ(polls, 1);
    // Setting NoItem changes nothing here and so polls nothing, while disabling is a change and
    // polls once, even though the connector is off afterwards.
    connector.SetItem(NoItem);
    EXPECT_EQ(polls, 1);
    connector.SetEnabled(false);
    EXPECT_EQ(polls, 2);
}

TEST_F(MMCCon, FreeingOneConnectorLeavesTheOthersPollsQueued)
{
    Bind();
    TMMMixerConnector survivor(nullptr);
    Watch(survivor);
    auto doomed = std::make_unique<TMMMixerConnector>(nullptr);
    int doomedPolls = 0;
    doomed->OnPoll = [&](TObject*) { ++doomedPolls; };
    // Both post a poll; the survivor's stays queued.
    timers.Fire();
    // Destroyed between posting and handling: its own poll must not reach the dead object, and
    // removing that poll must not take the survivor's along.
    doomed.reset();
    ASSERT_TRUE(HandleQueuedMessages());
    EXPECT_EQ(polls, 1);
    EXPECT_EQ(doomedPolls, 0);
    // The survivor's waiting state ended with the handled poll, so a new tick polls again.
    ASSERT_TRUE(Tick());
    EXPECT_EQ(polls, 2);
}

TEST_F(MMCCon, APollThatFailsIsReportedAndStopsThatConnectorsPolling)
{
    Bind();
    TMMMixerConnector connector(nullptr);
    Watch(connector);
    int reported = 0;
    Application->OnException = [&](std::exception_ptr) { ++reported; };
    // The reading now fails, and the exception leaves the poll before OnPoll is called, so polls
    // stays 0.
    typical.mixer.DetailsFailure = MMSYSERR_INVALPARAM;
    ASSERT_TRUE(Tick());
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(polls, 0);
    // The mixer works again, yet the next tick neither polls nor reports: a stopped connector does
    // not resume by itself.
    typical.mixer.DetailsFailure = 0;
    ASSERT_TRUE(Tick());
    // The handler refers to a local counter and Application outlives the test, so it is taken off
    // before the counter goes.
    Application->OnException = nullptr;
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(polls, 0);
}

TEST_F(MMCCon, OnChangeFiresOnTheFirstPollAndThenOnlyWhenARawValueChanges)
{
    Bind();
    TMMMixerConnector connector(nullptr);
    connector.SetControl(peak.get());
    int changes = 0;
    connector.OnChange = [&](TObject*) { ++changes; };
    connector.Trigger();
    EXPECT_EQ(changes, 1);
    connector.Trigger();
    EXPECT_EQ(changes, 1);
    // -200 and 200 scale alike, but the raw reading differs.
    PeakValues() = {-200, 200};
    // The left magnitude rises from 100 to 200 while the louder channel stays at 200, so comparing
    // the combined level alone would miss this change.
    connector.Trigger();
    EXPECT_EQ(changes, 2);
    connector.Trigger();
    EXPECT_EQ(changes, 2);
}

TEST_F(MMCCon, AConnectorRefusesAControlItCannotReadAndForgetsFreedOnes)
{
    Bind();
    TMMMixerConnector connector(nullptr);
    TMMMixerControl mux(nullptr);
    mux.SetControlType(ctMux);
    EXPECT_EQ(MessageOf<EMMMixerControlsError>([&] { connector.SetControl(&mux); }), "Invalid control class");
    // The refused control is not kept, not even as an invalid one.
    EXPECT_EQ(connector.Control(), nullptr);
    auto level = std::make_unique<TTargetDouble>();
    connector.SetLevel1(level.get());
    // Freed while the connector still refers to it; the connector must clear its pointer or the
    // next poll would call into a dead target.
    level.reset();
    EXPECT_EQ(connector.Level1(), nullptr);
    {
        // The block ends this control's life before the connector's, which tests the same for
        // controls.
        TMMMixerControl meter(nullptr);
        meter.SetAudioLine(line.get());
        meter.SetControlType(ctPeakMeter);
        connector.SetControl(&meter);
    }
    EXPECT_EQ(connector.Control(), nullptr);
}

} // namespace
