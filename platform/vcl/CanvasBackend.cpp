#include "platform/vcl/CanvasBackend.h"

#include "platform/vcl/CanvasImpl.h"

#include <QPainter>

void BindCanvas(TCanvas& canvas, QPainter& painter, int pixelsPerInch)
{
    // A bitmap's canvas lent to another painter must not keep one open on its image too.
    canvas.impl->EndPainting();
    canvas.impl->bound = &painter;
    canvas.Font().SetPixelsPerInch(pixelsPerInch);
    PrepareAliasedPainter(painter);
}

void UnbindCanvas(TCanvas& canvas)
{
    canvas.impl->bound = nullptr;
}

CanvasBinding::CanvasBinding(TCanvas& canvas, QPainter& painter, int pixelsPerInch) : canvas(canvas)
{
    BindCanvas(canvas, painter, pixelsPerInch);
}

CanvasBinding::~CanvasBinding()
{
    UnbindCanvas(canvas);
}
