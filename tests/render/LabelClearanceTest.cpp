// The two rules that keep labels apart, without fonts: a label rises over every mark it meets or
// touches, and the syllables of a lyric line step onto rows under it where they would meet.
#include "render/uEtiquettes.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

// A label's ink from row Top to row Bottom, under the marks (their first and last rows): the rows it
// rises, worked out as "up until its bottom stands two rows over the top of what it meets", a blank
// row between.
struct RiseCase
{
    const char* Name;
    int Top;
    int Bottom;
    std::vector<std::pair<int, int>> Marks;
    int Rise;
};

TEST(LabelClearance, ALabelRisesOverEveryMarkItMeetsOrTouches)
{
    const RiseCase cases[] = {
        {"a blank row between", 10, 12, {{14, 16}}, 0},
        // Its last row just over the mark's first: up one, to leave row 13 blank.
        {"touching from above", 10, 13, {{14, 16}}, 1},
        {"overlapping", 10, 14, {{14, 16}}, 2},
        // Its first row just under the mark's last: up over the whole mark, 19 to 12.
        {"touching from below", 17, 19, {{14, 16}}, 7},
        {"a blank row under the mark", 18, 19, {{14, 16}}, 0},
        // Over the first mark to 9..11, which touches the second: over it too, to 4..6.
        {"one mark after another", 10, 12, {{13, 14}, {8, 9}}, 6},
    };
    for (const RiseCase& c : cases) {
        EXPECT_EQ(RiseClearOf(c.Top, c.Bottom, c.Marks), c.Rise) << c.Name;
    }
}

// Syllables in beat order, each from its start to its reach (its end and the gap it keeps): the row
// under the line each stands on, 0 on the line itself.
struct ClearanceStaggerCase
{
    const char* Name;
    std::vector<std::pair<int, int>> Syllables;
    int End;
    std::vector<int> Rows;
};

TEST(LabelClearance, SyllablesThatWouldMeetStepOntoRowsUnderTheirLine)
{
    const ClearanceStaggerCase cases[] = {
        {"apart", {{0, 10}, {12, 20}, {22, 30}}, 40, {0, 0, 0}},
        // A reach that ends where the next syllable starts keeps the gap whole: they do not meet.
        {"just meeting", {{0, 10}, {10, 20}, {20, 30}}, 40, {0, 0, 0}},
        {"one column over", {{0, 11}, {10, 20}, {20, 30}}, 40, {0, 1, 0}},
        // Each reaches past the next two: the third clears neither the line nor the first row under it.
        {"reaching past the next two", {{0, 25}, {10, 35}, {20, 45}, {30, 55}}, 60, {0, 1, 2, 0}},
        // The last one runs past the bar's end, and the row under it is free there.
        {"past the bar's end", {{0, 10}, {12, 30}}, 25, {0, 1}},
    };
    for (const ClearanceStaggerCase& c : cases) {
        TStaggeredLyrics staggered;
        staggered.Beats.resize(c.Syllables.size());
        TLyricLineStagger<int> stagger(staggered, 1);
        for (std::size_t beat = 0; beat < c.Syllables.size(); ++beat) {
            stagger.Place(int(beat), c.Syllables[beat].first, c.Syllables[beat].second);
        }
        stagger.End(c.End);
        std::vector<int> rows;
        for (std::size_t beat = 0; beat < c.Syllables.size(); ++beat) {
            rows.push_back(staggered.Row(int(beat), 1));
        }
        EXPECT_EQ(rows, c.Rows) << c.Name;
    }
}

} // namespace
