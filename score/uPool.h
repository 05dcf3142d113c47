#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

// Memory for the most numerous objects of the model (notes and beats). Every edit takes a whole-score
// copy, which frees and makes again every object of a score, so their memory is recycled through a free
// list instead of going back and forth to the heap. Blocks are kept for the life of the program. Like the
// whole model it is used from the user-interface thread only.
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
        if (!FreeList) {
            Grow();
        }
        Slot* slot = FreeList;
        SetPoisoned(slot, 1, false);
        FreeList = slot->Next;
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
    static constexpr std::size_t SlotsPerBlock = 4096;

    static void SetPoisoned([[maybe_unused]] Slot* first, [[maybe_unused]] std::size_t count,
                            [[maybe_unused]] bool poisoned)
    {
#if defined(__SANITIZE_ADDRESS__)
        if (poisoned) {
            ASAN_POISON_MEMORY_REGION(first, count * sizeof(Slot));
        } else {
            ASAN_UNPOISON_MEMORY_REGION(first, count * sizeof(Slot));
        }
#endif
    }

    static void Grow()
    {
        Blocks.push_back(std::make_unique<Slot[]>(SlotsPerBlock));
        Slot* block = Blocks.back().get();
        for (std::size_t i = 0; i < SlotsPerBlock; ++i) {
            block[i].Next = i + 1 < SlotsPerBlock ? &block[i + 1] : FreeList;
        }
        FreeList = block;
        SetPoisoned(block, SlotsPerBlock, true);
    }

    static inline Slot* FreeList = nullptr;
    static inline std::vector<std::unique_ptr<Slot[]>> Blocks;
    static inline std::size_t Live = 0;
};
