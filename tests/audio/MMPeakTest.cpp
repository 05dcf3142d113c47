/*
 * Runs the peak detector without an audio device: PCM bytes are wrapped in a wave header, handed
 * to BufferReady, and the spectrum bins and channel peaks are read back afterwards. OpenDetector
 * makes the set-up calls in the order length, window, format, open, since buffers are analysed
 * only once the detector is opened. The byte builders produce signals whose spectrum can be worked
 * out by hand: constant levels, which land in bin 0 alone, and a sine that falls exactly on one
 * bin. Events are counted by lambdas to see how often and in what order the detector reports.
 */
#include "audio/MMPeak.h"

#include "audio/MMPCMSup.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <vector>

namespace {

TWaveFormatEx PeakFormat(int bits, int channels, int rate = 8000)
{
    TWaveFormatEx format{};
    return pcmBuildFormat(format, bits, channels, rate);
}

// A detector opened on a format, as a device opens the chain it drives.
struct OpenDetector
{
    // The format pointer handed over below refers to this constructor's own parameter, which is
    // gone when the constructor returns. A detector that kept only the pointer would read a dead
    // object in Feed.
    explicit OpenDetector(TWaveFormatEx format, int length = 8, TMMFFTWindow window = fwRectangular)
    {
        peak.SetFFTLength(length);
        peak.SetWindow(window);
        peak.SetPWaveFormat(&format);
        peak.Opened();
    }

    // The header and the bytes live only for this call, so BufferReady must be finished with both
    // when it returns.
    void Feed(std::vector<std::uint8_t> bytes)
    {
        TWaveHdr header{};
        header.lpData = reinterpret_cast<char*>(bytes.data());
        // Only the recorded count is set and dwBufferLength stays 0, so the amount of data has to
        // be taken from this field.
        header.dwBytesRecorded = std::uint32_t(bytes.size());
        peak.BufferReady(&header);
    }

    std::vector<int> Peaks() const
    {
        std::vector<int> peaks;
        // The spectrum of real samples mirrors itself in its upper half, so the first N / 2 bins
        // are enough: 4 for 8 points, 8192 for 16384.
        for (int k = 0; k < peak.FFTLength() / 2; ++k)
            peaks.push_back(peak.GetPeak(k));
        return peaks;
    }

    TMMPeakDetect peak{nullptr};
};

// Frames of 16-bit stereo, each the same left and right sample.
std::vector<std::uint8_t> Stereo16(int frames, int left, int right)
{
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < frames; ++i)
        for (int sample : {left, right}) {
            // The low byte goes first: -1000 is 0xFC18 in 16 bits and is stored as 18, FC.
            bytes.push_back(std::uint8_t(sample & 0xFF));
            bytes.push_back(std::uint8_t((sample >> 8) & 0xFF));
        }
    return bytes;
}

// The arguments are the stored unsigned bytes, with silence at 128, not signed levels as in
// Stereo16: 130 means +2 and 120 means -8.
std::vector<std::uint8_t> Stereo8(int frames, int left, int right)
{
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < frames; ++i) {
        bytes.push_back(std::uint8_t(left));
        bytes.push_back(std::uint8_t(right));
    }
    return bytes;
}

// A 1000 Hz sine of amplitude 100 at 8000 samples a second, 8-bit mono.
std::vector<std::uint8_t> Sine1000(int samples)
{
    std::vector<std::uint8_t> bytes;
    // A period takes 8000 / 1000 = 8 samples, which come out as 128, 199, 228, 199, 128, 57, 28,
    // 57. Rounding the sine before 128 is added keeps both half-waves equally high.
    for (int i = 0; i < samples; ++i)
        bytes.push_back(std::uint8_t(128 + std::lround(100 * std::sin(2 * std::numbers::pi * i / 8))));
    return bytes;
}

} // namespace

