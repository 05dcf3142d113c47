/*
 * Keeps integers in a vector, bounded by an optional range and, when Sorted is set, held in
 * ascending order by Add. New values come in through Put or InsertItem, and both run CheckRange
 * before they touch the vector. Find bisects, so the values must already be in order when Sorted
 * is set: call Sort first, as it does nothing afterwards. WriteProperties and ReadProperties carry
 * the bounds and values as lines of text.
 */
#include "widgets/RzIntLst.h"

#include "platform/ui/Concat.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace {
// A format with a single %d ignores b; text past 127 characters is cut.
std::string Formatted(const char* format, int a, int b = 0)
{
    char text[128];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}
} // namespace

void TIntegerList::Assign(const TIntegerList& Source)
{
    // A list assigned to itself would empty its own source first.
    if (&Source == this)
        return;
    Clear();
    AddIntegers(Source);
}

bool TIntegerList::Find(int Value, int& Index) const
{
    int low = 0;
    int high = Count() - 1;
    bool found = false;
    while (low <= high) {
        const int middle = (low + high) >> 1;
        // Everything before low is smaller than Value, so low ends as the insertion point: 4 in
        // {1, 3, 3, 5} gives 3.
        if (items[std::size_t(middle)] < Value) {
            low = middle + 1;
        } else {
            high = middle - 1;
            if (items[std::size_t(middle)] == Value) {
                found = true;
                // Unless duplicates are accepted, one match will do, and low above high ends the
                // loop. With dupAccept the search goes on to the left: 3 in {1, 3, 3, 5} matches
                // at 1, then ends with low at 1.
                if (Duplicates != dupAccept)
                    low = middle;
            }
        }
    }
    Index = low;
    return found;
}

void TIntegerList::Put(int Index, int Value)
{
    CheckIndex(Index);
    CheckRange(Value);
    items[std::size_t(Index)] = Value;
}

void TIntegerList::Sort()
{
    // An empty list must not reach QuickSort, which reads a pivot at once.
    if (!Sorted && Count() > 1)
        QuickSort(0, Count() - 1);
}

void TIntegerList::QuickSort(int Low, int High)
{
    // The pivot is copied because the swaps may move it. Both scans stop at values equal to it,
    // which keeps them inside the part without a bounds test. {3, 1, 2} has pivot 1 and becomes
    // {1, 3, 2} with i at 1 and j at 0, so only the right part is sorted further.
    const int pivot = items[std::size_t((Low + High) >> 1)];
    int i = Low;
    int j = High;
    do {
        while (items[std::size_t(i)] < pivot)
            ++i;
        while (items[std::size_t(j)] > pivot)
            --j;
        if (i <= j)
            std::swap(items[std::size_t(i++)], items[std::size_t(j--)]);
    } while (i <= j);
    if (Low < j)
        QuickSort(Low, j);
    if (i < High)
        QuickSort(i, High);
}

int TIntegerList::Add(int Value)
{
    // The end is the place for an unsorted list; on a sorted one Find replaces it with the ordered
    // position.
    int index = Count();
    if (Sorted && Find(Value, index)) {
        if (Duplicates == dupIgnore)
            return index;
        if (Duplicates == dupError)
            throw EListError("Duplicates not allowed");
    }
    InsertItem(index, Value);
    return index;
}

void TIntegerList::AddIntegers(const TIntegerList& List)
{
    // By index, as Add on a list added to itself grows it while it is read.
    const int count = List.Count();
    for (int i = 0; i < count; ++i)
        Add(List.items[std::size_t(i)]);
}

void TIntegerList::Delete(int Index)
{
    CheckIndex(Index);
    items.erase(items.begin() + Index);
}

void TIntegerList::Exchange(int Index1, int Index2)
{
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(items[std::size_t(Index1)], items[std::size_t(Index2)]);
}

int TIntegerList::IndexOf(int Value) const
{
    if (Sorted) {
        int index = 0;
        return Find(Value, index) ? index : -1;
    }
    const auto at = std::find(items.begin(), items.end(), Value);
    return at == items.end() ? -1 : int(at - items.begin());
}

void TIntegerList::Insert(int Index, int Value)
{
    if (Sorted)
        throw EListError("Opération non autorisée dans une liste ordonnée");
    // Count itself is allowed and appends.
    if (Index < 0 || Index > Count())
        throw EListError(ListIndexError(Index));
    InsertItem(Index, Value);
}

