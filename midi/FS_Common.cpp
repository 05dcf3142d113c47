#include "midi/FS_Common.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

TColor ScaleColor(TColor colour, double factor)
{
    // Unsigned negation: a colour read from a file may be the smallest integer, which has no absolute
    // value as an int.
    const uint32_t magnitude =
        colour < 0 ? 0u - static_cast<uint32_t>(colour) : static_cast<uint32_t>(colour);
    const uint32_t rgb = magnitude & 0xFFFFFF;
    TColor result = 0;
    for (int shift : {0, 8, 16}) {
        const double scaled = std::nearbyint(((rgb >> shift) & 0xFF) * factor);
        // A negative factor would otherwise carry into the neighbouring channel.
        result |= static_cast<int>(std::clamp(scaled, 0.0, 255.0)) << shift;
    }
    return result;
}
