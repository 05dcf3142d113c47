#pragma once

// The peak hold of the level controls: a peak is kept for a number of ticks of the shared 25 ms
// timer and then falls back. The timer ticks it on its own thread while the user-interface thread
// sets and reads it, so each part is a single atomic word.

#include <atomic>
#include <climits>
#include <cstdlib>

class TMMPeakHold
{
public:
    // The shared timer's tick in milliseconds, and a little over a second of them.
    static constexpr int TickInterval = 25;
    static constexpr int HoldTicks = 2 * 20 + 1;

    int Peak() const { return peak; }
    // Whether the peak moved since the frame last drawn; reading it clears it.
    bool Changed() const { return changed; }
    bool TakeChanged() { return changed.exchange(false); }

    // Keeps Value as the peak for HoldTicks ticks.
    void Hold(int Value)
    {
        peak = Value;
        countdown = HoldTicks;
        changed = true;
    }
    // One tick of the timer: when the hold runs out the peak becomes Fallback.
    void Tick(int Fallback)
    {
        if (peak <= 0 || countdown <= 0)
            return;
        if (--countdown == 0) {
            peak = Fallback;
            changed = true;
        }
    }
    // Stops the hold where it is; the peak stays until a higher one comes.
    void StopCountdown() { countdown = 0; }
    void Clear()
    {
        peak = 0;
        countdown = 0;
    }

private:
    std::atomic<int> peak{0};
    std::atomic<int> countdown{0};
    std::atomic<bool> changed{false};
};

// The size of a signed sample value; the most negative one, which has no positive twin, counts as
// the largest.
inline int SampleMagnitude(int Value)
{
    return Value == INT_MIN ? INT_MAX : std::abs(Value);
}
