#pragma once

// Inside the layer only: how controls, images and the printer paint through a TCanvas.
// A control keeps one TCanvas for its life and binds it to the painter of each paint event:
//
//     QPainter painter(this);
//     CanvasBinding binding(canvas, painter);
//     if (OnPaint) OnPaint(self);
//
// While unbound, a canvas keeps its font, pen and brush and measures text, but draws nothing.

#include "platform/ui/Graphics.h"

#include <functional>

class QImage;
class QPainter;

// Binds canvas to an active painter that the caller owns and keeps active until UnbindCanvas.
// pixelsPerInch is the device's resolution; the canvas font is realised at it (96 on screens).
// When the painter's transform scales (a printed or zoomed page), lines are drawn with their
// real pen widths instead of as single pixels.
void BindCanvas(TCanvas& canvas, QPainter& painter, int pixelsPerInch = 96);
void UnbindCanvas(TCanvas& canvas);

// Binds for one scope.
class CanvasBinding
{
public:
    CanvasBinding(TCanvas& canvas, QPainter& painter, int pixelsPerInch = 96);
    ~CanvasBinding();
    CanvasBinding(const CanvasBinding&) = delete;
    CanvasBinding& operator=(const CanvasBinding&) = delete;

private:
    TCanvas& canvas;
};

// Calls drawn before every drawing call the canvas makes, while it draws on pixels of its own.
void WatchCanvasDrawing(TCanvas& canvas, std::function<void()> drawn);

// The pixels of a bitmap (RGB32), for controls that show one. Any drawing the bitmap's own
// canvas has done is already in the image.
const QImage& BitmapImage(const TBitmap& bitmap);
// Replaces the bitmap's picture by image, in the bitmaps' own format.
void SetBitmapImage(TBitmap& bitmap, const QImage& image);

// The image with every pixel of the colour left out (transparent).
QImage WithoutColour(const QImage& image, TColor colour);

// The image with every pixel of the colour of its bottom-left pixel left out (transparent), as
// transparent pictures and button glyphs show.
QImage WithoutBottomLeftColour(const QImage& image);

// The bitmap as buttons and menus show it: without its transparent colour when it is transparent.
QImage ShownImage(const TBitmap& bitmap);
