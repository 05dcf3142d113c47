#include "platform/os/LargeBlocks.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <malloc.h>
#include <mutex>
#include <sys/mman.h>
#include <vector>

namespace {

std::size_t RoundedUp(std::size_t bytes)
{
    return (bytes + LargeBlockBytes - 1) / LargeBlockBytes * LargeBlockBytes;
}

// Blocks given back are kept for the next requests of the same size, up to a bound: an import frees
// and asks again for blocks of the same sizes track after track, and memory that the system hands out
// anew must first be cleared by it, which takes longer than the work then done in it.
constexpr std::size_t MaxKeptBytes = std::size_t(256) << 20;

struct TKeptBlock
{
    void* Block;
    std::size_t Size;
};

struct TKeptBlocks
{
    std::mutex Lock;
    std::vector<TKeptBlock> Blocks;
    std::size_t Bytes = 0;
};

// Never destroyed: a score held by a static object gives its blocks back while the program exits,
// after a static list made later than that object would already be gone.
TKeptBlocks& Kept()
{
    static auto* const kept = new TKeptBlocks;
    return *kept;
}

std::atomic<std::size_t> MappingRoom{std::numeric_limits<std::size_t>::max()};

// Takes size bytes of the room a test left, or says there are not that many.
bool TakeMappingRoom(std::size_t size)
{
    std::size_t room = MappingRoom.load();
    do {
        if (room < size)
            return false;
    } while (!MappingRoom.compare_exchange_weak(
        room, room == std::numeric_limits<std::size_t>::max() ? room : room - size));
    return true;
}

void* MapBlock(std::size_t size)
{
    if (!TakeMappingRoom(size))
        return nullptr;
    // A huge page must start on its own boundary: map one more, then give back the ends around the
    // aligned block.
    const std::size_t mapped = size + LargeBlockBytes;
    void* area = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(area);
    const std::uintptr_t aligned = RoundedUp(start);
    if (aligned > start)
        munmap(area, aligned - start);
    if (const std::size_t tail = start + mapped - (aligned + size); tail > 0)
        munmap(reinterpret_cast<void*>(aligned + size), tail);
    auto* block = reinterpret_cast<void*>(aligned);
    // Only a request: without huge pages the block is plain memory.
    madvise(block, size, MADV_HUGEPAGE);
    return block;
}

} // namespace

void* AllocateLargeBlock(std::size_t bytes)
{
    const std::size_t size = RoundedUp(bytes);
    {
        TKeptBlocks& kept = Kept();
        const std::lock_guard<std::mutex> guard(kept.Lock);
        const auto found = std::find_if(kept.Blocks.begin(), kept.Blocks.end(),
                                        [size](const TKeptBlock& b) { return b.Size == size; });
        if (found != kept.Blocks.end()) {
            void* block = found->Block;
            kept.Bytes -= size;
            kept.Blocks.erase(found);
            return block;
        }
    }
    return MapBlock(size);
}

void FreeLargeBlock(void* block, std::size_t bytes)
{
    if (!block)
        return;
    const std::size_t size = RoundedUp(bytes);
    {
        TKeptBlocks& kept = Kept();
        const std::lock_guard<std::mutex> guard(kept.Lock);
        if (kept.Bytes + size <= MaxKeptBytes) {
            kept.Blocks.push_back({block, size});
            kept.Bytes += size;
            return;
        }
    }
    munmap(block, size);
}

void GiveBackKeptMemory()
{
    std::vector<TKeptBlock> blocks;
    {
        TKeptBlocks& kept = Kept();
        const std::lock_guard<std::mutex> guard(kept.Lock);
        blocks.swap(kept.Blocks);
        kept.Bytes = 0;
    }
    for (const TKeptBlock& kept : blocks)
        munmap(kept.Block, kept.Size);
    malloc_trim(0);
}

void SetLargeBlockRoom(std::size_t bytes)
{
    MappingRoom = bytes;
}
