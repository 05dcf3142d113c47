/*
 * Checks the PCM helpers: building and judging formats, converting bits, channels and rate,
 * working out the size of a conversion, applying gain, and finding peaks and extremes. Buffers are
 * byte vectors, so results are compared as they are stored. Stored 8-bit samples are unsigned with
 * silence at 128 and 16-bit ones are signed with silence at 0, which explains many of the expected
 * numbers. Lengths are passed in bytes, not in samples or frames, and pcmConvertedSize has to
 * agree with what pcmConvert writes.
 */
#include "audio/MMPCMSup.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Used for unsupported formats too: some tests ask for 24 bits, 4 channels or a rate of 0 to see
// them refused later.
TWaveFormatEx PcmFormat(int bits, int channels, int rate)
{
    TWaveFormatEx format{};
    return pcmBuildFormat(format, bits, channels, rate);
}

// 16-bit samples as stored: little-endian.
Bytes Samples16(std::initializer_list<int> samples)
{
    Bytes bytes;
    for (const int s : samples) {
        // The masks keep the two's complement pattern of a negative sample: -2 becomes 0xFE, 0xFF.
        bytes.push_back(static_cast<std::uint8_t>(s & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((s >> 8) & 0xFF));
    }
    return bytes;
}

TEST(PcmFormat, IsCheckedAgainstTheKitsBounds)
{
    struct Case
    {
        const char* name;
        void (*change)(TWaveFormatEx&);
        bool valid;
    };
    // Both rate limits are tried from each side: 4000 and 100000 pass, 3999 and 100001 do not.
    const Case cases[] = {
        {"as built", [](TWaveFormatEx&) {}, true},
        {"4000 a second", [](TWaveFormatEx& f) { f.nSamplesPerSec = 4000; }, true},
        {"100000 a second", [](TWaveFormatEx& f) { f.nSamplesPerSec = 100000; }, true},
        {"4 channels", [](TWaveFormatEx& f) { f.nChannels = 4; }, true},
        {"8 bits", [](TWaveFormatEx& f) { f.wBitsPerSample = 8; }, true},
        {"3999 a second", [](TWaveFormatEx& f) { f.nSamplesPerSec = 3999; }, false},
        {"100001 a second", [](TWaveFormatEx& f) { f.nSamplesPerSec = 100001; }, false},
        {"3 channels", [](TWaveFormatEx& f) { f.nChannels = 3; }, false},
        {"24 bits", [](TWaveFormatEx& f) { f.wBitsPerSample = 24; }, false},
        {"tag 2", [](TWaveFormatEx& f) { f.wFormatTag = 2; }, false},
    };
    for (const Case& c : cases) {
        TWaveFormatEx format = PcmFormat(16, 2, 44100);
        // Only the named field changes, while frame size and byte rate stay those of 16-bit stereo
        // at 44100. That 4 channels still passes shows that the check does not compare them.
        c.change(format);
        EXPECT_EQ(pcmIsValidFormat(&format), c.valid) << c.name;
    }
    EXPECT_FALSE(pcmIsValidFormat(nullptr));
}

TEST(PcmFormat, IsBuiltWithItsFrameSizeAndByteRate)
{
    // 16 bits, 2 channels, 22050 a second: 4-byte frames, 88200 bytes a second, as a format chunk
    // stores it.
    const TWaveFormatEx stereo = PcmFormat(16, 2, 22050);
    // In order: tag 1, 2 channels, 22050 = 0x5622, 88200 = 0x15888, frame size 4, 16 bits and a
    // last field of 0, each low byte first.
    const Bytes expected{0x01, 0x00, 0x02, 0x00, 0x22, 0x56, 0x00, 0x00, 0x88,
                         0x58, 0x01, 0x00, 0x04, 0x00, 0x10, 0x00, 0x00, 0x00};
    // Sized by the structure itself, so padding would make the comparison with the 18 expected
    // bytes fail.
    Bytes stored(sizeof stereo);
    std::memcpy(stored.data(), &stereo, sizeof stereo);
    EXPECT_EQ(stored, expected);
    const TWaveFormatEx mono = PcmFormat(8, 1, 8000);
    EXPECT_EQ(mono.nBlockAlign, 1);
    EXPECT_EQ(mono.nAvgBytesPerSec, 8000u);
}

TEST(PcmConvertBits, TruncatesTheHighByteTowardZero)
{
    // Dividing by 256 toward zero and adding 128 takes -1 and 255 both to 128, and 32767 to 127 +
    // 128 = 255. Taking the high byte alone would make 127 of the -1, as pcmConvert does below.
    const Bytes wide = Samples16({-32768, -1, 0, 255, 32767});
    Bytes narrow(5);
    EXPECT_EQ(pcmConvertBits(8, narrow.data(), 16, static_cast<int>(wide.size()), wide.data()), 5);
    EXPECT_EQ(narrow, Bytes({0, 128, 128, 128, 255}));

    const Bytes bytes{0, 128, 255};
    Bytes widened(6);
    EXPECT_EQ(pcmConvertBits(16, widened.data(), 8, 3, bytes.data()), 6);
    // Widening takes off 128 and multiplies by 256: 255 gives 127 * 256 = 32512, so full scale is
    // not quite reached.
    EXPECT_EQ(widened, Samples16({-32768, 0, 32512}));

    Bytes copy(3);
    EXPECT_EQ(pcmConvertBits(8, copy.data(), 8, 3, bytes.data()), 3);
    EXPECT_EQ(copy, bytes);
}

// One frame through each kind of conversion at an unchanged rate.
TEST(PcmConvert, MixesChannelsBeforeChangingBits)
{
    struct Case
    {
        const char* name;
        int fromBits, fromChannels, toBits, toChannels;
        // For the 8-bit sources, 200 and 101 average to 150, rounded down, and widen to (150 -
        // 128) * 256 = 22 * 256. Widened without mixing they give 72 * 256 and -27 * 256, and 77
        // gives -51 * 256.
        Bytes source, expected;
    };
    // 0x1234 and -2 (0xFFFE) offset by 32768 are 0x9234 and 0x7FFE; their average rounded down is
    // 0x8919, that is 2329 once the offset is taken back.
    const Case cases[] = {
        {"16 stereo to 8 stereo keeps left first", 16, 2, 8, 2, Samples16({0x1234, -2}), {0x92, 0x7F}},
        {"16 stereo to 8 mono", 16, 2, 8, 1, Samples16({0x1234, -2}), {0x89}},
        {"16 stereo to 16 mono", 16, 2, 16, 1, Samples16({0x1234, -2}), Samples16({2329})},
        {"16 stereo unchanged", 16, 2, 16, 2, Samples16({0x1234, -2}), Samples16({0x1234, -2})},
        {"16 mono to 8 mono takes the high byte", 16, 1, 8, 1, Samples16({-1}), {0x7F}},
        {"16 mono to 8 stereo", 16, 1, 8, 2, Samples16({0x1234}), {0x92, 0x92}},
        {"16 mono to 16 stereo", 16, 1, 16, 2, Samples16({-300}), Samples16({-300, -300})},
        {"8 stereo to 8 mono", 8, 2, 8, 1, {200, 101}, {150}},
        {"8 stereo to 16 mono", 8, 2, 16, 1, {200, 101}, Samples16({22 * 256})},
        {"8 stereo to 16 stereo", 8, 2, 16, 2, {200, 101}, Samples16({72 * 256, -27 * 256})},
        {"8 mono to 8 stereo", 8, 1, 8, 2, {77}, {77, 77}},
        {"8 mono to 16 mono", 8, 1, 16, 1, {77}, Samples16({-51 * 256})},
        {"8 mono to 16 stereo", 8, 1, 16, 2, {77}, Samples16({-51 * 256, -51 * 256})},
    };
    for (const Case& c : cases) {
        // Both formats have the same rate, so no frame is dropped or repeated and only bits and
        // channels are at work.
        const TWaveFormatEx from = PcmFormat(c.fromBits, c.fromChannels, 22050);
        const TWaveFormatEx to = PcmFormat(c.toBits, c.toChannels, 22050);
        Bytes written(c.expected.size() + 1, 0xEE);
        EXPECT_EQ(pcmConvert(to, written.data(), from, c.source.data(), static_cast<int>(c.source.size())),
                  static_cast<int>(c.expected.size()))
            << c.name;
        written.pop_back();
        EXPECT_EQ(written, c.expected) << c.name;
    }
}

TEST(PcmConvert, DropsOrRepeatsFramesForAnotherRate)
{
    struct Case
    {
        int fromRate, toRate;
        Bytes expected;
    };
    const Case cases[] = {
        // Halving writes every second frame, starting with the second.
        {22050, 11025, {2, 4, 6}},
        {11025, 22050, {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6}},
        {11025, 11025, {1, 2, 3, 4, 5, 6}},
        // The accumulator starts at 5512 and loses 8000 after each write, gaining 11025 once it
        // went below zero: 5512, 8537 (537 left: the second frame twice), 3562, 7587, 10612
        // (2612 left: the fifth frame twice), 5637.
        {8000, 11025, {1, 2, 2, 3, 4, 5, 5, 6}},
    };
    // Rising values let each output byte name the frame it came from, so a repeated or missing
    // frame shows at once.
    const Bytes source{1, 2, 3, 4, 5, 6};
    for (const Case& c : cases) {
        Bytes written(c.expected.size(), 0);
        EXPECT_EQ(pcmConvert(PcmFormat(8, 1, c.toRate), written.data(), PcmFormat(8, 1, c.fromRate),
                             source.data(), 6),
                  static_cast<int>(c.expected.size()))
            << c.fromRate << " to " << c.toRate;
        EXPECT_EQ(written, c.expected) << c.fromRate << " to " << c.toRate;
    }
}

TEST(PcmConvert, RefusesFormatsItCannotHandle)
{
    Bytes written(8);
    const Bytes source(8, 128);
    // -1 stands for a refused format, which keeps it apart from the 0 that an empty source gives
    // further down.
    EXPECT_EQ(pcmConvert(PcmFormat(8, 1, 8000), written.data(), PcmFormat(24, 1, 8000), source.data(), 8),
              -1);
    // pcmIsValidFormat accepts 4 channels, but the conversion does not, so passing that check is
    // not enough for converting.
    EXPECT_EQ(pcmConvert(PcmFormat(8, 4, 8000), written.data(), PcmFormat(8, 1, 8000), source.data(), 8), -1);
    // A source rate of 0 is refused as well, before a size is worked out from it.
    EXPECT_EQ(pcmConvertedSize(PcmFormat(8, 1, 8000), PcmFormat(8, 1, 0), 8), -1);
    EXPECT_EQ(pcmConvert(PcmFormat(8, 1, 8000), written.data(), PcmFormat(8, 1, 8000), source.data(), 0), 0);
    EXPECT_EQ(pcmConvertedSize(PcmFormat(8, 1, 8000), PcmFormat(8, 1, 8000), 0), 0);
}

// A destination of the size given is never too small: the size counts the frames the
// accumulator writes, not the truncated ratio of the rates.
TEST(PcmConvertedSize, IsWhatTheConversionWrites)
{
    // 8000 to 11025: 2 frames in, 3 out; 44100 to 11025: 3 in, 1 out; 16-bit stereo to 8-bit mono,
    // 44100 to 11025: 4 frames (16 bytes) in, 1 out.
    EXPECT_EQ(pcmConvertedSize(PcmFormat(8, 1, 11025), PcmFormat(8, 1, 8000), 2), 3);
    // The ratio alone gives 3 * 11025 / 44100 = 0.75, truncated to 0, which would leave no room
    // for the byte that is written.
    EXPECT_EQ(pcmConvertedSize(PcmFormat(8, 1, 11025), PcmFormat(8, 1, 44100), 3), 1);
    EXPECT_EQ(pcmConvertedSize(PcmFormat(8, 1, 11025), PcmFormat(16, 2, 44100), 16), 1);
    // 3 mono frames double to 6 at twice the rate, and each takes 4 bytes as 16-bit stereo: 24.
    EXPECT_EQ(pcmConvertedSize(PcmFormat(16, 2, 22050), PcmFormat(8, 1, 11025), 3), 24);

    // Reaches from the lowest valid rate to the highest, so the ratios go up to 25 in both
    // directions; equal rates are among the pairs.
    const int rates[] = {4000, 8000, 11025, 22050, 44100, 48000, 100000};
    for (const int from : rates)
        for (const int to : rates)
            for (int frames = 0; frames <= 40; ++frames) {
                const TWaveFormatEx source = PcmFormat(16, 2, from);
                const TWaveFormatEx dest = PcmFormat(8, 1, to);
                // Silence will do, since only the number of bytes written matters here.
                const Bytes samples(4 * frames, 0);
                const int size = pcmConvertedSize(dest, source, 4 * frames);
                // A guard byte after the destination shows any write past it.
                Bytes written(size + 1, 0xEE);
                // ASSERT ends the test at the first mismatch, so one fault does not repeat itself
                // over the other pairs and lengths.
                ASSERT_EQ(pcmConvert(dest, written.data(), source, samples.data(), 4 * frames), size)
                    << frames << " frames from " << from << " to " << to;
                ASSERT_EQ(written.back(), 0xEE) << frames << " frames from " << from << " to " << to;
            }
}

TEST(PcmGain, ScalesAndLimitsSamples)
{
    // A gain of 32768 doubles and 8192 halves. 255 is 127 above silence, and the doubled 254 is
    // limited to 127 again.
    EXPECT_EQ(pcmScaleSample8(255, 32768), 255);
    // Silence has no distance from 128 to scale, so even a huge gain leaves it in place.
    EXPECT_EQ(pcmScaleSample8(128, 1000000), 128);
    // 0 is -128 from silence; half of that is -64, stored as 64.
    EXPECT_EQ(pcmScaleSample8(0, 8192), 64);
    EXPECT_EQ(pcmScaleSample16(-20000, 32768), -32768);
    EXPECT_EQ(pcmScaleSample16(1000, 8192), 500);
    // The shift rounds down: -1.5 becomes -2.
    EXPECT_EQ(pcmScaleSample16(-3, 8192), -2);
    // The limits are those of a centred sample, -128 to 127, not those of the stored byte.
    EXPECT_EQ(pcmClip8(200), 127);
    EXPECT_EQ(pcmClip8(-300), -128);
    EXPECT_EQ(pcmClip16(40000), 32767);
    EXPECT_EQ(pcmClip16(-40000), -32768);
}

TEST(PcmGain, BuffersReportLimitingAndUnityLeavesThemAlone)
{
    // At unity even samples a scaling would change stay as they are.
    Bytes full = Samples16({32767, -32768, 5});
    // The result tells whether a sample had to be limited, not whether the buffer was changed.
    EXPECT_FALSE(pcmVolumeMono16(pcmUnityGain, 6, full.data()));
    EXPECT_EQ(full, Samples16({32767, -32768, 5}));
    Bytes full8{255, 0};
    EXPECT_FALSE(pcmVolumeStereo8(pcmUnityGain, pcmUnityGain, 2, full8.data()));
    EXPECT_EQ(full8, Bytes({255, 0}));

    // The right gain halves the right sample only; the odd byte is no whole frame.
    Bytes stereo8{200, 200, 200};
    EXPECT_FALSE(pcmVolumeStereo8(pcmUnityGain, 8192, 3, stereo8.data()));
    // 200 is 72 above silence; half of that is 36, stored as 164. The third byte would be a left
    // sample without its right one and stays.
    EXPECT_EQ(stereo8, Bytes({200, 164, 200}));
    Bytes loud8{255, 100};
    EXPECT_TRUE(pcmVolumeMono8(32768, 2, loud8.data()));
    // 255 is limited, which makes the result true; 100 is -28 from silence and doubles to -56,
    // stored as 72.
    EXPECT_EQ(loud8, Bytes({255, 72}));

    Bytes stereo16 = Samples16({1000, 1000, 20000, -20000});
    // The left gain halves and the right one doubles. Only -20000 passes the limit, at -40000, and
    // a single limited sample is enough for true.
    EXPECT_TRUE(pcmVolumeStereo16(8192, 32768, 8, stereo16.data()));
    EXPECT_EQ(stereo16, Samples16({500, 2000, 10000, -32768}));
    Bytes mono16 = Samples16({1000, -1000, 7});
    // 5 bytes hold two whole samples, so the third one, 7, is not touched.
    EXPECT_FALSE(pcmVolumeMono16(8192, 5, mono16.data()));
    EXPECT_EQ(mono16, Samples16({500, -500, 7}));
}

TEST(PcmPeak, IsTheFirstSampleFarthestFromSilenceAsStored)
{
    struct Case
    {
        const char* name;
        int bits, channels;
        Bytes data;
        int left, right;
    };
    // Mono gives its peak on both sides. Samples after the last whole frame do not count: the
    // closing 20 and 9000 are passed over, although 9000 would be the largest. 8-bit stereo that
    // stays at 128 gives 0 and not 128.
    const Case cases[] = {
        {"8-bit mono", 8, 1, {128, 130, 120}, 120, 120},
        {"16-bit mono, the first of equals", 16, 1, Samples16({-5, 5}), -5, -5},
        {"8-bit stereo at silence", 8, 2, {128, 128, 128, 128}, 0, 0},
        {"8-bit stereo", 8, 2, {100, 129, 250, 128, 20}, 250, 129},
        {"16-bit stereo", 16, 2, Samples16({100, 7, -300, 7, 9000}), -300, 7},
        {"4 channels read as stereo", 16, 4, Samples16({1, -2, 3, -4}), 3, -4},
    };
    for (const Case& c : cases) {
        // No case expects -1, so a result that was never written shows up.
        int left = -1;
        int right = -1;
        pcmFindPeak(left, right, static_cast<int>(c.data.size()), c.data.data(),
                    PcmFormat(c.bits, c.channels, 8000));
        EXPECT_EQ(left, c.left) << c.name;
        EXPECT_EQ(right, c.right) << c.name;
    }
}

TEST(PcmMinMax, GivesEachChannelsExtremesInTimeOrder)
{
    struct Case
    {
        const char* name;
        int bits, channels;
        Bytes data;
        int leftFirst, leftSecond, rightFirst, rightSecond;
    };
    // The pair comes in the order of time, not of size: 5, -3, 9 gives -3 then 9, while 9, -3
    // gives 9 then -3. Mono repeats its pair for the right side, and data without a whole frame
    // gives silence, 128 or 0 depending on the bits.
    const Case cases[] = {
        {"minimum first", 16, 1, Samples16({5, -3, 9}), -3, 9, -3, 9},
        {"maximum first", 16, 1, Samples16({9, -3}), 9, -3, 9, -3},
        // Left centred 2, -28: the maximum came first. Right -8, 72: the minimum did.
        {"8-bit stereo", 8, 2, {130, 120, 100, 200}, 130, 100, 120, 200},
        {"8-bit mono, no bytes", 8, 1, {}, 128, 128, 128, 128},
        {"16-bit stereo, no whole frame", 16, 2, {1, 2, 3}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Filled with -1, which no case expects, so each of the four results has to be written.
        int got[4] = {-1, -1, -1, -1};
        pcmFindMinMax(got[0], got[1], got[2], got[3], static_cast<int>(c.data.size()), c.data.data(),
                      PcmFormat(c.bits, c.channels, 8000));
        EXPECT_EQ(got[0], c.leftFirst) << c.name;
        EXPECT_EQ(got[1], c.leftSecond) << c.name;
        EXPECT_EQ(got[2], c.rightFirst) << c.name;
        EXPECT_EQ(got[3], c.rightSecond) << c.name;
    }
}

} // namespace
