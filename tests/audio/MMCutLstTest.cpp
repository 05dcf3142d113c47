/*
 * Tests a list of sample regions, each covering its start up to, but not including, start plus
 * length. Sorted insertion and sample lookup rest on that half-open range; the other tests cover
 * capacity steps, refused arguments and the paired notices around a change. Region() fills in
 * start and length and leaves the rest 0, and Starts() reads the resulting order back.
 */
#include "audio/MMCutLst.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

TMMCutRegion Region(std::int32_t start, std::int32_t length)
{
    return {start, 0, length, 0, 0};
}

std::vector<std::int32_t> Starts(const TMMCutList& list)
{
    std::vector<std::int32_t> starts;
    for (int i = 0; i < list.Count(); ++i)
        starts.push_back(list.Get(i).Start);
    return starts;
}

// Regions go in start order; one whose start another region covers is refused.
TEST(CutList, AddsSortedAndRefusesCoveredStarts)
{
    TMMCutList list;
    EXPECT_TRUE(list.AddSorted(Region(30, 10)));
    EXPECT_TRUE(list.AddSorted(Region(10, 5)));
    EXPECT_TRUE(list.AddSorted(Region(50, 1)));
    // Length 0 covers no sample; the region only takes its place in the order.
    EXPECT_TRUE(list.AddSorted(Region(20, 0)));
    // 30 with length 10 covers 30 to 39, so 35 is refused. 10 with length 5 ends at 14, which
    // refuses 14 and leaves 15 free.
    EXPECT_FALSE(list.AddSorted(Region(35, 2)));
    EXPECT_FALSE(list.AddSorted(Region(14, 2)));
    EXPECT_TRUE(list.AddSorted(Region(15, 2)));
    EXPECT_EQ(Starts(list), (std::vector<std::int32_t>{10, 15, 20, 30, 50}));
}

TEST(CutList, FindsWhereASampleBelongs)
{
    TMMCutList list;
    // An empty list answers -1 here, not position 0.
    EXPECT_EQ(list.FindInsert(5), -1);
    EXPECT_EQ(list.IndexOf(5), -1);
    // 10..14, nothing (length 0), 30..39.
    for (const TMMCutRegion& region : {Region(10, 5), Region(20, 0), Region(30, 10)})
        list.Add(region);
    const struct
    {
        std::int32_t sample;
        // A sample equal to a start belongs behind that region: 20 gives position 2, yet index -1,
        // as the region there is empty.
        int insert, index;
    } cases[] = {
        {5, 0, -1},  {10, 1, 0}, {14, 1, 0}, {15, 1, -1}, {20, 2, -1},
        {29, 2, -1}, {30, 3, 2}, {39, 3, 2}, {40, 3, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(list.FindInsert(c.sample), c.insert) << c.sample;
        EXPECT_EQ(list.IndexOf(c.sample), c.index) << c.sample;
        EXPECT_EQ(list.IsFree(c.sample), c.index == -1) << c.sample;
    }
}

// Capacity grows by 4 up to 8, then by 8, then by 16.
TEST(CutList, GrowsItsCapacityInSteps)
{
    TMMCutList list;
    std::vector<int> capacities;
    for (int i = 0; i < 17; ++i) {
        list.Add(Region(i * 10, 1));
        capacities.push_back(list.Capacity());
    }
    // The steps come when the list is full: the 5th region takes 4 to 8, the 9th 8 to 16 and the
    // 17th 16 to 32.
    EXPECT_EQ(capacities, (std::vector<int>{4, 4, 4, 4, 8, 8, 8, 8, 16, 16, 16, 16, 16, 16, 16, 16, 32}));
}

TEST(CutList, RefusesIndexesAndCapacitiesOutsideTheList)
{
    TMMCutList list;
    list.Add(Region(1, 1));
    EXPECT_THROW(list.Get(1), EListError);
    EXPECT_THROW(list.Get(-1), EListError);
    EXPECT_THROW(list.Insert(2, Region(5, 1)), EListError);
    EXPECT_THROW(list.SetCapacity(0), EListError);
    EXPECT_THROW(list.SetCapacity(TMMCutList::MaxCapacity + 1), EListError);
    EXPECT_THROW(list.SetCount(-1), EListError);
    list.Insert(0, Region(0, 1));
    EXPECT_EQ(Starts(list), (std::vector<std::int32_t>{0, 1}));
    // Raising the count fills the new places with default regions.
    list.SetCount(3);
    EXPECT_EQ(list.Get(2), TMMCutRegion());
}

// Each change is told once before and once after.
TEST(CutList, TellsEachChange)
{
    TMMCutList list;
    int changing = 0;
    int changed = 0;
    list.OnChanging = [&](TObject*) { ++changing; };
    list.OnChange = [&](TObject*) {
        ++changed;
        // Equal counts at this point show that the notice before the change has already come,
        // exactly once.
        EXPECT_EQ(changing, changed);
    };
    list.Add(Region(1, 1));
    list.AddSorted(Region(5, 1));
    // Refused, so it tells nothing. Assign only reads this list, which leaves Add, the first
    // AddSorted and Clear as the three changes.
    list.AddSorted(Region(5, 1));
    TMMCutList other;
    other.Assign(list);
    list.Clear();
    EXPECT_EQ(changed, 3);
    EXPECT_EQ(changing, 3);
    EXPECT_EQ(Starts(other), (std::vector<std::int32_t>{1, 5}));
}

} // namespace
