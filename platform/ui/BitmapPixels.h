#pragma once

#include <cstdint>
#include <vector>

class TBitmap;

// The bitmap's picture as image file writers take it: row by row from the top, three bytes (red,
// green, blue) to a pixel. A see-through pixel reads as black.
std::vector<std::uint8_t> BitmapPixelsRGB(const TBitmap& bitmap);
