#pragma once

// A list of regions of sample frames in ascending start order: the regions a wave skips, and the
// play segments that remain between them.

#include "audio/MMObj.h"
#include "platform/ui/ListError.h"

#include <cstdint>
#include <vector>

struct TMMCutRegion
{
    std::int32_t Start = 0;
    std::int32_t StartBytes = 0;
    std::int32_t Length = 0;
    std::int32_t LengthBytes = 0;
    std::int32_t Spare = 0;

    bool operator==(const TMMCutRegion&) const = default;
};

// Every change is told as a start before it and an end after it (OnChanging, OnChange). An index
// or capacity outside the list raises EListError.
class TMMCutList : public TMMObject
{
public:
    static constexpr int MaxCapacity = 134217727;

    int Count() const { return int(regions.size()); }
    int Capacity() const { return capacity; }
    const TMMCutRegion& Get(int Index) const;
    void Add(const TMMCutRegion& Region);
    void Insert(int Index, const TMMCutRegion& Region);
    // Inserts the region in start order; false, leaving the list as it is, when a region already
    // covers its start.
    bool AddSorted(const TMMCutRegion& Region);
    // Where a region starting at the sample goes: the first region starting after it; Count when
    // none does; -1 for an empty list.
    int FindInsert(std::int32_t Sample) const;
    // The region covering the sample, -1 for none.
    int IndexOf(std::int32_t Sample) const;
    bool IsFree(std::int32_t Sample) const { return IndexOf(Sample) == -1; }
    // Cuts the list, or lengthens it with empty regions.
    void SetCount(int Value);
    void SetCapacity(int Value);
    virtual void Clear();
    virtual void Assign(const TMMCutList& Source);

protected:
    [[noreturn]] virtual void IndexError(int Index) const;
    // Room for more regions: 4 more while the list is small, 8 more above 4, 16 more above 8.
    virtual void Grow();

private:
    std::vector<TMMCutRegion> regions;
    int capacity = 0;
};
