#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <string>

// Memory for the program's large working blocks (the pools of a score's beats and notes, the lists of
// a MIDI file's events), asked of the system as huge pages where it offers them. A long import or a
// whole-score copy fills hundreds of megabytes that were never used before, and on the small pages
// alone taking them costs more time than the work done in them.

// Requests of at least this many bytes are large; a large block is a whole number of them.
constexpr std::size_t LargeBlockBytes = std::size_t(2) << 20;

// A block of at least that many bytes, aligned to LargeBlockBytes, or nullptr when the system has no
// memory left. Its content is undefined: a block freed before may serve again. Freed with the same
// size.
void* AllocateLargeBlock(std::size_t bytes);
void FreeLargeBlock(void* block, std::size_t bytes);
// Gives back to the system the blocks kept for later requests and the heap's free pages. After a
// piece of work that ran out of memory: what was kept for speed is then better given to whatever
// comes next, which would otherwise find no room.
void GiveBackKeptMemory();

// For tests: the bytes that blocks mapped from now on may take, as under a limit of the address space,
// past which a block is nullptr; SIZE_MAX gives the system's answer back. The sanitizers' allocator
// ends the process under a real limit rather than failing, so a test of a score too large for the
// memory left limits the blocks alone.
void SetLargeBlockRoom(std::size_t bytes);

// An allocator for lists that may grow large: their large buffers come from the large blocks, the
// small ones from the heap as usual.
template <class T> struct TLargeBlockAllocator
{
    using value_type = T;

    TLargeBlockAllocator() = default;
    template <class U> TLargeBlockAllocator(const TLargeBlockAllocator<U>&) {}

    T* allocate(std::size_t count)
    {
        const std::size_t bytes = count * sizeof(T);
        if (bytes < LargeBlockBytes)
            return std::allocator<T>().allocate(count);
        void* block = AllocateLargeBlock(bytes);
        if (!block)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }

    void deallocate(T* items, std::size_t count)
    {
        const std::size_t bytes = count * sizeof(T);
        if (bytes < LargeBlockBytes)
            std::allocator<T>().deallocate(items, count);
        else
            FreeLargeBlock(items, bytes);
    }

    template <class U> bool operator==(const TLargeBlockAllocator<U>&) const { return true; }
};

// Bytes that may be many megabytes (a whole score file read into memory): on the small pages alone, a
// first large buffer costs a fault for every 4 kB of it.
using TLargeBytes = std::basic_string<char, std::char_traits<char>, TLargeBlockAllocator<char>>;
