/*
 * Measures the audio buffers that pass through a processing chain: a peak level for each side and
 * a spectrum of magnitudes. Both buffer handlers lead to ProcessBuffer, which cuts the data into
 * frames of fftLength samples; LoadFrame windows each one and MeasureFrame transforms it and holds
 * the largest magnitude of each bin. Opened must accept the format before anything is measured.
 * The window table and the transform plan must match fftLength, so the setters rebuild them and
 * discard the old peaks.
 */
#include "audio/MMPeak.h"

#include "audio/MMMulDiv.h"
#include "audio/MMPCMSup.h"
#include "audio/MMUtils.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int MaxChannels = 2;
constexpr int MaxSampleBytes = 2;

// What the detector can read: the frame buffer holds 16-bit stereo at most, so PCM of more
// channels is refused along with what is not PCM at all.
bool Analysable(const TWaveFormatEx* Format)
{
    return pcmIsValidFormat(Format) && Format->nChannels <= MaxChannels;
}

int Sample16(const std::uint8_t* p)
{
    // Built byte by byte, so the pointer needs no alignment; the bytes FF FF give -1.
    return static_cast<std::int16_t>(p[0] | p[1] << 8);
}

} // namespace

// The buffers are sized once for the longest transform; SetFFTLength changes only how much of them
// is used.
TMMPeakDetect::TMMPeakDetect(TComponent* AOwner)
    : TMMDSPComponent(AOwner), frame(std::size_t(MaxFFTLength) * MaxChannels * MaxSampleBytes),
      windowTable(MaxFFTLength), transform(MaxFFTLength), peaks(MaxFFTLength / 2)
{
    PublishLinks(true, true);
    SetFFTLength(128);
}

void TMMPeakDetect::SetFFTLength(int Value)
{
    // The transform needs a power of two, so other lengths are rounded down: 100 becomes 64, of
    // order 6. Limiting comes first, so a negative value never reaches the unsigned conversion.
    const int length = std::bit_floor(unsigned(Clamp(Value, 8, MaxFFTLength)));
    if (length == fftLength)
        return;
    const int order = std::countr_zero(unsigned(length));
    plan = CreateFFTPlan(order);
    fftLength = length;
    BuildFFTWindow(windowTable, window, order);
    ResetPeaks();
}

void TMMPeakDetect::SetWindow(TMMFFTWindow Value)
{
    if (Value == window)
        return;
    window = Value;
    BuildFFTWindow(windowTable, window, std::countr_zero(unsigned(fftLength)));
    ResetPeaks();
}

void TMMPeakDetect::SetChannel(TMMChannel Value)
{
    if (Value == channel)
        return;
    channel = Value;
    ResetPeaks();
}

int TMMPeakDetect::GetPeak(int Index) const
{
    return Index >= 0 && Index < fftLength / 2 ? peaks[std::size_t(Index)] : 0;
}

float TMMPeakDetect::BinWidth() const
{
    const TWaveFormatEx* format = GetPWaveFormat();
    return format ? float(format->nSamplesPerSec) / float(fftLength) : 0.0f;
}

int TMMPeakDetect::FrequencyToBin(float Frequency) const
{
    const float width = BinWidth();
    if (width == 0)
        return 0;
    // The quotient is truncated: at 44100 samples a second and length 128 a bin is about 344.5
    // wide, so 1000 falls in bin 2.
    return Min(int(Frequency / width), fftLength / 2);
}

int TMMPeakDetect::FrameBytes() const
{
    const TWaveFormatEx* format = GetPWaveFormat();
    return format ? format->nBlockAlign * fftLength : 0;
}

void TMMPeakDetect::SetPWaveFormat(PWaveFormatEx Value)
{
    if (Value) {
        // A format set while the chain is designed is checked when the chain runs.
        if (!Designing() && !Analysable(Value))
            throw EMMPeakError(LoadKitString(ktInvalidWaveFormat));
        // Must be set before ResetPeaks, which takes the resting level from it.
        silence = Value->wBitsPerSample == 8 ? 128 : 0;
        ResetPeaks();
    }
    TMMDSPComponent::SetPWaveFormat(Value);
}

void TMMPeakDetect::Opened()
{
    // A format set during design was not checked then, so it is checked here. If it is refused,
    // buffers still pass along the chain but are not measured.
    if (!valid)
        valid = Analysable(GetPWaveFormat());
    TMMDSPComponent::Opened();
}

void TMMPeakDetect::Closed()
{
    valid = false;
    TMMDSPComponent::Closed();
}

void TMMPeakDetect::Started()
{
    // The running test keeps a repeated start from wiping peaks already measured.
    if (valid && !running) {
        ResetPeaks();
        running = true;
    }
    TMMDSPComponent::Started();
}

