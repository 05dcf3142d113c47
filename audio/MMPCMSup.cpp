#include "audio/MMPCMSup.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace {
using Byte = std::uint8_t;

// The two sample sizes as stored, with their centred range.
struct Pcm8
{
    static constexpr int Size = 1;
    static constexpr int Silence = 128;
    static constexpr int Lowest = -128;
    static constexpr int Highest = 127;
    static int Load(const Byte* p) { return p[0]; }
    static void Store(Byte* p, int v) { p[0] = static_cast<Byte>(v); }
};

struct Pcm16
{
    static constexpr int Size = 2;
    static constexpr int Silence = 0;
    static constexpr int Lowest = -32768;
    static constexpr int Highest = 32767;
    static int Load(const Byte* p) { return static_cast<std::int16_t>(p[0] | p[1] << 8); }
    static void Store(Byte* p, int v)
    {
        p[0] = static_cast<Byte>(v);
        p[1] = static_cast<Byte>(v >> 8);
    }
};

// A sample as stored in one size, taken to the other: 8-bit samples become the high byte of a
// 16-bit one, 16-bit samples keep their high byte (so -1 becomes 127, one step below silence).
template <class From, class To> int Depth(int v)
{
    if constexpr (std::is_same_v<From, To>)
        return v;
    else if constexpr (std::is_same_v<From, Pcm8>)
        return (v - 128) * 256;
    else
        return ((v >> 8) + 128) & 0xFF;
}

// One source frame as a destination frame. Stereo becomes mono by the average of the two samples
// rounded down, taken before the bit depth changes.
template <class In, int InChannels, class Out, int OutChannels> void ConvertFrame(const Byte* in, Byte* out)
{
    const int left = In::Load(in);
    int right = left;
    if constexpr (InChannels == 2)
        right = In::Load(in + In::Size);
    if constexpr (OutChannels == 1) {
        Out::Store(out, Depth<In, Out>((left + right) >> 1));
    } else {
        Out::Store(out, Depth<In, Out>(left));
        Out::Store(out + Out::Size, Depth<In, Out>(right));
    }
}

// Converts frames and changes their rate without interpolating. Going down, an accumulator that
// starts at half the source rate loses the destination rate with every frame read, and a frame is
// written each time it goes below zero (and gains the source rate back). Going up or staying, an
// accumulator that starts at half the destination rate writes each frame, then writes it again for
// as long as it can lose the source rate and stay at zero or above, and gains the destination rate
// before the next frame. Returns the bytes written.
template <class In, int InChannels, class Out, int OutChannels>
int ConvertRun(const Byte* in, int frames, Byte* out, std::int64_t inRate, std::int64_t outRate)
{
    constexpr int inFrame = In::Size * InChannels;
    constexpr int outFrame = Out::Size * OutChannels;
    Byte* const start = out;
    if (inRate > outRate) {
        std::int64_t accumulator = inRate / 2;
        for (int i = 0; i < frames; ++i, in += inFrame) {
            accumulator -= outRate;
            if (accumulator < 0) {
                ConvertFrame<In, InChannels, Out, OutChannels>(in, out);
                out += outFrame;
                accumulator += inRate;
            }
        }
    } else {
        std::int64_t accumulator = outRate / 2;
        for (int i = 0; i < frames; ++i, in += inFrame) {
            ConvertFrame<In, InChannels, Out, OutChannels>(in, out);
            out += outFrame;
            for (accumulator -= inRate; accumulator >= 0; accumulator -= inRate) {
                std::memcpy(out, out - outFrame, outFrame);
                out += outFrame;
            }
            accumulator += outRate;
        }
    }
    return static_cast<int>(out - start);
}

// The four layouts the conversion handles, numbered with bit 0 for stereo and bit 1 for 16 bits;
// a layout's frame takes 1 << (bit 0 + bit 1) bytes.
template <int Layout> using LayoutPcm = std::conditional_t<(Layout & 2) != 0, Pcm16, Pcm8>;
template <int Layout> constexpr int LayoutChannels = (Layout & 1) + 1;

