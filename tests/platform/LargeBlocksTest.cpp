#include "platform/os/LargeBlocks.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

void* BlockFreedAtExit = nullptr;

// Frees the block as the destructor of a static object holding a score would, then ends the run: the
// test program's own exit handlers that would come after are not under test.
void FreeTheBlockAtExit()
{
    FreeLargeBlock(BlockFreedAtExit, LargeBlockBytes);
    std::_Exit(0);
}

[[noreturn]] void ExitFreeingABlockLast()
{
    std::atexit(FreeTheBlockAtExit);
    BlockFreedAtExit = AllocateLargeBlock(LargeBlockBytes);
    FreeLargeBlock(AllocateLargeBlock(LargeBlockBytes), LargeBlockBytes);
    std::exit(1);
}

// A score held by a static object is freed while the program exits, after the statics made since
// that object are gone: its blocks must still be taken back. A fresh run of this program, so that the
// object comes before any block the process asked for.
TEST(LargeBlocks, ABlockFreedWhileTheProgramExitsIsTakenBackSafely)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitFreeingABlockLast(), testing::ExitedWithCode(0), "");
}

} // namespace
