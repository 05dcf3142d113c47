#pragma once

#include "score/uPool.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

class cAccord;

// The pool's slot for a beat table longer than the cell holds itself and no longer than a bar of
// sixteenths needs: an open reads tens of thousands of them, and from the heap each costs its small
// pages' faults, where the pool's memory comes as huge pages.
struct TBeatRow
{
    static constexpr std::size_t Count = 16;
    cAccord* Entries[Count];
};

// A cell's beat table: entry i is beat i, for i = 1..size() - 1; entry 0 is unused. Most cells of a
// large score hold a single beat, so a table of at most one beat lives in the cell itself: opening
// such a score asks for nothing per cell, where a table of its own would cost an allocation for every
// cell of the score and of the held beats its first undo state copies. A longer table takes a row of
// the pool, and one longer still the heap.
class TBeatTable
{
public:
    TBeatTable() = default;
    TBeatTable(const TBeatTable&) = delete;
    TBeatTable& operator=(const TBeatTable&) = delete;
    ~TBeatTable() { FreeOutside(); }

    std::size_t size() const { return Size; }
    cAccord** data() { return Outside ? Outside : Inline.data(); }
    cAccord* const* data() const { return Outside ? Outside : Inline.data(); }
    cAccord** begin() { return data(); }
    cAccord** end() { return data() + Size; }
    cAccord* const* begin() const { return data(); }
    cAccord* const* end() const { return data() + Size; }
    cAccord*& operator[](std::size_t i) { return data()[i]; }
    cAccord* operator[](std::size_t i) const { return data()[i]; }

    // Room for count entries, entry 0 included.
    void reserve(std::size_t count)
    {
        if (count <= Capacity) {
            return;
        }
        const std::size_t capacity = std::max(count, TBeatRow::Count);
        cAccord** grown = capacity == TBeatRow::Count
                              ? static_cast<cAccord**>(TObjectPool<TBeatRow>::Allocate(sizeof(TBeatRow)))
                              : new cAccord*[capacity];
        std::copy(begin(), end(), grown);
        FreeOutside();
        Outside = grown;
        Capacity = static_cast<uint32_t>(capacity);
    }
    void push_back(cAccord* beat)
    {
        if (Size == Capacity) {
            reserve(std::size_t(Capacity) * 2);
        }
        data()[Size++] = beat;
    }
    // Back to entry 0 alone; the room stays for the table to be filled again.
    void Clear()
    {
        Size = 1;
        data()[0] = nullptr;
    }
    void swap(TBeatTable& other)
    {
        // The entries held in the cells themselves are swapped with them.
        std::swap(Outside, other.Outside);
        std::swap(Inline, other.Inline);
        std::swap(Size, other.Size);
        std::swap(Capacity, other.Capacity);
    }

private:
    static constexpr uint32_t InlineCount = 2;

    // The capacity tells where the room outside the cell came from.
    void FreeOutside()
    {
        if (!Outside) {
            return;
        }
        if (Capacity == TBeatRow::Count) {
            TObjectPool<TBeatRow>::Release(Outside);
        } else {
            delete[] Outside;
        }
    }

    // The room outside the cell, nil while the entries fit in it.
    cAccord** Outside = nullptr;
    uint32_t Size = 1;
    uint32_t Capacity = InlineCount;
    std::array<cAccord*, InlineCount> Inline{};
};