int LayoutOf(const TWaveFormatEx& format)
{
    if (format.wFormatTag != WAVE_FORMAT_PCM || format.nSamplesPerSec == 0 ||
        (format.nChannels != 1 && format.nChannels != 2) ||
        (format.wBitsPerSample != 8 && format.wBitsPerSample != 16))
        return -1;
    return (format.nChannels - 1) + (format.wBitsPerSample == 16 ? 2 : 0);
}

struct TLayouts
{
    int from;
    int to;
};

// None when either format has no layout.
std::optional<TLayouts> LayoutsOf(const TWaveFormatEx& source, const TWaveFormatEx& dest)
{
    const TLayouts layouts{LayoutOf(source), LayoutOf(dest)};
    if (layouts.from < 0 || layouts.to < 0)
        return std::nullopt;
    return layouts;
}

int FrameShift(int layout)
{
    return (layout & 1) + (layout >> 1);
}

using TConvertRun = int (*)(const Byte*, int, Byte*, std::int64_t, std::int64_t);

// Chosen once per call, so the loops never branch on the formats.
template <std::size_t... Pair> constexpr std::array<TConvertRun, 16> MakeRuns(std::index_sequence<Pair...>)
{
    return {&ConvertRun<LayoutPcm<Pair / 4>, LayoutChannels<Pair / 4>, LayoutPcm<Pair % 4>,
                        LayoutChannels<Pair % 4>>...};
}
constexpr std::array<TConvertRun, 16> ConvertRuns = MakeRuns(std::make_index_sequence<16>());

// The frames ConvertRun writes for so many frames read, worked out from its accumulator.
std::int64_t FramesWritten(std::int64_t frames, std::int64_t inRate, std::int64_t outRate)
{
    if (frames <= 0)
        return 0;
    if (inRate > outRate) {
        // After n frames the accumulator stands at inRate div 2 - n x outRate + writes x inRate,
        // with as few writes as keep it at zero or above.
        const std::int64_t owed = frames * outRate - inRate / 2;
        return owed <= 0 ? 0 : (owed + inRate - 1) / inRate;
    }
    // Before the last frame gains its outRate back, the accumulator stands at
    // outRate div 2 + (n - 1) x outRate - writes x inRate, just below zero.
    return (outRate / 2 + (frames - 1) * outRate) / inRate + 1;
}

template <class P> int Scale(int sample, int gain, bool& limited)
{
    const std::int64_t scaled = (std::int64_t{sample - P::Silence} * gain) >> 14;
    const std::int64_t kept = std::clamp<std::int64_t>(scaled, P::Lowest, P::Highest);
    limited |= kept != scaled;
    return static_cast<int>(kept) + P::Silence;
}

template <class P> bool Volume(int leftGain, int rightGain, int channels, int bytes, void* data)
{
    bool limited = false;
    auto* p = static_cast<Byte*>(data);
    const int gains[2] = {leftGain, rightGain};
    const int frames = std::max(bytes, 0) / (P::Size * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c, p += P::Size)
            P::Store(p, Scale<P>(P::Load(p), gains[c], limited));
    return limited;
}

// One channel's samples: count of them, stride bytes apart.
struct TChannel
{
    const Byte* first;
    int count;
    int stride;
};

// The channels of the data: mono gives the same channel twice; any other count is read as stereo.
template <class P> std::array<TChannel, 2> Channels(const void* data, int bytes, const TWaveFormatEx& format)
{
    const auto* p = static_cast<const Byte*>(data);
    if (format.nChannels == 1) {
        const TChannel mono{p, std::max(bytes, 0) / P::Size, P::Size};
        return {mono, mono};
    }
    const int frames = std::max(bytes, 0) / (2 * P::Size);
    return {TChannel{p, frames, 2 * P::Size}, TChannel{p + P::Size, frames, 2 * P::Size}};
}

