#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// A sound ready for the output device: whole interleaved frames of linear PCM, 8-bit samples
// unsigned and 16-bit samples signed little-endian, as a RIFF WAVE file holds them.
struct TWaveSound
{
    int Channels = 0;
    int SampleRate = 0;
    int BitsPerSample = 0;
    std::vector<std::uint8_t> Samples;

    int FrameBytes() const { return Channels * BitsPerSample / 8; }
    std::size_t FrameCount() const { return Samples.size() / std::size_t(FrameBytes()); }
};

// Reads a RIFF WAVE file's bytes. Only uncompressed PCM of 8 or 16 bits in one or two channels is
// taken; a chunk that claims more bytes than the file holds, a format block that contradicts
// itself or a sound without a single frame makes it false, and the sound is then left empty.
bool ParseWave(std::string_view bytes, TWaveSound& sound);
