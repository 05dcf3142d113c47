/*
 * Checks how an envelope changes the volume of PCM data in place and how an envelope point is
 * stored in a stream. Points stand at byte offsets and carry gains, with 16384 as unity;
 * ApplyEnvelope scales the samples between them and returns whether clipping occurred. The
 * envelope keeps its position and gain between calls, so a wave can be passed buffer by buffer in
 * order, while a test that starts from the first byte needs a fresh envelope.
 */
#include "audio/MMFade.h"

#include "audio/MMEnvelp.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

TWaveFormatEx FadeFormat(int bits, int channels)
{
    TWaveFormatEx format{};
    return pcmBuildFormat(format, bits, channels, 11025);
}

// Constant gains from the start to End bytes.
void SetFlat(TMMEnvelope& Envelope, int Gain, std::int32_t End)
{
    // Data past the last point is left as it is, so End has to reach the buffer's end for all of
    // it to be scaled.
    Envelope.Points.Add({0, 0, Gain, Gain, 0});
    Envelope.Points.Add({End, 0, Gain, Gain, 0});
}

TEST(Envelope, ConstantGainsScaleEverySample)
{
    struct Case
    {
        const char* name;
        int bits;
        int channels;
        int gain;
        std::vector<std::int16_t> samples16;
        // 8-bit samples are unsigned with silence at 128, so gain 0 turns them into 128, where
        // 16-bit samples become 0.
        std::vector<std::uint8_t> samples8;
        std::vector<std::int16_t> expected16;
        std::vector<std::uint8_t> expected8;
        bool clipped;
    };
    const Case cases[] = {
        {"unity 16-bit mono",
         16,
         1,
         16384,
         {-32768, -1, 0, 1, 32767},
         {},
         {-32768, -1, 0, 1, 32767},
         {},
         false},
        {"unity 8-bit stereo", 8, 2, 16384, {}, {0, 255, 127, 129}, {}, {0, 255, 127, 129}, false},
        {"silence 16-bit stereo", 16, 2, 0, {-32768, 32767, 5, -5}, {}, {0, 0, 0, 0}, {}, false},
        {"silence 8-bit mono", 8, 1, 0, {}, {0, 255, 100}, {}, {128, 128, 128}, false},
        // 20000 x 2 = 40000 lies beyond 16 bits; -100 x 2 does not.
        {"twice unity 16-bit", 16, 1, 32768, {20000, -100, -20000}, {}, {32767, -200, -32768}, {}, true},
        // (200 - 128) x 2 = 144 lies beyond 127; (100 - 128) x 2 = -56 gives 72.
        {"twice unity 8-bit", 8, 1, 32768, {}, {200, 100}, {}, {255, 72}, true},
        // Half: 1000 / 2 = 500, -1000 / 2 = -500.
        {"half 16-bit stereo", 16, 2, 8192, {1000, -1000}, {}, {500, -500}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TWaveFormatEx format = FadeFormat(c.bits, c.channels);
        std::vector<std::int16_t> data16 = c.samples16;
        std::vector<std::uint8_t> data8 = c.samples8;
        const int bytes = c.bits == 16 ? int(data16.size()) * 2 : int(data8.size());
        void* data = c.bits == 16 ? static_cast<void*>(data16.data()) : static_cast<void*>(data8.data());
        TMMEnvelope envelope;
        SetFlat(envelope, c.gain, bytes);
        EXPECT_EQ(ApplyEnvelope(&format, data, bytes, envelope), c.clipped);
        EXPECT_EQ(data16, c.expected16);
        EXPECT_EQ(data8, c.expected8);
        EXPECT_EQ(envelope.Position, bytes);
    }
}

TEST(Envelope, RampRaisesTheGainOneUnitPerSample)
{
    // From gain 0 to unity over 16384 mono 16-bit samples, all 16384: sample k gets gain k and
    // becomes 16384 x k / 16384 = k.
    constexpr int count = 16384;
    std::vector<std::int16_t> data(count, 16384);
    TMMEnvelope envelope;
    envelope.Points.Add({0, 0, 0, 0, 0});
    envelope.Points.Add({2 * count, 0, 16384, 16384, 0});
    const TWaveFormatEx format = FadeFormat(16, 1);
    // Read in two buffers, as a wave delivers it: the second goes on from where the first ended.
    EXPECT_FALSE(ApplyEnvelope(&format, data.data(), count, envelope));
    // The length is in bytes: count bytes are 8192 samples, half of the data, so the second buffer
    // starts count / 2 elements on.
    EXPECT_FALSE(ApplyEnvelope(&format, data.data() + count / 2, count, envelope));
    for (int k = 0; k < count; ++k)
        ASSERT_EQ(data[std::size_t(k)], k) << "sample " << k;
    EXPECT_EQ(envelope.LeftGain, 16384);
}

TEST(Envelope, LeavesDataAfterTheLastPointAndNonPcmAlone)
{
    std::vector<std::int16_t> data{100, 100, 100};
    TMMEnvelope envelope;
    // The envelope ends at byte 2, after the first sample, so gain 0 silences only that one.
    SetFlat(envelope, 0, 2);
    const TWaveFormatEx pcm = FadeFormat(16, 1);
    ApplyEnvelope(&pcm, data.data(), 6, envelope);
    EXPECT_EQ(data, (std::vector<std::int16_t>{0, 100, 100}));

    TWaveFormatEx adpcm = pcm;
    adpcm.wFormatTag = 2;
    TMMEnvelope other;
    // Gain 0 over all 6 bytes would zero the data if it were processed, so unchanged samples show
    // that the format was refused.
    SetFlat(other, 0, 6);
    std::vector<std::int16_t> untouched{100, 100, 100};
    EXPECT_FALSE(ApplyEnvelope(&adpcm, untouched.data(), 6, other));
    EXPECT_FALSE(ApplyEnvelope(nullptr, untouched.data(), 6, other));
    EXPECT_EQ(untouched, (std::vector<std::int16_t>{100, 100, 100}));
}

TEST(Envelope, SegmentShorterThanAFrameIsSkipped)
{
    // One byte between the points of 16-bit mono data: no frame to ramp over.
    std::vector<std::int16_t> data{1000};
    // A frame is 2 bytes, so 1 byte holds no whole frame. The end gain 8192 is still reported, so
    // that a following segment can start from it.
    const TMMFadeResult reached = FadeSegment16({0, 0, 0, 1, 8192, 8192}, 2, data.data(), 1);
    EXPECT_EQ(data[0], 1000);
    EXPECT_EQ(reached.LeftGain, 8192);
    EXPECT_FALSE(reached.Clipped);
}

TEST(EnvelopePoint, IsNineLittleEndianBytes)
{
    TMMEnvelopePoint point;
    point.Value1 = 0x04030201;
    point.Value2 = -2;
    point.Flag = 0xAB;
    std::ostringstream out;
    point.WriteToStream(out);
    // The two values take four bytes each, low byte first, and the flag one; -2 is 0xFFFFFFFE,
    // hence FE FF FF FF.
    const std::string expected("\x01\x02\x03\x04\xFE\xFF\xFF\xFF\xAB", 9);
    EXPECT_EQ(out.str(), expected);

    // Without the length 9 the string would end at the first zero byte, right after \x10.
    std::istringstream in(std::string("\x10\x00\x00\x00\x00\x00\x00\x80\x07", 9));
    TMMEnvelopePoint read;
    ASSERT_TRUE(read.ReadFromStream(in));
    EXPECT_EQ(read.Value1, 16);
    EXPECT_EQ(read.Value2, std::int32_t(0x80000000u));
    EXPECT_EQ(read.Flag, 7);

    std::istringstream shortStream(std::string("\x01\x02\x03", 3));
    EXPECT_FALSE(read.ReadFromStream(shortStream));
    // A stream that ends early gives false and leaves the 16 of the last full read, not a value
    // mixed with the three new bytes.
    EXPECT_EQ(read.Value1, 16);
}

} // namespace
