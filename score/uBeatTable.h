#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

class cAccord;

// A cell's beat table: entry i is beat i, for i = 1..size() - 1; entry 0 is unused. Most cells of a
// large score hold a single beat, so a table of at most one beat lives in the cell itself: opening
// such a score asks the heap for nothing per cell, where a table of its own would cost a small
// allocation (and its page faults) for every cell of the score and of the held beats its first undo
// state copies. A longer table takes the heap.
class TBeatTable
{
public:
    TBeatTable() = default;
    TBeatTable(const TBeatTable&) = delete;
    TBeatTable& operator=(const TBeatTable&) = delete;

    std::size_t size() const { return Size; }
    cAccord** data() { return Heap ? Heap.get() : Inline.data(); }
    cAccord* const* data() const { return Heap ? Heap.get() : Inline.data(); }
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
        auto grown = std::make_unique<cAccord*[]>(count);
        std::copy(begin(), end(), grown.get());
        Heap = std::move(grown);
        Capacity = static_cast<uint32_t>(count);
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
        std::swap(Heap, other.Heap);
        std::swap(Inline, other.Inline);
        std::swap(Size, other.Size);
        std::swap(Capacity, other.Capacity);
    }

private:
    static constexpr uint32_t InlineCount = 2;

    std::unique_ptr<cAccord*[]> Heap;
    uint32_t Size = 1;
    uint32_t Capacity = InlineCount;
    std::array<cAccord*, InlineCount> Inline{};
};
