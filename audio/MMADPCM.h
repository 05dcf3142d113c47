#pragma once

// The kit's own decoders of 4-bit ADPCM: the block-based adaptive format of tag 2, and two
// IMA-style stream codecs, A (tag 3) and B (tags 0x33 and 0x206). Each gives 16-bit PCM; the
// tag-2 decoder gives 8-bit PCM too.

#include "audio/MMSystem.h"

#include <cstdint>

constexpr std::uint16_t WAVE_FORMAT_ADPCM = 2;
constexpr std::uint16_t WAVE_FORMAT_IMA_CODEC_A = 3;
constexpr std::uint16_t WAVE_FORMAT_IMA_CODEC_B = 0x33;
constexpr std::uint16_t WAVE_FORMAT_IMA_CODEC_B2 = 0x206;

inline bool IsIMA(std::uint16_t Tag)
{
    return Tag == WAVE_FORMAT_IMA_CODEC_A || Tag == WAVE_FORMAT_IMA_CODEC_B ||
           Tag == WAVE_FORMAT_IMA_CODEC_B2;
}

// The predictor coefficients of a tag-2 format: the prediction is
// (sample 1 x iCoef1 + sample 2 x iCoef2) / 256.
#pragma pack(push, 1)
struct TADPCMCoefSet
{
    std::int16_t iCoef1;
    std::int16_t iCoef2;
};

constexpr int ADPCMNumCoef = 7;

// A tag-2 format as a wave file stores it: the record, then its 32 extra bytes.
struct TADPCMWaveFormat
{
    TWaveFormatEx wfx;
    std::uint16_t wSamplesPerBlock;
    std::uint16_t wNumCoef;
    TADPCMCoefSet aCoef[ADPCMNumCoef];
};
#pragma pack(pop)
static_assert(sizeof(TADPCMWaveFormat) == 18 + 32);

// The largest block a tag-2 format may have: a decoder's input buffer holds one whole block.
constexpr int ADPCMMaxBlockAlign = 4096;

// Whether Format is a tag-2 format the kit decodes: 4 bits, 1 to 4 channels, the seven standard
// coefficient pairs, and blocks whose size (a header of 7 bytes per channel, at most 4096 bytes
// in all) holds exactly the samples the format names, so that the output of a block is known
// before it is decoded.
bool MSADPCMIsValid(const TWaveFormatEx* Format);

// Decodes Count bytes of tag-2 data, block by block, into Output, which holds OutputSize bytes,
// as 8 or 16-bit PCM by Dest's bits. A block cut short by the end of the data gives the whole
// frames it holds; decoding stops at the last whole frame that fits the output. Returns the
// bytes written: 0 for a source or destination format that cannot be decoded, and for data whose
// block header names a predictor the format does not have.
int MSADPCMDecode(const TWaveFormatEx* Source, const TWaveFormatEx* Dest, const void* Data, int Count,
                  void* Output, int OutputSize);

// The format of the other side of a tag-2 conversion. From valid PCM: the tag-2 format of that
// rate and channel count; from a valid tag-2 format: PCM of Bits bits (16 when 0 or less). Rate
// and Channels of 0 or less take the source's. False for any other source.
bool MSADPCMSuggest(const TWaveFormatEx* Source, TADPCMWaveFormat& Dest, int Bits, int Rate, int Channels);

// The state of an IMA-style decode, carried from one buffer to the next: for each channel the
// last code, the step index (0 to 88) and the predicted sample. A mono decode uses the first.
struct TIMAChannelState
{
    std::int16_t Code;
    std::int16_t Index;
    std::int16_t Predicted;
};

struct TIMAState
{
    TIMAChannelState Channel[2];
};
static_assert(sizeof(TIMAState) == 12);

// Each decodes Count bytes of Input into Count x 2 samples of 16 bits (interleaved left, right in
// stereo) and returns the bytes written, Count x 4.
// Mono of both codecs: the high nibble of each byte, then its low nibble.
int IMADecodeMonoA(TIMAState& State, int Count, const void* Input, void* Output);
int IMADecodeMonoB(TIMAState& State, int Count, const void* Input, void* Output);
// Codec A stereo: each byte holds the left code in its low nibble and the right in its high one.
int IMADecodeStereoA(TIMAState& State, int Count, const void* Input, void* Output);
// Codec B stereo: bytes are taken in swapped pairs (1, 0, 3, 2, ...), each with the left code in
// its high nibble; a last unpaired byte is taken as it stands.
int IMADecodeStereoB(TIMAState& State, int Count, const void* Input, void* Output);

// The encoders of the two IMA-style codecs, one sample at a time: each first applies the code
// State keeps (the previous sample's) as its decoder would, then returns the 4-bit code of Sample
// against that prediction and keeps it in State. A zeroed state starts a stream.
int IMAEncodeStepA(TIMAChannelState& State, std::int16_t Sample);
int IMAEncodeStepB(TIMAChannelState& State, std::int16_t Sample);

// Whether the kit's decoders take Format: a valid tag-2 format, or an IMA-style one of one or two
// channels.
bool ADPCMCanDecode(const TWaveFormatEx* Format);

// Decodes Count bytes of any format the kit's decoders take (tag 2, 3, 0x33 or 0x206) into PCM of
// Dest's bits, carrying State from one call to the next for the IMA-style codecs. Returns the
// bytes written: 0 for a format or channel count the decoders do not take.
int ADPCMDecode(const TWaveFormatEx* Source, const TWaveFormatEx* Dest, TIMAState& State, const void* Input,
                int Count, void* Output, int OutputSize);
