/*
 * Checks a list of integers with an optional inclusive range, a sorted mode and a duplicate
 * policy. Fill puts values in through Add, so they pass the same range, order and duplicate
 * handling as a single Add, and ValuesOf reads the result back for comparison. The range, Sorted
 * and Duplicates are set before the values they are meant to govern. Failures are checked by
 * exception type and often by exact message, along with what the list still holds afterwards.
 */
#include "widgets/RzIntLst.h"

#include "tests/support/MessageOf.h"

#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace {
std::vector<int> ValuesOf(const TIntegerList& list)
{
    std::vector<int> values;
    for (int i = 0; i < list.Count(); ++i)
        values.push_back(list.Values(i));
    return values;
}

void Fill(TIntegerList& list, std::initializer_list<int> values)
{
    for (int value : values)
        list.Add(value);
}

} // namespace

TEST(IntegerList, ANewListHasNoRangeAndTakesAnyValue)
{
    TIntegerList list;
    EXPECT_EQ(list.Min(), 0);
    EXPECT_EQ(list.Max(), 0);
    // Min and Max both 0 mean no range rather than "only 0", so a negative value and the largest
    // int go in.
    Fill(list, {-7, 0, 2147483647});
    EXPECT_EQ(ValuesOf(list), (std::vector<int>{-7, 0, 2147483647}));
}

TEST(IntegerList, BoundsFollowEachOtherAndRefuseWhatTheyWouldExclude)
{
    TIntegerList list;
    // Max starts at 0, so it is pulled up to 5; equal bounds count as no range, which is why 100
    // is accepted next.
    list.SetMin(5);
    EXPECT_EQ(list.Max(), 5) << "a Min above Max raises Max, leaving no range";
    list.Add(100);

    TIntegerList ranged;
    // Min goes first and drags Max to 3, then Max opens the range to 3..10. Both ends are allowed,
    // and Put is checked like Add.
    ranged.SetMin(3);
    ranged.SetMax(10);
    ranged.Add(3);
    ranged.Add(10);
    EXPECT_EQ(MessageOf<EOutOfRange>([&] { ranged.Add(11); }), "Value must be within 3..10");
    EXPECT_EQ(MessageOf<EOutOfRange>([&] { ranged.Put(0, 2); }), "Value must be within 3..10");
    EXPECT_EQ(ValuesOf(ranged), (std::vector<int>{3, 10}));

    // Widening the range succeeds. The list now holds 3, 10 and 1, so Min cannot pass 1 nor Max
    // drop below 10, and a refused bound keeps its old value.
    ranged.SetMin(1);
    ranged.Add(1);
    EXPECT_EQ(MessageOf<EOutOfRange>([&] { ranged.SetMin(2); }),
              "Unable to set new minimum value.\rList contains values below 2");
    EXPECT_EQ(MessageOf<EOutOfRange>([&] { ranged.SetMax(9); }),
              "Unable to set new maximum value.\rList contains values above 9");
    EXPECT_EQ(ranged.Min(), 1);
    EXPECT_EQ(ranged.Max(), 10);

    // The mirror case: a Max below the initial Min of 0 pulls Min down with it.
    TIntegerList lowered;
    lowered.SetMax(-5);
    EXPECT_EQ(lowered.Min(), -5);
}

TEST(IntegerList, SettingTheSameMinNeverFailsEvenWithValuesBelowIt)
{
    TIntegerList list;
    list.ReadProperties("Min = 4\r\nMax = 9\r\n");
    list.Add(5);
    // Reading a Min does not check the values already held, so the 5 stays below the new bound of
    // 6. Writing 6 again must then return before the check that would refuse it.
    list.ReadProperties("Min = 6\r\n");
    EXPECT_NO_THROW(list.SetMin(6));
}

