#include "platform/ui/Tracking.h"

#include "platform/ui/Forms.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/StdCtrls.h"
#include "tests/platform/PumpMessages.h"
#include "tests/support/EscapeDialog.h"
#include "tests/support/PlaceControl.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
// A form with two panels, the left one counting its presses, and an edit with the focus that keeps what is
// typed into it.
class Tracking : public testing::Test
{
protected:
    Tracking()
    {
        form.SetBounds(100, 100, 300, 200);
        left = PlaceControl<TWinControl>(form, 0, 0, 100, 100);
        right = PlaceControl<TWinControl>(form, 100, 0, 100, 100);
        edit = PlaceControl<TEdit>(form, 0, 150, 100, 24);
        left->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { ++leftPresses; };
        form.Show();
        edit->SetFocus();
    }
    ~Tracking() override { ReleaseCapture(); }

    TForm form{nullptr};
    TWinControl* left = nullptr;
    TWinControl* right = nullptr;
    TEdit* edit = nullptr;
    int leftPresses = 0;
};

// A filter that notes what it sees and ends the loop on Escape.
TTrackFilter Noting(std::vector<std::string>& seen, TTrackVerdict onPress)
{
    return [&seen, onPress](const TTrackInput& input) {
        switch (input.Kind) {
        case tiMouseDown:
            seen.push_back("press");
            return onPress;
        case tiKeyDown:
            seen.push_back(input.Char ? std::string("char ") + input.Char
                                      : "key " + std::to_string(input.Key));
            return input.Key == VK_ESCAPE ? tvEnd : tvSwallow;
        case tiTimer:
            seen.push_back("timer " + std::to_string(input.TimerId));
            return tvSwallow;
        case tiDblClick:
        case tiMouseUp:
        case tiMouseMove:
        case tiMouseWheel:
        case tiKeyUp:
            return tvSwallow;
        }
        return tvSwallow;
    };
}
} // namespace

