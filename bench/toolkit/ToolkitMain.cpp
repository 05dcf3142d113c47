// The main of the benchmarks that need the running toolkit but not the program: controls of the
// kits, which paint on the toolkit's surfaces.

#include "platform/ui/Toolkit.h"
#include "platform/ui/ToolkitThreads.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    InitializeToolkit(argc, argv);
    // The toolkit's paint threads as the program has them.
    PreparePaintThreads();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FinalizeToolkit();
    return 0;
}