TEST(IntegerList, SortedAddFollowsTheDuplicatePolicy)
{
    struct Case
    {
        TDuplicates policy;
        std::vector<int> after;
    };
    for (const Case& c : {Case{dupIgnore, {3, 7, 9}}, Case{dupAccept, {3, 7, 7, 9}}}) {
        TIntegerList list;
        list.Sorted = true;
        list.Duplicates = c.policy;
        Fill(list, {9, 3, 7});
        // Both policies return 1: when ignoring, the place of the 7 already there; when accepting,
        // the place where the new 7 goes in, ahead of its equal.
        EXPECT_EQ(list.Add(7), 1);
        EXPECT_EQ(ValuesOf(list), c.after);
    }
    TIntegerList list;
    list.Sorted = true;
    list.Duplicates = dupError;
    Fill(list, {3, 7, 9});
    EXPECT_EQ(MessageOf<EListError>([&] { list.Add(7); }), "Duplicates not allowed");
    EXPECT_EQ(list.Count(), 3);
}

TEST(IntegerList, FindGivesTheFirstOfEqualValuesOnlyWhenAcceptingThem)
{
    TIntegerList list;
    list.Sorted = true;
    list.Duplicates = dupAccept;
    Fill(list, {1, 4, 4, 4, 4, 8});
    int index = -1;
    EXPECT_TRUE(list.Find(4, index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(list.Find(5, index));
    EXPECT_EQ(index, 5) << "the insertion point";
    // Ignoring: the search stops at the first equal value it meets, the middle one (index 2 of 0..5).
    list.Duplicates = dupIgnore;
    // Changing the policy leaves the four equal values in place; only the search result differs.
    EXPECT_TRUE(list.Find(4, index));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(list.IndexOf(8), 5);
    // Unlike Find, which hands back an insertion point for a missing value, IndexOf gives -1.
    EXPECT_EQ(list.IndexOf(2), -1);
}

TEST(IntegerList, IndexOfSortAndInsertOnAnUnsortedList)
{
    TIntegerList list;
    Fill(list, {5, 2, 5});
    // Without Sorted the first match from the front counts, so 0 and not 2.
    EXPECT_EQ(list.IndexOf(5), 0);
    EXPECT_EQ(list.IndexOf(4), -1);

    TIntegerList unsorted;
    Fill(unsorted, {3, 1, 2});
    unsorted.Sort();
    EXPECT_EQ(ValuesOf(unsorted), (std::vector<int>{1, 2, 3}));
    TIntegerList big;
    Fill(big, {9, -4, 7, 7, 0, 12, -4, 3});
    big.Sort();
    EXPECT_EQ(ValuesOf(big), (std::vector<int>{-4, -4, 0, 3, 7, 7, 9, 12}));

    // Sort does nothing once Sorted is set, so existing values have to be sorted before the flag
    // goes on.
    TIntegerList flagged;
    Fill(flagged, {3, 1, 2});
    flagged.Sorted = true;
    flagged.Sort();
    EXPECT_EQ(ValuesOf(flagged), (std::vector<int>{3, 1, 2})) << "setting the flag reorders nothing";

    // An index equal to Count appends; with four values then held, 5 is one past the last index
    // Insert takes.
    list.Insert(3, 6);
    EXPECT_EQ(ValuesOf(list), (std::vector<int>{5, 2, 5, 6}));
    EXPECT_EQ(MessageOf<EListError>([&] { list.Insert(5, 1); }), "Indice de liste hors limites (5)");
    // A sorted list refuses Insert even at a valid index, since the caller's position could break
    // the order.
    EXPECT_EQ(MessageOf<EListError>([&] { flagged.Insert(0, 1); }),
              "Opération non autorisée dans une liste ordonnée");
}

TEST(IntegerList, IndexErrorsNameTheIndexAndChangeNothing)
{
    TIntegerList list;
    Fill(list, {1, 2, 3});
    // With three values the valid indexes are 0 to 2. Exchange has one good index and one bad, and
    // its message names the bad one.
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[&] { list.Put(3, 0); }, "Indice de liste hors limites (3)"},
        {[&] { list.Delete(-1); }, "Indice de liste hors limites (-1)"},
        {[&] { list.Exchange(0, 4); }, "Indice de liste hors limites (4)"},
        {[&] { list.Move(7, 0); }, "Indice de liste hors limites (7)"},
        {[&] { list.Values(3); }, "Indice de liste hors limites (3)"},
    };
    for (const auto& [action, message] : cases)
        EXPECT_EQ(MessageOf<EListError>(action), message);
    EXPECT_EQ(ValuesOf(list), (std::vector<int>{1, 2, 3}));

    // Move takes the value out and puts it back at the new index: 1 2 3 becomes 2 3 1, and the
    // exchange then gives 3 2 1.
    list.Move(0, 2);
    list.Exchange(0, 1);
    EXPECT_EQ(ValuesOf(list), (std::vector<int>{3, 2, 1}));
}

