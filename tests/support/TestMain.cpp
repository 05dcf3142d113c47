#include "platform/vcl/MusicFont.h"
#include "platform/vcl/Toolkit.h"

#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Tests never open a real window, whatever the environment says.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    testing::InitGoogleTest(&argc, argv);
    InitializeToolkit(argc, argv);
    LoadMusicFont(FRETSCRIPT_PROGRAM_DIR "/fonts/Fretscript.otf");
    const int result = RUN_ALL_TESTS();
    FinalizeToolkit();
    return result;
}
