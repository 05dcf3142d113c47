/*
 * Serves requests from a list of blocks, searched and changed under one mutex. A block whose use
 * count is 0 may be handed out again, and Free finds a block by its address, so callers must
 * return the very pointer they were given.
 */
#include "audio/MMAlloc.h"

#include "audio/MMUtils.h"

#include <algorithm>

TMMAllocator::~TMMAllocator()
{
    FreeAll();
}

void* TMMAllocator::Alloc(std::size_t Size)
{
    const std::lock_guard guard(lock);
    // With free blocks of 4096 and 1024 bytes in that order, a request for 1024 takes the second;
    // one for 512 matches neither exactly and takes the first.
    auto block = std::find_if(blocks.begin(), blocks.end(),
                              [Size](const TBlock& b) { return b.UseCount == 0 && b.Size == Size; });
    if (block == blocks.end())
        block = std::find_if(blocks.begin(), blocks.end(),
                             [Size](const TBlock& b) { return b.UseCount == 0 && b.Size >= Size; });
    if (block != blocks.end()) {
        block->UseCount = 1;
        return block->Data;
    }
    blocks.push_back({GlobalAllocPtrZero(Size), Size, 1});
    return blocks.back().Data;
}

void TMMAllocator::Free(void*& P)
{
    if (!P)
        return;
    const std::lock_guard guard(lock);
    const auto block =
        std::find_if(blocks.begin(), blocks.end(), [P](const TBlock& b) { return b.Data == P; });
    if (block == blocks.end())
        return;
    --block->UseCount;
    P = nullptr;
}

void TMMAllocator::FreeAll()
{
    const std::lock_guard guard(lock);
    while (!blocks.empty()) {
        GlobalFreePtrNil(blocks.back().Data);
        blocks.pop_back();
    }
}
