#include "widgets/RzLaunch.h"

#include "platform/os/Process.h"
#include "tests/platform/PumpMessages.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FakeDesktopOpener.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <utility>
#include <vector>

namespace {

// A launcher whose events are written down, with the thread each fired on, and a program that runs
// until the test opens its gate: it then ends with the code given as its argument. The program
// also ends when its folder goes, so that a failing case leaves nothing running.
class LauncherTest : public testing::Test
{
protected:
    void SetUp() override
    {
        WriteTestFile(Gated(), "#!/bin/sh\nwhile [ ! -e '" + Folder.File("go") + "' ] && [ -d '" +
                                   Folder.Path() + "' ]; do /bin/sleep 0.01; done\nexit \"$1\"\n");
        ::chmod(Gated().c_str(), 0755);
        Watch(*Launcher);
        SetUrlOpenerHook([this](const std::string& target) {
            Desktop.push_back(target);
            return true;
        });
    }
    void TearDown() override
    {
        SetUrlOpenerHook(nullptr);
        OpenGate();
        // Every program started here has ended and its entry is gone.
        EXPECT_TRUE(PumpMessagesUntil([] { return ChildrenOfThisProcess() == 0; }));
    }

    void Watch(TRzLauncher& launcher)
    {
        launcher.OnFinished = [this, &launcher](TObject*) {
            Note("finished " + std::to_string(launcher.ExitCode()));
        };
        launcher.OnTimeout = [this](TObject*) { Note("timeout"); };
        launcher.OnError = [this](TObject*, unsigned code) { Note("error " + std::to_string(code)); };
    }
    void Note(const std::string& event)
    {
        Events.push_back(event);
        EventThreads.push_back(std::this_thread::get_id());
    }

    std::string Gated() const { return Folder.File("gated.sh"); }
    void OpenGate() { WriteTestFile(Folder.File("go"), ""); }

    TempFolder Folder;
    std::unique_ptr<TRzLauncher> Launcher = std::make_unique<TRzLauncher>(nullptr);
    std::vector<std::string> Events;
    std::vector<std::thread::id> EventThreads;
    std::vector<std::string> Desktop;
};

TEST_F(LauncherTest, StartsWithTheDefaults)
{
    EXPECT_EQ(Launcher->Action(), "Open");
    EXPECT_EQ(Launcher->Timeout(), -1);
    EXPECT_FALSE(Launcher->WaitUntilFinished());
    EXPECT_EQ(Launcher->ShowMode(), smNormal);
}

// The state asked for a program's windows changes nothing of how its launch ends: a program that
// shows no window runs and ends as in the normal mode, each on the worker.
TEST_F(LauncherTest, EveryShowModeStartsTheProgramAndWaitsForIt)
{
    Launcher->SetFileName("/bin/sh");
    const std::pair<TShowMode, const char*> modes[] = {
        {smNormal, "exit 1"}, {smMaximized, "exit 3"}, {smMinimized, "exit 2"}, {smHide, "exit 0"}};
    for (const auto& [mode, script] : modes) {
        Launcher->SetShowMode(mode);
        Launcher->SetParameters(std::string("-c \"") + script + "\"");
        Launcher->Launch();
    }
    EXPECT_TRUE(PumpMessagesUntil([this] { return Events.size() == 4; }));
    std::sort(Events.begin(), Events.end());
    EXPECT_EQ(Events, (std::vector<std::string>{"finished 0", "finished 1", "finished 2", "finished 3"}));
}

// Waiting in the caller: the event has fired when Launch returns.
TEST_F(LauncherTest, WaitingInTheCallerFiresOneEventForHowTheLaunchEnded)
{
    WriteTestFile(Folder.File("notes.txt"), "text");
    struct Case
    {
        std::string action;
        std::string fileName;
        std::string parameters;
        int timeout;
        std::vector<std::string> events;
        std::vector<std::string> desktop;
    };
    const Case cases[] = {
        {"Open", "/bin/true", "", -1, {"finished 0"}, {}},
        {"open", "/bin/sh", "-c \"exit 3\"", 5000, {"finished 3"}, {}},
        // Still running after no wait at all.
        {"Open", Gated(), "0", 0, {"timeout"}, {}},
        {"Open", Folder.File("missing.exe"), "", -1, {"error 2"}, {}},
        // A document goes to the desktop, which leaves no process to wait for.
        {"Open", Folder.File("notes.txt"), "", -1, {"error 6"}, {Folder.File("notes.txt")}},
        {"Open", "https://example.org/", "", -1, {"error 6"}, {"https://example.org/"}},
        {"Print", "/bin/true", "", -1, {"error 31"}, {}},
    };
    Launcher->SetWaitUntilFinished(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName + " " + c.parameters);
        Events.clear();
        Desktop.clear();
        Launcher->SetAction(c.action);
        Launcher->SetFileName(c.fileName);
        Launcher->SetParameters(c.parameters);
        Launcher->SetTimeout(c.timeout);
        Launcher->Launch();
        EXPECT_EQ(Events, c.events);
        EXPECT_EQ(Desktop, c.desktop);
    }
}

