#include "audio/MMADPCM.h"

#include "audio/MMPCMSup.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {
using Byte = std::uint8_t;

constexpr TADPCMCoefSet StandardCoef[ADPCMNumCoef] = {{256, 0}, {512, -256}, {0, 0},     {192, 64},
                                                      {240, 0}, {460, -208}, {392, -232}};

// How the step of a tag-2 channel adapts to the code just decoded (by the code's 4 bits).
constexpr int Adaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                768, 614, 512, 409, 307, 230, 230, 230};

int Load16(const Byte* p)
{
    return static_cast<std::int16_t>(p[0] | p[1] << 8);
}

void Store16(Byte* p, int v)
{
    p[0] = static_cast<Byte>(v);
    p[1] = static_cast<Byte>(v >> 8);
}

// One channel of a tag-2 block: the predictor, the step, and the last two samples.
struct MSChannel
{
    int Coef1, Coef2, Delta, Sample1, Sample2;

    int Decode(int code)
    {
        const int predicted = (Sample1 * Coef1 + Sample2 * Coef2) >> 8;
        const int sample = std::clamp(predicted + (code >= 8 ? code - 16 : code) * Delta, -32768, 32767);
        Delta = std::max((Adaptation[code] * Delta) >> 8, 16);
        Sample2 = Sample1;
        Sample1 = sample;
        return sample;
    }
};

// 8-bit output keeps the high byte of the sample, rounded toward zero, around silence at 128.
template <int Bytes> void StoreSample(Byte* p, int v)
{
    if constexpr (Bytes == 1)
        p[0] = static_cast<Byte>(v / 256 + 128);
    else
        Store16(p, v);
}

// Decodes Count codes of a block, which run high nibble first through the channels of one frame
// after another. Mono and stereo, where each byte's two codes go to known channels, keep their
// channels' state in registers: it is the chain of dependent steps that takes the time.
template <int SampleBytes, int Channels>
void DecodeCodesOf(MSChannel* state, int channels, const Byte* codes, int count, Byte* out)
{
    if constexpr (Channels == 0) {
        for (int n = 0; n < count; ++n) {
            const int code = n & 1 ? codes[n >> 1] & 15 : codes[n >> 1] >> 4;
            StoreSample<SampleBytes>(out + n * SampleBytes, state[n % channels].Decode(code));
        }
    } else {
        MSChannel first = state[0];
        MSChannel second = state[Channels - 1];
        MSChannel& high = first;
        MSChannel& low = Channels == 1 ? first : second;
        int n = 0;
        for (; n + 1 < count; n += 2) {
            const int byte = codes[n >> 1];
            StoreSample<SampleBytes>(out + n * SampleBytes, high.Decode(byte >> 4));
            StoreSample<SampleBytes>(out + (n + 1) * SampleBytes, low.Decode(byte & 15));
        }
        if (n < count)
            StoreSample<SampleBytes>(out + n * SampleBytes, high.Decode(codes[n >> 1] >> 4));
    }
}

template <int SampleBytes>
void DecodeCodes(MSChannel* state, int channels, const Byte* codes, int count, Byte* out)
{
    switch (channels) {
    case 1:
        return DecodeCodesOf<SampleBytes, 1>(state, channels, codes, count, out);
    case 2:
        return DecodeCodesOf<SampleBytes, 2>(state, channels, codes, count, out);
    default:
        return DecodeCodesOf<SampleBytes, 0>(state, channels, codes, count, out);
    }
}

// Decodes block after block until the data or the output room runs out; see MSADPCMDecode.
template <int SampleBytes>
int DecodeBlocks(const TADPCMWaveFormat& format, const Byte* data, int count, Byte* output, int outputSize)
{
    const int channels = format.wfx.nChannels;
    const int header = 7 * channels;
    const int align = format.wfx.nBlockAlign;
    const int frameBytes = channels * SampleBytes;
    const int maxFrames = outputSize / frameBytes;
    int frames = 0;
    MSChannel state[4];
    for (int offset = 0; offset + header <= count && frames < maxFrames; offset += align) {
        const Byte* block = data + offset;
        for (int k = 0; k < channels; ++k) {
            if (block[k] >= format.wNumCoef)
                return 0;
            const TADPCMCoefSet& coef = format.aCoef[block[k]];
            state[k] = {coef.iCoef1, coef.iCoef2, Load16(block + channels + 2 * k),
                        Load16(block + 3 * channels + 2 * k), Load16(block + 5 * channels + 2 * k)};
        }
        // The header's older sample plays first.
        const int headerFrames = std::min(2, maxFrames - frames);
        for (int f = 0; f < headerFrames; ++f)
            for (int k = 0; k < channels; ++k)
                StoreSample<SampleBytes>(output + (frames + f) * frameBytes + k * SampleBytes,
                                         f == 0 ? state[k].Sample2 : state[k].Sample1);
        frames += headerFrames;

        const int codeCount = std::min(align, count - offset) - header;
        const int blockFrames =
            std::min({format.wSamplesPerBlock - 2, codeCount * 2 / channels, maxFrames - frames});
        DecodeCodes<SampleBytes>(state, channels, block + header, blockFrames * channels,
                                 output + frames * frameBytes);
        frames += blockFrames;
    }
    return frames * frameBytes;
}

