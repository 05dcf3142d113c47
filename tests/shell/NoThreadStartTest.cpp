// The program itself, started where the system can make no thread for it: it says that memory is
// short and ends, rather than wait for ever in its first paint for a thread that never came.
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Starts the program of folder with the limit set, and tells how it ended and what it wrote on its
// error output. The wait is bounded by RunInChild: a program that hangs fails the test.
std::optional<std::string> StartUnderLimit(const std::string& folder, int resource, rlim_t limit)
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
            const rlimit small{limit, limit};
            ::setrlimit(resource, &small);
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

TEST(NoThreadStartTest, AStartThatCannotMakeItsThreadsSaysSoAndEnds)
{
    TempFolder folder;
    const std::string built = FRETSCRIPT_PROGRAM_DIR "/";
    std::filesystem::copy_file(built + "fretscript", folder.File("fretscript"));
    std::filesystem::copy(built + "fsl", folder.File("fsl"), std::filesystem::copy_options::recursive);
    std::filesystem::copy(built + "data", folder.File("data"), std::filesystem::copy_options::recursive);
    // Every thread takes a stack of the stack limit's size: at a terabyte, none can be made.
    const std::optional<std::string> outcome = StartUnderLimit(folder.Path(), RLIMIT_STACK, rlim_t(1) << 40);
    ASSERT_TRUE(outcome) << "the start hung or the test's child died";
    EXPECT_EQ(outcome->substr(0, outcome->find(" | ")), "exit 1");
    EXPECT_NE(outcome->find("There is not enough memory to start the program.\n"), std::string::npos)
        << *outcome;
    // It ended before it took the program folder's lock or wrote its settings.
    EXPECT_FALSE(std::filesystem::exists(folder.File("data/Frsc400.ini")));
}

} // namespace
