#pragma once

// The records in which the audio kit describes wave data and hands buffers from element to element
// and to the devices, laid out as wave files and buffer blocks store them.

#include <cstdint>

// Format tag of plain PCM data.
constexpr std::uint16_t WAVE_FORMAT_PCM = 1;

// A wave format as a wave file's format chunk stores it: 18 bytes, little-endian, with no padding,
// followed in memory by cbSize bytes that a compressed format adds. A copy of a format is therefore
// always made with its extra bytes (CopyWaveFormat), never by assigning the record.
#pragma pack(push, 1)
struct TWaveFormatEx
{
    std::uint16_t wFormatTag;
    std::uint16_t nChannels;
    std::uint32_t nSamplesPerSec;
    std::uint32_t nAvgBytesPerSec;
    // The bytes of one frame: a sample of every channel.
    std::uint16_t nBlockAlign;
    std::uint16_t wBitsPerSample;
    std::uint16_t cbSize;
};
#pragma pack(pop)
static_assert(sizeof(TWaveFormatEx) == 18);
using PWaveFormatEx = TWaveFormatEx*;

// The states of a wave header that a device reports in dwFlags.
constexpr std::uint32_t WHDR_DONE = 0x01;
constexpr std::uint32_t WHDR_PREPARED = 0x02;
constexpr std::uint32_t WHDR_BEGINLOOP = 0x04;
constexpr std::uint32_t WHDR_ENDLOOP = 0x08;
constexpr std::uint32_t WHDR_INQUEUE = 0x10;

// The header at the start of every buffer block: 32 bytes, so that the kit's descriptor that
// follows it and the data after that keep their places in the block. Along the chain only lpData
// and dwBytesRecorded (the valid bytes) count; the device also uses the length, flags and loops.
struct TWaveHdr
{
    char* lpData;
    std::uint32_t dwBufferLength;
    std::uint32_t dwBytesRecorded;
    std::uint32_t dwUser;
    std::uint32_t dwFlags;
    std::uint32_t dwLoops;
    // The device driver's own word; the kit never reads it.
    std::uint32_t reserved;
};
static_assert(sizeof(TWaveHdr) == 32);
using PWaveHdr = TWaveHdr*;
