/*
 * Each bitmap holds its picture in one QImage, to which its canvas keeps a plain pointer.
 * Operations replace the contents of that QImage rather than the object, so the pointer stays
 * valid. EndPainting comes before such a change because a QPainter must not be active on an image
 * being replaced; the next drawing call makes a new painter.
 */
#include "platform/ui/CanvasBackend.h"
#include "platform/ui/CanvasImpl.h"
#include "platform/ui/ColorConversion.h"
#include "platform/ui/Graphics.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <algorithm>

namespace {

// The program's own pictures are PNG, which the toolkit reads itself. Read as PNG, they load none
// of the picture-format plugins; asked to tell the format from the bytes, the toolkit would load
// every plugin to ask each whether it knows them.
QImage DecodeImage(std::string_view bytes)
{
    constexpr std::string_view pngSignature{"\x89PNG\r\n\x1a\n", 8};
    // The bytes are not copied, so they must stay alive until read() returns.
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (bytes.starts_with(pngSignature)) {
        reader.setFormat("png");
        reader.setAutoDetectImageFormat(false);
    }
    return reader.read();
}

} // namespace

TBitmap::TBitmap() : image(std::make_unique<QImage>())
{
    canvas.impl->image = image.get();
}

TBitmap::~TBitmap() = default;

int TBitmap::Width() const
{
    return image->width();
}

int TBitmap::Height() const
{
    return image->height();
}

void TBitmap::SetSize(int width, int height)
{
    // If either side is 0 the picture becomes null and both sides read 0: SetSize(5, 0) leaves 0
    // by 0.
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == Width() && height == Height())
        return;
    canvas.impl->EndPainting();
    QImage resized;
    if (width > 0 && height > 0) {
        resized = QImage(width, height, QImage::Format_RGB32);
        // A new QImage holds undefined pixels. Growing from 10 to 15 columns shows the brush
        // colour in the five on the right; shrinking cuts off the right and bottom.
        resized.fill(ToQColor(canvas.Brush().Color()));
        if (!image->isNull()) {
            QPainter painter(&resized);
            painter.drawImage(0, 0, *image);
        }
    }
    *image = std::move(resized);
}

void TBitmap::SetPixelsRGB(int width, int height, const std::uint8_t* rgb)
{
    canvas.impl->EndPainting();
    if (width <= 0 || height <= 0) {
        *image = QImage();
        return;
    }
    QImage pixels(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // The source is packed without row padding, while QImage rows are found through scanLine.
        auto* line = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        for (int x = 0; x < width; ++x, rgb += 3)
            line[x] = qRgb(rgb[0], rgb[1], rgb[2]);
    }
    *image = std::move(pixels);
}

bool TBitmap::LoadFromImageBytes(std::string_view bytes)
{
    const QImage decoded = DecodeImage(bytes);
    // A failed load keeps the old picture.
    if (decoded.isNull())
        return false;
    canvas.impl->EndPainting();
    // Opaque pictures take the format of every other bitmap, which the canvas draws on directly;
    // transparent ones the format Qt composes fastest.
    *image = decoded.convertToFormat(decoded.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                               : QImage::Format_RGB32);
    return true;
}

void TBitmap::Assign(const TBitmap& source)
{
    canvas.impl->EndPainting();
    *image = *source.image;
    // The canvas's pen, brush and font are not copied.
    transparent = source.transparent;
    transparentColor = source.transparentColor;
}

void TBitmap::AssignMask(const TBitmap& source, TColor ground, TColor inkColor, TColor groundColor)
{
    canvas.impl->EndPainting();
    QImage mask = source.image->convertToFormat(QImage::Format_RGB32);
    // The top byte is masked off so that only red, green and blue are compared: with a white
    // ground the key is FFFFFF, white pixels become groundColor and all others inkColor.
    const QRgb key = ToQRgb(ColorToRGB(ground)) & 0xFFFFFF;
    const QRgb ink = ToQRgb(ColorToRGB(inkColor));
    const QRgb rest = ToQRgb(ColorToRGB(groundColor));
    for (int y = 0; y < mask.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(mask.scanLine(y));
        for (int x = 0; x < mask.width(); ++x)
            line[x] = (line[x] & 0xFFFFFF) == key ? rest : ink;
    }
    *image = std::move(mask);
}

void TBitmap::Clear()
{
    canvas.impl->EndPainting();
    if (image->isNull())
        return;
    // RGB32 cannot hold transparency, so the format changes here, and later drawing goes through
    // the painter instead of straight into the pixels.
    if (image->format() != QImage::Format_ARGB32_Premultiplied)
        *image = QImage(image->size(), QImage::Format_ARGB32_Premultiplied);
    image->fill(Qt::transparent);
}

void TBitmap::AssignMirrored(const TBitmap& source)
{
    // Left and right change places; unlike Assign, this leaves the transparency settings alone.
    canvas.impl->EndPainting();
    *image = source.image->mirrored(true, false);
}

const QImage& BitmapImage(const TBitmap& bitmap)
{
    return *bitmap.image;
}

void SetBitmapImage(TBitmap& bitmap, const QImage& image)
{
    // Emptied first, which ends any painting on the old picture.
    bitmap.SetSize(0, 0);
    *bitmap.image = image.convertToFormat(QImage::Format_RGB32);
}

void WatchCanvasDrawing(TCanvas& canvas, std::function<void()> drawn)
{
    // Called when a drawing call fetches the canvas's own painter, so before the pixels change.
    canvas.impl->drawn = std::move(drawn);
}
