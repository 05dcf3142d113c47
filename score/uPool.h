#pragma once

#include "platform/os/AddressSanitizer.h"
#include "platform/os/LargeBlocks.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

// Memory for the most numerous objects of the model (cells, beats, notes and their effects). A large
// score holds millions, read at once by an open: from the heap, whose small pages each cost a fault when
// first touched, that took a third of the first open of a process; the pool's blocks are large blocks,
// taken as huge pages. Freed objects are recycled through a free list. Blocks are kept until
// ReleaseFreeBlocks, which the program calls once a piece of work has run out of memory: the blocks a refused
// score filled would otherwise keep that memory from everything else for the rest of the run. Slots are
// handed out from a new block one after the other, so its memory is touched only as objects fill it:
// preparing a whole block at once would clear hundreds of megabytes before a large score could be read.
// Like the whole model it is used from the user-interface thread only.
//
// Under AddressSanitizer every slot not handed out is poisoned, so a use of a freed object is reported
// as long as its slot waits in the free list. The leak checker cannot see an object lost inside a
// block, so the pool counts the objects in use for the tests to compare.
template <class T> class TObjectPool
{
public:
    static void* Allocate(std::size_t size)
    {
        (void)size;
        Slot* slot = FreeList;
        if (slot) {
            SetPoisoned(slot, 1, false);
            FreeList = slot->Next;
            // The next slot is asked of memory while this one is filled: slots freed by a score that
            // went lie anywhere, and reading a large score would otherwise wait for each in turn.
            __builtin_prefetch(FreeList, 1);
        } else {
            if (Fresh == FreshEnd) {
                Grow();
            }
            slot = Fresh++;
            SetPoisoned(slot, 1, false);
        }
        ++Live;
        return slot;
    }

    static void Release(void* object)
    {
        auto* slot = static_cast<Slot*>(object);
        slot->Next = FreeList;
        FreeList = slot;
        SetPoisoned(slot, 1, true);
        --Live;
    }

    // Objects handed out and not yet released.
    static std::size_t InUse() { return Live; }
    // The blocks the pool holds, used or not.
    static std::size_t BlockCount() { return Blocks.size(); }

    // Gives back every block none of whose slots is in use. Walks the whole free list: for after a
    // failure, not for every edit.
    static void ReleaseFreeBlocks()
    {
        std::sort(Blocks.begin(), Blocks.end());
        std::vector<std::size_t> freeSlots(Blocks.size());
        const auto blockIndex = [](const Slot* slot) {
            // A block starts on a large-block boundary and spans no more than one large block.
            const auto start = reinterpret_cast<std::uintptr_t>(slot) / LargeBlockBytes * LargeBlockBytes;
            const auto found = std::lower_bound(Blocks.begin(), Blocks.end(), reinterpret_cast<Slot*>(start));
            return std::size_t(found - Blocks.begin());
        };
        for (Slot* slot = FreeList; slot; slot = NextFree(slot)) {
            ++freeSlots[blockIndex(slot)];
        }
        // The newest block's slots never handed out are free too.
        if (Fresh != FreshEnd) {
            freeSlots[blockIndex(Fresh)] += std::size_t(FreshEnd - Fresh);
        }
        const auto released = [&](const Slot* slot) { return freeSlots[blockIndex(slot)] == SlotsPerBlock; };

        // The free list less the slots of the blocks that go, in its order.
        Slot* first = nullptr;
        Slot* last = nullptr;
        for (Slot* slot = FreeList; slot;) {
            Slot* next = NextFree(slot);
            if (!released(slot)) {
                if (last) {
                    SetNextFree(last, slot);
                } else {
                    first = slot;
                }
                last = slot;
            }
            slot = next;
        }
        if (last) {
            SetNextFree(last, nullptr);
        }
        FreeList = first;
        if (Fresh && released(Fresh != FreshEnd ? Fresh : Fresh - 1)) {
            Fresh = FreshEnd = nullptr;
        }

        std::size_t kept = 0;
        for (std::size_t i = 0; i < Blocks.size(); ++i) {
            if (freeSlots[i] == SlotsPerBlock) {
                FreeBlock(Blocks[i]);
            } else {
                Blocks[kept++] = Blocks[i];
            }
        }
        Blocks.resize(kept);
    }

private:
    union Slot {
        Slot* Next;
        alignas(T) unsigned char Storage[sizeof(T)];
    };
    static constexpr std::size_t SlotsPerBlock = LargeBlockBytes / sizeof(Slot);

    static void SetPoisoned([[maybe_unused]] Slot* first, [[maybe_unused]] std::size_t count,
                            [[maybe_unused]] bool poisoned)
    {
#if defined(FRETSCRIPT_ADDRESS_SANITIZER)
        if (poisoned) {
            ASAN_POISON_MEMORY_REGION(first, count * sizeof(Slot));
        } else {
            ASAN_UNPOISON_MEMORY_REGION(first, count * sizeof(Slot));
        }
#endif
    }

    // A free slot's successor, read through the slot's poisoning.
    static Slot* NextFree(Slot* slot)
    {
        SetPoisoned(slot, 1, false);
        Slot* next = slot->Next;
        SetPoisoned(slot, 1, true);
        return next;
    }

    static void SetNextFree(Slot* slot, Slot* next)
    {
        SetPoisoned(slot, 1, false);
        slot->Next = next;
        SetPoisoned(slot, 1, true);
    }

    static void Grow()
    {
        // Room in the list first: a block taken and then not listed would never be given back.
        Blocks.reserve(Blocks.size() + 1);
        void* block = AllocateLargeBlock(SlotsPerBlock * sizeof(Slot));
        if (!block) {
            throw std::bad_alloc();
        }
        Blocks.push_back(static_cast<Slot*>(block));
#if defined(FRETSCRIPT_ADDRESS_SANITIZER)
        // The leak checker does not look into memory mapped apart from the heap; the objects in a
        // block hold the only pointers to their effects and texts.
        __lsan_register_root_region(block, SlotsPerBlock * sizeof(Slot));
#endif
        Fresh = static_cast<Slot*>(block);
        FreshEnd = Fresh + SlotsPerBlock;
        SetPoisoned(Fresh, SlotsPerBlock, true);
    }

    static void FreeBlock(Slot* block)
    {
#if defined(FRETSCRIPT_ADDRESS_SANITIZER)
        __lsan_unregister_root_region(block, SlotsPerBlock * sizeof(Slot));
        ASAN_UNPOISON_MEMORY_REGION(block, SlotsPerBlock * sizeof(Slot));
#endif
        FreeLargeBlock(block, SlotsPerBlock * sizeof(Slot));
    }

    static inline std::vector<Slot*> Blocks;
    static inline Slot* FreeList = nullptr;
    // The part of the newest block that was never handed out.
    static inline Slot* Fresh = nullptr;
    static inline Slot* FreshEnd = nullptr;
    static inline std::size_t Live = 0;
};
