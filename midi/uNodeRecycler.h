#pragma once

#include "platform/os/AddressSanitizer.h"

#include <array>
#include <cstddef>
#include <new>
#include <utility>

// Memory for the nodes of the event lists. Every event of a bar is made and freed twice as it goes
// from its track's list into its port's output list and on to the port: thousands of nodes a bar,
// made and freed in bulk. The heap's own per-thread cache holds only a few blocks of a size, so most
// of them would go through its shared, locked free lists; the recycler keeps freed nodes for the next
// ones instead. It keeps at most Kept of them, more than a busy bar frees, for the life of the
// program: the millions of nodes of a whole export go back to the heap when the export is done. Like
// the whole engine it is used from the user-interface thread only.
//
// Under AddressSanitizer a node kept for reuse is poisoned, so a use of a freed node is still reported
// until it is handed out again.
template <class Node, std::size_t Kept = 4096> class TNodeRecycler
{
public:
    static void* Allocate()
    {
        if (Count == 0)
            return ::operator new(sizeof(Node));
        // The slot is emptied: a pointer left in it would hide a node that is later lost from the leak
        // checker.
        void* node = std::exchange(Spares[--Count], nullptr);
        SetPoisoned(node, false);
        return node;
    }

    static void Release(void* node) noexcept
    {
        if (Count == Kept) {
            ::operator delete(node);
            return;
        }
        SetPoisoned(node, true);
        Spares[Count++] = node;
    }

private:
    static void SetPoisoned([[maybe_unused]] void* node, [[maybe_unused]] bool poisoned)
    {
#if defined(FRETSCRIPT_ADDRESS_SANITIZER)
        if (poisoned)
            ASAN_POISON_MEMORY_REGION(node, sizeof(Node));
        else
            ASAN_UNPOISON_MEMORY_REGION(node, sizeof(Node));
#endif
    }

    static inline std::array<void*, Kept> Spares{};
    static inline std::size_t Count = 0;
};
