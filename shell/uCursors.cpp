#include "shell/uCursors.h"

#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"

namespace {
// Left out of the cursor: the picture's bottom-left pixel has it, and the hand does not use it.
constexpr TColor Background = clFuchsia;
constexpr int CursorSize = 32;
// The top of the index finger, where the hand points.
constexpr TPoint FingerTip{12, 0};

// A white hand outlined in black, its index finger pointing up.
void DrawPointingHand(TCanvas& canvas)
{
    canvas.Pen().SetColor(clBlack);
    canvas.Brush().SetColor(clWhite);
    canvas.Polygon({{10, 1},  {11, 0},  {13, 0},  {14, 1},  {14, 11}, {15, 10}, {17, 10}, {18, 11}, {18, 12},
                    {19, 11}, {21, 11}, {22, 12}, {22, 14}, {23, 13}, {25, 13}, {26, 14}, {26, 24}, {24, 26},
                    {12, 26}, {6, 19},  {4, 16},  {4, 15},  {5, 14},  {7, 14},  {10, 17}});
    // The gaps between the folded fingers.
    for (const int x : {14, 18, 22}) {
        canvas.MoveTo(x, 12);
        canvas.LineTo(x, 17);
    }
    // The cuff.
    canvas.Rectangle(12, 26, 25, 31);
}
} // namespace

void RegisterProgramCursors()
{
    TBitmap hand;
    hand.Canvas().Brush().SetColor(Background);
    hand.SetSize(CursorSize, CursorSize);
    DrawPointingHand(hand.Canvas());
    Screen->SetCursorPicture(crMainClick, hand, FingerTip);
}
