#pragma once

#include <benchmark/benchmark.h>

// What the timed parts of a benchmark's rounds cost the calling thread, which is the window's thread in
// the program: its processor time, helper threads left out, and the growth of the process's resident
// memory. Start and Stop go around each timed part, outside the time the benchmark counts.
class TWindowThreadMeter
{
public:
    void Start();
    void Stop();
    // Reports window_ms, the thread's processor time a round, and MB_per_round, the memory a round kept.
    void Report(benchmark::State& state) const;

private:
    double seconds = 0;
    double megabytes = 0;
    double cpuAtStart = 0;
    double memoryAtStart = 0;
    long rounds = 0;
};
