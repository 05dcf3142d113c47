#pragma once

// PCM formats and the bytes of their WAVE files, for tests of the components that write them.

#include "audio/MMSystem.h"
#include "tests/support/RiffBytes.h"

#include <cstdint>
#include <string>

inline TWaveFormatEx Pcm(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits)
{
    const auto block = std::uint16_t(channels * bits / 8);
    return {WAVE_FORMAT_PCM, channels, rate, rate * block, block, bits, 0};
}

// The format chunk of a PCM file, field by field.
inline std::string FormatChunk(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits)
{
    const auto block = std::uint16_t(channels * bits / 8);
    return "fmt " + Le32(16) + Le16(1) + Le16(channels) + Le32(rate) + Le32(rate * block) + Le16(block) +
           Le16(bits);
}

// The whole PCM file holding the data.
inline std::string PcmFile(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                           const std::string& data)
{
    return Riff(FormatChunk(channels, rate, bits) + Chunk("data", data));
}
