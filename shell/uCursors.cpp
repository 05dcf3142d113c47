#include "shell/uCursors.h"

#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"

namespace {
// Left out of the cursor: the picture's bottom-left pixel has it, and the hands do not use it.
constexpr TColor Background = clFuchsia;
constexpr int CursorSize = 32;

// White hands outlined in black, each with the gaps between its fingers and a cuff.
void DrawHand(TCanvas& canvas, const std::vector<TPoint>& outline, int gapTop, int gapBottom)
{
    canvas.Pen().SetColor(clBlack);
    canvas.Brush().SetColor(clWhite);
    canvas.Polygon(outline);
    for (const int x : {14, 18, 22}) {
        canvas.MoveTo(x, gapTop);
        canvas.LineTo(x, gapBottom);
    }
    canvas.Rectangle(12, 26, 25, 31);
}

// The index finger pointing up; it points with its tip.
void DrawPointingHand(TCanvas& canvas)
{
    DrawHand(canvas,
             {{10, 1},  {11, 0},  {13, 0},  {14, 1},  {14, 11}, {15, 10}, {17, 10}, {18, 11}, {18, 12},
              {19, 11}, {21, 11}, {22, 12}, {22, 14}, {23, 13}, {25, 13}, {26, 14}, {26, 24}, {24, 26},
              {12, 26}, {6, 19},  {4, 16},  {4, 15},  {5, 14},  {7, 14},  {10, 17}},
             12, 17);
}

// The open hand, fingers up and thumb out: what it is over can be taken and moved.
void DrawFlatHand(TCanvas& canvas)
{
    DrawHand(canvas,
             {{10, 4},
              {14, 4},
              {14, 2},
              {18, 2},
              {18, 3},
              {22, 3},
              {22, 6},
              {26, 6},
              {26, 24},
              {24, 26},
              {12, 26},
              {9, 22},
              {5, 16},
              {4, 13},
              {5, 12},
              {7, 12},
              {10, 15}},
             4, 15);
}

// The hand closed on what it holds: the fingers folded down to their knuckles.
void DrawGrabbingHand(TCanvas& canvas)
{
    DrawHand(canvas,
             {{10, 12},
              {11, 10},
              {13, 10},
              {14, 9},
              {17, 9},
              {18, 10},
              {21, 10},
              {22, 11},
              {25, 11},
              {26, 13},
              {26, 24},
              {24, 26},
              {12, 26},
              {9, 22},
              {8, 18},
              {8, 14}},
             10, 15);
}

struct ProgramCursor
{
    TCursor slot;
    void (*draw)(TCanvas&);
    TPoint hotSpot;
};

// The pointing hand acts where its finger is; the open and closed hands in the middle of the palm.
constexpr ProgramCursor ProgramCursors[] = {
    {crMainClick, DrawPointingHand, {12, 0}},
    {crHandFlat, DrawFlatHand, {18, 17}},
    {crHandGrab, DrawGrabbingHand, {18, 18}},
};
} // namespace

void RegisterProgramCursors()
{
    for (const ProgramCursor& cursor : ProgramCursors) {
        TBitmap hand;
        hand.Canvas().Brush().SetColor(Background);
        hand.SetSize(CursorSize, CursorSize);
        cursor.draw(hand.Canvas());
        Screen->SetCursorPicture(cursor.slot, hand, cursor.hotSpot);
    }
}
