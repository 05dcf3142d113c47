#include "platform/os/MemoryRoom.h"

#include <gtest/gtest.h>

namespace {

// The room is asked of the system: a little is there, more than the address space can hold is not,
// and a test's answer stands in for the system's until it is taken back.
TEST(MemoryRoom, RoomIsAskedOfTheSystemUnlessATestAnswers)
{
    EXPECT_TRUE(RoomFor(std::size_t(1) << 20));
    EXPECT_FALSE(RoomFor(std::size_t(1) << 62));

    SetRoomAnswer([](std::size_t bytes) { return bytes < 100; });
    EXPECT_TRUE(RoomFor(99));
    EXPECT_FALSE(RoomFor(100));
    SetRoomAnswer(nullptr);
    EXPECT_TRUE(RoomFor(100));
}

} // namespace
