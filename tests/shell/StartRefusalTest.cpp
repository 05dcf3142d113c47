// The program itself, started where it cannot run: it says why on its error output and ends, rather
// than wait for ever for a thread that never came, or for an answer to a box nobody sees (the tests
// run it without a display).
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

struct TLimit
{
    int Resource;
    rlim_t Value;
};

// Starts the program of folder with the limit set, if any, and tells how it ended and what it wrote
// on its error output (EndingOfChild). The wait is bounded: a program that hangs fails the test. Given
// until, a program that wrote it is ended there: it started, whatever it does next.
std::optional<std::string> StartProgram(const std::string& folder, std::optional<TLimit> limit = {},
                                        const std::vector<std::string>& arguments = {},
                                        const std::string& until = {})
{
    return EndingOfChild(
        [&] {
            if (limit) {
                const rlimit small{limit->Value, limit->Value};
                ::setrlimit(limit->Resource, &small);
            }
            const std::string path = folder + "fretscript";
            std::vector<char*> argv{const_cast<char*>(path.c_str())};
            for (const std::string& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            ::execv(path.c_str(), argv.data());
            ::_exit(127);
        },
        until);
}

// A program folder holding the built program, its patches and its data.
void CopyProgram(const TempFolder& folder)
{
    const std::string built = FRETSCRIPT_PROGRAM_DIR "/";
    std::filesystem::copy_file(built + "fretscript", folder.File("fretscript"));
    std::filesystem::copy(built + "fsl", folder.File("fsl"), std::filesystem::copy_options::recursive);
    std::filesystem::copy(built + "data", folder.File("data"), std::filesystem::copy_options::recursive);
    std::filesystem::copy(built + "fonts", folder.File("fonts"), std::filesystem::copy_options::recursive);
}

TEST(StartRefusalTest, AStartThatCannotMakeItsThreadsSaysSoAndEnds)
{
    TempFolder folder;
    CopyProgram(folder);
    // Every thread takes a stack of the stack limit's size: at a terabyte, none can be made.
    const std::optional<std::string> outcome =
        StartProgram(folder.Path(), TLimit{RLIMIT_STACK, rlim_t(1) << 40});
    ASSERT_TRUE(outcome) << "the start hung or the test's child died";
    EXPECT_EQ(outcome->substr(0, outcome->find(" | ")), "exit 1");
    EXPECT_NE(outcome->find("There is not enough memory to start the program.\n"), std::string::npos)
        << *outcome;
    // It ended before it took the program folder's lock or wrote its settings.
    EXPECT_FALSE(std::filesystem::exists(folder.File("data/Frsc400.ini")));
}

// Without a display no box can be answered: the program's boxes go to the error output, and their
// questions count as cancelled. The first run, whose MIDI set-up would wait for an answer too, comes up
// with a command line that names no file, says so and goes on.
TEST(StartRefusalTest, WithoutADisplayABoxIsWrittenOnTheErrorOutputAndTheStartGoesOn)
{
    TempFolder folder;
    CopyProgram(folder);
    const std::string missing = folder.File("gone.fs4");
    const std::string said = "The file gone.fs4 cannot be found.\n";

    const std::optional<std::string> outcome = StartProgram(folder.Path(), {}, {missing}, said);

    ASSERT_TRUE(outcome) << "the start waited on a box nobody sees, or the test's child died";
    EXPECT_EQ(outcome->substr(0, outcome->find(" | ")), "killed") << *outcome;
    EXPECT_NE(outcome->find(said), std::string::npos) << *outcome;
}

// The refusals that come once the windows can be painted: without a display their box would wait for
// an answer nobody can give.
struct TRefusalCase
{
    const char* Name;
    std::function<void(const TempFolder&)> Spoil;
    const char* Said;
};

class StartRefusalWithoutDisplay : public testing::TestWithParam<TRefusalCase>
{
};

TEST_P(StartRefusalWithoutDisplay, IsWrittenOnTheErrorOutputAndTheProgramEnds)
{
    TempFolder folder;
    CopyProgram(folder);
    GetParam().Spoil(folder);
    const std::optional<std::string> outcome = StartProgram(folder.Path());
    ASSERT_TRUE(outcome) << "the start hung on a box nobody sees, or the test's child died";
    EXPECT_NE(outcome->find(GetParam().Said), std::string::npos) << *outcome;
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, StartRefusalWithoutDisplay,
    testing::Values(
        TRefusalCase{"NoLanguagePatch",
                     [](const TempFolder& folder) {
                         for (const auto& patch : std::filesystem::directory_iterator(folder.File("fsl")))
                             std::filesystem::remove(patch.path());
                     },
                     "No language patch installed (files fsl\\*.fsl).\n\nPlease install at least one patch"},
        // A file where a program folder must be: no user, not even the administrator, can make the folder.
        TRefusalCase{"AFolderThatCannotBeMade",
                     [](const TempFolder& folder) { std::ofstream(folder.File("Help")) << "not a folder"; },
                     "/Help/"},
        TRefusalCase{
            "NoMusicFont",
            [](const TempFolder& folder) { std::filesystem::remove(folder.File("fonts/Fretscript.otf")); },
            "The music font of Fretscript cannot be found.\n"},
        // A font of the face's name with three of the glyphs the notation is drawn with: the clefs,
        // heads and most digits would come out as boxes.
        TRefusalCase{"AMusicFontWithoutItsGlyphs",
                     [](const TempFolder& folder) {
                         std::filesystem::copy_file(FRETSCRIPT_SOURCE_DIR
                                                    "/fuzz/seeds/MusicFont/three-glyphs.otf",
                                                    folder.File("fonts/Fretscript.otf"),
                                                    std::filesystem::copy_options::overwrite_existing);
                     },
                     "The music font of Fretscript cannot be found.\n"}),
    [](const testing::TestParamInfo<TRefusalCase>& info) { return std::string(info.param.Name); });

} // namespace
