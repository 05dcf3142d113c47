/*
 * Keeps a pixel buffer in memory and converts the requested part of it into a temporary QImage
 * that is drawn onto a canvas in one call.
 */
#include "platform/ui/DIBSection.h"

#include "platform/ui/CanvasImpl.h"
#include "platform/ui/ColorConversion.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

// The initializers build on one another, so the members must stay declared in this order: stride
// needs the corrected width and depth, and bits needs stride. At 24 bits a width of 5 takes 15
// bytes, and (15 + 3) & ~3 gives a stride of 16.
TDIBSection::TDIBSection(int Width, int Height, int BitsPerPixel)
    : width(std::max(1, Width)), height(std::max(1, Height)), bitsPerPixel(BitsPerPixel == 8 ? 8 : 24),
      stride((width * (bitsPerPixel / 8) + 3) & ~3),
      bits(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height))
{
}

void TDIBSection::CopyTo(TCanvas& Canvas, int X, int Y, int Width, int Height, int SourceX, int SourceY) const
{
    // Only the part that lies inside the bitmap is copied, at the place it has on the canvas.
    const int left = std::max(SourceX, 0);
    const int top = std::max(SourceY, 0);
    const int right = std::min(SourceX + Width, width);
    const int bottom = std::min(SourceY + Height, height);
    QPainter* painter = Canvas.impl->Painter();
    if (!painter || left >= right || top >= bottom)
        return;
    QImage shown(right - left, bottom - top, QImage::Format_RGB32);
    for (int y = top; y < bottom; ++y) {
        // y counts from the top while the buffer starts with the bottom row, so y = 0 reads row
        // height - 1.
        const std::uint8_t* row = bits.data() + static_cast<std::size_t>(height - 1 - y) * stride;
        auto* line = reinterpret_cast<QRgb*>(shown.scanLine(y - top));
        for (int x = left; x < right; ++x) {
            if (bitsPerPixel == 8) {
                line[x - left] = ToQRgb(colorTable[row[x]]);
            } else {
                const std::uint8_t* pixel = row + 3 * x;
                line[x - left] = qRgb(pixel[2], pixel[1], pixel[0]);
            }
        }
    }
    painter->drawImage(QPoint(X + left - SourceX, Y + top - SourceY), shown);
}
