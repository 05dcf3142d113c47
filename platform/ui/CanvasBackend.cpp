/*
 * Lends a painter to a canvas for a while, and makes copies of pictures with one colour cleared to
 * transparent. Binding ends the canvas's own painting before it points the canvas at the lent
 * painter; unbinding only drops that pointer. ShownImage and WithoutBottomLeftColour choose the
 * colour and leave the pixel work to WithoutColour.
 */
#include "platform/ui/CanvasBackend.h"

#include "platform/ui/CanvasImpl.h"
#include "platform/ui/ColorConversion.h"

#include <QImage>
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

QImage WithoutColour(const QImage& image, TColor colour)
{
    // Alpha is masked off on both sides of the comparison, so 0xFFFF00FF and 0x00FF00FF both match
    // the key 0xFF00FF.
    const QRgb key = ToQRgb(ColorToRGB(colour)) & 0xFFFFFF;
    QImage shown = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if ((shown.pixel(x, y) & 0xFFFFFF) == key)
                shown.setPixel(x, y, 0);
    return shown;
}

QImage WithoutBottomLeftColour(const QImage& image)
{
    return WithoutColour(image, FromQRgb(image.pixel(0, image.height() - 1)));
}

QImage ShownImage(const TBitmap& bitmap)
{
    const QImage& image = BitmapImage(bitmap);
    if (!bitmap.Transparent() || image.isNull())
        return image;
    return WithoutColour(image, bitmap.TransparentColor());
}
