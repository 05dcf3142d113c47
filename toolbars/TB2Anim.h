#pragma once

// A popup's opening animation: whether it runs, which levels it shows as time passes, how far a
// sliding popup's picture is shifted at a level, and the worker thread that runs it. The rules
// take the time as an argument, and the worker's clock can be replaced, so tests run it step by
// step.

#include "platform/ui/Messages.h"
#include "platform/ui/Types.h"

#include <cstdint>
#include <optional>
#include <stop_token>

class TWinControl;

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

// Posted by the worker to the animated window when a level is due; WParam is the animation's
// sequence number, so that a step of an animation that has ended since is recognised.
inline constexpr UINT WM_TB_STEPANIMATION = 0x0955;
// Sent to the window once its animation has ended and it shows completely.
inline constexpr UINT WM_TB_ANIMATIONENDED = 0x0956;

// The worker's time: the steady clock and a plain sleep, unless a test puts in its own.
class TTBAnimationClock
{
public:
    virtual ~TTBAnimationClock() = default;
    // Milliseconds since a fixed moment.
    virtual std::int64_t NowMs() = 0;
    // Waits Ms milliseconds, or returns early once Stop is requested.
    virtual void Sleep(int Ms, std::stop_token Stop) = 0;
};

// The clock the animations started from now on run on; none for the real one.
void SetMenuAnimationClock(TTBAnimationClock* Clock);

// Shows the popup Window with its opening animation of Milliseconds: faded in from
// MenuFadeStartLevel, or slid in Direction (TTBAnimationDirection bits) from nothing shown. A
// running animation ends first: only one runs at a time. A worker thread times the steps and posts
// them to the window, which shows them as its messages are handled; the animation ends by itself
// after Milliseconds or once the pointer moves into the popup.
void StartMenuAnimation(TWinControl& Window, int Milliseconds, bool Fade, int Direction);

// Ends the running animation, when it is Window's or Window is none: the window shows completely
// and is sent WM_TB_ANIMATIONENDED. A window that is freed while it animates stops its animation
// this way first; one freed without it only leaves the worker to end unseen.
void StopMenuAnimation(TWinControl* Window);
