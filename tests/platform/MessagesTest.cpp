/*
 * Checks the message queue and the window handles that messages are addressed to. Posted messages
 * wait until the interface thread pumps them, whichever thread posted them, while sent messages
 * return the handler's result to the caller. Handlers are installed on controls or on bare message
 * windows, and the tests follow what happens when a handler or its window goes away while messages
 * are still queued. To show that nothing was delivered, they post a marker to a second window and
 * pump until it arrives.
 */
#include "platform/ui/Messages.h"

#include "PumpMessages.h"
#include "platform/ui/Controls.h"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {
constexpr UINT WM_TEST = WM_USER + 1;
constexpr UINT WM_MESSAGES_MARKER = WM_USER + 2;
} // namespace

TEST(Messages, PostedFromSeveralThreadsArriveOnTheInterfaceThreadInPostingOrder)
{
    constexpr int threadCount = 4;
    constexpr int perThread = 500;
    TWinControl window(nullptr);
    const std::thread::id interfaceThread = std::this_thread::get_id();
    std::vector<std::vector<LPARAM>> received(threadCount);
    int offThread = 0;
    window.SetMessageHandler(WM_TEST, [&](TMessage& message) {
        if (std::this_thread::get_id() != interfaceThread)
            ++offThread;
        // WParam names the posting thread and LParam its running number. An index outside the
        // threads would throw here instead of writing past the vector.
        received.at(message.WParam).push_back(message.LParam);
    });

    std::vector<std::thread> posters;
    // Taken once on the interface thread and copied into each poster, so the posters never touch
    // the window object itself.
    const HWND handle = window.Handle();
    for (int t = 0; t < threadCount; ++t)
        posters.emplace_back([=] {
            for (int i = 0; i < perThread; ++i)
                PostMessage(handle, WM_TEST, static_cast<WPARAM>(t), i);
        });
    // Joining before any pumping works because posting does not wait for the handler.
    for (std::thread& poster : posters)
        poster.join();

    ASSERT_TRUE(PumpMessagesUntil([&] {
        for (const auto& list : received)
            if (list.size() < perThread)
                return false;
        return true;
    }));
    EXPECT_EQ(offThread, 0);
    for (const auto& list : received) {
        ASSERT_EQ(list.size(), static_cast<size_t>(perThread));
        // The order is checked within each poster's own messages; how the four posters interleave
        // is left open.
        for (int i = 0; i < perThread; ++i)
            ASSERT_EQ(list[static_cast<size_t>(i)], i);
    }
}

TEST(Messages, PostedToAFreedWindowAreDropped)
{
    int delivered = 0;
    auto doomed = std::make_unique<TWinControl>(nullptr);
    doomed->SetMessageHandler(WM_TEST, [&](TMessage&) { ++delivered; });
    const HWND handle = doomed->Handle();
    ASSERT_TRUE(PostMessage(handle, WM_TEST, 0, 0));
    // The window goes while its message is still queued, since nothing has been pumped yet.
    doomed.reset();

    // Messages are handled in order, so once the marker is in, the earlier message was handled.
    TWinControl witness(nullptr);
    bool markerSeen = false;
    witness.SetMessageHandler(WM_MESSAGES_MARKER, [&](TMessage&) { markerSeen = true; });
    PostMessage(witness.Handle(), WM_MESSAGES_MARKER, 0, 0);
    ASSERT_TRUE(PumpMessagesUntil([&] { return markerSeen; }));

    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(FindControl(handle), nullptr);
    EXPECT_EQ(SendMessage(handle, WM_TEST, 0, 0), 0);
}

TEST(Messages, HandlesAreNeverReused)
{
    HWND first = 0;
    {
        TWinControl window(nullptr);
        first = window.Handle();
    }
    // Made after the first window is gone, when a scheme that recycled handles could hand out the
    // old one. A late message to the old handle would then reach the wrong window.
    TWinControl next(nullptr);
    EXPECT_NE(next.Handle(), first);
    EXPECT_NE(next.Handle(), HWND{0});
    EXPECT_EQ(FindControl(next.Handle()), &next);
}

TEST(Messages, SendMessageFromAnotherThreadWaitsForTheInterfaceThreadsAnswer)
{
    TWinControl window(nullptr);
    const std::thread::id interfaceThread = std::this_thread::get_id();
    bool onInterfaceThread = false;
    window.SetMessageHandler(WM_TEST, [&](TMessage& message) {
        onInterfaceThread = std::this_thread::get_id() == interfaceThread;
        message.Result = static_cast<LRESULT>(message.WParam) + message.LParam;
    });

    // The handler answers 40 + 2 = 42, so -1 can only mean that no answer has come yet.
    std::atomic<LRESULT> answer{-1};
    // The handle is fetched here, on the interface thread, as the lambda is made; the new thread
    // only uses the copy.
    std::thread sender([&, handle = window.Handle()] { answer = SendMessage(handle, WM_TEST, 40, 2); });
    // Pumping has to come before the join: the sender waits for this thread to run the handler, so
    // joining first would block both for good.
    ASSERT_TRUE(PumpMessagesUntil([&] { return answer != -1; }));
    sender.join();

    EXPECT_EQ(answer, 42);
    EXPECT_TRUE(onInterfaceThread);
    // Sent from the interface thread itself, the message is answered at once, without pumping.
    EXPECT_EQ(SendMessage(window.Handle(), WM_TEST, 1, 2), 3);
}

TEST(Messages, PerformUsesTheRegisteredHandlerUntilItIsRemoved)
{
    TControl control(nullptr);
    control.SetMessageHandler(WM_TEST, [](TMessage& message) { message.Result = 7; });
    EXPECT_EQ(control.Perform(WM_TEST), 7);
    EXPECT_EQ(control.Perform(WM_MESSAGES_MARKER), 0);

    // A handler may remove itself while it runs.
    control.SetMessageHandler(WM_TEST, [&](TMessage& message) {
        // The handler replaces itself and then still uses its captures and the message, so the
        // running function must outlive its own removal.
        control.SetMessageHandler(WM_TEST, nullptr);
        message.Result = 8;
    });
    EXPECT_EQ(control.Perform(WM_TEST), 8);
    EXPECT_EQ(control.Perform(WM_TEST), 0);
}

TEST(Messages, AMessageWindowGetsWhatIsPostedOrSentToItUntilItIsReleased)
{
    std::vector<UINT> received;
    const HWND window = AllocateHWnd([&received](TMessage& message) {
        received.push_back(message.Msg);
        message.Result = 42;
    });
    EXPECT_EQ(SendMessage(window, WM_TEST, 0, 0), 42);
    PostMessage(window, WM_MESSAGES_MARKER, 0, 0);
    // The sent message was recorded during the call, the posted one arrives only through this
    // pumping, which makes two.
    ASSERT_TRUE(PumpMessagesUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received, (std::vector<UINT>{WM_TEST, WM_MESSAGES_MARKER}));

    // Released with a message still queued: the message is dropped.
    PostMessage(window, WM_TEST, 0, 0);
    DeallocateHWnd(window);
    TWinControl witness(nullptr);
    bool markerSeen = false;
    witness.SetMessageHandler(WM_MESSAGES_MARKER, [&](TMessage&) { markerSeen = true; });
    PostMessage(witness.Handle(), WM_MESSAGES_MARKER, 0, 0);
    ASSERT_TRUE(PumpMessagesUntil([&] { return markerSeen; }));
    EXPECT_EQ(received.size(), 2u);
    EXPECT_EQ(SendMessage(window, WM_TEST, 0, 0), 0);
}
