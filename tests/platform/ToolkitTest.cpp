#include "platform/vcl/Toolkit.h"

#include <gtest/gtest.h>

TEST(Toolkit, IsStartedByTheTestMain)
{
    EXPECT_TRUE(ToolkitInitialized());
}
