#pragma once

// Colour reduction of true-colour pictures to at most 256 palette entries, on raw pixel buffers:
// the GIF writer needs one index per pixel and the palette those indices point into.

#include <array>
#include <cstdint>
#include <vector>

enum TReductionMethod
{
    rdPopularity,
    rdMedianCut,
    rdFixed784,
    rdFixed666,
    rdChannelTriplet,
    rdGrayscale
};

struct TRGBEntry
{
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const TRGBEntry&) const = default;
};

// A picture of width x height pixels, three bytes (red, green, blue) a pixel, top row first.
struct TTrueColorPixels
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// A picture of one palette index a pixel, top row first, each index below 2^bitsPerPixel (1, 4
// or 8). usedColors counts the entries the reduction filled; the palette always has 256, the rest
// padding.
struct TPalettePixels
{
    int width = 0;
    int height = 0;
    int bitsPerPixel = 8;
    int usedColors = 0;
    std::array<TRGBEntry, 256> palette{};
    std::vector<std::uint8_t> indices;
};

TPalettePixels ReduceColors(const TTrueColorPixels& source, TReductionMethod method);

// A palette picture asked for again at 8 bits stays as it is, except that grey scale always
// converts: the caller wants grey, not merely 256 colours.
TPalettePixels ConvertToPaletteDib(const TPalettePixels& source, TReductionMethod method);
