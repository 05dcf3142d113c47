/*
 * Builds bitmap headers with their colour tables, measures them in bytes, and supplies the fixed
 * palette with a nearest-colour search. CreateBitmapInfo sizes its image through ScanLineSize, and
 * the header it fills carries the fields DIBTotalSize adds up. Nothing here keeps state between
 * calls.
 */
#include "audio/MMDIB.h"

#include <cstdint>
#include <new>

namespace {

// The 16 standard colours as (red, green, blue).
struct TRGB
{
    std::uint8_t Red, Green, Blue;
};

constexpr TRGB StandardColors[16] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                     {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                     {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                     {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

// The system palette's static entries on a screen without a palette of its own.
constexpr TRGB LowStaticColors[10] = {{0, 0, 0},       {128, 0, 0},    {0, 128, 0},   {128, 128, 0},
                                      {0, 0, 128},     {128, 0, 128},  {0, 128, 128}, {192, 192, 192},
                                      {192, 220, 192}, {166, 202, 240}};
constexpr TRGB HighStaticColors[10] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},
                                       {0, 255, 0},     {255, 255, 0},   {0, 0, 255},     {255, 0, 255},
                                       {0, 255, 255},   {255, 255, 255}};
constexpr int HighStaticStart = 246;

PALETTEENTRY Entry(const TRGB& Color)
{
    return {Color.Red, Color.Green, Color.Blue, 0};
}

} // namespace

std::int64_t ScanLineSize(std::int64_t Width, int Bits)
{
    // Adding 31 before clearing the low five bits rounds up to a multiple of 32: 5 pixels of 24
    // bits are 120 bits, 151 after the addition, 128 after the mask, so 16 bytes.
    return ((Width * Bits + 31) & ~std::int64_t(31)) / 8;
}

std::unique_ptr<TBitmapInfo> CreateBitmapInfo(int Bits, int Orientation, int Width, bool WithImageSize,
                                              int Height)
{
    Width = Width < 1 ? 1 : Width;
    Height = Height < 1 ? 1 : Height;
    if (Bits > 8 && Bits != 24)
        Bits = 24;
    // Worked out in 64 bits, so that a size beyond the header's 32-bit field is noticed below
    // instead of wrapping.
    const std::int64_t imageSize = WithImageSize ? ScanLineSize(Width, Bits) * Height : 0;
    if (imageSize > UINT32_MAX)
        return nullptr;
    std::unique_ptr<TBitmapInfo> info(new (std::nothrow) TBitmapInfo{});
    if (!info)
        return nullptr;
    // The structure's own allocation reports failure as null, the vector's by throwing; both end
    // as an empty result.
    try {
        info->Image.resize(static_cast<std::size_t>(imageSize));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    BITMAPINFOHEADER& header = info->Header;
    header.biSize = BitmapInfoHeaderSize;
    header.biWidth = Width;
    header.biHeight = Height * Orientation;
    header.biPlanes = 1;
    header.biBitCount = static_cast<std::uint16_t>(Bits);
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<std::uint32_t>(imageSize);
    header.biClrUsed = Bits == 4 ? 16 : Bits == 8 ? 256 : 0;
    for (std::uint32_t i = 0; i < header.biClrUsed; ++i) {
        const TRGB& color = StandardColors[i % 16];
        // The table stores blue first, so red and blue change places here.
        info->Colors[i] = {color.Blue, color.Green, color.Red, 0};
    }
    return info;
}

std::uint32_t DIBTotalSize(const BITMAPINFOHEADER& Header)
{
    // A 10 x 10 bitmap of 8 bits created with its image size gives 40 + 120 + 4 * 256 = 1184.
    return Header.biSize + Header.biSizeImage + 4 * Header.biClrUsed;
}

TLogPalette CreateSystemPalette()
{
    TLogPalette palette;
    for (int i = 0; i < 10; ++i) {
        palette.palPalEntry[i] = Entry(LowStaticColors[i]);
        palette.palPalEntry[HighStaticStart + i] = Entry(HighStaticColors[i]);
    }
    return palette;
}

int NearestPaletteIndex(const TLogPalette& Palette, TColor Color)
{
    const TColor rgb = ColorToRGB(Color);
    const int red = rgb & 0xFF;
    const int green = (rgb >> 8) & 0xFF;
    const int blue = (rgb >> 16) & 0xFF;
    int nearest = 0;
    int nearestDistance = INT32_MAX;
    for (int i = 0; i < Palette.palNumEntries; ++i) {
        const PALETTEENTRY& entry = Palette.palPalEntry[i];
        const int dr = entry.peRed - red;
        const int dg = entry.peGreen - green;
        const int db = entry.peBlue - blue;
        const int distance = dr * dr + dg * dg + db * db;
        // Only a strictly smaller distance replaces the choice, so black finds entry 0 of the
        // system palette and not the black entries from 10 on. The largest distance, 3 * 255 * 255
        // = 195075, fits an int easily.
        if (distance < nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    return nearest;
}