template <class P> int PeakOf(const TChannel& channel)
{
    int peak = 0;
    int distance = 0;
    const Byte* p = channel.first;
    for (int i = 0; i < channel.count; ++i, p += channel.stride) {
        const int sample = P::Load(p);
        const int d = sample < P::Silence ? P::Silence - sample : sample - P::Silence;
        if (d > distance) {
            distance = d;
            peak = sample;
        }
    }
    return peak;
}

// The channel's minimum and maximum as stored, the one found first in front.
template <class P> std::pair<int, int> ExtremesOf(const TChannel& channel)
{
    if (channel.count == 0)
        return {P::Silence, P::Silence};
    int lowest = P::Highest;
    int highest = -P::Highest;
    int lowestAt = 0;
    int highestAt = 0;
    const Byte* p = channel.first;
    for (int i = 0; i < channel.count; ++i, p += channel.stride) {
        const int sample = P::Load(p) - P::Silence;
        if (sample < lowest) {
            lowest = sample;
            lowestAt = i;
        }
        if (sample > highest) {
            highest = sample;
            highestAt = i;
        }
    }
    if (highestAt < lowestAt)
        std::swap(lowest, highest);
    return {lowest + P::Silence, highest + P::Silence};
}

// Mono data is one channel read once and given to both sides.
template <class P> void Peak(int& left, int& right, int bytes, const void* data, const TWaveFormatEx& format)
{
    const std::array<TChannel, 2> channels = Channels<P>(data, bytes, format);
    left = PeakOf<P>(channels[0]);
    right = format.nChannels == 1 ? left : PeakOf<P>(channels[1]);
}

template <class P>
void MinMax(int& leftFirst, int& leftSecond, int& rightFirst, int& rightSecond, int bytes, const void* data,
            const TWaveFormatEx& format)
{
    const std::array<TChannel, 2> channels = Channels<P>(data, bytes, format);
    std::tie(leftFirst, leftSecond) = ExtremesOf<P>(channels[0]);
    std::tie(rightFirst, rightSecond) =
        format.nChannels == 1 ? std::pair(leftFirst, leftSecond) : ExtremesOf<P>(channels[1]);
}
} // namespace

bool pcmIsValidFormat(const TWaveFormatEx* Format)
{
    return Format != nullptr && Format->wFormatTag == WAVE_FORMAT_PCM &&
           (Format->wBitsPerSample == 8 || Format->wBitsPerSample == 16) &&
           (Format->nChannels == 1 || Format->nChannels == 2 || Format->nChannels == 4) &&
           Format->nSamplesPerSec >= 4000 && Format->nSamplesPerSec <= 100000;
}

TWaveFormatEx& pcmBuildFormat(TWaveFormatEx& Format, int Bits, int Channels, int Rate)
{
    Format.wFormatTag = WAVE_FORMAT_PCM;
    Format.nChannels = static_cast<std::uint16_t>(Channels);
    Format.nSamplesPerSec = static_cast<std::uint32_t>(Rate);
    Format.wBitsPerSample = static_cast<std::uint16_t>(Bits);
    Format.nBlockAlign = static_cast<std::uint16_t>(Channels * Bits / 8);
    Format.nAvgBytesPerSec = Format.nBlockAlign * Format.nSamplesPerSec;
    Format.cbSize = 0;
    return Format;
}

int pcmConvertBits(int DestBits, void* Dest, int SourceBits, int SourceBytes, const void* Source)
{
    const auto* in = static_cast<const Byte*>(Source);
    auto* out = static_cast<Byte*>(Dest);
    const int bytes = std::max(SourceBytes, 0);
    if (DestBits == SourceBits) {
        std::memmove(out, in, bytes);
        return bytes;
    }
    if (SourceBits == 16) {
        // Unlike pcmConvert, the high byte is the quotient truncated toward zero: -1 stays silence.
        const int samples = bytes / 2;
        for (int i = 0; i < samples; ++i)
            out[i] = static_cast<Byte>(Pcm16::Load(in + 2 * i) / 256 + 128);
        return samples;
    }
    for (int i = 0; i < bytes; ++i)
        Pcm16::Store(out + 2 * i, Depth<Pcm8, Pcm16>(in[i]));
    return 2 * bytes;
}

