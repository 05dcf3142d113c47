/*
 * Steps a peak hold by hand, one Tick at a time, and checks when the held value gives way to the
 * current one, what prevents that, and how samples become magnitudes.
 */
#include "audio/MMPeakHold.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

TEST(MMPeakHold, APeakFallsBackAfterFortyOneTicksOnce)
{
    TMMPeakHold hold;
    hold.Hold(20);
    EXPECT_TRUE(hold.TakeChanged());
    for (int i = 0; i < 40; ++i)
        hold.Tick(7);
    EXPECT_EQ(hold.Peak(), 20);
    EXPECT_FALSE(hold.Changed());
    hold.Tick(7);
    EXPECT_EQ(hold.Peak(), 7);
    EXPECT_TRUE(hold.TakeChanged());
    // The hold is over: the fallback stays until the next peak.
    hold.Tick(3);
    EXPECT_EQ(hold.Peak(), 7);
    EXPECT_FALSE(hold.Changed());
}

TEST(MMPeakHold, AStoppedCountdownKeepsThePeak)
{
    TMMPeakHold hold;
    hold.Hold(20);
    hold.StopCountdown();
    for (int i = 0; i < 100; ++i)
        hold.Tick(0);
    EXPECT_EQ(hold.Peak(), 20);
    hold.Clear();
    EXPECT_EQ(hold.Peak(), 0);
}

TEST(MMPeakHold, MagnitudesOfSamples)
{
    EXPECT_EQ(SampleMagnitude(-32767), 32767);
    EXPECT_EQ(SampleMagnitude(5), 5);
    // INT_MIN has no positive counterpart in an int, so plain negation would overflow; the result
    // saturates at INT_MAX instead.
    EXPECT_EQ(SampleMagnitude(INT_MIN), INT_MAX);
}

} // namespace