void TIntegerList::InsertItem(int Index, int Value)
{
    // Checked before the insertion, so a refused value leaves the list as it was. Callers supply
    // an index within 0..Count.
    CheckRange(Value);
    items.insert(items.begin() + Index, Value);
}

void TIntegerList::Move(int CurIndex, int NewIndex)
{
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    const int value = items[std::size_t(CurIndex)];
    items.erase(items.begin() + CurIndex);
    // NewIndex is the final position, counted with the value already taken out: Move(0, 2) turns
    // {1, 2, 3, 4} into {2, 3, 1, 4}.
    items.insert(items.begin() + NewIndex, value);
}

int TIntegerList::Values(int Index) const
{
    CheckIndex(Index);
    return items[std::size_t(Index)];
}

void TIntegerList::SetMin(int Value)
{
    if (Value == min)
        return;
    // Tested before min changes, so a refusal keeps the old bounds.
    if (std::any_of(items.begin(), items.end(), [Value](int v) { return v < Value; }))
        throw EOutOfRange(
            Formatted("Unable to set new minimum value.\rList contains values below %d", Value));
    min = Value;
    // Bounds made equal here switch the range check off: from 0 and 0, SetMin(5) gives 5 and 5,
    // and values are limited once SetMax(10) follows.
    if (max < Value)
        max = Value;
}

void TIntegerList::SetMax(int Value)
{
    if (Value == max)
        return;
    if (std::any_of(items.begin(), items.end(), [Value](int v) { return v > Value; }))
        throw EOutOfRange(
            Formatted("Unable to set new maximum value.\rList contains values above %d", Value));
    max = Value;
    if (Value < min)
        min = Value;
}

void TIntegerList::CheckRange(int Value) const
{
    if (min != max && (Value < min || Value > max))
        throw EOutOfRange(Formatted("Value must be within %d..%d", min, max));
}

void TIntegerList::CheckIndex(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError(ListIndexError(Index));
}

std::string TIntegerList::WriteProperties(const TIntegerList* Ancestor) const
{
    std::string text;
    if (min != 0)
        text += "Min = " + std::to_string(min) + "\r\n";
    if (max != 0)
        text += "Max = " + std::to_string(max) + "\r\n";
    // A list emptied since its ancestor still writes "Integers = ()", which clears the list when
    // read back.
    if (Ancestor ? !Equals(*Ancestor) : Count() > 0) {
        text += "Integers = (";
        for (std::size_t i = 0; i < items.size(); ++i)
            text += Concat(i ? " " : "", std::to_string(items[i]));
        text += ")\r\n";
    }
    return text;
}

namespace {
// The integers of a text of numbers apart by blanks; stops at the first that is not one.
std::vector<int> IntegersOf(std::string_view text)
{
    std::vector<int> values;
    const char* at = text.data();
    const char* end = at + text.size();
    for (;;) {
        while (at != end && (*at == ' ' || *at == '(' || *at == ')'))
            ++at;
        int value = 0;
        const auto [next, error] = std::from_chars(at, end, value);
        // The end of the text, a stray character or a number too big for int ends the reading; the
        // numbers before it are kept, so "(3 -4 x 5)" gives 3 and -4.
        if (error != std::errc())
            return values;
        values.push_back(value);
        at = next;
    }
}
} // namespace

void TIntegerList::ReadProperties(std::string_view Text)
{
    while (!Text.empty()) {
        const std::size_t end = Text.find("\r\n");
        const std::string_view line = Text.substr(0, end);
        // The last line may lack its CR LF.
        Text = end == std::string_view::npos ? std::string_view() : Text.substr(end + 2);
        const std::size_t equals = line.find(" = ");
        if (equals == std::string_view::npos)
            continue;
        const std::string_view name = line.substr(0, equals);
        const std::vector<int> values = IntegersOf(line.substr(equals + 3));
        if (name == "Integers") {
            // Values are replaced, not added to. Bounds count here only if their lines came
            // earlier, the order in which WriteProperties puts them.
            Clear();
            for (int value : values)
                Add(value);
        } else if (!values.empty() && name == "Min") {
            min = values.front();
        } else if (!values.empty() && name == "Max") {
            max = values.front();
        }
    }
}
