#pragma once

#include "platform/vcl/Graphics.h"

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

// Three pictures of one bar, pixel rows one after another, width pixels each: what a mark adds is where
// the whole bar differs from the bar drawn without it. Expects that mark drawn, and no pixel of the
// other marks (drawn without the mark and what goes with it) inside or beside the box it fills.
inline void ExpectAddedMarkStandsClear(const std::vector<TColor>& whole, const std::vector<TColor>& without,
                                       const std::vector<TColor>& others, int width, TColor background)
{
    int left = width;
    int right = -1;
    int top = static_cast<int>(whole.size()) / width;
    int bottom = -1;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (whole[i] != without[i]) {
            const int x = static_cast<int>(i) % width;
            const int y = static_cast<int>(i) / width;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    ASSERT_GE(right, left) << "the mark is not drawn";
    int touching = 0;
    for (int y = top - 1; y <= bottom + 1; ++y) {
        for (int x = left - 1; x <= right + 1; ++x) {
            touching += others[static_cast<std::size_t>(y * width + x)] != background ? 1 : 0;
        }
    }
    EXPECT_EQ(touching, 0) << "pixels of other marks in or beside the box of the mark";
}
