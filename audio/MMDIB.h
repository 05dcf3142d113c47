#pragma once

// Device-independent bitmap headers and the system palette, for the DIB canvas and for pictures
// stored in wave files.

#include "platform/ui/Graphics.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// The header of a device-independent bitmap, field for field as files store it.
struct BITMAPINFOHEADER
{
    std::uint32_t biSize = 0;
    std::int32_t biWidth = 0;
    // Positive for a bitmap stored bottom row first, negative for one stored top row first.
    std::int32_t biHeight = 0;
    std::uint16_t biPlanes = 0;
    std::uint16_t biBitCount = 0;
    std::uint32_t biCompression = 0;
    std::uint32_t biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0;
    std::uint32_t biClrImportant = 0;
};

// Uncompressed pixels.
constexpr std::uint32_t BI_RGB = 0;
// The size a header says it has.
constexpr std::uint32_t BitmapInfoHeaderSize = 40;

struct RGBQUAD
{
    std::uint8_t rgbBlue = 0;
    std::uint8_t rgbGreen = 0;
    std::uint8_t rgbRed = 0;
    std::uint8_t rgbReserved = 0;
};

// A header, its colour table of 256 entries and, when asked for, room for the image.
struct TBitmapInfo
{
    BITMAPINFOHEADER Header;
    std::array<RGBQUAD, 256> Colors;
    std::vector<std::uint8_t> Image;
};

// Which way round the rows of a bitmap are stored.
constexpr int DIBBottomUp = 1;
constexpr int DIBTopDown = -1;

// The bytes a row of Width pixels of Bits bits takes: whole 32-bit words.
std::int64_t ScanLineSize(std::int64_t Width, int Bits);

// A zero-filled header for a Width x Height bitmap (sizes below 1 taken as 1; a depth above 8
// other than 24 taken as 24), its colour table filled with the 16 standard colours repeated over
// the colours a depth of 4 or 8 bits uses. Nothing when the image would not fit in memory or in
// the header's 32-bit image size.
std::unique_ptr<TBitmapInfo> CreateBitmapInfo(int Bits, int Orientation, int Width, bool WithImageSize,
                                              int Height);

// Header, image and colour table together, in bytes.
std::uint32_t DIBTotalSize(const BITMAPINFOHEADER& Header);

struct PALETTEENTRY
{
    std::uint8_t peRed = 0;
    std::uint8_t peGreen = 0;
    std::uint8_t peBlue = 0;
    std::uint8_t peFlags = 0;
};

constexpr std::uint16_t PaletteVersion = 0x300;

struct TLogPalette
{
    std::uint16_t palVersion = PaletteVersion;
    std::uint16_t palNumEntries = 256;
    std::array<PALETTEENTRY, 256> palPalEntry;
};

// The 20 colours every palette keeps, at entries 0 to 9 and 246 to 255, the rest black. The
// screen here is never palette-based, so they are the fixed ones.
TLogPalette CreateSystemPalette();

// The index of the palette's entry nearest to the colour (a system colour taken as the colour it
// stands for), the lowest of equally near ones.
int NearestPaletteIndex(const TLogPalette& Palette, TColor Color);
