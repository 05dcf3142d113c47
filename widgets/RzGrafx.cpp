/*
 * Draws bitmaps with one colour left out, stretched or tiled; every path ends in
 * DrawTransparentStretched, which makes the canvas call.
 */
#include "widgets/RzGrafx.h"

#include <algorithm>

void DrawTransparentStretched(TCanvas& canvas, const TBitmap& bitmap, const TRect& dest,
                              TColor transparentColor, const TRect& source)
{
    canvas.DrawTransparent(dest, bitmap, source, transparentColor);
}

void DrawStretchedTransparent(TCanvas& canvas, const TBitmap& bitmap, const TRect& dest,
                              TColor transparentColor)
{
    DrawTransparentStretched(canvas, bitmap, dest, transparentColor,
                             Rect(0, 0, bitmap.Width(), bitmap.Height()));
}

void DrawTiledTransparent(TCanvas& canvas, const TBitmap& bitmap, const TRect& dest, TColor transparentColor)
{
    const int width = bitmap.Width();
    const int height = bitmap.Height();
    // An empty bitmap would give the loops a step of 0, and they would not end.
    if (width <= 0 || height <= 0)
        return;
    for (int y = dest.Top; y < dest.Bottom; y += height) {
        for (int x = dest.Left; x < dest.Right; x += width) {
            // Target and source are cut alike, so an edge tile is cropped, not squeezed: a bitmap
            // 10 wide over 0 to 25 fills 20 to 25 from its columns 0 to 5.
            const int right = std::min(x + width, dest.Right);
            const int bottom = std::min(y + height, dest.Bottom);
            DrawTransparentStretched(canvas, bitmap, Rect(x, y, right, bottom), transparentColor,
                                     Rect(0, 0, right - x, bottom - y));
        }
    }
}
