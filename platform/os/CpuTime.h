#pragma once

// The processor time the calling thread has used so far, in seconds.
double ThreadCpuSeconds();
