#include "audio/MMFade.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// The accumulator G holds four times the gain, so that a sample times G fits 32 bits exactly when
// the result does: 16-bit data is shifted right by 16, 8-bit data (first widened to 16 bits) by
// 24.
struct Sample8
{
    using Type = std::uint8_t;
    static constexpr int Silence = 128;
    static constexpr int FrameShiftExtra = -1;
    static Type Scale(Type Value, std::int64_t G, bool& Clipped)
    {
        const std::int64_t product = std::int64_t((Value - 128) * 256) * G;
        return Type(Saturate<std::int8_t>(product, 24, Value >= 128, Clipped) + 128);
    }
    template <typename Limit>
    static int Saturate(std::int64_t Product, int Shift, bool NonNegative, bool& Clipped)
    {
        if (Product > std::numeric_limits<std::int32_t>::max() ||
            Product < std::numeric_limits<std::int32_t>::min()) {
            Clipped = true;
            return NonNegative ? std::numeric_limits<Limit>::max() : std::numeric_limits<Limit>::min();
        }
        return int(Product >> Shift);
    }
};

struct Sample16
{
    using Type = std::int16_t;
    static constexpr int Silence = 0;
    static constexpr int FrameShiftExtra = 0;
    static Type Scale(Type Value, std::int64_t G, bool& Clipped)
    {
        return Type(Sample8::Saturate<std::int16_t>(std::int64_t(Value) * G, 16, Value >= 0, Clipped));
    }
};

// Fades the samples of one channel, every Stride-th one from Data, that lie within Bytes bytes;
// the gain reached.
template <typename S>
int FadeChannel(typename S::Type* Data, int Stride, int Bytes, int Frames, int G0, int G1, bool& Clipped)
{
    if (G0 == pcmUnityGain && G1 == pcmUnityGain)
        return pcmUnityGain;
    const int samples = (Bytes / int(sizeof(typename S::Type)) + Stride - 1) / Stride;
    if (G0 == 0 && G1 == 0) {
        for (int i = 0; i < samples; ++i)
            Data[i * Stride] = typename S::Type(S::Silence);
        return 0;
    }
    // Less than a frame between the points leaves no sample to ramp over.
    if (Frames == 0)
        return G1;
    const int d = std::abs(G1 - G0);
    const int direction = G1 < G0 ? -1 : 1;
    const int q = direction * (d / Frames);
    const int r = d % Frames;
    int e = Frames / 2;
    std::int64_t g = 4 * std::int64_t(G0);
    for (int i = 0; i < samples; ++i) {
        Data[i * Stride] = S::Scale(Data[i * Stride], g, Clipped);
        if (d == 0)
            continue;
        g += 4 * q;
        e -= r;
        if (e < 0) {
            e += q != 0 ? d : Frames;
            g += 4 * direction;
        }
    }
    return int(g / 4);
}

template <typename S>
TMMFadeResult FadeSegment(const TMMFadeSegment& Segment, int Bytes, void* Data, int Channels)
{
    const std::int32_t length = Segment.EndPosition - Segment.StartPosition;
    const int bytes = std::min(Bytes, length);
    const int frames = length >> (Channels + S::FrameShiftExtra);
    const bool stereo = Channels == 2;
    auto* samples = static_cast<typename S::Type*>(Data);
    TMMFadeResult result;
    result.LeftGain =
        FadeChannel<S>(samples, Channels, bytes, frames, Segment.StartLeft, Segment.EndLeft, result.Clipped);
    // The right channel starts one sample later.
    result.RightGain = stereo ? FadeChannel<S>(samples + 1, Channels, bytes - int(sizeof(typename S::Type)),
                                               frames, Segment.StartRight, Segment.EndRight, result.Clipped)
                              : Segment.StartRight;
    return result;
}

} // namespace

TMMFadeResult FadeSegment8(const TMMFadeSegment& Segment, int Bytes, void* Data, int Channels)
{
    return FadeSegment<Sample8>(Segment, Bytes, Data, Channels);
}

TMMFadeResult FadeSegment16(const TMMFadeSegment& Segment, int Bytes, void* Data, int Channels)
{
    return FadeSegment<Sample16>(Segment, Bytes, Data, Channels);
}

bool ApplyEnvelope(const TWaveFormatEx* Format, void* Data, int Bytes, TMMEnvelope& Envelope)
{
    if (Format == nullptr || Format->wFormatTag != WAVE_FORMAT_PCM)
        return false;
    const auto fade = Format->wBitsPerSample == 8 ? FadeSegment8 : FadeSegment16;
    bool clipped = false;
    auto* bytes = static_cast<std::uint8_t*>(Data);
    Envelope.Index = std::max(Envelope.Points.FindInsert(Envelope.Position) - 1, 0);
    while (Bytes > 0 && Envelope.Index < Envelope.Points.Count()) {
        const TMMCutRegion& point = Envelope.Points.Get(Envelope.Index);
        const int n = int(std::min<std::int64_t>(Bytes, std::int64_t(point.Start) - Envelope.Position));
        if (n > 0) {
            const TMMFadeSegment segment{Envelope.Position, Envelope.LeftGain, Envelope.RightGain,
                                         point.Start,       point.Length,      point.LengthBytes};
            const TMMFadeResult reached = fade(segment, n, bytes, Format->nChannels);
            Envelope.LeftGain = reached.LeftGain;
            Envelope.RightGain = reached.RightGain;
            clipped = clipped || reached.Clipped;
            bytes += n;
            Envelope.Position += n;
            Bytes -= n;
        }
        // Arriving on a point sets the gains from which the next segment starts, so that a point
        // at the very start of the data fixes its first gains.
        if (Envelope.Position == point.Start) {
            Envelope.LeftGain = point.Length;
            Envelope.RightGain = point.LengthBytes;
        }
        if (Envelope.Position >= point.Start)
            ++Envelope.Index;
    }
    return clipped;
}
