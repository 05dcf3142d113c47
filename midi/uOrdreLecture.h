#pragma once

// The play order, in which repeats and alternate endings are unrolled, and the generator that turns
// one bar of the score into the timed events of one port with the metronome's clicks. The engine's
// BuildPlayOrder and triplet feel are defined here too.

#include <array>
#include <cstdint>

class cMesure;
class cPile;

constexpr int MaxPlayOrder = 4000;

// Bar numbers in the order they play.
class TPlayOrder
{
public:
    std::array<int32_t, MaxPlayOrder + 1> Bars{}; // [1..Count]
    int Count = 0;
    int Cursor = 0; // the index of the bar now playing

    // The first index that holds the bar; 1 when none does.
    int IndexOf(int bar) const;
};

// Generates the part of the bar between the tick offsets start and end for the queue of one port:
// the beat events of the port's tracks (mix changes only with mixOnly, none with metronomeOnly) and,
// on port 1, the metronome's clicks. The queue's bar offset then grows by end - start.
void GenerateBarEvents(cPile& queue, const cMesure& bar, bool mixOnly, bool metronomeOnly, double end,
                       double start, int port);
