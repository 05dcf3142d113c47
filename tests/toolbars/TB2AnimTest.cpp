#include "toolbars/TB2Anim.h"

#include "platform/ui/SimulatedInput.h"
#include "platform/ui/WindowHooks.h"
#include "tests/platform/PumpMessages.h"
#include "tests/support/QuadrantControl.h"
#include "toolbars/TB2Common.h"

#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(MenuAnimation, OnlyAPopupOpenedByTheMouseOnAnAnimatingDesktopAnimates)
{
    struct Case
    {
        std::string Name;
        TTBMenuAnimationConditions Conditions;
        std::optional<TTBMenuAnimation> Expected;
    };
    const std::vector<Case> cases = {
        {"fade", {false, false, false, true, true, tbadDown}, TTBMenuAnimation{true, tbadDown}},
        {"fade without a direction", {false, false, false, true, true, 0}, TTBMenuAnimation{true, 0}},
        {"slide",
         {false, false, false, true, false, tbadUp | tbadLeft},
         TTBMenuAnimation{false, tbadUp | tbadLeft}},
        {"slide without a direction", {false, false, false, true, false, 0}, std::nullopt},
        {"opened from the keyboard", {false, true, false, true, true, tbadDown}, std::nullopt},
        {"after a popup closed in this tracking", {true, false, false, true, true, tbadDown}, std::nullopt},
        {"already visible", {false, false, true, true, true, tbadDown}, std::nullopt},
        {"desktop does not animate menus", {false, false, false, false, true, tbadDown}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseMenuAnimation(c.Conditions), c.Expected) << c.Name;
}

TEST(MenuAnimation, LevelsRiseInSixteensOverTheDurationUntilThePointerReachesThePopup)
{
    using enum TTBAnimationAction;
    constexpr TRect client{10, 10, 110, 110};
    struct Case
    {
        int Elapsed;
        int Duration;
        int Shown;
        TPoint Start;
        TPoint Cursor;
        TTBAnimationStep Expected;
    };
    const std::vector<Case> cases = {
        // A slide starts from nothing shown: 255 x 9 / 150 = 15 is still level 0, so it waits
        // (0 - 0 + 16) x 150 / 255 = 9 ms; at 10 ms the level is 17, shown as 16.
        {0, 150, 0, {}, {}, {Sleep, 0, 9}},
        {9, 150, 0, {}, {}, {Sleep, 0, 9}},
        {10, 150, 0, {}, {}, {Step, 16}},
        // A fade starts at 32: 16 at 10 ms waits (32 - 16 + 16) x 150 / 255 = 18 ms.
        {10, 150, 32, {}, {}, {Sleep, 0, 18}},
        {19, 150, 32, {}, {}, {Sleep, 0, 9}},
        {29, 150, 32, {}, {}, {Step, 48}},
        // The last level shown is 240 (241 at 142 ms); then the end of the duration finishes.
        {141, 150, 224, {}, {}, {Sleep, 0, 9}},
        {142, 150, 224, {}, {}, {Step, 240}},
        {149, 150, 240, {}, {}, {Sleep, 0, 9}},
        {150, 150, 240, {}, {}, {Finish}},
        // A clock that went back.
        {-2, 150, 0, {}, {}, {Finish}},
        // A short duration still waits a millisecond.
        {0, 10, 0, {}, {}, {Sleep, 0, 1}},
        // The pointer moved into the popup: done. Moved elsewhere, or resting in it from the start: not.
        {10, 150, 0, {0, 0}, {50, 50}, {Finish}},
        {10, 150, 0, {0, 0}, {200, 50}, {Step, 16}},
        {10, 150, 0, {50, 50}, {50, 50}, {Step, 16}},
        {10, 150, 0, {0, 0}, {110, 50}, {Step, 16}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NextAnimationStep(c.Elapsed, c.Duration, c.Shown, c.Start, c.Cursor, client), c.Expected)
            << c.Elapsed << " ms of " << c.Duration << ", shown " << c.Shown;
    }
}

TEST(MenuAnimation, ASlidingPictureStartsAWholeSizeBackAndArrivesInPlace)
{
    constexpr TSize size{200, 300};
    struct Case
    {
        int Direction;
        int Level;
        TPoint Offset;
    };
    const std::vector<Case> cases = {
        {tbadDown, 0, {0, -300}},
        // 300 x 128 / 255 = 150.
        {tbadDown, 128, {0, -150}},
        {tbadUp, 128, {0, 150}},
        // 200 x 64 / 255 = 50.
        {tbadRight, 64, {-150, 0}},
        {tbadLeft, 64, {150, 0}},
        // 300 x 16 / 255 = 18 and 200 x 16 / 255 = 12.
        {tbadDown | tbadLeft, 16, {188, -282}},
        {tbadUp | tbadRight, 255, {0, 0}},
        {0, 64, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SlideOffset(c.Direction, c.Level, size), c.Offset) << c.Direction << " at " << c.Level;
}

// Runs the worker one wait at a time: each sleep lasts until the test lets it go, and then the time
// has moved on by exactly the sleep.
class SteppedClock : public TTBAnimationClock
{
public:
    std::int64_t NowMs() override
    {
        std::lock_guard lock(mutex);
        return now;
    }

    void Sleep(int Ms, std::stop_token Stop) override
    {
        std::unique_lock lock(mutex);
        sleeping = true;
        changed.notify_all();
        changed.wait(lock, Stop, [this] { return released; });
        released = false;
        sleeping = false;
        now += Ms;
    }

    // The worker sleeps and has not been let go yet.
    bool Asleep()
    {
        std::lock_guard lock(mutex);
        return sleeping && !released;
    }

    // Waits, without handling messages, until the worker sleeps. The deadline only keeps a broken
    // case from hanging the run.
    bool AwaitSleep()
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20), [this] { return sleeping && !released; });
    }

    void Release()
    {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable_any changed;
    std::int64_t now = 1000;
    bool sleeping = false;
    bool released = false;
};

