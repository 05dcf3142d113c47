#pragma once

// An ordered list of 32-bit integers with an optional value range and an optional sorted mode,
// and the three properties it keeps in a form: "Min", "Max" and "Integers".

#include "platform/ui/ListError.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A value outside the list's range, or a new bound that a stored value would break.
class EOutOfRange : public EListError
{
public:
    using EListError::EListError;
};

// What Add does on a sorted list with a value that is already there.
enum TDuplicates : std::uint8_t
{
    dupIgnore,
    dupAccept,
    dupError
};

// Min and Max bound every value that enters the list while they differ; while they are equal (0
// and 0 at first) any value is accepted. The list reports a bad index with EListError.
class TIntegerList
{
public:
    TIntegerList() = default;
    TIntegerList(const TIntegerList&) = delete;
    TIntegerList& operator=(const TIntegerList&) = delete;
    virtual ~TIntegerList() = default;

    // Plain fields: setting Sorted does not reorder the values already there.
    TDuplicates Duplicates = dupIgnore;
    bool Sorted = false;

    // Copies the values only, each through this list's Add: the range, the sorted mode and the
    // duplicate policy stay this list's own.
    void Assign(const TIntegerList& Source);

    // Bisection over a sorted list. Index is where the value is, or where it would go; with
    // dupAccept, the first of equal values.
    bool Find(int Value, int& Index) const;
    virtual void Put(int Index, int Value);
    // Ascending; does nothing on a sorted list.
    void Sort();
    // Appends, or on a sorted list inserts in order (see Duplicates); returns the value's index.
    int Add(int Value);
    void AddIntegers(const TIntegerList& List);
    void Clear() { items.clear(); }
    virtual void Delete(int Index);
    void Exchange(int Index1, int Index2);
    int IndexOf(int Value) const;
    // Refused on a sorted list, and outside 0..Count.
    virtual void Insert(int Index, int Value);
    void Move(int CurIndex, int NewIndex);

    int Count() const { return int(items.size()); }
    int Values(int Index) const;
    bool Equals(const TIntegerList& List) const { return items == List.items; }

    int Min() const { return min; }
    int Max() const { return max; }
    // A new Min refuses when a stored value lies below it, and raises Max to it when Max was lower;
    // a new Max is the mirror.
    void SetMin(int Value);
    void SetMax(int Value);

    // The form properties, one "Name = value" line each, CR LF ended: "Min" and "Max" when not 0,
    // then "Integers = (v1 v2 ...)" when they differ from Ancestor's (or, without one, when there
    // are any).
    std::string WriteProperties(const TIntegerList* Ancestor) const;
    // Min and Max are taken as they stand, without the checks of their writers; the integers pass
    // through Add, so the range that precedes them applies.
    void ReadProperties(std::string_view Text);

private:
    void InsertItem(int Index, int Value);
    void CheckRange(int Value) const;
    void CheckIndex(int Index) const;
    void QuickSort(int Low, int High);

    std::vector<std::int32_t> items;
    int min = 0;
    int max = 0;
};
