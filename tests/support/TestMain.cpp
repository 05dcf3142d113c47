#include "platform/vcl/MusicFont.h"
#include "platform/vcl/Toolkit.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

int main(int argc, char** argv)
{
    // Tests never open a real window, whatever the environment says.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    testing::InitGoogleTest(&argc, argv);
    InitializeToolkit(argc, argv);
    LoadMusicFont(std::string(FRETSCRIPT_PROGRAM_DIR "/") + MusicFontFile);
    const int result = RUN_ALL_TESTS();
    FinalizeToolkit();
    return result;
}
