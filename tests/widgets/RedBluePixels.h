#pragma once

#include "widgets/RxGraph.h"

#include <vector>

// A one-row palette picture of red (index 0) and blue (index 1).
inline TPalettePixels RedBluePixels(std::vector<std::uint8_t> indices, int bitsPerPixel)
{
    TPalettePixels pixels;
    pixels.width = static_cast<int>(indices.size());
    pixels.height = 1;
    pixels.bitsPerPixel = bitsPerPixel;
    pixels.usedColors = 2;
    pixels.palette[0] = {255, 0, 0};
    pixels.palette[1] = {0, 0, 255};
    pixels.indices = std::move(indices);
    return pixels;
}
