// The program itself, started where it cannot run: it says why on its error output and ends, rather
// than wait for ever for a thread that never came, or for an answer to a box nobody sees (the tests
// run it without a display).
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct TLimit
{
    int Resource;
    rlim_t Value;
};

// Starts the program of folder with the limit set, if any, and tells how it ended and what it wrote
// on its error output. The wait is bounded by RunInChild: a program that hangs fails the test.
std::optional<std::string> StartProgram(const std::string& folder, std::optional<TLimit> limit = {})
{
    return RunInChild([&] {
        int output[2];
        if (::pipe(output) != 0)
            return std::string("no pipe");
        const pid_t program = ::fork();
        if (program == 0) {
            // Goes with the test's child when that is killed for taking too long.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::dup2(output[1], STDERR_FILENO);
            ::close(output[0]);
            if (limit) {
                const rlimit small{limit->Value, limit->Value};
                ::setrlimit(limit->Resource, &small);
            }
            const std::string path = folder + "fretscript";
            ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(output[1]);
        std::string errors;
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(output[0], buffer, sizeof buffer)) > 0)
            errors.append(buffer, std::size_t(got));
        ::close(output[0]);
        int status = 0;
        ::waitpid(program, &status, 0);
        return std::string(WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status)) : "killed") +
               " | " + errors;
    });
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
