#pragma once

#include "platform/os/AddressSanitizer.h"
#include "platform/os/LargeBlocks.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

// Memory for the most numerous objects of the model (cells, beats, notes and their effects). A large
// score holds millions, read at once by an open: from the heap, whose small pages each cost a fault when
// first touched, that took a third of the first open of a process; the pool's blocks are large blocks,
// taken as huge pages. Blocks are kept until ReleaseFreeBlocks, which the program calls once a piece of
// work has run out of memory: the blocks a refused score filled would otherwise keep that memory from
// everything else for the rest of the run. Like the whole model it is used from the user-interface
// thread only.
//
// Each block keeps its own free list, and a block whose objects are all freed hands out its slots one
// after the other again, from its start, before a block with some objects in use does: a score read
// after the one it replaces was freed then lies in memory in the order it is read. One free list for
// the whole pool would hand out slots in the order they were freed: the slots of the cells and tracks
// edited over a session would scatter every later score, and its layout would walk memory at random, up
// to three times as slowly. A new block is touched only as objects fill it: preparing a whole block at
// once would clear hundreds of megabytes before a large score could be read.
//
// Under AddressSanitizer every slot not handed out is poisoned, so a use of a freed object is reported
// as long as its slot stays free. The leak checker cannot see an object lost inside a block, so the pool
// counts the objects in use for the tests to compare.
template <class T> class TObjectPool
{
    union Slot {
        Slot* Next;
        alignas(T) unsigned char Storage[sizeof(T)];
    };
    // At the start of each block.
    struct Header
    {
        // Its slots freed since it was last all free, the last freed first.
        Slot* FreeList;
        // Its slots from this one on were not handed out since it was last all free.
        std::size_t Unused;
        std::size_t FreeSlots;
    };
    static constexpr std::size_t HeaderBytes =
        (sizeof(Header) + alignof(Slot) - 1) / alignof(Slot) * alignof(Slot);

public:
    // The objects a block holds.
    static constexpr std::size_t SlotsPerBlock = (LargeBlockBytes - HeaderBytes) / sizeof(Slot);

    static void* Allocate(std::size_t size)
    {
        (void)size;
        for (;;) {
            if (Current) {
                Header& block = *Current;
                Slot* slot = block.FreeList;
                if (slot) {
                    SetPoisoned(slot, 1, false);
                    block.FreeList = slot->Next;
                } else if (block.Unused < SlotsPerBlock) {
                    slot = SlotsOf(block) + block.Unused++;
                    SetPoisoned(slot, 1, false);
                }
                if (slot) {
                    --block.FreeSlots;
                    ++Live;
                    return slot;
                }
            }
            Current = NextBlock();
        }
    }

    static void Release(void* object)
    {
        auto* slot = static_cast<Slot*>(object);
        // A block starts on a large-block boundary and spans one large block.
        Header& block = *reinterpret_cast<Header*>(reinterpret_cast<std::uintptr_t>(slot) / LargeBlockBytes *
                                                   LargeBlockBytes);
        slot->Next = block.FreeList;
        block.FreeList = slot;
        SetPoisoned(slot, 1, true);
        --Live;
        if (++block.FreeSlots == SlotsPerBlock) {
            // All free: handed out from its start again.
            block.FreeList = nullptr;
            block.Unused = 0;
        }
    }

    // Objects handed out and not yet released.
    static std::size_t InUse() { return Live; }
    // The blocks the pool holds, used or not.
    static std::size_t BlockCount() { return Blocks.size(); }

    // Gives back every block none of whose slots is in use.
    static void ReleaseFreeBlocks()
    {
        std::size_t kept = 0;
        for (Header* block : Blocks) {
            if (block->FreeSlots == SlotsPerBlock) {
                if (block == Current) {
                    Current = nullptr;
                }
                FreeBlock(block);
            } else {
                Blocks[kept++] = block;
            }
        }
        Blocks.resize(kept);
    }

private:
    static Slot* SlotsOf(Header& block)
    {
        return reinterpret_cast<Slot*>(reinterpret_cast<unsigned char*>(&block) + HeaderBytes);
    }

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

    // The block to hand out slots from once the current one has none: one all free, else the one with
    // the most free, which the most slots handed out will take before the blocks are looked at again,
    // else a new one.
    static Header* NextBlock()
    {
        Header* most = nullptr;
        for (Header* block : Blocks) {
            if (block->FreeSlots == SlotsPerBlock) {
                return block;
            }
            if (block->FreeSlots > 0 && (!most || block->FreeSlots > most->FreeSlots)) {
                most = block;
            }
        }
        return most ? most : Grow();
    }

    static Header* Grow()
    {
        // Room in the list first: a block taken and then not listed would never be given back.
        Blocks.reserve(Blocks.size() + 1);
        void* memory = AllocateLargeBlock(LargeBlockBytes);
        if (!memory) {
            throw std::bad_alloc();
        }
#if defined(FRETSCRIPT_ADDRESS_SANITIZER)
        // The leak checker does not look into memory mapped apart from the heap; the objects in a
        // block hold the only pointers to their effects and texts.
        __lsan_register_root_region(memory, LargeBlockBytes);
#endif
        auto* block = ::new (memory) Header{nullptr, 0, SlotsPerBlock};
        SetPoisoned(SlotsOf(*block), SlotsPerBlock, true);
        Blocks.push_back(block);
        return block;
    }

    static void FreeBlock(Header* block)
    {
#if defined(FRETSCRIPT_ADDRESS_SANITIZER)
        __lsan_unregister_root_region(block, LargeBlockBytes);
        ASAN_UNPOISON_MEMORY_REGION(block, LargeBlockBytes);
#endif
        FreeLargeBlock(block, LargeBlockBytes);
    }

    static inline std::vector<Header*> Blocks;
    // The block slots are handed out from.
    static inline Header* Current = nullptr;
    static inline std::size_t Live = 0;
};
