#include "audio/MMADCvt.h"

#include "tests/audio/ChainEnds.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

class ADPCMConverter : public ::testing::Test
{
protected:
    ADPCMConverter() { converter.SetInput(&source); }

    void Feed(const TWaveFormatEx& format, Bytes data)
    {
        source.Give(std::move(data));
        source.SetPWaveFormat(const_cast<TWaveFormatEx*>(&format));
    }

    // Opens and starts the converter as a device would, and pulls one buffer of Size bytes.
    Bytes Pull(std::size_t size, bool& more)
    {
        converter.Opened();
        converter.Started();
        return PullBuffer(converter, size, more);
    }

    TBytesSource source;
    TMMADPCMConverter converter{nullptr};
};

} // namespace

TEST_F(ADPCMConverter, PCMPassesThroughUnchanged)
{
    const TWaveFormatEx pcm = {1, 1, 8000, 8000, 1, 8, 0};
    Feed(pcm, {1, 2, 3});
    ASSERT_NE(converter.GetPWaveFormat(), nullptr);
    EXPECT_EQ(std::memcmp(converter.GetPWaveFormat(), &pcm, sizeof pcm), 0);
    bool more;
    EXPECT_EQ(Pull(10, more), (Bytes{1, 2, 3}));
    EXPECT_FALSE(more);
}

TEST_F(ADPCMConverter, DecodesTag2ToTheBitsAsked)
{
    const TADPCMWaveFormat format = MSFormat(1);
    Feed(format.wfx, MonoBlock);
    // 16-bit mono at the input's rate.
    const TWaveFormatEx pcm16 = {1, 1, 8000, 16000, 2, 16, 0};
    ASSERT_NE(converter.GetPWaveFormat(), nullptr);
    EXPECT_EQ(std::memcmp(converter.GetPWaveFormat(), &pcm16, sizeof pcm16), 0);
    bool more;
    EXPECT_EQ(Pull(100, more),
              (Bytes{0xD4, 0xFE, 0xE8, 0x03, 0xF8, 0x03, 0x18, 0x04, 0x08, 0x04, 0x88, 0x03}));
    EXPECT_FALSE(more);

    converter.Closed();
    converter.SetBitLength(b8Bit);
    source.Give(MonoBlock);
    EXPECT_EQ(converter.GetPWaveFormat()->wBitsPerSample, 8);
    // Output that does not fit the pull waits for the next.
    EXPECT_EQ(Pull(4, more), (Bytes{127, 131, 131, 132}));
    EXPECT_TRUE(more);
}

TEST_F(ADPCMConverter, DecodesCodecBStereo)
{
    const TWaveFormatEx format = {0x33, 2, 8000, 8000, 1, 4, 0};
    Feed(format, {0x12, 0x34});
    EXPECT_EQ(converter.GetPWaveFormat()->nBlockAlign, 4);
    bool more;
    // Left 6, right 7, then left 8, right 12.
    EXPECT_EQ(Pull(100, more), (Bytes{6, 0, 7, 0, 8, 0, 12, 0}));
}

TEST_F(ADPCMConverter, AFormatTheDecoderRefusesIsPassedOnAndFailsAtOpening)
{
    TADPCMWaveFormat sixPairs = MSFormat(1);
    sixPairs.wNumCoef = 6;
    TADPCMWaveFormat fiveChannels = MSFormat(5);
    for (const TADPCMWaveFormat* format : {&sixPairs, &fiveChannels}) {
        Feed(format->wfx, MonoBlock);
        ASSERT_NE(converter.GetPWaveFormat(), nullptr);
        EXPECT_EQ(converter.GetPWaveFormat()->wFormatTag, 2);
        EXPECT_EQ(converter.GetPWaveFormat()->nChannels, format->wfx.nChannels);
        try {
            converter.Opened();
            ADD_FAILURE() << "opened";
        } catch (const EMMADPCMError& e) {
            EXPECT_STREQ(e.what(), "Unable to convert to destination format");
        }
    }
}

TEST_F(ADPCMConverter, DataThatDecodesToNothingEndsTheConversion)
{
    // A block naming predictor 7, of 7, and more than one pull of good blocks after it: the first
    // pull of 455 blocks decodes to nothing, and the conversion gives nothing more.
    Bytes data = MonoBlock;
    data[0] = 7;
    for (int i = 0; i < 500; ++i)
        data.insert(data.end(), MonoBlock.begin(), MonoBlock.end());
    const TADPCMWaveFormat format = MSFormat(1);
    Feed(format.wfx, data);
    bool more;
    EXPECT_EQ(Pull(100, more), Bytes{});
    EXPECT_EQ(Pull(100, more), Bytes{});
}
