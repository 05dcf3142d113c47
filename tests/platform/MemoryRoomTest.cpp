#include "platform/os/MemoryRoom.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>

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

// Promises of room add up while they are kept, and each one ends with its object, whatever the order.
TEST(MemoryRoom, PromisedRoomIsWhatThePromisesKeptHold)
{
    EXPECT_EQ(PromisedRoom(), 0u);
    auto font = std::make_unique<TRoomPromise>(200);
    {
        const TRoomPromise other(30);
        EXPECT_EQ(PromisedRoom(), 230u);
        font.reset();
        EXPECT_EQ(PromisedRoom(), 30u);
    }
    EXPECT_EQ(PromisedRoom(), 0u);
}

// The address space the process maps now, in bytes.
std::size_t MappedBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmSize:", 0) == 0) {
            return std::stoull(line.substr(7)) * 1024;
        }
    }
    return 0;
}

// The room asked for is given back at once: asked again and again, as before every large piece of
// work, it takes no address space.
TEST(MemoryRoom, AskingForRoomTakesNone)
{
    constexpr std::size_t gigabyte = std::size_t(1) << 30;
    const std::size_t before = MappedBytes();
    ASSERT_GT(before, 0u);
    for (int i = 0; i < 16; ++i) {
        ASSERT_TRUE(RoomFor(gigabyte));
    }
    // Whatever else the process mapped meanwhile is far less than one of the sixteen.
    EXPECT_LT(MappedBytes(), before + gigabyte);
}

} // namespace
