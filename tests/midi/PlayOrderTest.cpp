/*
 * Checks how the engine unrolls repeat marks into the list of bars it plays. A case describes a
 * score as one set of marks per bar; the fixture writes these onto the current score, has the
 * engine build its play order and compares the resulting bar numbers. Further tests cover the
 * length limit of that list and the lookup from a bar to its place in it. The marks must be on the
 * score before the order is built, and the lookup reads the order built last.
 */
#include "midi/uMidi.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "tests/midi/MidiFixture.h"

#include <string>
#include <vector>

namespace {

// The repeat marks of one bar: repeat start, repeat-end count, alternate-ending number.
struct TMarks
{
    bool Start = false;
    // Counts the jumps back, not the passes: 1 plays the section twice, 2 three times, and 0 means
    // no repeat ends here.
    int End = 0;
    int Ending = 0;
};

struct OrderCase
{
    std::string Name;
    std::vector<TMarks> Bars;
    bool Repeats;
    std::vector<int> Order;
};

class PlayOrderTest : public MidiFixture, public testing::WithParamInterface<OrderCase>
{
protected:
    void SetUp() override
    {
        MidiFixture::SetUp();
        CreateEngine();
    }
    // Only adds bars, never removes any: a later call with fewer marks leaves the extra bars in
    // place with the marks they had.
    void MakeBars(const std::vector<TMarks>& marks)
    {
        while (CurrentScore->BarCount < int(marks.size()))
            CurrentScore->InsertBarAfter(CurrentScore->LastBar());
        for (int b = 1; b <= int(marks.size()); ++b) {
            cMesure& bar = *CurrentScore->BarByNumber(b);
            // All three marks are written, zeros included, so nothing from an earlier call
            // survives on these bars.
            bar.RepeatStart = marks[std::size_t(b - 1)].Start;
            bar.RepeatEnd = int8_t(marks[std::size_t(b - 1)].End);
            bar.AlternateEnding = int8_t(marks[std::size_t(b - 1)].Ending);
        }
    }
    // Entries count from 1, so the copy skips element 0 and takes the next Count elements.
    std::vector<int> Order() const
    {
        const TPlayOrder& order = Midi->PlayOrder;
        return {order.Bars.begin() + 1, order.Bars.begin() + 1 + order.Count};
    }
};

constexpr TMarks Plain{};
constexpr TMarks Start{true, 0, 0};
TMarks EndOf(int count, int ending = 0)
{
    return {false, count, ending};
}
TMarks Ending(int n)
{
    return {false, 0, n};
}

const std::vector<OrderCase> OrderCases{
    {"RepeatsOffPlaysEveryBarOnce", {Start, EndOf(1), Ending(1), Plain}, false, {1, 2, 3, 4}},
    {"OneRepeatPlaysTwice", {Start, EndOf(1), Plain}, true, {1, 2, 1, 2, 3}},
    {"CountTwoPlaysThreeTimes", {Plain, Start, EndOf(2), Plain}, true, {1, 2, 3, 2, 3, 2, 3, 4}},
    {"EndWithoutStartJumpsToBarOne", {Plain, Plain, EndOf(1)}, true, {1, 2, 3, 1, 2, 3}},
    {"FirstAndSecondEndings", {Start, Plain, EndOf(1, 1), Ending(2), Plain}, true, {1, 2, 3, 1, 2, 4, 5}},
    {"ThreeEndings", {Start, EndOf(1, 1), EndOf(1, 2), Ending(3)}, true, {1, 2, 1, 3, 1, 4}},
    // A skipped ending skips the bars after it up to and including the next repeat end.
    {"SkippedEndingSkipsUpToTheRepeatEnd", {Start, Ending(1), EndOf(1), Plain}, true, {1, 2, 3, 1, 4}},
    {"TwoSectionsInARow", {Start, EndOf(1), Start, EndOf(1)}, true, {1, 2, 1, 2, 3, 4, 3, 4}},
    {"SectionsWithEndingsNestedInARepeat",
     {Start, EndOf(1, 1), Ending(2), Start, EndOf(1), Plain},
     true,
     {1, 2, 1, 3, 4, 5, 4, 5, 6}},
    // After a skipped ending, a new section whose two repeat ends bounce between each other would
    // never append a bar again: the walk must still end.
    {"MarksThatCircleForeverStillEnd",
     {Start, EndOf(1, 1), Ending(1), Start, EndOf(1), EndOf(1)},
     true,
     {1, 2, 1}},
};

TEST_P(PlayOrderTest, UnrollsRepeatsAndEndings)
{
    MakeBars(GetParam().Bars);
    Midi->BuildPlayOrder(GetParam().Repeats);
    EXPECT_EQ(Order(), GetParam().Order);
}

INSTANTIATE_TEST_SUITE_P(Marks, PlayOrderTest, testing::ValuesIn(OrderCases),
                         [](const testing::TestParamInfo<OrderCase>& info) { return info.param.Name; });

TEST_F(PlayOrderTest, StopsAtFourThousandEntries)
{
    std::vector<TMarks> marks(40);
    marks.front() = Start;
    // 127 is also the largest count that fits the int8_t cast in MakeBars.
    marks.back() = EndOf(127); // 128 passes of 40 bars: 5120 entries
    MakeBars(marks);
    Midi->BuildPlayOrder(true);
    ASSERT_EQ(Midi->PlayOrder.Count, MaxPlayOrder);
    EXPECT_EQ(Midi->PlayOrder.Bars[MaxPlayOrder], 40); // the 100th pass ends there
}

TEST_F(PlayOrderTest, IndexOfFindsTheFirstPassAndOneForASkippedBar)
{
    MakeBars({Start, Plain, EndOf(1, 1), Ending(2), Plain});
    Midi->BuildPlayOrder(true); // 1 2 3 1 2 4 5
    // Bar 2 stands at entries 2 and 5; the first is expected.
    EXPECT_EQ(Midi->OrderIndexOf(2), 2);
    EXPECT_EQ(Midi->OrderIndexOf(4), 6);
    EXPECT_EQ(Midi->OrderIndexOf(5), 7);
    // The score still has five bars from the first part; the fifth stays plain.
    MakeBars({Start, EndOf(1, 1), Ending(1), Plain});
    Midi->BuildPlayOrder(true); // 1 2 1: a second first ending is never reached
    EXPECT_EQ(Midi->OrderIndexOf(1), 1);
    EXPECT_EQ(Midi->OrderIndexOf(2), 2);
    // Bar 3 is not in the order, so the lookup falls back to entry 1.
    EXPECT_EQ(Midi->OrderIndexOf(3), 1);
}

} // namespace
