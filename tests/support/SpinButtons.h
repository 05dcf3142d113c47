#pragma once

// A spin edit's button held down by hand: its mouse events and its repeat timer's ticks, with no real
// time passing.

#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"

inline void PressSpin(TSpeedButton* button)
{
    button->OnMouseDown(button, mbLeft, 0, 1, 1);
}

inline void ReleaseSpin(TSpeedButton* button)
{
    button->OnMouseUp(button, mbLeft, 0, 1, 1);
}

inline void TickSpin(TTimer* timer, int times = 1)
{
    for (int i = 0; i < times; ++i)
        timer->OnTimer(timer);
}