TEST_F(Tracking, TheLoopSeesInputFirstAndDecidesWhetherItReachesItsTarget)
{
    struct Case
    {
        const char* name;
        TTrackVerdict onPress;
        int presses;
        // What the loop saw: a loop that ended on the press sees nothing after it.
        std::vector<std::string> seen;
    };
    const Case cases[] = {
        {"swallowed", tvSwallow, 0, {"press", "key 27"}},
        {"passed on", tvDispatch, 1, {"press", "key 27"}},
        {"ends the loop", tvEnd, 1, {"press"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        leftPresses = 0;
        std::vector<std::string> seen;
        QueueMouse(*left, maDown, mbLeft, 0, TPoint{10, 10});
        QueueMouse(*left, maUp, mbLeft, ssLeft, TPoint{10, 10});
        QueueKey(form, VK_ESCAPE, 0);
        TrackInput(Noting(seen, c.onPress));
        // What was queued behind a press that ended the loop arrives once the loop is over.
        EXPECT_TRUE(HandleQueuedMessages());
        EXPECT_EQ(leftPresses, c.presses);
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(TrackingDepth(), 0);
    }
}

TEST_F(Tracking, CharactersTypedDuringTheLoopNeverReachTheFocusedControl)
{
    std::vector<std::string> seen;
    QueueKey(form, 'F', 0);
    QueueKey(form, VK_ESCAPE, 0);
    // Queued behind the Escape that ends the loop: still pending when the loop returns.
    QueueKey(form, 'G', ssShift);
    TrackInput(Noting(seen, tvSwallow));
    EXPECT_TRUE(HandleQueuedMessages());

    EXPECT_EQ(seen, (std::vector<std::string>{"char f", "key 27"}));
    EXPECT_EQ(edit->Text(), "");

    // Typed after that, characters reach the edit again.
    QueueKey(form, 'H', ssShift);
    EXPECT_TRUE(HandleQueuedMessages());
    EXPECT_EQ(edit->Text(), "H");
}

TEST_F(Tracking, AnInnerLoopHandsOnWhatItEndsOnToTheOuterLoop)
{
    std::vector<std::string> outer;
    std::vector<std::string> inner;
    QueueKey(form, 'A', 0);
    TTrackFilter outerFilter = Noting(outer, tvSwallow);
    TrackInput([&](const TTrackInput& input) {
        if (input.Key == 'A') {
            // The press ends the inner loop and goes on to the outer one, which swallows it.
            QueueMouse(*left, maDown, mbLeft, 0, TPoint{10, 10});
            QueueKey(form, VK_ESCAPE, 0);
            TrackInput(Noting(inner, tvEnd));
            EXPECT_EQ(TrackingDepth(), 1);
            return tvSwallow;
        }
        return outerFilter(input);
    });

    EXPECT_EQ(inner, (std::vector<std::string>{"press"}));
    EXPECT_EQ(outer, (std::vector<std::string>{"press", "key 27"}));
    EXPECT_EQ(leftPresses, 0);
}

TEST_F(Tracking, LosingTheCaptureEndsTheLoop)
{
    struct Case
    {
        const char* name;
        void (*lose)(HWND other);
        bool otherHolds;
    };
    const Case cases[] = {
        {"released", [](HWND) { ReleaseCapture(); }, false},
        {"taken by another window", [](HWND other) { SetCapture(other); }, true},
        {"another program activated", [](HWND) { SimulateOtherProgramActivated(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetCapture(left->Handle());
        const HWND other = right->Handle();
        const HWND loser = AllocateHWnd([&](TMessage&) { c.lose(other); });
        PostMessage(loser, WM_USER, 0, 0);
        std::vector<std::string> seen;
        TrackInput(Noting(seen, tvSwallow));
        DeallocateHWnd(loser);
        EXPECT_TRUE(seen.empty());
        EXPECT_EQ(TrackingDepth(), 0);
        EXPECT_EQ(GetCapture(), c.otherHolds ? other : 0);
        ReleaseCapture();
    }
}

TEST_F(Tracking, ATimerTicksIntoTheLoopFirstAndToItsWindowOutside)
{
    std::vector<UINT> delivered;
    left->SetMessageHandler(WM_TIMER, [&](TMessage& message) { delivered.push_back(message.WParam); });
    std::vector<std::string> seen;
    SetTimer(left->Handle(), 9001, 1);
    EXPECT_TRUE(TimerRunning(left->Handle(), 9001));
    TrackInput([&](const TTrackInput& input) {
        if (input.Kind != tiTimer)
            return tvSwallow;
        seen.push_back("timer " + std::to_string(input.TimerId));
        EXPECT_EQ(input.Window, left->Handle());
        return tvEnd;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"timer 9001"}));
    // The loop ended on the tick, which then reached the window.
    EXPECT_EQ(delivered, (std::vector<UINT>{9001}));

    EXPECT_TRUE(PumpMessagesUntil([&] { return delivered.size() == 2; }));
    KillTimer(left->Handle(), 9001);
    EXPECT_FALSE(TimerRunning(left->Handle(), 9001));
}

TEST_F(Tracking, AnExceptionInTheFilterEndsTheLoopAndComesOut)
{
    QueueKey(form, 'A', 0);
    EXPECT_THROW(TrackInput([](const TTrackInput& input) -> TTrackVerdict {
                     if (input.Kind == tiKeyDown)
                         throw std::runtime_error("filter failed");
                     return tvSwallow;
                 }),
                 std::runtime_error);
    EXPECT_EQ(TrackingDepth(), 0);
}

TEST_F(Tracking, AKeyPassedOnIsSeenOnceWhileTheToolkitHandsItUpToTheParents)
{
    std::vector<std::string> seen;
    // The edit has no use for F5, so the toolkit offers it to the form as well.
    QueueKey(form, VK_F5, 0);
    QueueKey(form, VK_ESCAPE, 0);
    TrackInput([&](const TTrackInput& input) {
        if (input.Kind != tiKeyDown)
            return tvSwallow;
        seen.push_back("key " + std::to_string(input.Key));
        return input.Key == VK_ESCAPE ? tvEnd : tvDispatch;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"key 116", "key 27"}));
}

TEST_F(Tracking, ADialogOpenedFromTheLoopTakesTheKeysUntilItCloses)
{
    // The loop ends on Escape, were it to see the one meant for the dialog.
    TEscapeDialog dialog;
    std::vector<std::string> seen;
    std::vector<std::string> seenWhileDialogShowed;
    TModalResult answer = mrNone;
    const TTrackFilter noting = Noting(seen, tvSwallow);
    QueueKey(form, 'A', 0);
    TrackInput([&](const TTrackInput& input) {
        const TTrackVerdict verdict = noting(input);
        if (input.Kind == tiKeyDown && input.Char == 'a') {
            answer = dialog.RunWithEscape();
            seenWhileDialogShowed = seen;
            // The loop is still running and sees the keys again.
            QueueKey(form, VK_ESCAPE, 0);
        }
        return verdict;
    });

    EXPECT_EQ(answer, mrAbort);
    EXPECT_EQ(seenWhileDialogShowed, (std::vector<std::string>{"char a"}));
    EXPECT_EQ(seen, (std::vector<std::string>{"char a", "key 27"}));
    EXPECT_EQ(TrackingDepth(), 0);
}

// A modal window moved by a press on it (a window drawn without a title bar): where the window
// system does not move it, the window follows the mouse in a loop of its own, which the modal window
// up at its start must not keep from seeing the mouse.
TEST_F(Tracking, AModalWindowMovedByAPressFollowsTheMouseUntilTheRelease)
{
    constexpr UINT WM_GIVE_UP = WM_USER + 1;
    TForm dialog(nullptr);
    dialog.SetBounds(150, 150, 200, 100);
    TPoint before;
    TPoint after;
    // The mouse goes 10 right and 5 down from the press and is released there; a move after the
    // release is no longer followed.
    dialog.OnShow = [&](TObject*) {
        QueueSystemMouse(dialog, maDown, mbLeft, 0, TPoint{20, 10});
        QueueSystemMouse(dialog, maMove, mbLeft, ssLeft, TPoint{30, 15});
        QueueSystemMouse(dialog, maUp, mbLeft, ssLeft, TPoint{30, 15});
        QueueSystemMouse(dialog, maMove, mbLeft, 0, TPoint{60, 40});
    };
    // The press asks the window to move, as a press on a title bar does. Should the loop miss the
    // mouse, the message queued behind it ends the loop, so that the case never hangs.
    dialog.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
        PostMessage(dialog.Handle(), WM_GIVE_UP, 0, 0);
        before = TPoint{dialog.Left(), dialog.Top()};
        ReleaseCapture();
        dialog.Perform(WM_SYSCOMMAND, SC_MOVE | HTCAPTION);
        after = TPoint{dialog.Left(), dialog.Top()};
        dialog.SetModalResult(mrOk);
    };
    dialog.SetMessageHandler(WM_GIVE_UP, [](TMessage&) { EndTracking(); });

    EXPECT_EQ(dialog.ShowModal(), mrOk);

    EXPECT_EQ(after.X, before.X + 10);
    EXPECT_EQ(after.Y, before.Y + 5);
    EXPECT_EQ(TrackingDepth(), 0);
}
