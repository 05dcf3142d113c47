#pragma once

// The threads the toolkit cannot do without once it shows anything, made before anything is shown. A
// thread the system could not make (too little address space left for its stack) is told by the
// toolkit only by a warning, and whatever waits for it then waits for ever.

// The toolkit reaches the desktop's accessibility service through the session bus wherever it shows
// windows to someone: the first widget that changes its text connects to the bus, and that connection
// lives on a thread of the toolkit's own, which every call to the bus waits for. A thread never made
// leaves that call, and the start, waiting for ever, with no window and no message. So the thread is
// made here, first: false when it could not be, and nothing may then be shown. Where no one sees the
// windows nothing connects, and nothing is made.
bool PrepareSessionBusThread();

// The toolkit hands parts of large fills, conversions and scalings to the threads of its shared
// pool and waits until they are done. A pool thread that the system could not make takes its part
// with it, and that wait never ends: the program hangs in its first paint. So the pool's threads are
// all made here, once, before anything is painted, and kept for the whole run; painting then never
// needs a thread made later.
//
// How many of the pool's threads could be made; all of them is PaintThreadCount(). Called once,
// after InitializeToolkit and before the first window shows.
int PreparePaintThreads();
// The number of threads the pool holds.
int PaintThreadCount();

// Ends the process at once with code, without the toolkit's teardown, which would wait for ever for
// the threads that were never made. For a start refused before it has anything to save.
[[noreturn]] void EndWithoutTeardown(int code);
