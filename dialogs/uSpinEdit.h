#pragma once

#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

#include <functional>

// How a held spin button speeds up. The bar numbers tick at 300 ms, again 300 ms later, then every
// 100 ms, from the eleventh tick every 50 ms, and move by 3 from the thirtieth tick on; the paste
// count ticks at 300 ms, then every 130 ms, always by 1; the ASCII export's width ticks at 300 ms,
// then every 200 ms, from the eleventh tick every 100 ms, and moves by 3 from the thirtieth tick on.
enum class TSpinPace
{
    Accelerating,
    Steady,
    Gentle
};

// A small flat button of a spin edit, step +1 (up) or -1 (down), the up one placed above the down one
// beside the edit.
TSpeedButton* MakeSpinButton(TWinControl* parent, int step, int left, int top);
// A number edit 40 pixels wide taking at most maxLength characters (0: any number); the buttons of a
// spin edit go at left + 41.
TEdit* MakeNumberEdit(TWinControl* parent, int left, int top, int maxLength);

// A numeric edit with an up and a down button beside it. The edit takes digits only; Up and the
// keypad's + step it up, Down and the keypad's - step it down; a click on a button steps it by one;
// a held button repeats through the edit's own timer. Values stay within the minimum (1 unless given)
// and the maximum, and an edit that holds no number is left alone.
class TSpinEdit
{
public:
    // Ticks since the button was pressed, and the amount each tick adds.
    int RepeatCount = 0;
    int RepeatStep = 0;

    // The controls belong to the dialog; maximum gives the upper limit when a step needs it.
    TSpinEdit(TEdit* edit, TSpeedButton* up, TSpeedButton* down, TTimer* timer, std::function<int()> maximum,
              TSpinPace pace, int minimum = 1);

    // A click on a button: step is +1 (up) or -1 (down).
    void Click(int step);
    // A button pressed and released: the repeat starts and stops.
    void Press(int step);
    void Release();
    // A tick of the repeat timer.
    void Tick();

private:
    // Writes value back within minimum..maximum, unless the edit holds no number.
    void Move(int by);

    TEdit* edit;
    TTimer* timer;
    std::function<int()> maximum;
    TSpinPace pace;
    int minimum;
};