TEST(MMPeakDetect, FFTLengthIsAPowerOfTwoInRange)
{
    const struct
    {
        // 5 is raised to the minimum of 8 and 20000 is cut to 16384. 1000 goes down to 512
        // although 1024 is nearer, so a length never exceeds a request that is in range.
        int value, length;
    } cases[] = {{5, 8}, {20000, 16384}, {1000, 512}, {128, 128}, {64, 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        TMMPeakDetect peak(nullptr);
        peak.SetFFTLength(c.value);
        EXPECT_EQ(peak.FFTLength(), c.length);
    }
}

TEST(MMPeakDetect, ANewLengthClearsTheHeldPeaksAndTheSameLengthDoesNot)
{
    OpenDetector detector(PeakFormat(8, 1), 128);
    detector.Feed(std::vector<std::uint8_t>(128, 129));
    // Without a peak held here, the check for 0 at the end would pass even if nothing had been
    // cleared.
    ASSERT_GT(detector.peak.GetPeak(0), 0);
    detector.peak.SetFFTLength(128);
    EXPECT_GT(detector.peak.GetPeak(0), 0);
    detector.peak.SetFFTLength(64);
    EXPECT_EQ(detector.peak.GetPeak(0), 0);
}

// Constant frames with the rectangular window (32767) and 8 points: each windowed sample is the
// sample times 32767 over the scale, truncated toward zero, bin 0 sums the 8 of them, and the
// magnitude divides by N / 2 = 4. 8-bit: 129 -> 1 x 32767 / 128 = 255 -> 2040 / 4 = 510.
TEST(MMPeakDetect, ScalesAndPicksTheChannelOfEachFormat)
{
    const struct
    {
        const char* name;
        TWaveFormatEx format;
        TMMChannel channel;
        std::vector<std::uint8_t> bytes;
        // Bin 0 is twice the windowed sample, 8 of them over 4. In the negative mean case -500 x
        // 32767 / 32768 = -499.98 is cut to -499, giving 998; rounding down in either division
        // alone would give 1000.
        int bin0;
    } cases[] = {
        {"8-bit mono", PeakFormat(8, 1), chBoth, std::vector<std::uint8_t>(8, 129), 510},
        // 130 - 128 = 2 -> 511; 120 - 128 = -8 -> -2047; (130 + 120) / 2 = 125, -3 -> -767.
        {"8-bit left", PeakFormat(8, 2), chLeft, Stereo8(8, 130, 120), 1022},
        {"8-bit right", PeakFormat(8, 2), chRight, Stereo8(8, 130, 120), 4094},
        {"8-bit both", PeakFormat(8, 2), chBoth, Stereo8(8, 130, 120), 1534},
        // 1000 -> 999; 100 -> 99; (1000 + 100) / 2 = 550 -> 549; -1001 / 2 = -500 -> -499.
        {"16-bit left", PeakFormat(16, 2), chLeft, Stereo16(8, 1000, 100), 1998},
        {"16-bit right", PeakFormat(16, 2), chRight, Stereo16(8, 1000, 100), 198},
        {"16-bit both", PeakFormat(16, 2), chBoth, Stereo16(8, 1000, 100), 1098},
        {"16-bit both, negative mean", PeakFormat(16, 2), chBoth, Stereo16(8, -1000, -1), 998},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenDetector detector(c.format);
        detector.peak.SetChannel(c.channel);
        std::vector<std::pair<int, int>> reported;
        // Collecting the calls checks their order as well: the bins are reported from the lowest
        // up, including those that are 0.
        detector.peak.OnPeakReady = [&](TObject*, int index, int value) {
            reported.push_back({index, value});
        };
        detector.Feed(c.bytes);
        // Eight frames fill the 8 points exactly, so there is no edge between signal and padding
        // that would leak into the higher bins.
        EXPECT_EQ(detector.Peaks(), (std::vector<int>{c.bin0, 0, 0, 0}));
        EXPECT_EQ(reported, (std::vector<std::pair<int, int>>{{0, c.bin0}, {1, 0}, {2, 0}, {3, 0}}));
    }
}

TEST(MMPeakDetect, HoldsTheLargestMagnitudeOfTheBuffersFrames)
{
    OpenDetector detector(PeakFormat(8, 1));
    int reports = 0;
    detector.peak.OnPeakReady = [&](TObject*, int, int) { ++reports; };
    // Two frames: 130 gives 2 x 32767 / 128 = 511 -> 4088 / 4 = 1022; 129 gives 510.
    std::vector<std::uint8_t> bytes(8, 130);
    // The louder frame comes first, so a detector that merely kept the latest frame would end at
    // 510 and fail.
    bytes.insert(bytes.end(), 8, 129);
    detector.Feed(bytes);
    EXPECT_EQ(detector.peak.GetPeak(0), 1022);
    // Each of the 2 frames reports its 4 bins.
    EXPECT_EQ(reports, 8);
    // The next buffer clears them first.
    detector.Feed(std::vector<std::uint8_t>(8, 129));
    EXPECT_EQ(detector.peak.GetPeak(0), 510);
}

TEST(MMPeakDetect, FindsEachChannelsPeakSample)
{
    OpenDetector detector(PeakFormat(16, 2));
    std::vector<std::uint8_t> bytes = Stereo16(3, 10, -20);
    const std::vector<std::uint8_t> loud = Stereo16(1, -1000, 300);
    // A stereo frame is 2 x 2 = 4 bytes, so the loud one becomes the second of four. The peak is
    // thus neither at the start nor at the end, and -1000 counts by its magnitude.
    bytes.insert(bytes.begin() + 4, loud.begin(), loud.end());
    detector.Feed(bytes);
    EXPECT_EQ(detector.peak.PeakLeft(), 1000);
    EXPECT_EQ(detector.peak.PeakRight(), 300);

    detector.peak.SetDetectPeaks(false);
    detector.Feed(bytes);
    EXPECT_EQ(detector.peak.PeakLeft(), 0);
    EXPECT_EQ(detector.peak.PeakRight(), 0);
}

// The tuner's set-up: 2048 samples of 8000 Hz 8-bit mono padded to 16384 points, bins of
// 8000 / 16384 Hz, so 1000 Hz falls on bin 1000 x 16384 / 8000 = 2048.
TEST(MMPeakDetect, ASineOf1000HzPeaksAtBin2048)
{
    OpenDetector detector(PeakFormat(8, 1), 16384, fwHamming);
    EXPECT_FLOAT_EQ(detector.peak.BinWidth(), 0.48828125f);
    EXPECT_EQ(detector.peak.FrequencyToBin(1000), 2048);
    detector.Feed(Sine1000(2048));
    const std::vector<int> peaks = detector.Peaks();
    ASSERT_EQ(peaks.size(), 8192u);
    // Padding adds bins but no resolution: 2048 real samples separate only about 8000 / 2048 = 3.9
    // Hz, or 8 bins. The sine therefore spreads over its neighbours, and the test asks for the
    // largest bin, not for a single non-zero one.
    EXPECT_EQ(std::max_element(peaks.begin(), peaks.end()) - peaks.begin(), 2048);

    // 4000 Hz is half the rate: the bin past the last, which holds nothing.
    EXPECT_EQ(detector.peak.FrequencyToBin(4000), 8192);
    // Indexes outside the N / 2 bins read as 0, so the result of FrequencyToBin can go straight to
    // GetPeak even at half the rate.
    EXPECT_EQ(detector.peak.GetPeak(8192), 0);
    EXPECT_EQ(detector.peak.GetPeak(-1), 0);
}

// The frame is padded with the format's silence, which windows to 0: padding 8-bit data with 0
// instead of 128 would put a full-scale step into every bin.
TEST(MMPeakDetect, AShortBufferIsPaddedWithSilence)
{
    const struct
    {
        const char* name;
        TWaveFormatEx format;
        std::uint8_t silence;
    } cases[] = {{"8-bit", PeakFormat(8, 1), 128}, {"16-bit", PeakFormat(16, 1), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenDetector detector(c.format, 128, fwHamming);
        // Ten bytes are 10 samples in 8-bit but 5 in 16-bit. The rest of the 128 points is
        // padding, and as the data itself is silent, a non-zero bin could come only from a wrong
        // padding value.
        detector.Feed(std::vector<std::uint8_t>(10, c.silence));
        EXPECT_EQ(detector.Peaks(), std::vector<int>(64, 0));
    }
}

TEST(MMPeakDetect, DisabledItPassesBuffersOnWithoutAnalysis)
{
    OpenDetector detector(PeakFormat(8, 1));
    TMMPeakDetect output(nullptr);
    // The second detector gets no format and is not opened; it serves only to count the buffers
    // passed on to it.
    detector.peak.SetOutput(&output);
    int passed = 0;
    int ready = 0;
    output.OnBufferReady = [&](TObject*, PWaveHdr) { ++passed; };
    detector.peak.OnBufferReady = [&](TObject*, PWaveHdr) { ++ready; };
    detector.Feed(std::vector<std::uint8_t>(8, 129));
    ASSERT_EQ(detector.peak.GetPeak(0), 510);

    int reports = 0;
    detector.peak.OnPeakReady = [&](TObject*, int, int) { ++reports; };
    detector.peak.SetEnabled(false);
    detector.Feed(std::vector<std::uint8_t>(8, 130));
    EXPECT_EQ(reports, 0);
    // Analysing the second buffer would have given 1022, and clearing would have given 0, so 510
    // shows that the old peaks are left alone.
    EXPECT_EQ(detector.peak.GetPeak(0), 510);
    EXPECT_EQ(ready, 2);
    EXPECT_EQ(passed, 2);
}

TEST(MMPeakDetect, RefusesFormatsItCannotRead)
{
    TWaveFormatEx adpcm = PeakFormat(16, 1);
    // Only the tag differs from a format that could be read, so the refusal must come from the
    // tag.
    adpcm.wFormatTag = 2;
    const struct
    {
        const char* name;
        TWaveFormatEx format;
    } cases[] = {
        {"24-bit", PeakFormat(24, 1)},
        {"ADPCM", adpcm},
        // 16384 frames of it would take twice the frame buffer.
        {"4 channels", PeakFormat(16, 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMMPeakDetect peak(nullptr);
        TWaveFormatEx held = PeakFormat(8, 1);
        // A refused format must leave this one in force, so the check has to come before anything
        // is stored.
        peak.SetPWaveFormat(&held);
        TWaveFormatEx format = c.format;
        try {
            peak.SetPWaveFormat(&format);
            // ADD_FAILURE notes the miss and goes on, whereas FAIL would return and skip the
            // remaining formats.
            ADD_FAILURE() << "no error";
        } catch (const EMMPeakError& error) {
            EXPECT_EQ(std::string(error.what()), "Invalid WaveFormat");
        }
        EXPECT_EQ(peak.GetPWaveFormat()->nChannels, 1);
        EXPECT_EQ(peak.GetPWaveFormat()->wBitsPerSample, 8);
    }
}

TEST(MMPeakDetect, WithoutAFormatMeasuresNothing)
{
    TMMPeakDetect peak(nullptr);
    peak.SetFFTLength(16384);
    // With no sample rate the bin width is 0. Dividing a frequency by it would be a division by
    // zero, so FrequencyToBin has to answer 0 on its own.
    EXPECT_EQ(peak.BinWidth(), 0.0f);
    EXPECT_EQ(peak.FrequencyToBin(1000), 0);
    EXPECT_EQ(peak.FrameBytes(), 0);
}

TEST(MMPeakDetect, AnalysesOnlyWhileOpenedAndClearsThePeaksOnStart)
{
    OpenDetector detector(PeakFormat(8, 1));
    detector.Feed(std::vector<std::uint8_t>(8, 129));
    ASSERT_EQ(detector.peak.GetPeak(0), 510);
    detector.peak.Started();
    EXPECT_EQ(detector.peak.GetPeak(0), 0);

    detector.Feed(std::vector<std::uint8_t>(8, 129));
    detector.peak.Closed();
    detector.Feed(std::vector<std::uint8_t>(8, 130));
    // Closing stops the analysis but keeps the result: the 130s would have raised it to 1022.
    EXPECT_EQ(detector.peak.GetPeak(0), 510);
}
