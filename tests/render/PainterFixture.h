#pragma once

#include "LayoutFixture.h"

#include <vector>

// Ink found in a part of a bitmap: its bounding box, empty (Right < Left) when there is none.
struct InkBox
{
    int Left = 0;
    int Top = 0;
    int Right = -1;
    int Bottom = -1;
    bool Empty() const { return Right < Left; }
};

// A laid-out first cell of the score on a white line bitmap, for painting one element at a time and
// reading back where its pixels went.
class PainterFixture : public LayoutFixture
{
protected:
    void SetUp() override;

    // The first cell of the first track, its beats replaced.
    cMesurePiste* Cell() { return Score().FirstBar->FirstCell; }
    cAccord* Beat(int n) { return Cell()->Beats[n]; }
    // A normal note on a string of a beat, with the beat's duration.
    cNote* Play(cAccord* beat, int string, int fret);
    // Lays the bar out and sets what the bar painter sets before the element painters run: the row's
    // vertical metrics, the beams, the notation entries and each beat's ScreenX.
    void Prepare();
    void ClearBitmap();

    TColor PixelAt(int x, int y) const { return Bitmap.Canvas().Pixels(x, y); }
    // Ink (anything but white, or only the given colour) inside the rectangle, right and bottom included.
    InkBox InkIn(int left, int top, int right, int bottom, TColor only = clInvalidPixel) const;
    InkBox AllInk() const { return InkIn(0, 0, Bitmap.Width() - 1, Bitmap.Height() - 1); }
    // The pixels of the bitmap's top-left width x height, row after row.
    std::vector<TColor> TopLeftPixels(int width, int height) const;

    TBitmap Bitmap;
};
