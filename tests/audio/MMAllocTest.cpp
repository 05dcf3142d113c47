/*
 * Checks how an allocator hands freed blocks out again: an exact size match goes first, otherwise
 * a larger free block serves, and fresh memory comes only when neither is there. Each test builds
 * its own allocator, so no block carries over from one to the next.
 */
#include "audio/MMAlloc.h"

#include <gtest/gtest.h>

namespace {

TEST(MMAllocator, AFreedBlockOfTheSizeComesFirstThenTheFirstLargerOne)
{
    TMMAllocator allocator;
    void* hundred = allocator.Alloc(100);
    void* twoHundred = allocator.Alloc(200);
    ASSERT_NE(hundred, twoHundred);
    void* p = hundred;
    // Free nulls the pointer passed to it, so a copy is passed and the address stays for the
    // comparisons below.
    allocator.Free(p);
    EXPECT_EQ(p, nullptr);
    p = twoHundred;
    allocator.Free(p);

    EXPECT_EQ(allocator.Alloc(100), hundred);
    // No free block of 150 exists, so the one of 200 serves; after that both are in use.
    EXPECT_EQ(allocator.Alloc(150), twoHundred);
    void* fresh = allocator.Alloc(150);
    EXPECT_NE(fresh, hundred);
    EXPECT_NE(fresh, twoHundred);
}

TEST(MMAllocator, TheExactSizeWinsOverAnEarlierLargerBlock)
{
    TMMAllocator allocator;
    void* const large = allocator.Alloc(300);
    void* const exact = allocator.Alloc(120);
    for (void* p : {large, exact})
        allocator.Free(p);
    EXPECT_EQ(allocator.Alloc(120), exact);
    EXPECT_EQ(allocator.Alloc(120), large);
}

TEST(MMAllocator, NewBlocksAreZeroFilledAndStrangePointersAreLeftAlone)
{
    TMMAllocator allocator;
    auto* bytes = static_cast<unsigned char*>(allocator.Alloc(64));
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(bytes[i], 0) << i;

    int outside = 0;
    void* stranger = &outside;
    allocator.Free(stranger);
    EXPECT_EQ(stranger, &outside);
    void* none = nullptr;
    allocator.Free(none);
    EXPECT_NE(allocator.Alloc(64), bytes); // still in use: neither free lowered its count
}

} // namespace