// The IMA step sizes by step index.
constexpr int StepTable[89] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

constexpr int IndexChange[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

// The step index after each code's magnitude, kept within the table: looked up, not clamped.
constexpr std::array<std::array<std::uint8_t, 8>, 89> NextIndexTable()
{
    std::array<std::array<std::uint8_t, 8>, 89> table{};
    for (int i = 0; i < 89; ++i)
        for (int m = 0; m < 8; ++m)
            table[i][m] = static_cast<std::uint8_t>(std::clamp(i + IndexChange[m], 0, 88));
    return table;
}
constexpr auto NextIndex = NextIndexTable();

using TDifferences = std::array<std::array<std::int16_t, 8>, 89>;

// The difference a code's three magnitude bits stand for at each step index, (2m + 1) / 8 of the
// step, looked up rather than multiplied per sample.
constexpr TDifferences DifferencesB()
{
    TDifferences table{};
    for (int i = 0; i < 89; ++i)
        for (int m = 0; m < 8; ++m)
            table[i][m] = static_cast<std::int16_t>(std::min(32767, (2 * m + 1) * StepTable[i] / 8));
    return table;
}

// Codec A's differences are the same fractions kept in 16 bits, so that the largest steps wrap
// to negative values; its first four rows and its last were rounded differently by the codec
// and are kept as it has them, since the data it wrote was predicted with them.
constexpr TDifferences DifferencesA()
{
    TDifferences table{};
    for (int i = 0; i < 89; ++i)
        for (int m = 0; m < 8; ++m)
            table[i][m] = static_cast<std::int16_t>((2 * m + 1) * StepTable[i] / 8);
    table[0] = {0, 2, 4, 6, 8, 10, 12, 13};
    table[1] = {1, 3, 5, 7, 9, 11, 13, 15};
    table[2] = {1, 3, 5, 7, 10, 12, 14, 16};
    table[3] = {1, 3, 6, 8, 11, 13, 16, 18};
    table[88] = {4096, 12288, 20479, 28671, -28673, -20481, -12290, -4098};
    return table;
}

constexpr TDifferences DiffA = DifferencesA();
constexpr TDifferences DiffB = DifferencesB();

// One channel's working values during a call.
struct IMAChannel
{
    int Code, Index, Predicted;

    explicit IMAChannel(const TIMAChannelState& s) : Code(s.Code), Index(s.Index), Predicted(s.Predicted) {}
    void Save(TIMAChannelState& s) const
    {
        s = {static_cast<std::int16_t>(Code), static_cast<std::int16_t>(Index),
             static_cast<std::int16_t>(Predicted)};
    }
};

// Codec A lets the prediction wrap around in 16 bits.
struct CodecA
{
    static int Step(IMAChannel& ch, int code)
    {
        const int d = DiffA[ch.Index][code & 7];
        ch.Predicted = static_cast<std::int16_t>(ch.Predicted + (code & 8 ? -d : d));
        ch.Index = NextIndex[ch.Index][code & 7];
        ch.Code = code;
        return ch.Predicted;
    }
};

// Codec B holds the prediction at the ends of the 16-bit range.
struct CodecB
{
    static int Step(IMAChannel& ch, int code)
    {
        const int d = DiffB[ch.Index][code & 7];
        ch.Predicted = std::clamp(ch.Predicted + (code & 8 ? -d : d), -32768, 32767);
        ch.Index = NextIndex[ch.Index][code & 7];
        ch.Code = code;
        return ch.Predicted;
    }
};

// Codec A's encoder measures the difference against step sizes of its own, which differ from the
// IMA ones at four indexes; its decoder keeps to its difference table.
constexpr std::array<int, 89> EncoderStepsA()
{
    std::array<int, 89> steps = std::to_array(StepTable);
    steps[3] = 9;
    steps[4] = 10;
    steps[8] = 15;
    steps[86] = 27085;
    return steps;
}
constexpr auto StepsA = EncoderStepsA();

// The code that was kept for the previous sample is applied first, as the decoder applies it, so
// that the prediction the next code is measured against is the one the decoder will have.
template <class Codec> int EncodeStep(TIMAChannelState& State, std::int16_t Sample, const int* Steps)
{
    IMAChannel ch(State);
    Codec::Step(ch, ch.Code);
    int d = Sample - ch.Predicted;
    int code = 0;
    if (d < 0) {
        code = 8;
        d = -d;
    }
    int step = Steps[ch.Index];
    if (d >= step) {
        code |= 4;
        d -= step;
    }
    step >>= 1;
    if (d >= step) {
        code |= 2;
        d -= step;
    }
    step >>= 1;
    if (d >= step)
        code |= 1;
    ch.Code = code;
    ch.Save(State);
    return code;
}

template <class Codec> int DecodeMono(TIMAState& state, int count, const void* input, void* output)
{
    const Byte* in = static_cast<const Byte*>(input);
    Byte* out = static_cast<Byte*>(output);
    IMAChannel ch(state.Channel[0]);
    for (int i = 0; i < count; ++i, out += 4) {
        Store16(out, Codec::Step(ch, in[i] >> 4));
        Store16(out + 2, Codec::Step(ch, in[i] & 15));
    }
    ch.Save(state.Channel[0]);
    return count * 4;
}

// LeftHigh says which nibble is the left channel's; with Swapped the bytes are taken in swapped
// pairs, and a last unpaired byte as it stands.
template <class Codec, bool LeftHigh, bool Swapped>
int DecodeStereo(TIMAState& state, int count, const void* input, void* output)
{
    const Byte* in = static_cast<const Byte*>(input);
    Byte* out = static_cast<Byte*>(output);
    IMAChannel left(state.Channel[0]);
    IMAChannel right(state.Channel[1]);
    const auto frame = [&](int b) {
        Store16(out, Codec::Step(left, LeftHigh ? b >> 4 : b & 15));
        Store16(out + 2, Codec::Step(right, LeftHigh ? b & 15 : b >> 4));
        out += 4;
    };
    const int paired = Swapped ? count & ~1 : count;
    for (int i = 0; i < paired; ++i)
        frame(in[Swapped ? i ^ 1 : i]);
    for (int i = paired; i < count; ++i)
        frame(in[i]);
    left.Save(state.Channel[0]);
    right.Save(state.Channel[1]);
    return count * 4;
}

} // namespace

