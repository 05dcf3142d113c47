#include "tests/journeys/MenuWalk.h"

#include <gtest/gtest.h>

TEST_F(MenuWalkJourney, EveryMenuEntryChosenWithTheKeysLeavesNothingOpenAfterEscape)
{
    // Two notes, so that the commands on notes and beats have something to work on.
    Start();
    for (const char* key : {"5", "Right", "7", "Left"})
        Press(key);
    ASSERT_TRUE(Go());
    const TWalk walk = WalkEveryEntry();
    EXPECT_GT(walk.Found, 150u);
    EXPECT_GT(walk.Chosen, 100);
    EXPECT_TRUE(Faults.empty()) << testing::PrintToString(Faults);
}
