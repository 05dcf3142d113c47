#pragma once

#include "audio/MMDSPObj.h"
#include "audio/MMFFT.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

// Raised for a format the detector cannot analyse.
class EMMPeakError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Sender, bin index, magnitude.
using TMMPeakEvent = std::function<void(TObject* Sender, int index, int Value)>;

// A chain element that measures the spectrum of the wave data passing through it, which it passes
// on unchanged. Each buffer is cut into frames of FFTLength samples, the last one padded with
// silence; each frame is windowed and transformed, and every bin's magnitude is reported through
// OnPeakReady and held, the largest of the buffer, for GetPeak. It analyses only between Opened
// with a format it can read (8 or 16-bit PCM, mono or stereo) and Closed.
//
// Every table is made once for the longest frame, so no buffer allocates anything.
class TMMPeakDetect : public TMMDSPComponent
{
public:
    static constexpr int MaxFFTLength = 16384;

    explicit TMMPeakDetect(TComponent* AOwner);

    bool Enabled() const { return enabled; }
    void SetEnabled(bool Value) { enabled = Value; }
    // A power of two from 8 to MaxFFTLength: other values are brought into range and down to a
    // power of two.
    int FFTLength() const { return fftLength; }
    void SetFFTLength(int Value);
    TMMFFTWindow Window() const { return window; }
    void SetWindow(TMMFFTWindow Value);
    // Which channel of stereo data is analysed; chBoth analyses their mean.
    TMMChannel Channel() const { return channel; }
    void SetChannel(TMMChannel Value);
    bool DetectPeaks() const { return detectPeaks; }
    void SetDetectPeaks(bool Value) { detectPeaks = Value; }
    TMMPeakEvent OnPeakReady;

    // The held magnitude of a bin; 0 outside 0 .. FFTLength / 2 - 1.
    int GetPeak(int Index) const;
    // Hertz per bin; 0 without a format.
    float BinWidth() const;
    // The bin holding the frequency, at most FFTLength / 2 (which holds nothing); 0 without a
    // format.
    int FrequencyToBin(float Frequency) const;
    // The bytes of one frame; 0 without a format.
    int FrameBytes() const;
    // Each channel's sample farthest from silence in the last buffer, as a distance from 0 of the
    // stored value (both 0 without DetectPeaks).
    int PeakLeft() const { return peakLeft; }
    int PeakRight() const { return peakRight; }

    // Refuses, with "Invalid WaveFormat", a format the detector cannot analyse, unless the detector
    // is being designed: then any format is kept, and one it cannot analyse leaves it idle.
    void SetPWaveFormat(PWaveFormatEx Value) override;
    void Opened() override;
    void Closed() override;
    void Started() override;
    void Stopped() override;
    void BufferReady(PWaveHdr lpWaveHdr) override;
    void BufferLoad(PWaveHdr lpWaveHdr, bool& MoreBuffers) override;

private:
    void ResetPeaks();
    void ProcessBuffer(const std::uint8_t* Data, int Bytes);
    // Windows the frame buffer's N samples into the transform array.
    void LoadFrame();
    // Transforms the loaded frame and reports and holds each bin's magnitude.
    void MeasureFrame();

    bool enabled = true;
    int fftLength = 0;
    TMMFFTWindow window = fwHamming;
    TMMChannel channel = chBoth;
    bool detectPeaks = true;

    bool valid = false;
    bool running = false;
    std::unique_ptr<TFFTPlan> plan;
    // One frame of the longest length in the widest format this reads: 16-bit stereo.
    std::vector<std::uint8_t> frame;
    std::vector<std::int32_t> windowTable;
    std::vector<float> transform;
    std::vector<std::int32_t> peaks;
    std::int16_t peakLeft = 0;
    std::int16_t peakRight = 0;
    std::uint8_t silence = 0;
};
