#pragma once

#include "platform/os/AddressSanitizer.h"
#include "platform/os/LargeBlocks.h"

#include <cstddef>
#include <new>

// Memory for the most numerous objects of the model (notes and beats). Every edit takes a whole-score
// copy, which frees and makes again every object of a score, so their memory is recycled through a free
// list instead of going back and forth to the heap. Blocks are kept for the life of the program. Slots
// are handed out from a new block one after the other, so its memory is touched only as objects fill it:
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

    static void Grow()
    {
        void* block = AllocateLargeBlock(SlotsPerBlock * sizeof(Slot));
        if (!block) {
            throw std::bad_alloc();
        }
#if defined(FRETSCRIPT_ADDRESS_SANITIZER)
        // The leak checker does not look into memory mapped apart from the heap; the objects in a
        // block hold the only pointers to their effects and texts.
        __lsan_register_root_region(block, SlotsPerBlock * sizeof(Slot));
#endif
        Fresh = static_cast<Slot*>(block);
        FreshEnd = Fresh + SlotsPerBlock;
        SetPoisoned(Fresh, SlotsPerBlock, true);
    }

    static inline Slot* FreeList = nullptr;
    // The part of the newest block that was never handed out.
    static inline Slot* Fresh = nullptr;
    static inline Slot* FreshEnd = nullptr;
    static inline std::size_t Live = 0;
};
