#pragma once

// Colour reduction of true-colour pictures to at most 256 palette entries, on raw pixel buffers:
// the GIF writer needs one index per pixel and the palette those indices point into. The same
// buffers also become BMP files, with a palette or in true colour.

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

// A picture whose pixels or file do not hold together.
class EInvalidGraphic : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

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

// Tells the user that what was asked of a picture is not implemented, in an information box, with
// the cursor back to the arrow, then ends the operation silently (EAbort).
[[noreturn]] void ShowNotImplemented();

// The picture at 1, 4 or 8 bits per pixel. A palette picture already at that depth stays as it
// is, except that grey scale always converts: the caller wants grey, not merely the depth. Other
// pictures go through true colour: to 8 bits by the method, to 1 and 4 bits onto the nearest of
// black and white or of the sixteen standard colours. Pixels that do not fill their picture
// raise EInvalidGraphic; other depths are not implemented (ShowNotImplemented).
TPalettePixels ConvertToPaletteDepth(const std::variant<TPalettePixels, TTrueColorPixels>& source, int bits,
                                     TReductionMethod method);
// The same as the bytes of a BMP file: a 14-byte file header, a 40-byte information header, a
// palette of 2^bits entries (blue, green, red, 0) and the rows bottom first, each padded to
// 4 bytes.
std::string ConvertToPaletteDib(const std::variant<TPalettePixels, TTrueColorPixels>& source, int bits,
                                TReductionMethod method);
// A true-colour picture as the bytes of a 24-bit BMP file: the two headers without a palette, then
// the rows bottom first, three bytes a pixel (blue, green, red), each row padded to 4 bytes. Both
// resolution fields take pixelsPerMetre, which tells a viewer the picture's printed size. Pixels
// that do not fill their picture raise EInvalidGraphic.
std::string TrueColorDib(const TTrueColorPixels& source, int pixelsPerMetre);
