#pragma once

// The two ends of a chain under test: a source of bytes a test chooses and a sink that keeps what
// is pushed to it; and a small tag-2 format with one block of hand-decoded data.

#include "audio/MMADPCM.h"
#include "audio/MMDSPObj.h"
#include "audio/MMWavOut.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// Gives its bytes in pieces as large as each pull asks, in a format of the test's choosing.
class TBytesSource : public TMMDSPComponent
{
public:
    TBytesSource() : TMMDSPComponent(nullptr) { PublishLinks(false, true); }

    void BufferLoad(PWaveHdr Header, bool& More) override
    {
        const std::size_t n = std::min<std::size_t>(Header->dwBufferLength, Data.size() - taken);
        std::memcpy(Header->lpData, Data.data() + taken, n);
        taken += n;
        Header->dwBytesRecorded = std::uint32_t(n);
        More = taken < Data.size();
    }

    void Give(Bytes data)
    {
        Data = std::move(data);
        taken = 0;
    }

private:
    Bytes Data;
    std::size_t taken = 0;
};

// A tag-2 format written field by field, mono, with blocks of 9 bytes and 6 samples.
inline TADPCMWaveFormat MSFormat(int channels)
{
    TADPCMWaveFormat f{};
    f.wfx = {2, std::uint16_t(channels), 8000, 4000, std::uint16_t(9 * channels), 4, 32};
    f.wSamplesPerBlock = 6;
    f.wNumCoef = 7;
    const TADPCMCoefSet pairs[7] = {{256, 0}, {512, -256}, {0, 0},     {192, 64},
                                    {240, 0}, {460, -208}, {392, -232}};
    std::memcpy(f.aCoef, pairs, sizeof pairs);
    return f;
}

// Predictor 0, delta 16, sample 1 = 1000 (0x03E8), sample 2 = -300 (0xFED4); codes 1, 2, -1, -8
// give 1016, 1048, 1032 and 904.
inline const Bytes MonoBlock = {0, 16, 0, 0xE8, 0x03, 0xD4, 0xFE, 0x12, 0xF8};

// Keeps every byte pushed to it.
class TBytesSink : public TMMDSPComponent
{
public:
    TBytesSink() : TMMDSPComponent(nullptr) { PublishLinks(true, false); }

    void BufferReady(PWaveHdr Header) override
    {
        Data.insert(Data.end(), Header->lpData, Header->lpData + Header->dwBytesRecorded);
    }

    Bytes Data;
};

// Pulls one buffer of Size bytes from Component as a wave output does, through a block's header.
inline Bytes PullBuffer(TMMDSPComponent& Component, std::size_t Size, bool& More)
{
    TMMWaveBlock block{};
    Bytes buffer(Size);
    block.Header.lpData = reinterpret_cast<char*>(buffer.data());
    block.Header.dwBufferLength = std::uint32_t(Size);
    More = true;
    Component.BufferLoad(&block.Header, More);
    buffer.resize(block.Header.dwBytesRecorded);
    return buffer;
}