// A document goes to the desktop's opener, which is waited for as a program would be, in the
// caller or on the worker: one that finds no program for the document fails with SE_ERR_NOASSOC.
TEST_F(LauncherTest, ADocumentTheDesktopFindsNoProgramForFailsWithNoAssociation)
{
    SetUrlOpenerHook(nullptr);
    WriteTestFile(Folder.File("notes.txt"), "text");
    Launcher->SetFileName(Folder.File("notes.txt"));
    struct Case
    {
        const char* exitCode;
        bool waitInCaller;
        std::string event;
    };
    const Case cases[] = {
        {"0", true, "error 6"},
        {"3", true, "error 31"},
        {"4", false, "error 31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.exitCode) + (c.waitInCaller ? " in the caller" : " on the worker"));
        const FakeDesktopOpener desktop(c.exitCode);
        Events.clear();
        Launcher->SetWaitUntilFinished(c.waitInCaller);
        Launcher->Launch();
        EXPECT_TRUE(PumpMessagesUntil([this] { return !Events.empty(); }));
        EXPECT_EQ(Events, std::vector<std::string>{c.event});
    }
}

TEST_F(LauncherTest, TheProgramStartsInStartDir)
{
    Launcher->SetWaitUntilFinished(true);
    Launcher->SetFileName("/bin/sh");
    Launcher->SetParameters("-c \"pwd > here\"");
    Launcher->SetStartDir(Folder.Path());
    Launcher->Launch();
    EXPECT_EQ(Events, std::vector<std::string>{"finished 0"});
    EXPECT_EQ(ReadTestFile(Folder.File("here")), Folder.Path().substr(0, Folder.Path().size() - 1) + "\n");
}

// Two launches overlap: each reports its own process's end, on the user-interface thread, once the
// message loop runs.
TEST_F(LauncherTest, AWorkerReportsOnTheUserInterfaceThreadAndLaunchesDoNotShareState)
{
    Launcher->SetFileName(Gated());
    Launcher->SetParameters("5");
    Launcher->Launch();
    Launcher->SetParameters("6");
    Launcher->Launch();
    ASSERT_TRUE(HandleQueuedMessages());
    EXPECT_TRUE(Events.empty());

    OpenGate();
    ASSERT_TRUE(PumpMessagesUntil([&] { return Events.size() == 2; }));
    std::sort(Events.begin(), Events.end());
    EXPECT_EQ(Events, (std::vector<std::string>{"finished 5", "finished 6"}));
    for (const std::thread::id& thread : EventThreads)
        EXPECT_EQ(thread, std::this_thread::get_id());
}

TEST_F(LauncherTest, AWorkerReportsATimeoutAndAnError)
{
    Launcher->SetFileName(Gated());
    Launcher->SetParameters("0");
    Launcher->SetTimeout(0);
    Launcher->Launch();
    ASSERT_TRUE(PumpMessagesUntil([&] { return Events.size() == 1; }));
    EXPECT_EQ(Events, std::vector<std::string>{"timeout"});

    Launcher->SetFileName(Folder.File("missing"));
    Launcher->Launch();
    ASSERT_TRUE(PumpMessagesUntil([&] { return Events.size() == 2; }));
    EXPECT_EQ(Events[1], "error 2");
}

// Quitting while the started program runs: the program runs on, and its end reaches no launcher.
TEST_F(LauncherTest, ALauncherFreedWhileItsWorkerWaitsHearsNothingMore)
{
    Launcher->SetFileName(Gated());
    Launcher->SetParameters("0");
    Launcher->Launch();
    ASSERT_TRUE(PumpMessagesUntil([] { return ChildrenOfThisProcess() == 1; }));
    Launcher.reset();

    OpenGate();
    // The worker has seen the end once the process's entry is gone; what it sent then is handled.
    ASSERT_TRUE(PumpMessagesUntil([] { return ChildrenOfThisProcess() == 0; }));
    ASSERT_TRUE(HandleQueuedMessages());
    EXPECT_TRUE(Events.empty());
}

} // namespace
