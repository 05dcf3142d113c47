/*
 * Reads the calling thread's CPU clock, which stands still while it sleeps.
 */
#include "platform/os/CpuTime.h"

#include <ctime>

double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // 2 s and 500000000 ns give 2.5.
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}
