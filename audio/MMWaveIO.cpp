#include "audio/MMWaveIO.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

int WaveFormatSize(const TWaveFormatEx* Format)
{
    if (Format == nullptr)
        return 0;
    if (Format->wFormatTag == WAVE_FORMAT_PCM)
        return sizeof(TWaveFormatEx);
    return static_cast<int>(sizeof(TWaveFormatEx)) + Format->cbSize;
}

TWaveFormatCopy CopyWaveFormat(const TWaveFormatEx* Format)
{
    if (Format == nullptr)
        return nullptr;
    const int size = WaveFormatSize(Format);
    TWaveFormatCopy copy(static_cast<TWaveFormatEx*>(GlobalAllocPtrZero(size)));
    std::memcpy(copy.get(), Format, size);
    if (copy->wFormatTag == WAVE_FORMAT_PCM)
        copy->cbSize = 0;
    return copy;
}

namespace {

// a x b / c to the nearest integer, halves up; a divisor of 0, which only a broken format has,
// gives 0 rather than a fault.
std::uint64_t MulDivRounded(std::uint64_t a, std::uint64_t b, std::uint64_t c)
{
    if (c == 0)
        return 0;
    const std::uint64_t product = a * b;
    return product / c + 2 * (product % c) / c;
}

std::uint32_t Saturated(std::uint64_t Value)
{
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(Value, UINT32_MAX));
}

// Up to the next whole frame.
std::uint32_t WholeFrames(const TWaveFormatEx& Format, std::uint64_t Bytes)
{
    const std::uint64_t block = Format.nBlockAlign;
    if (block > 1)
        Bytes = (Bytes + block - 1) / block * block;
    return Saturated(Bytes);
}

} // namespace

std::uint32_t BytesToSamples(const TWaveFormatEx& Format, std::uint32_t Bytes)
{
    return Saturated(MulDivRounded(Bytes, Format.nSamplesPerSec, Format.nAvgBytesPerSec));
}

std::uint32_t SamplesToBytes(const TWaveFormatEx& Format, std::uint32_t Samples)
{
    return WholeFrames(Format, MulDivRounded(Samples, Format.nAvgBytesPerSec, Format.nSamplesPerSec));
}

std::uint32_t MsToBytes(const TWaveFormatEx& Format, std::uint32_t Ms)
{
    return WholeFrames(Format, MulDivRounded(Ms, Format.nAvgBytesPerSec, 1000));
}

std::uint32_t BytesToMs(const TWaveFormatEx& Format, std::uint32_t Bytes)
{
    return Saturated(MulDivRounded(Bytes, 1000, Format.nAvgBytesPerSec));
}