// A 40 x 20 popup at (100, 100), with the pointer elsewhere, animated on a stepped clock.
class AnimationRun : public testing::Test
{
protected:
    AnimationRun()
    {
        SetMenuAnimationClock(&clock);
        popup = MakePopup(ended);
        SimulateMouse(*popup, maMove, mbLeft, 0, TPoint{-50, -50});
    }

    ~AnimationRun() override
    {
        StopMenuAnimation(nullptr);
        SetMenuAnimationClock(nullptr);
    }

    static std::unique_ptr<TQuadrantControl> MakePopup(int& endings)
    {
        auto made = std::make_unique<TQuadrantControl>(nullptr);
        made->MakePopup();
        made->SetBounds(100, 100, 40, 20);
        made->SetMessageHandler(WM_TB_ANIMATIONENDED, [&endings](TMessage&) { ++endings; });
        return made;
    }

    // Waits until the worker sleeps, with every step it posted shown, or until the animation has
    // ended; true while it runs.
    bool AwaitWorker()
    {
        EXPECT_TRUE(PumpMessagesUntil([this] { return clock.Asleep() || ended > 0; }));
        EXPECT_TRUE(HandleQueuedMessages());
        return ended == 0;
    }

    // Lets the worker run until the stepped time reaches ms, with the steps shown.
    void RunUntil(std::int64_t ms)
    {
        while (AwaitWorker() && clock.NowMs() < ms)
            clock.Release();
    }

    SteppedClock clock;
    int ended = 0;
    std::unique_ptr<TQuadrantControl> popup;
};

TEST_F(AnimationRun, AFadeShowsItsLevelsInOrderAndEndsOpaque)
{
    StartMenuAnimation(*popup, MenuAnimationDuration, true, tbadDown);
    EXPECT_TRUE(popup->Visible());
    std::vector<int> shown = {popup->PopupOpacity()};
    while (AwaitWorker()) {
        if (popup->PopupOpacity() != shown.back())
            shown.push_back(popup->PopupOpacity());
        clock.Release();
    }
    shown.push_back(popup->PopupOpacity());
    // From 32 the worker waits (32 + 16) x 150 / 255 = 28 ms, where the level is 255 x 28 / 150 =
    // 47, still 32; then each 9 ms wait brings the next 16 (62 at 37 ms, 78 at 46 ms ... 246 at
    // 145 ms); at 154 ms the level passes 240 and the popup shows whole.
    EXPECT_EQ(shown,
              (std::vector<int>{32, 48, 64, 80, 96, 112, 128, 144, 160, 176, 192, 208, 224, 240, 255}));
    EXPECT_EQ(clock.NowMs(), 1000 + 154);
    EXPECT_EQ(ended, 1);
}

TEST_F(AnimationRun, ASlideShowsThePictureMovedInAndCutToItsPlace)
{
    struct Case
    {
        TPoint At;
        TColor Shown;
    };
    const auto expectShown = [this](const std::vector<Case>& cases, const char* when) {
        for (const Case& c : cases)
            EXPECT_EQ(ShownPixel(*popup, c.At), c.Shown) << when << " at " << c.At.X << "," << c.At.Y;
    };
    StartMenuAnimation(*popup, MenuAnimationDuration, false, tbadDown);
    expectShown({{{5, 0}, clNone}, {{35, 19}, clNone}}, "level 0");
    // Two 9 ms waits at level 0, then 16 more each 9 ms: 255 x 81 / 150 = 137 is level 128 at
    // 81 ms. Sliding down, 20 x 128 / 255 - 20 = -10: the bottom half shows at the top, moved up
    // by 10, and the bottom half of the popup shows nothing yet.
    RunUntil(1000 + 81);
    expectShown({{{5, 0}, clLime},
                 {{19, 9}, clLime},
                 {{20, 0}, clYellow},
                 {{39, 9}, clYellow},
                 {{5, 10}, clNone},
                 {{35, 19}, clNone}},
                "level 128");
    RunUntil(1000 + 1000);
    EXPECT_EQ(ended, 1);
    expectShown({{{5, 0}, clRed}, {{35, 0}, clBlue}, {{5, 19}, clLime}, {{35, 19}, clYellow}}, "ended");
}

