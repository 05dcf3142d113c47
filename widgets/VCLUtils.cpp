/*
 * Both functions end in one routine that settles the sizes, then copies plainly or with a key
 * colour.
 */
#include "widgets/VCLUtils.h"

void DrawBitmapTransparent(TCanvas& canvas, const TBitmap& bitmap, TColor transparentColor, int x, int y,
                           int width, int height, int sourceX, int sourceY, int sourceWidth, int sourceHeight)
{
    // The fallback is the whole bitmap's size, not the source part's: a 16 pixel part of a 64
    // pixel strip drawn with width 0 is stretched to 64.
    if (width < 1)
        width = bitmap.Width();
    if (height < 1)
        height = bitmap.Height();
    TRect source{sourceX, sourceY, sourceX + sourceWidth, sourceY + sourceHeight};
    // One missing size is enough to drop the source offsets too.
    if (sourceWidth < 1 || sourceHeight < 1)
        source = {0, 0, bitmap.Width(), bitmap.Height()};
    const TRect dest{x, y, x + width, y + height};
    if (transparentColor == clNone) {
        canvas.CopyRect(dest, bitmap.Canvas(), source);
        return;
    }
    if (transparentColor == clDefault)
        transparentColor = bitmap.Canvas().Pixels(0, bitmap.Height() - 1);
    canvas.DrawTransparent(dest, bitmap, source, transparentColor);
}

void DrawBitmapRectTransparent(TCanvas& canvas, int x, int y, int width, int height, const TRect& source,
                               const TBitmap& bitmap, TColor transparentColor)
{
    DrawBitmapTransparent(canvas, bitmap, transparentColor, x, y, width, height, source.Left, source.Top,
                          source.Width(), source.Height());
}
