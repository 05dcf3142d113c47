#pragma once

// GIF bytes written out by hand for the tests of the GIF picture.

#include "platform/ui/Graphics.h"

#include <string>

// A screen of width x height with a two-colour global table: index 0 red, index 1 blue.
inline std::string LogicalScreen(const std::string& signature, int width, int height)
{
    using namespace std::string_literals;
    return signature + std::string{static_cast<char>(width), 0, static_cast<char>(height), 0} +
           "\x80\x00\x00"s + "\xFF\x00\x00\x00\x00\xFF"s;
}

// An image descriptor at (0, 0) on the global table.
inline std::string Descriptor(int width, int height, int flags = 0)
{
    using namespace std::string_literals;
    return "\x2C\x00\x00\x00\x00"s + std::string{static_cast<char>(width), 0, static_cast<char>(height), 0} +
           std::string(1, static_cast<char>(flags));
}

// Code size 2, then the 3-bit codes clear (4), 0, 1, end (5): the pixels 0, 1.
inline const std::string pixels01("\x02\x02\x44\x0A\x00", 5);

inline std::string GraphicControl(int flags, int delay, int index)
{
    using namespace std::string_literals;
    return "\x21\xF9\x04"s + std::string{static_cast<char>(flags), static_cast<char>(delay & 0xFF),
                                         static_cast<char>(delay >> 8), static_cast<char>(index), 0};
}

inline constexpr TColor red = 0x0000FF;
inline constexpr TColor blue = 0xFF0000;
