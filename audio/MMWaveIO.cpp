#include "audio/MMWaveIO.h"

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
