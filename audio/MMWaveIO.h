#pragma once

// Wave formats as the kit keeps them: each copy of a format holds exactly the bytes the format
// takes, its extra bytes included.

#include "audio/MMSystem.h"
#include "audio/MMUtils.h"

#include <memory>
#include <string>

using TWaveFormatCopy = std::unique_ptr<TWaveFormatEx, TGlobalFree>;

// The bytes a format takes: 0 for none, the bare record for PCM whatever its cbSize says, else the
// record and its cbSize extra bytes.
int WaveFormatSize(const TWaveFormatEx* Format);
// A zero-filled block of WaveFormatSize bytes holding the format; a PCM copy has cbSize 0. None for
// none.
TWaveFormatCopy CopyWaveFormat(const TWaveFormatEx* Format);

// The name of the format's tag, "Unknown" for a tag the kit does not know and for no format.
std::string GetFormatTagName(const TWaveFormatEx* Format);
// Rate, bits and channels as "11.025 kHz, 8 Bit, Mono"; "Unknown" for no format.
std::string GetFormatDescription(const TWaveFormatEx* Format);
