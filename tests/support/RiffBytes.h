#pragma once

// Builds the bytes of RIFF files by hand, for tests of the readers and writers of wave files.

#include <cstdint>
#include <string>

inline std::string Le16(std::uint16_t value)
{
    return {char(value & 0xFF), char(value >> 8)};
}

inline std::string Le32(std::uint32_t value)
{
    return Le16(std::uint16_t(value & 0xFFFF)) + Le16(std::uint16_t(value >> 16));
}

// A chunk with the size its body has, or the size given, padded to an even length.
inline std::string Chunk(const std::string& id, const std::string& body, std::int64_t size = -1)
{
    const std::uint32_t declared = size < 0 ? std::uint32_t(body.size()) : std::uint32_t(size);
    return id + Le32(declared) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}

// A RIFF WAVE file around the chunks.
inline std::string Riff(const std::string& chunks)
{
    return "RIFF" + Le32(std::uint32_t(4 + chunks.size())) + "WAVE" + chunks;
}
