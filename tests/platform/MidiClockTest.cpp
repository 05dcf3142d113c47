/*
 * Checks the clock that turns elapsed microseconds into a position in ticks, 480 to the quarter,
 * at a tempo given in microseconds per quarter. The clock reads its time from a source that the
 * tests advance by hand, so the expected positions are exact and no test has to wait.
 */
#include "platform/midi/MidiClock.h"

#include <gtest/gtest.h>

namespace {

// A time source moved by hand.
class ManualTime final : public MidiTimeSource
{
public:
    int64_t NowMicroseconds() const override { return now; }
    int64_t now = 1000000;
};

class MidiClockTest : public testing::Test
{
protected:
    ManualTime time;
    // Declared after time, so that the source exists before the clock that is given it and
    // outlives it.
    MidiClock clock{time};
};

TEST_F(MidiClockTest, CountsTicksAtTheTempo)
{
    clock.Start();
    time.now += 500000; // a quarter at 120 bpm
    EXPECT_DOUBLE_EQ(clock.Position(), 480);
    // Twice the speed: 500000 µs now hold two quarters, 960 ticks.
    clock.SetTempo(250000);
    time.now += 500000;
    EXPECT_DOUBLE_EQ(clock.Position(), 480 + 960);
}

TEST_F(MidiClockTest, TempoChangeKeepsThePositionContinuous)
{
    clock.Start();
    time.now += 123456;
    const double before = clock.Position();
    clock.SetTempo(1000000);
    EXPECT_DOUBLE_EQ(clock.Position(), before);
    time.now += 1000000; // one quarter at 60 bpm
    EXPECT_DOUBLE_EQ(clock.Position(), before + 480);
}

TEST_F(MidiClockTest, TimeOfTickFollowsTheLatestTempo)
{
    clock.Start();
    const int64_t start = time.now;
    EXPECT_EQ(clock.TimeOfTick(480), start + 500000);
    time.now += 250000; // 240 ticks in
    clock.SetTempo(1000000);
    // The remaining 240 ticks are half a quarter, 500000 µs at the new tempo.
    EXPECT_EQ(clock.TimeOfTick(480), start + 250000 + 500000);
    // Never earlier than the tick: fractions of a microsecond round up.
    clock.SetTempo(333333);
    // One tick lasts 333333 / 480 = 694.4 µs. Rounded up to 695 it gives 1.0008 ticks, while 694
    // would give 0.9994 and fail.
    EXPECT_GE(double(clock.TimeOfTick(241) - time.now) * 480 / 333333, 1.0);
}

TEST_F(MidiClockTest, StopHaltsAndStartBeginsAtZero)
{
    clock.Start();
    time.now += 500000;
    clock.Stop();
    time.now += 500000;
    EXPECT_DOUBLE_EQ(clock.Position(), 480);
    EXPECT_FALSE(clock.Running());
    clock.Start();
    EXPECT_DOUBLE_EQ(clock.Position(), 0);
    // Run went up with the second Start.
    EXPECT_EQ(clock.Run(), 2);
}

TEST_F(MidiClockTest, TempoZeroIsRefused)
{
    clock.SetTempo(0);
    EXPECT_EQ(clock.Tempo(), MidiClock::DefaultTempo);
    clock.Start();
    time.now += 500000;
    EXPECT_DOUBLE_EQ(clock.Position(), 480);
}

} // namespace