TEST(IntegerList, AssignCopiesOnlyTheValuesThroughTheTargetsOwnAdd)
{
    TIntegerList source;
    Fill(source, {8, 2, 8, 5});
    TIntegerList target;
    target.Sorted = true;
    target.Add(40);
    // The old 40 is dropped first. The target's own order and default duplicate policy then apply,
    // so the second 8 is left out.
    target.Assign(source);
    EXPECT_EQ(ValuesOf(target), (std::vector<int>{2, 5, 8}));
    EXPECT_TRUE(target.Sorted);

    TIntegerList ranged;
    ranged.SetMin(1);
    ranged.SetMax(6);
    EXPECT_THROW(ranged.Assign(source), EOutOfRange);
    EXPECT_EQ(ValuesOf(ranged), std::vector<int>{}) << "the first value already failed";
    TIntegerList partly;
    partly.SetMin(1);
    partly.SetMax(6);
    TIntegerList low;
    Fill(low, {2, 5, 9, 3});
    // Assign is not all or nothing: 2 and 5 are in before 9 fails, and the 3 after it is never
    // reached.
    EXPECT_THROW(partly.Assign(low), EOutOfRange);
    EXPECT_EQ(ValuesOf(partly), (std::vector<int>{2, 5}));
}

TEST(IntegerList, WritesItsPropertiesOnlyWhenTheyDifferFromTheDefaults)
{
    TIntegerList empty;
    EXPECT_EQ(empty.WriteProperties(nullptr), "");

    TIntegerList list;
    list.SetMin(-3);
    list.SetMax(20);
    Fill(list, {4, -3, 17});
    EXPECT_EQ(list.WriteProperties(nullptr), "Min = -3\r\nMax = 20\r\nIntegers = (4 -3 17)\r\n");

    TIntegerList same;
    Fill(same, {4, -3, 17});
    // Integers equal to those of the list passed in are left out; a difference writes the whole
    // list, not just the extra values.
    EXPECT_EQ(list.WriteProperties(&same), "Min = -3\r\nMax = 20\r\n");
    TIntegerList other;
    Fill(other, {4, -3});
    EXPECT_EQ(list.WriteProperties(&other), "Min = -3\r\nMax = 20\r\nIntegers = (4 -3 17)\r\n");
    // An empty list is written as () when the other list has values, or reading it back could not
    // tell that they were removed.
    EXPECT_EQ(empty.WriteProperties(&other), "Integers = ()\r\n");
}

TEST(IntegerList, ReadsTheRangeBeforeTheValuesItChecks)
{
    TIntegerList list;
    list.Sorted = true;
    list.Add(99);
    // The 99 lies outside the new range but does not block it, and the values read replace it.
    // Sorted still holds, so 12 4 30 ends up in order.
    list.ReadProperties("Min = 2\r\nMax = 30\r\nIntegers = (12 4 30)\r\n");
    EXPECT_EQ(list.Min(), 2);
    EXPECT_EQ(list.Max(), 30);
    EXPECT_EQ(ValuesOf(list), (std::vector<int>{4, 12, 30}));

    TIntegerList refusing;
    // Reading stops at the 6, which is above the Max just read, and keeps the 3 that came before
    // it.
    EXPECT_THROW(refusing.ReadProperties("Min = 1\r\nMax = 5\r\nIntegers = (3 6 4)\r\n"), EOutOfRange);
    EXPECT_EQ(ValuesOf(refusing), std::vector<int>{3});
}
