#pragma once

#include "platform/ui/Graphics.h"

#include <array>
#include <cstdint>
#include <vector>

// A device-independent bitmap: pixels whose bytes their owner writes itself, laid out as the
// platform's device-independent bitmaps lay them out, so that code written against that layout
// runs unchanged: 8 bits a pixel (an index into the colour table) or 24 (blue, green, red), each
// row padded to whole 32-bit words, the bottom row first. Nothing else draws on it; CopyTo shows
// it on a canvas in one block transfer. It starts black.
class TDIBSection
{
public:
    // Width and height below 1 become 1; a depth other than 8 becomes 24.
    TDIBSection(int Width, int Height, int BitsPerPixel);

    int Width() const { return width; }
    int Height() const { return height; }
    int BitsPerPixel() const { return bitsPerPixel; }
    // The bytes of one row, padding included.
    int Stride() const { return stride; }
    std::uint8_t* Bits() { return bits.data(); }
    const std::uint8_t* Bits() const { return bits.data(); }

    // At 8 bits, the colour each index shows; every entry starts black.
    void SetColorTable(const std::array<TColor, 256>& Table) { colorTable = Table; }

    // Copies the Width x Height pixels whose top-left is (SourceX, SourceY), rows counted from the
    // top, onto the canvas at (X, Y); what lies outside the bitmap is left out.
    void CopyTo(TCanvas& Canvas, int X, int Y, int Width, int Height, int SourceX, int SourceY) const;

private:
    int width;
    int height;
    int bitsPerPixel;
    int stride;
    std::vector<std::uint8_t> bits;
    std::array<TColor, 256> colorTable{};
};
