/*
 * Runs the PCM and the ACM converter between a source of chosen bytes and a sink, and compares
 * what comes out with bytes worked out by hand. A test feeds the source data and a format, then
 * pulls through PullAll, which opens and starts the converter first, or calls Start itself and
 * pushes a header. The failure tests also pin the moment of the failure: at once for a format set
 * on the converter itself, at Opened for one that comes from the source.
 */
#include "audio/MMACMCvt.h"

#include "audio/MMPCMSup.h"
#include "tests/audio/ChainEnds.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

TWaveFormatEx Pcm(int bits, int channels, int rate)
{
    TWaveFormatEx format{};
    return pcmBuildFormat(format, bits, channels, rate);
}

bool SameFormat(const TWaveFormatEx* a, const TWaveFormatEx& b)
{
    // All 18 bytes count, the extra-bytes count included, so a format that sounds the same but
    // carries another cbSize is not equal. A null format equals nothing.
    return a != nullptr && std::memcmp(a, &b, sizeof b) == 0;
}

// A source, the converter under test and a sink, linked in that order.
template <class Converter> class ConverterChain : public ::testing::Test
{
protected:
    ConverterChain()
    {
        converter.SetInput(&source);
        converter.SetOutput(&sink);
    }

    void Feed(const TWaveFormatEx& format, Bytes data)
    {
        // The data goes in first and rewinds the source, so one test can feed the chain again for
        // a second run.
        source.Give(std::move(data));
        source.SetPWaveFormat(const_cast<TWaveFormatEx*>(&format));
    }

    void Start()
    {
        // Opened is where a conversion that can't be done throws, so the failure tests call it
        // alone, without Started.
        converter.Opened();
        converter.Started();
    }

    // Pulls buffers of Size bytes until the converter has no more.
    Bytes PullAll(std::size_t size)
    {
        Start();
        Bytes all;
        // PullBuffer sets more to true before each pull and the converter clears it, so the loop
        // makes at least one pull and keeps the bytes of the last one.
        for (bool more = true; more;) {
            const Bytes buffer = PullBuffer(converter, size, more);
            all.insert(all.end(), buffer.begin(), buffer.end());
        }
        return all;
    }

    TBytesSource source;
    Converter converter{nullptr};
    TBytesSink sink;
};

using PCMConverter = ConverterChain<TMMPCMConverter>;
using ACMConverter = ConverterChain<TMMACMConverter>;

} // namespace

TEST_F(PCMConverter, PassesPCMThroughUnchanged)
{
    const TWaveFormatEx pcm = Pcm(8, 1, 8000);
    Feed(pcm, {1, 2, 3});
    EXPECT_TRUE(SameFormat(converter.GetPWaveFormat(), pcm));
    EXPECT_EQ(PullAll(10), (Bytes{1, 2, 3}));
}

TEST_F(PCMConverter, SampleRateIsKeptWithinItsRange)
{
    struct Case
    {
        int set;
        int expected;
    };
    // The first two lie outside 8000 to 88200 and move to the nearer end; both ends and a rate
    // between them stay as set.
    const Case cases[] = {{96000, 88200}, {4000, 8000}, {88200, 88200}, {8000, 8000}, {22050, 22050}};
    for (const Case& c : cases) {
        converter.SetSampleRate(c.set);
        EXPECT_EQ(converter.SampleRate(), c.expected) << c.set;
    }
}

TEST_F(PCMConverter, DecodesTag2ThroughTheChain)
{
    const TADPCMWaveFormat format = MSFormat(1);
    Feed(format.wfx, MonoBlock);
    // The PCM the block decodes to: 16-bit mono at its rate; samples -300, 1000, 1016, 1048,
    // 1032, 904.
    EXPECT_TRUE(SameFormat(converter.GetPWaveFormat(), Pcm(16, 1, 8000)));
    // Low byte first: 0xFED4 is -300. The second sample of the block's header is played before the
    // first.
    const Bytes decoded{0xD4, 0xFE, 0xE8, 0x03, 0xF8, 0x03, 0x18, 0x04, 0x08, 0x04, 0x88, 0x03};
    // Buffers smaller than the output take it in pieces.
    EXPECT_EQ(PullAll(5), decoded);
}

TEST_F(PCMConverter, ConvertsToItsOwnFormatWithoutAutoConvert)
{
    // To twice the rate, every frame repeated once.
    converter.SetAutoConvert(false);
    converter.SetBitLength(b16Bit);
    converter.SetSampleRate(16000);
    const TADPCMWaveFormat format = MSFormat(1);
    Feed(format.wfx, MonoBlock);
    EXPECT_TRUE(SameFormat(converter.GetPWaveFormat(), Pcm(16, 1, 16000)));
    // 6 samples become 12 of 2 bytes, 24 bytes in all: the 64-byte buffer is not filled, and
    // PullBuffer cuts it to the bytes recorded.
    EXPECT_EQ(PullAll(64), (Bytes{0xD4, 0xFE, 0xD4, 0xFE, 0xE8, 0x03, 0xE8, 0x03, 0xF8, 0x03, 0xF8, 0x03,
                                  0x18, 0x04, 0x18, 0x04, 0x08, 0x04, 0x08, 0x04, 0x88, 0x03, 0x88, 0x03}));
}

