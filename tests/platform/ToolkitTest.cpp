#include "platform/ui/Toolkit.h"

#include "PumpMessages.h"
#include "platform/ui/ExceptionMessage.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Messages.h"
#include "platform/ui/SimulatedInput.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

TEST(Toolkit, IsStartedByTheTestMain)
{
    EXPECT_TRUE(ToolkitInitialized());
}

// A handler that the message loop runs, for a posted message, a key or a timer, raises: the
// application reports it, with its text, and the loop goes on with the next message.
TEST(Toolkit, WhatAHandlerRaisesIsReportedByTheApplicationAndTheLoopGoesOn)
{
    std::vector<std::string> reported;
    Application->OnException = [&](std::exception_ptr error) { reported.push_back(ExceptionMessage(error)); };
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 100);
    form.Show();
    form.OnKeyDown = [](TObject*, WORD&, TShiftState) { throw std::runtime_error("The key failed."); };
    TTimer timer(nullptr);
    timer.SetEnabled(false);
    timer.SetInterval(1);
    timer.OnTimer = [&](TObject*) {
        timer.SetEnabled(false);
        // Something that is no standard exception still reaches the user, with a text of the layer's.
        throw 42;
    };
    bool after = false;
    const HWND window = AllocateHWnd([&](TMessage& message) {
        if (message.WParam == 0)
            throw std::invalid_argument("The message failed.");
        after = true;
    });

    PostMessage(window, WM_USER, 0, 0);
    QueueKey(form, 'A', 0);
    timer.SetEnabled(true);
    EXPECT_TRUE(PumpMessagesUntil([&] { return reported.size() == 3; }));
    PostMessage(window, WM_USER, 1, 0);
    EXPECT_TRUE(PumpMessagesUntil([&] { return after; }));
    DeallocateHWnd(window);
    Application->OnException = nullptr;
    std::sort(reported.begin(), reported.end());
    EXPECT_EQ(reported,
              (std::vector<std::string>{"The key failed.", "The message failed.", "Unknown exception"}));
}

// A silent abort ends the handler's operation without a report, and the loop goes on.
TEST(Toolkit, AnAbortFromAHandlerIsNotReported)
{
    int reported = 0;
    Application->OnException = [&](std::exception_ptr) { ++reported; };
    bool after = false;
    const HWND window = AllocateHWnd([&](TMessage& message) {
        if (message.WParam == 0)
            Abort();
        after = true;
    });
    PostMessage(window, WM_USER, 0, 0);
    PostMessage(window, WM_USER, 1, 0);
    EXPECT_TRUE(PumpMessagesUntil([&] { return after; }));
    DeallocateHWnd(window);
    Application->OnException = nullptr;
    EXPECT_EQ(reported, 0);
}

// The report itself fails, or a second failure comes while the first one's report is up (a window
// that fails each time the report's box repaints it): the standard error stream takes what cannot
// be reported, and nothing stacks.
TEST(Toolkit, AFailureWhileOneIsReportedIsNotReportedOverIt)
{
    int reports = 0;
    const HWND window = AllocateHWnd([](TMessage&) { throw std::runtime_error("again"); });
    Application->OnException = [&](std::exception_ptr) {
        ++reports;
        // The report's own loop meets the window's next failure.
        PostMessage(window, WM_USER, 0, 0);
        HandleQueuedMessages();
        throw std::runtime_error("the report failed");
    };
    PostMessage(window, WM_USER, 0, 0);
    EXPECT_TRUE(HandleQueuedMessages());
    EXPECT_EQ(reports, 1);
    // Once over, the next failure is reported again.
    PostMessage(window, WM_USER, 0, 0);
    EXPECT_TRUE(HandleQueuedMessages());
    EXPECT_EQ(reports, 2);
    DeallocateHWnd(window);
    Application->OnException = nullptr;
}
