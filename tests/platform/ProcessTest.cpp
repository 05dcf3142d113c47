#include "platform/os/Process.h"

#include "PumpMessages.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FakeDesktopOpener.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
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

// xdg-open ends with 0 once a program has the target; 3 when it found none, 4 when the program
// failed. Here it ends with the number the address ends with. A failure is told on this thread, from
// the message loop, for the address it concerns; a success tells nothing.
TEST(OpenUrl, AnOpenerThatOpensNothingIsToldOnTheUserInterfaceThread)
{
    const FakeDesktopOpener desktop("\"${1##*/}\"");
    std::vector<std::string> told;
    std::vector<std::thread::id> threads;
    const auto tell = [&](const std::string& url) {
        return [&, url] {
            told.push_back(url);
            threads.push_back(std::this_thread::get_id());
        };
    };
    ASSERT_TRUE(OpenUrl("http://site.test/0", tell("http://site.test/0")));
    // Over before the failures below start: what it wrongly told would most likely come first.
    ASSERT_TRUE(PumpMessagesUntil([] { return ChildrenOfThisProcess() == 0; }));
    ASSERT_TRUE(OpenUrl("http://site.test/3", tell("http://site.test/3")));
    ASSERT_TRUE(OpenDocument("https://site.test/4", tell("https://site.test/4")));
    ASSERT_TRUE(PumpMessagesUntil([&] { return told.size() == 2; }));
    std::sort(told.begin(), told.end());
    EXPECT_EQ(told, (std::vector<std::string>{"http://site.test/3", "https://site.test/4"}));
    for (const std::thread::id& thread : threads)
        EXPECT_EQ(thread, std::this_thread::get_id());
}

// A thread that may wait asks for the opener's answer itself.
TEST(OpenDocumentAndWait, SaysWhetherTheOpenerOpenedTheTarget)
{
    TempFolder folder;
    WriteTestFile(folder.File("notes.txt"), "text");
    struct Case
    {
        const char* exitCode;
        std::string target;
        TDesktopOpen result;
    };
    const Case cases[] = {
        {"0", folder.File("notes.txt"), TDesktopOpen::Opened},
        {"3", folder.File("notes.txt"), TDesktopOpen::NothingOpened},
        {"4", "https://site.test/", TDesktopOpen::NothingOpened},
        {"0", folder.File("missing.txt"), TDesktopOpen::NotHanded},
        {"0", "file:///etc/passwd", TDesktopOpen::NotHanded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target + " " + c.exitCode);
        const FakeDesktopOpener desktop(c.exitCode);
        EXPECT_EQ(OpenDocumentAndWait(c.target, -1), c.result);
    }
    EXPECT_EQ(ChildrenOfThisProcess(), 0);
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
