/*
 * Holds the format comparisons and the conversion chain that the converter components run on.
 * CreateChain checks both formats and sets up the buffers. Each conversion then appends new source
 * bytes to those left over, decodes ADPCM to 16-bit PCM, and adjusts rate, bits or channels if the
 * result still differs from the destination. Output, Produced and Read describe the latest
 * conversion only, so a caller must take the output before converting again.
 */
#include "audio/MMACMSup.h"

#include "audio/MMACM.h"
#include "audio/MMPCMSup.h"

#include <algorithm>
#include <cstring>

namespace {

// The bytes of a format before cbSize.
constexpr std::size_t FormatBytesBeforeExtra = 16;

} // namespace

// A missing format counts as no difference, so true also tells callers that both pointers can be
// used.
bool FormatsDiffer(const TWaveFormatEx* A, const TWaveFormatEx* B)
{
    return A != nullptr && B != nullptr &&
           (A->wFormatTag != B->wFormatTag || A->wBitsPerSample != B->wBitsPerSample ||
            A->nChannels != B->nChannels || A->nSamplesPerSec != B->nSamplesPerSec);
}

// Leaves Pcm all zero when there is no equivalent; callers recognize that by a tag of 0. Copying
// only the first 16 bytes keeps cbSize at zero.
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
    // Also true when Dest is null, as nothing then needs converting. Past this line both formats
    // exist.
    if (!FormatsDiffer(Source, Dest))
        return true;
    return acmStreamQuery(*Source, *Dest);
}

namespace {

// pcmConvert takes mono and stereo only.
bool Converts(const TWaveFormatEx& Format)
{
    return pcmIsValidFormat(&Format) && Format.nChannels <= 2;
}

// The PCM bytes the decoders give for Count bytes of the source.
int DecodedSize(const TWaveFormatEx& Source, int Count)
{
    // IMA-style data packs two 4-bit samples in a byte, and each becomes 2 bytes.
    if (Source.wFormatTag != WAVE_FORMAT_ADPCM)
        return 4 * Count;
    // Rounds up so that a cut block gets the room of a full one: 600 bytes in mono blocks of 256
    // with 500 samples count as 3 blocks, 3000 bytes.
    const int blocks = (Count + Source.nBlockAlign - 1) / Source.nBlockAlign;
    return blocks * reinterpret_cast<const TADPCMWaveFormat&>(Source).wSamplesPerBlock * Source.nChannels * 2;
}

int Convert(TConversionChain& Chain, int Count, bool AtEnd)
{
    std::vector<std::uint8_t>& pending = Chain.Pending;
    pending.insert(pending.end(), Chain.SourceBuffer.begin(), Chain.SourceBuffer.begin() + Count);
    const TWaveFormatEx& source = *Chain.Source;
    const bool pcm = source.wFormatTag == WAVE_FORMAT_PCM;
    // IMA-style data decodes a byte a channel at a time; a block of tag 2 cut short only at the
    // end.
    const int unit = std::max<int>(
        pcm || source.wFormatTag == WAVE_FORMAT_ADPCM ? source.nBlockAlign : source.nChannels, 1);
    // With blocks of 256 and 700 bytes pending, 512 are converted and 188 wait for the next call.
    // At the end ADPCM takes all 700, while PCM still takes whole frames only.
    const int whole = AtEnd && !pcm ? int(pending.size()) : int(pending.size()) / unit * unit;
    const std::uint8_t* data = pending.data();
    int bytes = whole;
    if (!pcm) {
        Chain.DecodedData.resize(std::size_t(DecodedSize(source, whole)));
        bytes = ADPCMDecode(&source, &Chain.Decoded, Chain.Decoder, data, whole, Chain.DecodedData.data(),
                            int(Chain.DecodedData.size()));
        data = Chain.DecodedData.data();
    }
    const TWaveFormatEx& from = pcm ? source : Chain.Decoded;
    if (FormatsDiffer(&from, Chain.Dest.get())) {
        // The size is kept from going negative, which as a size_t would ask for an enormous
        // buffer.
        Chain.Output.resize(std::size_t(std::max(pcmConvertedSize(*Chain.Dest, from, bytes), 0)));
        bytes = bytes > 0 ? pcmConvert(*Chain.Dest, Chain.Output.data(), from, data, bytes) : 0;
    } else {
        Chain.Output.assign(data, data + bytes);
    }
    // Done only after the conversion, since for PCM data points into pending. At the end an
    // incomplete PCM frame is dropped here.
    pending.erase(pending.begin(), AtEnd ? pending.end() : pending.begin() + whole);
    Chain.SourceLeftOver = !pending.empty();
    Chain.Produced = std::max(bytes, 0);
    Chain.Read = 0;
    return Chain.Produced;
}

} // namespace

std::unique_ptr<TConversionChain> CreateChain(const TWaveFormatEx* Source, const TWaveFormatEx* Dest,
                                              TMMConvertQuality Quality, int Size)
{
    if (Source == nullptr || Dest == nullptr || !FormatsDiffer(Source, Dest) ||
        !CanConvert(Source, Dest, Quality) || !Converts(*Dest) ||
        (Source->wFormatTag == WAVE_FORMAT_PCM ? !Converts(*Source) : !ADPCMCanDecode(Source)))
        return nullptr;
    auto chain = std::make_unique<TConversionChain>();
    chain->Source = CopyWaveFormat(Source);
    chain->Dest = CopyWaveFormat(Dest);
    const int block = std::max<int>(Source->nBlockAlign, 1);
    // Rounds down to whole blocks but takes at least one: 8192 with blocks of 36 gives 8172, and
    // with a block of 10000 gives 10000.
    chain->SourceSize = std::max(Size / block, 1) * block;
    chain->SourceBuffer.resize(std::size_t(chain->SourceSize));
    // The format between decoding and PCM conversion. PCM sources skip decoding and leave it zero.
    if (Source->wFormatTag != WAVE_FORMAT_PCM)
        pcmBuildFormat(chain->Decoded, 16, Source->nChannels, int(Source->nSamplesPerSec));
    return chain;
}

int ConvertChain(TConversionChain& Chain, int Count)
{
    return Convert(Chain, Count, false);
}

// Count may be 0 to convert just the bytes left over. Pending is empty afterwards.
int FlushChain(TConversionChain& Chain, int Count)
{
    return Convert(Chain, Count, true);
}

// Drops unread output and leftover bytes and restarts the decoder, whose state would otherwise
// carry over from the old data into the new.
void ResetChain(TConversionChain& Chain)
{
    Chain.Read = Chain.Produced;
    Chain.Pending.clear();
    Chain.SourceLeftOver = false;
    Chain.Decoder = {};
}
