/*
 * Changes the whole number in an edit by buttons, keys and a repeat timer. Press starts the timer,
 * each Tick moves the number by RepeatStep, and Release stops it, while a click is handled apart
 * as a single step. The number lives only in the edit's text, which is read again before each
 * change. The handlers refer to the TSpinEdit itself, so it must stay at its address as long as
 * the controls can call them.
 */
#include "dialogs/uSpinEdit.h"

#include "dialogs/uBoutonsRadio.h"
#include "platform/ui/VirtualKeys.h"

#include <algorithm>

namespace {

constexpr int FirstDelay = 300;
constexpr int FastAfterTick = 10;
constexpr int TripleAtTick = 30;

// The intervals of a held button after its second tick and after its tenth, and whether its step
// triples at the thirtieth.
struct TPaceSteps
{
    int RepeatDelay;
    int FastDelay;
    bool Triples;
};

TPaceSteps StepsOf(TSpinPace pace)
{
    switch (pace) {
    case TSpinPace::Accelerating:
        return {100, 50, true};
    case TSpinPace::Steady:
        return {130, 130, false};
    case TSpinPace::Gentle:
        return {200, 100, true};
    }
    // Reached only by a value outside the enumeration, which then paces like Accelerating.
    return {100, 50, true};
}

void WireButton(TSpeedButton* button, TSpinEdit& spin, int step)
{
    button->SetTag(step);
    button->OnClick = [&spin, step](TObject*) { spin.Click(step); };
    button->OnMouseDown = [&spin, step](TObject*, TMouseButton, TShiftState, int, int) { spin.Press(step); };
    button->OnMouseUp = [&spin](TObject*, TMouseButton, TShiftState, int, int) { spin.Release(); };
}

} // namespace

TSpeedButton* MakeSpinButton(TWinControl* parent, int step, int left, int top)
{
    auto* button = new TSpeedButton(parent);
    button->SetParent(parent);
    button->SetArrow(step > 0 ? baUp : baDown);
    button->SetBounds(left, top, 15, 10);
    return button;
}

TEdit* MakeNumberEdit(TWinControl* parent, int left, int top, int maxLength)
{
    auto* edit = new TEdit(parent);
    edit->SetParent(parent);
    edit->SetBounds(left, top, 40, 21);
    edit->SetMaxLength(maxLength);
    return edit;
}

TSpinEdit::TSpinEdit(TEdit* edit, TSpeedButton* up, TSpeedButton* down, TTimer* timer,
                     std::function<int()> maximum, TSpinPace pace, int minimum)
    : edit(edit), timer(timer), maximum(std::move(maximum)), pace(pace), minimum(minimum)
{
    timer->SetEnabled(false);
    timer->SetInterval(FirstDelay);
    timer->OnTimer = [this](TObject*) { Tick(); };
    WireButton(up, *this, 1);
    WireButton(down, *this, -1);
    edit->OnKeyPress = [](TObject*, char& key) {
        // A key set to 0 is dropped; backspace arrives here as a character and has to be let
        // through.
        if ((key < '0' || key > '9') && key != char(VK_BACK))
            key = 0;
    };
    edit->OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
        if (key == VK_UP || key == VK_ADD)
            Click(1);
        else if (key == VK_DOWN || key == VK_SUBTRACT)
            Click(-1);
    };
}

void TSpinEdit::Click(int step)
{
    int value = 0;
    if (!ReadWholeNumber(edit->Text(), value))
        return;
    // Unlike Move, this does not pull a number back into range: with a maximum of 24, a step up
    // from 30 does nothing and a step down gives 29.
    if ((step > 0 && value < maximum()) || (step < 0 && value > minimum))
        edit->SetText(std::to_string(value + step));
}

void TSpinEdit::Press(int step)
{
    // Count, step and interval all start afresh, or a new press would go on with the tripled step
    // and short interval of the last one.
    RepeatCount = 0;
    RepeatStep = step;
    timer->SetInterval(FirstDelay);
    timer->SetEnabled(true);
}

void TSpinEdit::Release()
{
    timer->SetEnabled(false);
}

void TSpinEdit::Tick()
{
    ++RepeatCount;
    const TPaceSteps steps = StepsOf(pace);
    // The first tick leaves the interval at FirstDelay, so the second comes just as late; the
    // faster pace starts after that.
    if (RepeatCount > 1)
        timer->SetInterval(steps.RepeatDelay);
    if (RepeatCount > FastAfterTick)
        timer->SetInterval(steps.FastDelay);
    // Tested for equality so that the step triples once, from 1 to 3, and not again at each later
    // tick.
    if (RepeatCount == TripleAtTick && steps.Triples)
        RepeatStep *= 3;
    Move(RepeatStep);
}

void TSpinEdit::Move(int by)
{
    int value = 0;
    // Text pasted past the key filter is no number: the edit is left as it is.
    if (!ReadWholeNumber(edit->Text(), value))
        return;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow, as when the maximum is 0 and the minimum 1. A step of 3 from 23 with a maximum of
    // 24 stops at 24.
    edit->SetText(std::to_string(std::clamp(value + by, minimum, std::max(minimum, maximum()))));
}
