#pragma once

// Inside the layer only: what a TCanvas draws on. A bitmap's canvas paints its own image with a
// painter begun on first use; a control's canvas is bound to the painter of each paint event.

#include "platform/ui/Graphics.h"

#include <QPainter>
#include <functional>
#include <memory>

class QImage;

struct TCanvas::Impl
{
    QPainter* bound = nullptr;
    std::unique_ptr<QPainter> own;
    QImage* image = nullptr; // the pixels of the bitmap that owns this canvas
    // Told before every drawing call, so that a surface shown on screen can schedule its update.
    std::function<void()> drawn;

    // The painter to draw with, or nullptr when the canvas has nothing to draw on.
    QPainter* Painter();
    // The bitmap's own RGB32 pixels while the canvas draws on them rather than on a lent painter,
    // for drawing that writes them directly; nullptr otherwise.
    QImage* OwnPixels();
    // Ends the bitmap's own painter, before its image is replaced.
    void EndPainting();
};

// Turns every smoothing off: the painters' pictures are made of whole pixels.
void PrepareAliasedPainter(QPainter& painter);