bool MSADPCMIsValid(const TWaveFormatEx* Format)
{
    if (!Format || Format->wFormatTag != WAVE_FORMAT_ADPCM || Format->wBitsPerSample != 4 ||
        Format->nChannels < 1 || Format->nChannels > 4 || Format->cbSize < 32)
        return false;
    const auto& format = *reinterpret_cast<const TADPCMWaveFormat*>(Format);
    if (format.wNumCoef != ADPCMNumCoef)
        return false;
    for (int i = 0; i < ADPCMNumCoef; ++i)
        if (format.aCoef[i].iCoef1 != StandardCoef[i].iCoef1 ||
            format.aCoef[i].iCoef2 != StandardCoef[i].iCoef2)
            return false;
    const int channels = Format->nChannels;
    const int align = Format->nBlockAlign;
    return align >= 7 * channels && align <= ADPCMMaxBlockAlign &&
           format.wSamplesPerBlock == (align - 7 * channels) * 2 / channels + 2;
}

int MSADPCMDecode(const TWaveFormatEx* Source, const TWaveFormatEx* Dest, const void* Data, int Count,
                  void* Output, int OutputSize)
{
    if (!MSADPCMIsValid(Source) || !Dest || Dest->wFormatTag != WAVE_FORMAT_PCM || !Data || Count <= 0 ||
        !Output || OutputSize <= 0)
        return 0;
    const auto& format = *reinterpret_cast<const TADPCMWaveFormat*>(Source);
    const Byte* data = static_cast<const Byte*>(Data);
    Byte* output = static_cast<Byte*>(Output);
    switch (Dest->wBitsPerSample) {
    case 8:
        return DecodeBlocks<1>(format, data, Count, output, OutputSize);
    case 16:
        return DecodeBlocks<2>(format, data, Count, output, OutputSize);
    default:
        return 0;
    }
}

