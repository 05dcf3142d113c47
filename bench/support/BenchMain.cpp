#include "platform/ui/MusicFont.h"
#include "platform/ui/Toolkit.h"
#include "platform/ui/ToolkitThreads.h"

#include <benchmark/benchmark.h>
#include <string>

// Painting needs the toolkit and its fonts, and the toolkit must end before the static
// destructors run.
int main(int argc, char** argv)
{
    InitializeToolkit(argc, argv);
    // The toolkit's paint threads as the program has them.
    PreparePaintThreads();
    LoadMusicFont(std::string(FRETSCRIPT_PROGRAM_DIR "/") + MusicFontFile);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FinalizeToolkit();
    return 0;
}
