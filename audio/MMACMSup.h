#pragma once

// Comparing formats and asking whether one converts to another, through the compression manager.

#include "audio/MMADPCM.h"
#include "audio/MMSystem.h"
#include "audio/MMWaveIO.h"

#include <cstdint>
#include <memory>
#include <vector>

enum TMMConvertQuality
{
    cqHigh,
    cqLow
};

// True when both formats exist and differ in tag, bits, channels or rate; the other fields are not
// compared.
bool FormatsDiffer(const TWaveFormatEx* A, const TWaveFormatEx* B);

// The first 16 bytes of the PCM format the format decodes to (a copy of a PCM format); Pcm stays
// all zero when the format cannot be decoded.
void GetPCMEquivalent(const TWaveFormatEx* Format, TWaveFormatEx& Pcm);

// Whether Source can be converted to Dest: always when they do not differ, never without a source.
// The compression manager here converts in real time whatever the quality asked for.
bool CanConvert(const TWaveFormatEx* Source, const TWaveFormatEx* Dest, TMMConvertQuality Quality);

// A conversion from one format to another in at most two steps: the kit's decoders take ADPCM to
// 16-bit PCM, and pcmConvert takes PCM to the destination's bits, channels and rate. The caller
// puts up to SourceSize bytes in SourceBuffer and converts them; the result waits in Output.
struct TConversionChain
{
    TWaveFormatCopy Source;
    TWaveFormatCopy Dest;
    std::vector<std::uint8_t> SourceBuffer;
    int SourceSize = 0;
    std::vector<std::uint8_t> Output;
    // Of Output: the bytes the last conversion gave, and those of them taken.
    int Produced = 0;
    int Read = 0;
    // Source bytes short of a whole frame or block, kept for the next conversion.
    bool SourceLeftOver = false;
    std::vector<std::uint8_t> Pending;
    // What the decoding step leaves for the conversion step, and the decoders' state.
    TWaveFormatEx Decoded{};
    std::vector<std::uint8_t> DecodedData;
    TIMAState Decoder{};
};

// A chain from Source to Dest whose source buffer holds Size bytes rounded down to whole blocks of
// the source; none when the formats do not differ or cannot be converted.
std::unique_ptr<TConversionChain> CreateChain(const TWaveFormatEx* Source, const TWaveFormatEx* Dest,
                                              TMMConvertQuality Quality, int Size);
// Converts the Count bytes at the source buffer, with what an earlier conversion left over; whole
// frames and blocks only. Returns the bytes produced (Produced).
int ConvertChain(TConversionChain& Chain, int Count);
// The same at the end of the data: a block cut short gives the frames it holds, and what is left
// short of a frame is dropped.
int FlushChain(TConversionChain& Chain, int Count);
// Drops the unread output, the bytes left over and the decoders' state.
void ResetChain(TConversionChain& Chain);
