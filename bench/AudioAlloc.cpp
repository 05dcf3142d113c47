#include "audio/MMAlloc.h"

#include <benchmark/benchmark.h>

namespace {

// Taking a buffer from a cache of 20 free blocks and returning it, as a device does for each
// buffer it queues: the block asked for is the last one cached, so every request walks the cache.
void BM_AllocFree20CachedBlocks(benchmark::State& state)
{
    constexpr int Blocks = 20;
    TMMAllocator allocator;
    void* taken[Blocks];
    for (int i = 0; i < Blocks; ++i)
        taken[i] = allocator.Alloc(1024 + 32 * i);
    for (void*& p : taken)
        allocator.Free(p);
    const std::size_t last = 1024 + 32 * (Blocks - 1);
    for (auto _ : state) {
        void* p = allocator.Alloc(last);
        benchmark::DoNotOptimize(p);
        allocator.Free(p);
    }
}
BENCHMARK(BM_AllocFree20CachedBlocks);

} // namespace
