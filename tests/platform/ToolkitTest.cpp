#include <gtest/gtest.h>

#include "platform/vcl/Toolkit.h"

TEST(Toolkit, IsStartedByTheTestMain)
{
    EXPECT_TRUE(ToolkitInitialized());
}
