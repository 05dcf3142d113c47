#pragma once

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Graphics.h"

// A window painted in four colours, one to a quarter, so that a picture of it that was moved or cut
// shows where each part went: red top left, blue top right, lime bottom left, yellow bottom right.
class TQuadrantControl : public TCustomControl
{
public:
    using TCustomControl::TCustomControl;

protected:
    void Paint() override
    {
        const int midX = Width() / 2;
        const int midY = Height() / 2;
        Fill(Rect(0, 0, midX, midY), clRed);
        Fill(Rect(midX, 0, Width(), midY), clBlue);
        Fill(Rect(0, midY, midX, Height()), clLime);
        Fill(Rect(midX, midY, Width(), Height()), clYellow);
    }

private:
    void Fill(const TRect& rect, TColor colour)
    {
        Canvas().Brush().SetColor(colour);
        Canvas().FillRect(rect);
    }
};
