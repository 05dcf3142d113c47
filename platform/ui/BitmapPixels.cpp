/*
 * Converts a bitmap's picture to RGB888 and packs its rows into one array, empty for a null
 * picture.
 */
#include "platform/ui/BitmapPixels.h"

#include "platform/ui/CanvasBackend.h"
#include "platform/ui/Graphics.h"

#include <QImage>

std::vector<std::uint8_t> BitmapPixelsRGB(const TBitmap& bitmap)
{
    const QImage pixels = BitmapImage(bitmap).convertToFormat(QImage::Format_RGB888);
    const auto rowBytes = static_cast<std::size_t>(pixels.width()) * 3;
    std::vector<std::uint8_t> rgb;
    rgb.reserve(rowBytes * static_cast<std::size_t>(pixels.height()));
    for (int y = 0; y < pixels.height(); ++y) {
        // Qt pads rows to four bytes: 5 pixels take 16 bytes, of which 15 are copied.
        const std::uint8_t* line = pixels.constScanLine(y);
        rgb.insert(rgb.end(), line, line + rowBytes);
    }
    return rgb;
}
