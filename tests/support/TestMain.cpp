#include "platform/ui/MusicFont.h"
#include "platform/ui/Toolkit.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <system_error>

namespace {

// A confirmed file chooser makes its folder the process's current one, as the program's start does
// with the last folder used: each case starts again in the folder the run started in.
class CurrentFolderKeeper : public testing::EmptyTestEventListener
{
public:
    CurrentFolderKeeper() : folder(std::filesystem::current_path()) {}

    void OnTestEnd(const testing::TestInfo&) override
    {
        std::error_code error;
        std::filesystem::current_path(folder, error);
    }

private:
    std::filesystem::path folder;
};

} // namespace

int main(int argc, char** argv)
{
    // Tests never open a real window, whatever the environment says, but where a run on a display of
    // its own names the platform to show them on (scripts/run-under-window-manager.sh).
    const char* shownOn = std::getenv("FRETSCRIPT_TEST_PLATFORM");
    setenv("QT_QPA_PLATFORM", shownOn && *shownOn ? shownOn : "offscreen", 1);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new CurrentFolderKeeper);
    InitializeToolkit(argc, argv);
    LoadMusicFont(std::string(FRETSCRIPT_PROGRAM_DIR "/") + MusicFontFile);
    const int result = RUN_ALL_TESTS();
    FinalizeToolkit();
    return result;
}
