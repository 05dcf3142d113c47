#pragma once

// The steps of a popup's opening animation: whether it runs, which levels it shows as time
// passes, and how far a sliding popup's picture is shifted at a level. The timing is passed in,
// so the worker that drives it and the tests share one clock-free rule.

#include "platform/vcl/Types.h"

#include <optional>

// How long a popup's animation runs, in milliseconds.
inline constexpr int MenuAnimationDuration = 150;

struct TTBMenuAnimationConditions
{
    // The opening view already closed a popup during this tracking: the next one just appears.
    bool ParentClosedPopup = false;
    // Something is selected already: the popup was opened from the keyboard.
    bool SelectionMade = false;
    bool Visible = false;
    // The desktop animates menus at all, and fades rather than slides them.
    bool MenuAnimation = false;
    bool MenuFade = false;
    // The popup's TTBAnimationDirection bits.
    int Direction = 0;
};

struct TTBMenuAnimation
{
    bool Fade = false;
    int Direction = 0;

    friend bool operator==(const TTBMenuAnimation&, const TTBMenuAnimation&) = default;
};

// The animation a popup shows with as it appears, or none when it simply appears.
std::optional<TTBMenuAnimation> ChooseMenuAnimation(const TTBMenuAnimationConditions& conditions);

// The level (0..255) a fade starts from; a slide starts from 0, nothing shown.
inline constexpr int MenuFadeStartLevel = 32;

enum class TTBAnimationAction
{
    Finish, // show the popup completely and stop
    Step,   // show Level
    Sleep   // wait SleepMs before looking again
};

struct TTBAnimationStep
{
    TTBAnimationAction Action = TTBAnimationAction::Finish;
    int Level = 0;
    int SleepMs = 0;

    friend bool operator==(const TTBAnimationStep&, const TTBAnimationStep&) = default;
};

// What the animation does elapsedMs after it started, with shownLevel on the screen. A pointer
// that has moved since the start and now lies in the popup's client area ends it at once: the
// user has reached the menu.
TTBAnimationStep NextAnimationStep(int elapsedMs, int durationMs, int shownLevel, TPoint startCursor,
                                   TPoint cursor, const TRect& client);

// How far the picture of a popup of size sliding in direction is shifted at level: it starts a
// whole width or height back and arrives at (0, 0).
TPoint SlideOffset(int direction, int level, TSize size);
