#pragma once

// RIFF bytes written out by hand: little-endian 32-bit values, chunks and animated cursor forms.

#include <cstdint>
#include <initializer_list>
#include <string>

inline std::string Dwords(std::initializer_list<std::uint32_t> values)
{
    std::string out;
    for (std::uint32_t v : values)
        out += std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF),
                           static_cast<char>(v >> 16 & 0xFF), static_cast<char>(v >> 24)};
    return out;
}

// A chunk with its length, padded to an even length.
inline std::string Chunk(const std::string& id, const std::string& data)
{
    return id + Dwords({static_cast<std::uint32_t>(data.size())}) + data +
           (data.size() % 2 ? std::string(1, '\0') : std::string());
}

// An animated cursor file of the chunks.
inline std::string Form(const std::string& chunks)
{
    return "RIFF" + Dwords({static_cast<std::uint32_t>(chunks.size() + 4)}) + "ACON" + chunks;
}
