#pragma once

// The toolkit hands parts of large fills, conversions and scalings to the threads of its shared
// pool and waits until they are done. A pool thread that the system could not make (too little
// address space left for its stack) takes its part with it, and that wait never ends: the program
// hangs in its first paint. So the pool's threads are all made here, once, before anything is
// painted, and kept for the whole run; painting then never needs a thread made later.
//
// How many of the pool's threads could be made; all of them is PaintThreadCount(). Called once,
// after InitializeToolkit and before the first window shows.
int PreparePaintThreads();
// The number of threads the pool holds.
int PaintThreadCount();

// Ends the process at once with code, without the toolkit's teardown, which would wait for ever for
// the pool's threads that were never made. For a start whose paint threads could not all be made,
// before it has anything to save.
[[noreturn]] void EndWithoutPaintThreads(int code);
