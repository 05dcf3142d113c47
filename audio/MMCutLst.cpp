/*
 * Holds cut regions in a list and finds the one that covers a sample. The searches are binary and
 * rely on the regions standing in order of Start, which AddSorted keeps up but Add and Insert
 * leave to the caller. Changes to the contents run between Changing and Changed, and an index out
 * of range is refused with EListError before either.
 */
#include "audio/MMCutLst.h"

void TMMCutList::IndexError(int Index) const
{
    throw EListError(ListIndexError(Index));
}

const TMMCutRegion& TMMCutList::Get(int Index) const
{
    if (Index < 0 || Index >= Count())
        IndexError(Index);
    return regions[std::size_t(Index)];
}

void TMMCutList::Grow()
{
    // From empty the capacity goes 4, 8, 16, 32, 48, then up by 16 each time.
    SetCapacity(capacity + (capacity > 8 ? 16 : capacity > 4 ? 8 : 4));
}

void TMMCutList::SetCapacity(int Value)
{
    if (Value < Count() || Value > MaxCapacity)
        IndexError(Value);
    capacity = Value;
    regions.reserve(std::size_t(Value));
}

void TMMCutList::Add(const TMMCutRegion& Region)
{
    Insert(Count(), Region);
}

void TMMCutList::Insert(int Index, const TMMCutRegion& Region)
{
    if (Index < 0 || Index > Count())
        IndexError(Index);
    Changing();
    if (Count() == capacity)
        Grow();
    regions.insert(regions.begin() + Index, Region);
    Changed();
}

int TMMCutList::FindInsert(std::int32_t Sample) const
{
    if (regions.empty())
        return -1;
    if (Sample >= regions.back().Start)
        return Count();
    int low = 0;
    int high = Count() - 1;
    // Narrows to the first region that starts after Sample: with starts 0, 100 and 200, sample 150
    // gives 2. An equal start counts as before, so sample 100 gives 2 as well.
    while (low < high) {
        const int middle = (low + high) / 2;
        if (regions[std::size_t(middle)].Start > Sample)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

int TMMCutList::IndexOf(std::int32_t Sample) const
{
    // The candidate is the region just before the insert place. For sample 150 and a region at 100
    // of length 50, the last sample covered is 149, so the answer is -1.
    const int b = FindInsert(Sample);
    if (b <= 0 || b > Count())
        return -1;
    const TMMCutRegion& region = regions[std::size_t(b - 1)];
    // 64 bits: a region may end beyond the largest sample number.
    return region.Start <= Sample && Sample <= std::int64_t(region.Start) + region.Length - 1 ? b - 1 : -1;
}

bool TMMCutList::AddSorted(const TMMCutRegion& Region)
{
    if (!IsFree(Region.Start))
        return false;
    const int at = FindInsert(Region.Start);
    // -1 means an empty list, where Count() is 0.
    Insert(at == -1 ? Count() : at, Region);
    return true;
}

void TMMCutList::SetCount(int Value)
{
    if (Value < 0 || Value > MaxCapacity)
        IndexError(Value);
    Changing();
    if (Value > capacity)
        SetCapacity(Value);
    regions.resize(std::size_t(Value));
    Changed();
}

void TMMCutList::Clear()
{
    Changing();
    regions.clear();
    capacity = 0;
    regions.shrink_to_fit();
    Changed();
}

void TMMCutList::Assign(const TMMCutList& Source)
{
    if (&Source == this)
        return;
    Changing();
    regions = Source.regions;
    capacity = Source.capacity;
    Changed();
}
