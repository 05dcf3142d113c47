#include "audio/MMACMSup.h"

#include "audio/MMACM.h"

#include <cstring>

namespace {

// The bytes of a format before cbSize.
constexpr std::size_t FormatBytesBeforeExtra = 16;

} // namespace

bool FormatsDiffer(const TWaveFormatEx* A, const TWaveFormatEx* B)
{
    return A != nullptr && B != nullptr &&
           (A->wFormatTag != B->wFormatTag || A->wBitsPerSample != B->wBitsPerSample ||
            A->nChannels != B->nChannels || A->nSamplesPerSec != B->nSamplesPerSec);
}

void GetPCMEquivalent(const TWaveFormatEx* Format, TWaveFormatEx& Pcm)
{
    Pcm = TWaveFormatEx{};
    if (Format == nullptr)
        return;
    if (Format->wFormatTag == WAVE_FORMAT_PCM) {
        std::memcpy(&Pcm, Format, FormatBytesBeforeExtra);
        return;
    }
    TWaveFormatEx suggestion{};
    if (acmFormatSuggestPCM(*Format, suggestion) && acmStreamQuery(*Format, suggestion))
        std::memcpy(&Pcm, &suggestion, FormatBytesBeforeExtra);
}

bool CanConvert(const TWaveFormatEx* Source, const TWaveFormatEx* Dest, TMMConvertQuality Quality)
{
    (void)Quality;
    if (Source == nullptr)
        return false;
    if (!FormatsDiffer(Source, Dest))
        return true;
    return acmStreamQuery(*Source, *Dest);
}
