#pragma once

#include "platform/ui/Graphics.h"

// Drawing a picture with one colour left out, so that what the canvas held shows there.

// source of bitmap stretched over dest; pixels of transparentColor leave the canvas unchanged.
void DrawTransparentStretched(TCanvas& canvas, const TBitmap& bitmap, const TRect& dest,
                              TColor transparentColor, const TRect& source);
// The whole bitmap stretched over dest.
void DrawStretchedTransparent(TCanvas& canvas, const TBitmap& bitmap, const TRect& dest,
                              TColor transparentColor);
// The bitmap at its size, tile after tile from dest's top left, the last ones cut at dest's right
// and bottom edges.
void DrawTiledTransparent(TCanvas& canvas, const TBitmap& bitmap, const TRect& dest, TColor transparentColor);
