#include "platform/vcl/SystemSettings.h"

#include <gtest/gtest.h>

namespace {

// The headless display the tests run on has one 800 x 800 screen without panels.
TEST(MonitorWorkArea, APointOffEveryScreenGetsTheNearestScreensArea)
{
    EXPECT_EQ(MonitorWorkAreaAt({100, 100}), Rect(0, 0, 800, 800));
    EXPECT_EQ(MonitorWorkAreaAt({5000, -300}), Rect(0, 0, 800, 800));
}

} // namespace
