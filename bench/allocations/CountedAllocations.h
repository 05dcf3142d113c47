#pragma once

// Every allocation of a benchmark program that links this library goes through a counter, so that a
// benchmark can show how many allocations a path takes.

// The allocations made so far, by every thread.
long AllocationsSoFar();
