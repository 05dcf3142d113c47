#pragma once

#include "platform/ui/Graphics.h"

#include <algorithm>
#include <cstddef>
#include <gtest/gtest.h>
#include <vector>

// The columns of what one beat draws in a band of rows; Right < Left when it draws nothing there. A
// fresh span is empty and grows by taking the min of Left and the max of Right.
struct InkSpan
{
    int Left = 1 << 30;
    int Right = -1;
    bool Empty() const { return Right < Left; }
};

// Each beat's ink in a band keeps a blank column from the ink of the next beat that draws in the band
// (a text runs on over the beats that draw nothing), and the last one from the column end.
inline void ExpectBlankColumnsBetween(const std::vector<InkSpan>& beats, int end)
{
    const InkSpan* last = nullptr;
    std::size_t lastBeat = 0;
    for (std::size_t beat = 0; beat < beats.size(); ++beat) {
        if (beats[beat].Empty()) {
            continue;
        }
        if (last) {
            EXPECT_GE(beats[beat].Left - last->Right, 2) << "beats " << lastBeat + 1 << " and " << beat + 1;
        }
        last = &beats[beat];
        lastBeat = beat;
    }
    if (last) {
        EXPECT_GE(end - last->Right, 2) << "the last beat and the bar's end";
    }
}

// The box of the pixels where two pictures of rows of width pixels differ, from a row down: its
// columns and rows, first and last; Right < Left when they do not differ.
struct PixelBox
{
    int Left;
    int Right;
    int Top;
    int Bottom;
};
inline PixelBox DifferenceBox(const std::vector<TColor>& one, const std::vector<TColor>& other, int width,
                              int fromRow = 0)
{
    PixelBox box{width, -1, static_cast<int>(one.size()) / width, -1};
    for (std::size_t i = static_cast<std::size_t>(fromRow * width); i < one.size(); ++i) {
        if (one[i] != other[i]) {
            const int x = static_cast<int>(i) % width;
            const int y = static_cast<int>(i) / width;
            box = {std::min(box.Left, x), std::max(box.Right, x), std::min(box.Top, y),
                   std::max(box.Bottom, y)};
        }
    }
    return box;
}

// What one picture adds to another, the pixels where they differ, lies all outside a box and the
// pixels around it; and something is added.
inline void ExpectAddedPixelsClearOf(const std::vector<TColor>& whole, const std::vector<TColor>& without,
                                     int width, const PixelBox& box)
{
    int added = 0;
    int touching = 0;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (whole[i] != without[i]) {
            const int x = static_cast<int>(i) % width;
            const int y = static_cast<int>(i) / width;
            ++added;
            touching += x >= box.Left - 1 && x <= box.Right + 1 && y >= box.Top - 1 && y <= box.Bottom + 1;
        }
    }
    EXPECT_GT(added, 0) << "nothing added";
    EXPECT_EQ(touching, 0) << "added pixels in or beside the box";
}

// Three pictures of one bar, pixel rows one after another, width pixels each: what a mark adds is where
// the whole bar differs from the bar drawn without it. Expects that mark drawn, and no pixel of the
// other marks (drawn without the mark and what goes with it) inside or beside the box it fills.
inline void ExpectAddedMarkStandsClear(const std::vector<TColor>& whole, const std::vector<TColor>& without,
                                       const std::vector<TColor>& others, int width, TColor background)
{
    const auto [left, right, top, bottom] = DifferenceBox(whole, without, width);
    ASSERT_GE(right, left) << "the mark is not drawn";
    int touching = 0;
    for (int y = top - 1; y <= bottom + 1; ++y) {
        for (int x = left - 1; x <= right + 1; ++x) {
            touching += others[static_cast<std::size_t>(y * width + x)] != background ? 1 : 0;
        }
    }
    EXPECT_EQ(touching, 0) << "pixels of other marks in or beside the box of the mark";
}
