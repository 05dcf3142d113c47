#pragma once

// The memory of the benchmark's process as the kernel counts it: the pages resident now and the most
// that were resident at once, and the page faults of a thread.

// The resident memory now, in megabytes.
double ResidentMB();
// The most memory resident at once since the start or the last ResetPeakResident, in megabytes.
double PeakResidentMB();
// Makes the peak start again from the memory resident now.
void ResetPeakResident();

// The page faults of the calling thread so far: memory it touched for the first time, or touched again
// once the system had taken it back.
long ThreadPageFaults();
