#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

// Memory for the most numerous objects of the model (notes and beats). Every edit takes a whole-score
// copy, which frees and makes again every object of a score, so their memory is recycled through a free
// list instead of going back and forth to the heap. Blocks are kept for the life of the program. Like the
// whole model it is used from the user-interface thread only.
//
// Under AddressSanitizer the objects come from the heap one by one, so that leaks and stale pointers
// are still found.
template <class T> class TObjectPool
{
public:
    static void* Allocate(std::size_t size)
    {
#if defined(__SANITIZE_ADDRESS__)
        return ::operator new(size);
#else
        (void)size;
        if (!FreeList) {
            Grow();
        }
        Slot* slot = FreeList;
        FreeList = slot->Next;
        return slot;
#endif
    }

    static void Release(void* object)
    {
#if defined(__SANITIZE_ADDRESS__)
        ::operator delete(object);
#else
        auto* slot = static_cast<Slot*>(object);
        slot->Next = FreeList;
        FreeList = slot;
#endif
    }

private:
    union Slot {
        Slot* Next;
        alignas(T) unsigned char Storage[sizeof(T)];
    };
    static constexpr std::size_t SlotsPerBlock = 4096;

    static void Grow()
    {
        Blocks.push_back(std::make_unique<Slot[]>(SlotsPerBlock));
        Slot* block = Blocks.back().get();
        for (std::size_t i = 0; i < SlotsPerBlock; ++i) {
            block[i].Next = i + 1 < SlotsPerBlock ? &block[i + 1] : FreeList;
        }
        FreeList = block;
    }

    static inline Slot* FreeList = nullptr;
    static inline std::vector<std::unique_ptr<Slot[]>> Blocks;
};
