#pragma once

#include "platform/ui/Classes.h"

#include <cstddef>
#include <mutex>
#include <vector>

// A cache of zero-filled memory blocks for wave headers and buffers: a freed block stays cached
// and serves a later request of its size, or failing that of a smaller size, so that a device
// that opens and closes again takes no new memory. The blocks go only with FreeAll (or the
// allocator). A device may take and return blocks from its driver's thread, hence the lock.
class TMMAllocator : public TObject
{
public:
    ~TMMAllocator() override;

    // A free cached block of exactly Size bytes, else the first free one that is larger, else a
    // new zero-filled block. A reused block keeps what was written into it.
    void* Alloc(std::size_t Size);
    // Returns a block to the cache and clears P; a pointer the cache does not hold stays as it is.
    void Free(void*& P);
    // Releases every block, in use or not.
    void FreeAll();

private:
    struct TBlock
    {
        void* Data;
        std::size_t Size;
        int UseCount;
    };

    std::mutex lock;
    std::vector<TBlock> blocks;
};
