#include "platform/os/Process.h"

#include "PumpMessages.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A shell script that writes its arguments to the file "ran" beside it, made whole before it
// takes that name so that its appearance means the whole text is there. It names its tools by their
// full paths: the tests give it a PATH of their own.
void WriteRecordingScript(const std::string& path, const std::string& folder)
{
    WriteTestFile(path, "#!/bin/sh\nprintf '%s|' \"$@\" > '" + folder + "ran.part'\n/bin/mv '" + folder +
                            "ran.part' '" + folder + "ran'\n");
    ::chmod(path.c_str(), 0755);
}

TEST(StartProgram, RefusesWhatIsNoExecutableFile)
{
    TempFolder folder;
    WriteTestFile(folder.File("plain.sh"), "#!/bin/sh\n");
    ::chmod(folder.File("plain.sh").c_str(), 0644);
    for (const std::string& path : {folder.File("missing"), folder.File("plain.sh"), folder.Path()}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(StartProgram(path, {}));
    }
}

TEST(StartProgram, RunsTheProgramWithItsArgumentsAndLeavesNoZombie)
{
    TempFolder folder;
    WriteRecordingScript(folder.File("tool.sh"), folder.Path());
    ASSERT_TRUE(StartProgram(folder.File("tool.sh"), {"-v", "two words", ""}));
    ASSERT_TRUE(PumpMessagesUntil([&] { return ReadTestFile(folder.File("ran")) != ""; }));
    EXPECT_EQ(ReadTestFile(folder.File("ran")), "-v|two words||");
    // The script has ended or is about to: its entry must go without anyone here waiting for it.
    EXPECT_TRUE(PumpMessagesUntil([] { return ChildrenOfThisProcess() == 0; }));
}

// The browser is found on the PATH that the test sets, and given back afterwards.
class OpenUrlTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* path = std::getenv("PATH");
        Saved = path ? path : "";
    }
    void TearDown() override { ::setenv("PATH", Saved.c_str(), 1); }

    std::string Saved;
    TempFolder Tools;
    TempFolder Empty;
};

TEST_F(OpenUrlTest, HandsTheAddressToXdgOpenOnThePath)
{
    WriteRecordingScript(Tools.File("xdg-open"), Tools.Path());
    // An empty entry and a folder without it come first: the search goes on past them.
    ::setenv("PATH", (":" + Empty.Path() + ":" + Tools.Path()).c_str(), 1);
    ASSERT_TRUE(OpenUrl("https://example.org/a b"));
    ASSERT_TRUE(PumpMessagesUntil([&] { return ReadTestFile(Tools.File("ran")) != ""; }));
    EXPECT_EQ(ReadTestFile(Tools.File("ran")), "https://example.org/a b|");
}

TEST_F(OpenUrlTest, FailsWithoutXdgOpen)
{
    ::setenv("PATH", Empty.Path().c_str(), 1);
    EXPECT_FALSE(OpenUrl("https://example.org/"));
}

// Only web and mail addresses reach the desktop: it would open a local file or start a program for
// any other scheme.
TEST(OpenUrl, HandsOnlyWebAndMailAddressesToTheDesktop)
{
    struct Case
    {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"http://example.org/?q=a b", true},
        {"HTTPS://EXAMPLE.ORG/", true},
        {"mailto:someone@example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"example.org/search?q=http://x", false},
        {"/usr/bin/xterm", false},
        {"", false},
        {" http://example.org/", false},
    };
    std::vector<std::string> reached;
    SetUrlOpenerHook([&](const std::string& url) {
        reached.push_back(url);
        return true;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        reached.clear();
        EXPECT_EQ(OpenUrl(c.url), c.opened);
        EXPECT_EQ(reached, c.opened ? std::vector<std::string>{c.url} : std::vector<std::string>{});
    }
    SetUrlOpenerHook(nullptr);
}

// Cut as the update tool's command line is written: "update 20040915 \"4.1.0\"".
TEST(SplitCommandLine, CutsAtBlanksOutsideQuotesAndDropsTheQuotes)
{
    struct Case
    {
        const char* line;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"update 20040915 \"4.1.0\"", {"update", "20040915", "4.1.0"}},
        {"  a\t b  ", {"a", "b"}},
        {"\"two words\" x", {"two words", "x"}},
        {"pre\"fix suf\"fix", {"prefix suffix"}},
        {"\"\" a", {"", "a"}},
        {"say \\\"hi\\\"", {"say", "\"hi\""}},
        {"c:\\folder\\file", {"c:\\folder\\file"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(SplitCommandLine(c.line), c.arguments);
    }
}

} // namespace
