#pragma once

#include "platform/ui/Graphics.h"

// Makes the bitmap width x height pixels of one colour, whatever it held before.
inline void FillBitmap(TBitmap& bitmap, int width, int height, TColor colour)
{
    bitmap.SetSize(0, 0);
    bitmap.Canvas().Brush().SetColor(colour);
    bitmap.SetSize(width, height);
}