TEST_F(AnimationRun, AWorkerAheadOfTheWindowPostsOneStepThatShowsItsLatestLevel)
{
    int stepsRetrieved = 0;
    const HHOOK hook = HookInstaller().Install(WH_GETMESSAGE, [&](int, WPARAM, LPARAM lParam) {
        const auto& message = *reinterpret_cast<const MSG*>(lParam);
        if (message.hwnd == popup->Handle() && message.message == WM_TB_STEPANIMATION)
            ++stepsRetrieved;
    });
    ASSERT_NE(hook, 0u);
    StartMenuAnimation(*popup, MenuAnimationDuration, false, tbadDown);
    // Without the messages handled, the worker reaches 16 at 18 ms, then 32, 48 and 64 at 45 ms.
    while (clock.AwaitSleep() && clock.NowMs() < 1000 + 45)
        clock.Release();
    EXPECT_TRUE(HandleQueuedMessages());
    HookInstaller().Uninstall(hook);
    EXPECT_EQ(stepsRetrieved, 1);
    // 20 x 64 / 255 - 20 = -15: the picture's rows 15 to 19 show at the top.
    EXPECT_EQ(ShownPixel(*popup, TPoint{5, 4}), clLime);
    EXPECT_EQ(ShownPixel(*popup, TPoint{5, 5}), clNone);
}

TEST_F(AnimationRun, ThePointerReachingThePopupEndsItsAnimationWithThePopupWhole)
{
    StartMenuAnimation(*popup, MenuAnimationDuration, false, tbadUp);
    RunUntil(1000 + 27);
    ASSERT_EQ(ended, 0);
    EXPECT_EQ(ShownPixel(*popup, TPoint{5, 0}), clNone);
    SimulateMouse(*popup, maMove, mbLeft, 0, TPoint{5, 5});
    clock.Release();
    EXPECT_FALSE(AwaitWorker());
    EXPECT_EQ(clock.NowMs(), 1000 + 36);
    EXPECT_EQ(ShownPixel(*popup, TPoint{5, 0}), clRed);
    EXPECT_EQ(ShownPixel(*popup, TPoint{35, 19}), clYellow);
}

TEST_F(AnimationRun, AStartingAnimationEndsTheRunningOneWhoseLateStepsChangeNothing)
{
    int secondEnded = 0;
    const auto second = MakePopup(secondEnded);
    second->SetLeft(200);
    StartMenuAnimation(*popup, MenuAnimationDuration, false, tbadDown);
    // The first posts its level 16 at 18 ms and sleeps, the step still queued.
    for (int wait = 0; wait < 2; ++wait) {
        ASSERT_TRUE(clock.AwaitSleep());
        clock.Release();
    }
    ASSERT_TRUE(clock.AwaitSleep());

    StartMenuAnimation(*second, MenuAnimationDuration, false, tbadDown);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(HandleQueuedMessages());
    EXPECT_EQ(ShownPixel(*popup, TPoint{5, 0}), clRed);
    EXPECT_EQ(ShownPixel(*popup, TPoint{35, 19}), clYellow);
    EXPECT_EQ(ShownPixel(*second, TPoint{5, 0}), clNone);
    EXPECT_EQ(secondEnded, 0);
    StopMenuAnimation(popup.get());
    EXPECT_EQ(secondEnded, 0);
    StopMenuAnimation(second.get());
    EXPECT_EQ(secondEnded, 1);
    EXPECT_EQ(ShownPixel(*second, TPoint{5, 0}), clRed);
}

TEST_F(AnimationRun, APopupFreedWhileItAnimatesLeavesTheNextAnimationWhole)
{
    StartMenuAnimation(*popup, MenuAnimationDuration, true, tbadDown);
    RunUntil(1000 + 37);
    popup.reset();
    clock.Release();
    ASSERT_TRUE(clock.AwaitSleep());
    EXPECT_TRUE(HandleQueuedMessages());

    ended = 0;
    popup = MakePopup(ended);
    StartMenuAnimation(*popup, MenuAnimationDuration, true, tbadDown);
    EXPECT_EQ(popup->PopupOpacity(), 32);
    RunUntil(1000 + 1000);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(popup->PopupOpacity(), 255);
}

} // namespace
