#include "platform/vcl/MusicFont.h"
#include "platform/vcl/Toolkit.h"

#include <benchmark/benchmark.h>

// Painting needs the toolkit and its fonts, and the toolkit must end before the static
// destructors run.
int main(int argc, char** argv)
{
    InitializeToolkit(argc, argv);
    LoadMusicFont(FRETSCRIPT_PROGRAM_DIR "/fonts/Fretscript.otf");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FinalizeToolkit();
    return 0;
}
