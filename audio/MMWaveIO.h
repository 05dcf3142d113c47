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
