#include "toolbars/TB2Anim.h"

#include "toolbars/TB2Common.h"

#include <algorithm>

namespace {

constexpr int FullLevel = 255;
// Levels move in steps of 16, so the picture changes a few times over the duration only.
constexpr int LevelStep = 16;
constexpr int LastLevel = 240;

bool Inside(const TRect& rect, TPoint point)
{
    return point.X >= rect.Left && point.X < rect.Right && point.Y >= rect.Top && point.Y < rect.Bottom;
}

} // namespace

std::optional<TTBMenuAnimation> ChooseMenuAnimation(const TTBMenuAnimationConditions& conditions)
{
    if (conditions.ParentClosedPopup || conditions.SelectionMade || conditions.Visible ||
        !conditions.MenuAnimation)
        return std::nullopt;
    if (!conditions.MenuFade && conditions.Direction == 0)
        return std::nullopt;
    return TTBMenuAnimation{conditions.MenuFade, conditions.Direction};
}

TTBAnimationStep NextAnimationStep(int elapsedMs, int durationMs, int shownLevel, TPoint startCursor,
                                   TPoint cursor, const TRect& client)
{
    // Rounded down, so a clock that went back gives a negative level and ends the animation.
    const int target = (FullLevel * elapsedMs / durationMs) & ~(LevelStep - 1);
    if (target < 0 || target > LastLevel || elapsedMs >= durationMs)
        return {TTBAnimationAction::Finish};
    if (cursor != startCursor && Inside(client, cursor))
        return {TTBAnimationAction::Finish};
    if (target > shownLevel)
        return {TTBAnimationAction::Step, target};
    return {TTBAnimationAction::Sleep, 0,
            std::max(1, (shownLevel - target + LevelStep) * durationMs / FullLevel)};
}

TPoint SlideOffset(int direction, int level, TSize size)
{
    TPoint offset;
    if (direction & tbadDown)
        offset.Y = size.cy * level / FullLevel - size.cy;
    else if (direction & tbadUp)
        offset.Y = size.cy - size.cy * level / FullLevel;
    if (direction & tbadRight)
        offset.X = size.cx * level / FullLevel - size.cx;
    else if (direction & tbadLeft)
        offset.X = size.cx - size.cx * level / FullLevel;
    return offset;
}
