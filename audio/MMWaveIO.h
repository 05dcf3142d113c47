#pragma once

// Wave formats as the kit keeps them: each copy of a format holds exactly the bytes the format
// takes, its extra bytes included.

#include "audio/MMSystem.h"
#include "audio/MMUtils.h"

#include <memory>

using TWaveFormatCopy = std::unique_ptr<TWaveFormatEx, TGlobalFree>;

// The bytes a format takes: 0 for none, the bare record for PCM whatever its cbSize says, else the
// record and its cbSize extra bytes.
int WaveFormatSize(const TWaveFormatEx* Format);
// A zero-filled block of WaveFormatSize bytes holding the format; a PCM copy has cbSize 0. None for
// none.
TWaveFormatCopy CopyWaveFormat(const TWaveFormatEx* Format);

// Conversions between bytes, sample frames and milliseconds of a format, each a multiply-divide
// through 64 bits rounded to the nearest integer (halves up); a result in bytes is rounded up to a
// whole frame. A result beyond 32 bits gives 0xFFFFFFFF, which no caller takes for a real count.
std::uint32_t BytesToSamples(const TWaveFormatEx& Format, std::uint32_t Bytes);
std::uint32_t SamplesToBytes(const TWaveFormatEx& Format, std::uint32_t Samples);
std::uint32_t MsToBytes(const TWaveFormatEx& Format, std::uint32_t Ms);
std::uint32_t BytesToMs(const TWaveFormatEx& Format, std::uint32_t Bytes);