void TMMPeakDetect::Stopped()
{
    running = false;
    TMMDSPComponent::Stopped();
}

void TMMPeakDetect::BufferReady(PWaveHdr lpWaveHdr)
{
    ProcessBuffer(reinterpret_cast<const std::uint8_t*>(lpWaveHdr->lpData), int(lpWaveHdr->dwBytesRecorded));
    TMMDSPComponent::BufferReady(lpWaveHdr);
}

void TMMPeakDetect::BufferLoad(PWaveHdr lpWaveHdr, bool& MoreBuffers)
{
    // The inherited call goes first here, unlike in BufferReady, so the measurement sees what the
    // buffer holds after loading.
    TMMDSPComponent::BufferLoad(lpWaveHdr, MoreBuffers);
    ProcessBuffer(reinterpret_cast<const std::uint8_t*>(lpWaveHdr->lpData), int(lpWaveHdr->dwBytesRecorded));
}

void TMMPeakDetect::ResetPeaks()
{
    peakLeft = silence;
    peakRight = silence;
    std::fill(peaks.begin(), peaks.end(), 0);
}

void TMMPeakDetect::ProcessBuffer(const std::uint8_t* Data, int Bytes)
{
    if (!valid || !enabled)
        return;
    const TWaveFormatEx& format = *GetPWaveFormat();
    // Results describe one buffer only: the bins hold their maximum across its frames and start
    // again with the next.
    ResetPeaks();
    if (detectPeaks) {
        int left = 0;
        int right = 0;
        pcmFindPeak(left, right, Bytes, Data, format);
        peakLeft = std::int16_t(std::abs(std::int16_t(left)));
        peakRight = std::int16_t(std::abs(std::int16_t(right)));
    } else {
        peakLeft = 0;
        peakRight = 0;
    }
    const int frameBytes = FrameBytes();
    while (Bytes > 0) {
        const int chunk = Min(Bytes, frameBytes);
        std::memcpy(frame.data(), Data, std::size_t(chunk));
        // A short last frame is filled up with silence. With 16-bit stereo and length 128 a frame
        // takes 512 bytes, so 1200 bytes give two full frames and one of 176 bytes plus 336 of
        // padding.
        std::memset(frame.data() + chunk, silence, std::size_t(frameBytes - chunk));
        LoadFrame();
        MeasureFrame();
        Data += chunk;
        Bytes -= chunk;
    }
}

void TMMPeakDetect::LoadFrame()
{
    const TWaveFormatEx& format = *GetPWaveFormat();
    const bool stereo = format.nChannels > 1;
    const int sampleBytes = format.wBitsPerSample / 8;
    // Both scales bring full-scale input near +-32767. The mean of two unsigned bytes rounds down
    // as the mean of two signed samples truncates toward zero.
    const auto load = [&](auto Read, int Centre, int Scale) {
        const std::uint8_t* p = frame.data();
        for (int i = 0; i < fftLength; ++i, p += format.nBlockAlign) {
            int value = Read(p);
            // Mono data ignores the channel choice, since there is no second sample to read.
            if (stereo && channel == chRight)
                value = Read(p + sampleBytes);
            else if (stereo && channel == chBoth)
                value = (value + Read(p + sampleBytes)) / 2;
            transform[std::size_t(i)] = float(MulDiv32(value - Centre, windowTable[std::size_t(i)], Scale));
        }
    };
    if (sampleBytes == 1)
        load([](const std::uint8_t* p) { return int(p[0]); }, 128, 128);
    else
        load(Sample16, 0, 32768);
}

void TMMPeakDetect::MeasureFrame()
{
    RealFFT(plan.get(), std::span(transform).first(std::size_t(fftLength)), 1);
    const float half = float(fftLength / 2);
    for (int k = 0; k < fftLength / 2; ++k) {
        // The transform leaves real and imaginary parts in pairs. At length 128, a pair of 19200
        // and 25600 divided by 64 gives 300 and 400, a magnitude of 500.
        const float re = transform[std::size_t(2 * k)] / half;
        const float im = transform[std::size_t(2 * k + 1)] / half;
        float power = re * re + im * im;
        // Written as a negation so that NaN, which fails every comparison, also becomes 0 before
        // the conversion to int.
        if (!(power >= 0))
            power = 0;
        const int magnitude = int(std::sqrt(power));
        // Fires for each bin of each frame, before the held value is updated, so GetPeak called
        // from the handler still returns the maximum of the earlier frames.
        if (OnPeakReady)
            OnPeakReady(this, k, magnitude);
        std::int32_t& held = peaks[std::size_t(k)];
        held = std::max(held, magnitude);
    }
}
