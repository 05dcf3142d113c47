#include "toolbars/TB2Anim.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Tracking.h"
#include "toolbars/TB2Common.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace {

constexpr int FullLevel = 255;
// Levels move in steps of 16, so the picture changes a few times over the duration only.
constexpr int LevelStep = 16;
constexpr int LastLevel = 240;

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
    if (cursor != startCursor && PtInRect(client, cursor))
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

namespace {

class TSteadyAnimationClock final : public TTBAnimationClock
{
public:
    std::int64_t NowMs() override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }

    void Sleep(int Ms, std::stop_token Stop) override
    {
        std::mutex mutex;
        std::condition_variable_any woken;
        std::unique_lock lock(mutex);
        woken.wait_for(lock, Stop, std::chrono::milliseconds(Ms), [] { return false; });
    }
};

TTBAnimationClock*& ChosenClock()
{
    static TTBAnimationClock* chosen = nullptr;
    return chosen;
}

TTBAnimationClock& Clock()
{
    static TSteadyAnimationClock steady;
    return ChosenClock() ? *ChosenClock() : steady;
}

// The one animation of the process. The atomics are shared with the worker; the rest belongs to
// the user-interface thread.
struct TAnimationState
{
    std::atomic<int> level{0};
    // A step is posted and not yet shown: the worker posts no other until it is.
    std::atomic<bool> stepPending{false};
    std::atomic<bool> finished{false};
    // The animated window; 0 while none animates.
    HWND window = 0;
    bool fade = false;
    int direction = 0;
    // What the window showed as the animation started; a slide shows it moving in.
    std::unique_ptr<TBitmap> picture;
    WPARAM sequence = 0;
    // Last, so that it goes first at the program's end: its destruction stops and waits for it.
    std::jthread worker;
};

TAnimationState& State()
{
    static TAnimationState state;
    return state;
}

void ShowLevel(TWinControl& window, const TAnimationState& state, int level)
{
    if (state.fade)
        window.SetPopupOpacity(level);
    else
        window.ShowPicture(
            *state.picture,
            SlideOffset(state.direction, level, TSize{state.picture->Width(), state.picture->Height()}));
}

TRect ScreenClientRect(const TWinControl& window)
{
    const TRect client = window.ClientRect();
    const TPoint topLeft = window.ClientToScreen(TPoint{client.Left, client.Top});
    const TPoint bottomRight = window.ClientToScreen(TPoint{client.Right, client.Bottom});
    return Rect(topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y);
}

// The worker touches no window: it reads the clock and the pointer, and posts.
void RunAnimation(std::stop_token stop, TTBAnimationClock& clock, HWND window, WPARAM sequence, int duration,
                  TPoint startCursor, TRect client)
{
    TAnimationState& state = State();
    const std::int64_t start = clock.NowMs();
    while (!stop.stop_requested()) {
        const auto elapsed = static_cast<int>(clock.NowMs() - start);
        const TTBAnimationStep step =
            NextAnimationStep(elapsed, duration, state.level, startCursor, GetCursorPos(), client);
        if (step.Action == TTBAnimationAction::Finish)
            break;
        if (step.Action == TTBAnimationAction::Sleep) {
            clock.Sleep(step.SleepMs, stop);
            continue;
        }
        state.level = step.Level;
        if (!state.stepPending.exchange(true))
            PostMessage(window, WM_TB_STEPANIMATION, sequence, 0);
    }
    state.finished = true;
    // A stopped worker is being waited for by whoever stopped it, who finishes the animation.
    if (!stop.stop_requested())
        PostMessage(window, WM_TB_STEPANIMATION, sequence, 0);
}

void StepAnimation(TWinControl& window, WPARAM sequence)
{
    TAnimationState& state = State();
    if (sequence != state.sequence || state.window != window.Handle())
        return;
    if (state.finished) {
        StopMenuAnimation(&window);
        return;
    }
    ShowLevel(window, state, state.level);
    state.stepPending = false;
}

// Once the worker has ended: the window shows itself whole again.
void FinishAnimation(TAnimationState& state)
{
    const HWND handle = std::exchange(state.window, 0);
    const std::unique_ptr<TBitmap> picture = std::move(state.picture);
    TWinControl* window = FindControl(handle);
    if (!window)
        return;
    if (state.fade)
        window->SetPopupOpacity(255);
    else
        window->ShowOwnPicture();
    window->SetMessageHandler(WM_TB_STEPANIMATION, nullptr);
    SendMessage(handle, WM_TB_ANIMATIONENDED, 0, 0);
}

} // namespace

void SetMenuAnimationClock(TTBAnimationClock* Clock)
{
    ChosenClock() = Clock;
}

void StartMenuAnimation(TWinControl& Window, int Milliseconds, bool Fade, int Direction)
{
    StopMenuAnimation(nullptr);
    TAnimationState& state = State();
    state.window = Window.Handle();
    state.fade = Fade;
    state.direction = Direction;
    const TPoint startCursor = GetCursorPos();
    const TRect client = ScreenClientRect(Window);
    state.picture = std::make_unique<TBitmap>();
    Window.PaintTo(*state.picture);
    state.level = Fade ? MenuFadeStartLevel : 0;
    state.stepPending = false;
    state.finished = false;
    Window.SetMessageHandler(WM_TB_STEPANIMATION,
                             [&Window](TMessage& message) { StepAnimation(Window, message.WParam); });
    ShowLevel(Window, state, state.level);
    // The control's own showing, past any class of popup whose showing is what starts the animation.
    Window.TControl::SetVisible(true);
    ++state.sequence;
    try {
        state.worker = std::jthread(RunAnimation, std::ref(Clock()), state.window, state.sequence,
                                    Milliseconds, startCursor, client);
    } catch (const std::system_error&) {
        // Without a thread there is nothing to time the steps: the popup appears at once.
        FinishAnimation(state);
    }
}

void StopMenuAnimation(TWinControl* Window)
{
    TAnimationState& state = State();
    if (state.window == 0 || (Window && Window->Handle() != state.window))
        return;
    if (state.worker.joinable()) {
        state.worker.request_stop();
        state.worker.join();
    }
    FinishAnimation(state);
}