TEST_F(PCMConverter, RejectsAFormatThatIsNotPCM)
{
    TADPCMWaveFormat format = MSFormat(1);
    try {
        // Set on the converter itself, tag 2 is refused, although the same format is accepted from
        // the source and decoded.
        converter.SetPWaveFormat(&format.wfx);
        FAIL() << "no exception";
    } catch (const EMMConverterError& e) {
        EXPECT_EQ(std::string(e.what()), "Invalid WaveFormat");
    }
}

TEST_F(PCMConverter, TagTwoItCannotDecodeFailsWhenTheChainOpens)
{
    struct Case
    {
        const char* name;
        void (*spoil)(TADPCMWaveFormat&);
    };
    const Case cases[] = {
        {"six coefficient pairs", [](TADPCMWaveFormat& f) { f.wNumCoef = 6; }},
        {"five channels",
         [](TADPCMWaveFormat& f) {
             f.wfx.nChannels = 5;
             // 5 x 9 bytes, so the block size agrees with the channels and only their number is
             // out of range.
             f.wfx.nBlockAlign = 45;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TADPCMWaveFormat format = MSFormat(1);
        c.spoil(format);
        // Outside the try: taking the format from the source must not throw yet. The same
        // converter serves both cases, so a failed opening must not stop it from taking the next
        // format.
        Feed(format.wfx, MonoBlock);
        try {
            converter.Opened();
            FAIL() << "no exception";
        } catch (const EMMConverterError& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to convert to destination format");
        }
    }
}

TEST_F(ACMConverter, PushesConvertedDataOn)
{
    // 16-bit stereo to 8-bit mono: each frame the mean of its channels, then its high byte.
    TWaveFormatEx dest = Pcm(8, 1, 8000);
    converter.SetPWaveFormat(&dest);
    // No data in the source: this test pushes its bytes in, and the source only supplies the
    // format.
    Feed(Pcm(16, 2, 8000), {});
    EXPECT_TRUE(SameFormat(converter.GetPWaveFormat(), dest));
    Start();
    // (1000, -1000) gives 0, silence at 128; (0x1234, 0x1234) gives 0x12 + 128 = 0x92;
    // (-256, -256) gives 0xFF + 128 wrapped to 0x7F.
    Bytes data{0xE8, 0x03, 0x18, 0xFC, 0x34, 0x12, 0x34, 0x12, 0x00, 0xFF, 0x00, 0xFF};
    TWaveHdr header{};
    header.lpData = reinterpret_cast<char*>(data.data());
    // 12 bytes are 3 stereo frames of 4 bytes, which leave as 3 bytes.
    header.dwBufferLength = header.dwBytesRecorded = std::uint32_t(data.size());
    converter.BufferReady(&header);
    EXPECT_EQ(sink.Data, (Bytes{0x80, 0x92, 0x7F}));
}

TEST_F(ACMConverter, FourChannelsFailWhenTheChainOpens)
{
    // The kit handles four-channel PCM, but converts only mono and stereo.
    TWaveFormatEx dest = Pcm(8, 1, 8000);
    converter.SetPWaveFormat(&dest);
    Feed(Pcm(16, 4, 8000), {});
    // Both formats are accepted before this; the pair is judged when the chain opens.
    EXPECT_THROW(converter.Opened(), EMMConverterError);
}

TEST_F(ACMConverter, PassesTheInputOnWhenDisabledOrAlreadyInTheFormat)
{
    TWaveFormatEx dest = Pcm(8, 1, 8000);
    converter.SetPWaveFormat(&dest);
    const TWaveFormatEx stereo = Pcm(16, 2, 8000);
    Feed(stereo, {1, 2, 3, 4});
    converter.SetEnabled(false);
    // Disabled, the converter reports the format of its input in place of the one set on it, so
    // what follows in the chain sees what it will really get.
    EXPECT_TRUE(SameFormat(converter.GetPWaveFormat(), stereo));
    EXPECT_EQ(PullAll(16), (Bytes{1, 2, 3, 4}));
    // Ends the first run before the source gets another format; PullAll opens the converter again.
    converter.Closed();

    converter.SetEnabled(true);
    Feed(dest, {5, 6});
    EXPECT_TRUE(SameFormat(converter.GetPWaveFormat(), dest));
    EXPECT_EQ(PullAll(16), (Bytes{5, 6}));
}
