/*
 * Cuts strips into equally sized bitmaps and paints them pixel by pixel, skipping each one's
 * transparent colour. Adding and clearing both end in Change, which calls the listeners at once
 * or, during an update, leaves a mark for the outermost EndUpdate. A new size goes through Clear,
 * so it notifies too.
 */
#include "platform/ui/ImgList.h"

#include <optional>

namespace {
constexpr int ShapeLuminanceLimit = 192;

// Red is in the low byte. Pure green gives 59 * 255 / 100 = 150 and is in the shape; yellow gives
// 226 and is not.
bool InShape(TColor colour)
{
    const int red = colour & 0xFF;
    const int green = (colour >> 8) & 0xFF;
    const int blue = (colour >> 16) & 0xFF;
    return (30 * red + 59 * green + 11 * blue) / 100 < ShapeLuminanceLimit;
}
} // namespace

TCustomImageList::~TCustomImageList()
{
    // The pictures still exist during this call, since members are destroyed after the
    // destructor's body.
    listeners.Call(true);
}

void TCustomImageList::SetWidth(int value)
{
    SetSize(value, height);
}

void TCustomImageList::SetHeight(int value)
{
    SetSize(width, value);
}

void TCustomImageList::SetSize(int newWidth, int newHeight)
{
    if (newWidth == width && newHeight == height)
        return;
    width = newWidth;
    height = newHeight;
    Clear();
}

void TCustomImageList::Clear()
{
    images.clear();
    Change();
}

void TCustomImageList::AddMasked(const TBitmap& strip, TColor maskColor)
{
    if (strip.Height() >= height) {
        // A strip 40 wide with pictures 16 wide gives two, at 0 and 16; the last 8 columns are
        // dropped.
        for (int left = 0; left + width <= strip.Width(); left += width) {
            auto image = std::make_unique<TBitmap>();
            image->SetSize(width, height);
            image->Canvas().CopyRect(Rect(0, 0, width, height), strip.Canvas(),
                                     Rect(left, 0, left + width, height));
            image->SetTransparent(true);
            image->SetTransparentColor(maskColor);
            images.push_back(std::move(image));
        }
    }
    Change();
}

const TBitmap* TCustomImageList::Image(int index) const
{
    return index >= 0 && index < Count() ? images[static_cast<size_t>(index)].get() : nullptr;
}

// Pixel by pixel: a picture is small, and the canvas writes a bitmap's pixels directly.
void TCustomImageList::Draw(TCanvas& canvas, int x, int y, int index, bool enabled) const
{
    const TBitmap* image = Image(index);
    if (!image)
        return;
    // Every shown pixel in its own colour, or with an ink every pixel of the shape in the ink.
    const auto drawPixels = [&](int offset, std::optional<TColor> ink) {
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column) {
                const TColor colour = image->Canvas().Pixels(column, row);
                if (colour == image->TransparentColor() || (ink && !InShape(colour)))
                    continue;
                canvas.SetPixels(x + offset + column, y + offset + row, ink.value_or(colour));
            }
    };
    if (enabled) {
        drawPixels(0, std::nullopt);
        return;
    }
    // The highlight goes first so that the shadow covers it where the two overlap.
    drawPixels(1, ColorToRGB(clBtnHighlight));
    drawPixels(0, ColorToRGB(clBtnShadow));
}

void TCustomImageList::EndUpdate()
{
    if (--updating == 0 && changedWhileUpdating) {
        // Cleared before the call, so a change a listener makes within its own update pair is
        // marked afresh.
        changedWhileUpdating = false;
        listeners.Call(false);
    }
}

void TCustomImageList::Change()
{
    if (updating > 0)
        changedWhileUpdating = true;
    else
        listeners.Call(false);
}
