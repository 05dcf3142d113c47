#pragma once

// The memory of the benchmark's process as the kernel counts it: the pages resident now and the most
// that were resident at once.

// The resident memory now, in megabytes.
double ResidentMB();
// The most memory resident at once since the start or the last ResetPeakResident, in megabytes.
double PeakResidentMB();
// Makes the peak start again from the memory resident now.
void ResetPeakResident();