int pcmConvert(const TWaveFormatEx& DestFormat, void* Dest, const TWaveFormatEx& SourceFormat,
               const void* Source, int SourceBytes)
{
    const std::optional<TLayouts> layouts = LayoutsOf(SourceFormat, DestFormat);
    if (!layouts || SourceBytes <= 0)
        return layouts ? SourceBytes : -1;
    return ConvertRuns[layouts->from * 4 + layouts->to](
        static_cast<const Byte*>(Source), SourceBytes >> FrameShift(layouts->from), static_cast<Byte*>(Dest),
        SourceFormat.nSamplesPerSec, DestFormat.nSamplesPerSec);
}

int pcmConvertedSize(const TWaveFormatEx& DestFormat, const TWaveFormatEx& SourceFormat, int SourceBytes)
{
    const std::optional<TLayouts> layouts = LayoutsOf(SourceFormat, DestFormat);
    if (!layouts || SourceBytes <= 0)
        return layouts ? SourceBytes : -1;
    const std::int64_t frames = FramesWritten(SourceBytes >> FrameShift(layouts->from),
                                              SourceFormat.nSamplesPerSec, DestFormat.nSamplesPerSec);
    return static_cast<int>(frames << FrameShift(layouts->to));
}

int pcmClip8(int Value)
{
    return std::clamp(Value, Pcm8::Lowest, Pcm8::Highest);
}

int pcmClip16(int Value)
{
    return std::clamp(Value, Pcm16::Lowest, Pcm16::Highest);
}

std::uint8_t pcmScaleSample8(std::uint8_t Sample, int Gain)
{
    bool limited = false;
    return static_cast<std::uint8_t>(Scale<Pcm8>(Sample, Gain, limited));
}

std::int16_t pcmScaleSample16(std::int16_t Sample, int Gain)
{
    bool limited = false;
    return static_cast<std::int16_t>(Scale<Pcm16>(Sample, Gain, limited));
}

bool pcmVolumeMono8(int Gain, int Bytes, void* Data)
{
    return Gain != pcmUnityGain && Volume<Pcm8>(Gain, Gain, 1, Bytes, Data);
}

bool pcmVolumeStereo8(int LeftGain, int RightGain, int Bytes, void* Data)
{
    return (LeftGain != pcmUnityGain || RightGain != pcmUnityGain) &&
           Volume<Pcm8>(LeftGain, RightGain, 2, Bytes, Data);
}

bool pcmVolumeMono16(int Gain, int Bytes, void* Data)
{
    return Gain != pcmUnityGain && Volume<Pcm16>(Gain, Gain, 1, Bytes, Data);
}

bool pcmVolumeStereo16(int LeftGain, int RightGain, int Bytes, void* Data)
{
    return (LeftGain != pcmUnityGain || RightGain != pcmUnityGain) &&
           Volume<Pcm16>(LeftGain, RightGain, 2, Bytes, Data);
}

void pcmFindPeak(int& Left, int& Right, int Bytes, const void* Data, const TWaveFormatEx& Format)
{
    if (Format.wBitsPerSample == 8)
        Peak<Pcm8>(Left, Right, Bytes, Data, Format);
    else
        Peak<Pcm16>(Left, Right, Bytes, Data, Format);
}

void pcmFindMinMax(int& LeftFirst, int& LeftSecond, int& RightFirst, int& RightSecond, int Bytes,
                   const void* Data, const TWaveFormatEx& Format)
{
    if (Format.wBitsPerSample == 8)
        MinMax<Pcm8>(LeftFirst, LeftSecond, RightFirst, RightSecond, Bytes, Data, Format);
    else
        MinMax<Pcm16>(LeftFirst, LeftSecond, RightFirst, RightSecond, Bytes, Data, Format);
}
