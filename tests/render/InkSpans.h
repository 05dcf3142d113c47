#pragma once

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