bool MSADPCMSuggest(const TWaveFormatEx* Source, TADPCMWaveFormat& Dest, int Bits, int Rate, int Channels)
{
    const bool fromPcm = pcmIsValidFormat(Source);
    if (!fromPcm && !MSADPCMIsValid(Source))
        return false;
    const int channels = Channels > 0 ? Channels : Source->nChannels;
    const int rate = Rate > 0 ? Rate : static_cast<int>(Source->nSamplesPerSec);
    std::memset(&Dest, 0, sizeof Dest);
    if (!fromPcm) {
        pcmBuildFormat(Dest.wfx, Bits > 0 ? Bits : 16, channels, rate);
        return true;
    }
    // Blocks of 256 bytes a channel, longer at higher rates, in the format's 16 bits.
    const int align = static_cast<std::uint16_t>(256 * channels * (rate > 11025 ? rate / 11000 : 1));
    const int codeBytesPerSecond = 4 * channels * rate / 8;
    Dest.wfx = {
        WAVE_FORMAT_ADPCM,
        static_cast<std::uint16_t>(channels),
        static_cast<std::uint32_t>(rate),
        static_cast<std::uint32_t>(codeBytesPerSecond + 7 * channels * (codeBytesPerSecond / align + 1)),
        static_cast<std::uint16_t>(align),
        4,
        32};
    Dest.wSamplesPerBlock = static_cast<std::uint16_t>((align - 7 * channels) * 8 / (4 * channels) + 2);
    Dest.wNumCoef = ADPCMNumCoef;
    std::copy(std::begin(StandardCoef), std::end(StandardCoef), Dest.aCoef);
    return true;
}

int IMADecodeMonoA(TIMAState& State, int Count, const void* Input, void* Output)
{
    return DecodeMono<CodecA>(State, Count, Input, Output);
}

int IMADecodeMonoB(TIMAState& State, int Count, const void* Input, void* Output)
{
    return DecodeMono<CodecB>(State, Count, Input, Output);
}

int IMADecodeStereoA(TIMAState& State, int Count, const void* Input, void* Output)
{
    return DecodeStereo<CodecA, false, false>(State, Count, Input, Output);
}

int IMADecodeStereoB(TIMAState& State, int Count, const void* Input, void* Output)
{
    return DecodeStereo<CodecB, true, true>(State, Count, Input, Output);
}

bool ADPCMCanDecode(const TWaveFormatEx* Format)
{
    if (Format == nullptr)
        return false;
    return Format->wFormatTag == WAVE_FORMAT_ADPCM
               ? MSADPCMIsValid(Format)
               : IsIMA(Format->wFormatTag) && (Format->nChannels == 1 || Format->nChannels == 2);
}

int ADPCMDecode(const TWaveFormatEx* Source, const TWaveFormatEx* Dest, TIMAState& State, const void* Input,
                int Count, void* Output, int OutputSize)
{
    if (Source->wFormatTag == WAVE_FORMAT_ADPCM)
        return MSADPCMDecode(Source, Dest, Input, Count, Output, OutputSize);
    const int channels = Source->nChannels;
    if (channels != 1 && channels != 2)
        return 0;
    if (!IsIMA(Source->wFormatTag))
        return 0;
    const bool codecA = Source->wFormatTag == WAVE_FORMAT_IMA_CODEC_A;
    const auto decode = channels == 1 ? (codecA ? IMADecodeMonoA : IMADecodeMonoB)
                                      : (codecA ? IMADecodeStereoA : IMADecodeStereoB);
    const int bytes = decode(State, Count, Input, Output);
    if (Dest->wBitsPerSample == 8)
        return pcmConvertBits(8, Output, 16, bytes, Output);
    return bytes;
}

int IMAEncodeStepA(TIMAChannelState& State, std::int16_t Sample)
{
    return EncodeStep<CodecA>(State, Sample, StepsA.data());
}

int IMAEncodeStepB(TIMAChannelState& State, std::int16_t Sample)
{
    return EncodeStep<CodecB>(State, Sample, StepTable);
}
