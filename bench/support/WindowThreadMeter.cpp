/*
 * Adds up, over the pairs of Start and Stop, the calling thread's processor time and the process's
 * growth in resident memory, then reports each sum divided by the number of pairs.
 */
#include "bench/support/WindowThreadMeter.h"

#include "bench/support/ProcessMemory.h"
#include "platform/os/CpuTime.h"

void TWindowThreadMeter::Start()
{
    memoryAtStart = ResidentMB();
    cpuAtStart = ThreadCpuSeconds();
}

void TWindowThreadMeter::Stop()
{
    seconds += ThreadCpuSeconds() - cpuAtStart;
    megabytes += ResidentMB() - memoryAtStart;
    ++rounds;
}

void TWindowThreadMeter::Report(benchmark::State& state) const
{
    if (rounds == 0) {
        return;
    }
    state.counters["window_ms"] = 1000 * seconds / double(rounds);
    state.counters["MB_per_round"] = megabytes / double(rounds);
}
