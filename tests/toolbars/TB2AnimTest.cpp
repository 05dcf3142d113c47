#include "toolbars/TB2Anim.h"

#include "toolbars/TB2Common.h"

#include <gtest/gtest.h>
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

} // namespace
