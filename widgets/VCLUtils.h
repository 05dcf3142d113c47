#pragma once

// Drawing a bitmap with one colour left out, as pictures with a key colour are drawn.

#include "platform/ui/Graphics.h"

// Draws the source part of bitmap stretched over the destination, leaving the pixels of
// transparentColor out so the canvas shows through. A destination width or height below 1 takes
// the bitmap's own; a source width or height below 1 takes the whole bitmap. clNone draws every
// pixel; clDefault leaves out the colour of the bitmap's bottom-left pixel.
void DrawBitmapTransparent(TCanvas& canvas, const TBitmap& bitmap, TColor transparentColor, int x, int y,
                           int width, int height, int sourceX = 0, int sourceY = 0, int sourceWidth = 0,
                           int sourceHeight = 0);
void DrawBitmapRectTransparent(TCanvas& canvas, int x, int y, int width, int height, const TRect& source,
                               const TBitmap& bitmap, TColor transparentColor);
