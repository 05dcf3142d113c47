#include "audio/MMADPCM.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

using AdpcmBytes = std::vector<std::uint8_t>;

// 16-bit values as stored: little-endian.
AdpcmBytes Le16(std::initializer_list<int> values)
{
    AdpcmBytes bytes;
    for (const int v : values) {
        bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    }
    return bytes;
}

AdpcmBytes Cat(std::initializer_list<AdpcmBytes> parts)
{
    AdpcmBytes all;
    for (const AdpcmBytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A tag-2 format written field by field, with the seven standard pairs.
TADPCMWaveFormat MSFormat(int channels, int align, int samplesPerBlock)
{
    TADPCMWaveFormat f{};
    f.wfx = {2, std::uint16_t(channels), 22050, 11025, std::uint16_t(align), 4, 32};
    f.wSamplesPerBlock = std::uint16_t(samplesPerBlock);
    f.wNumCoef = 7;
    const TADPCMCoefSet pairs[7] = {{256, 0}, {512, -256}, {0, 0},     {192, 64},
                                    {240, 0}, {460, -208}, {392, -232}};
    std::memcpy(f.aCoef, pairs, sizeof pairs);
    return f;
}

TWaveFormatEx Pcm(int bits, int channels)
{
    return {1,
            std::uint16_t(channels),
            22050,
            std::uint32_t(22050 * channels * bits / 8),
            std::uint16_t(channels * bits / 8),
            std::uint16_t(bits),
            0};
}

// Mono blocks of 9 bytes: a header of 7 and two bytes of codes, 6 samples.
// Block 1: predictor 0 (256, 0), delta 16, sample 1 = 1000, sample 2 = -300; codes 1, 2, -1, -8:
// 1000 + 16 = 1016 (delta stays 16), + 32 = 1048, - 16 = 1032, - 128 = 904.
const AdpcmBytes MonoBlock1 = Cat({{0}, Le16({16, 1000, -300}), {0x12, 0xF8}});
// Block 2: predictor 1 (512, -256), delta 20, sample 1 = 1000, sample 2 = 900; codes 7, 0, 0, 0:
// 2 x 1000 - 900 + 7 x 20 = 1240; then no change from the prediction: 2 x 1240 - 1000 = 1480,
// 2 x 1480 - 1240 = 1720, 2 x 1720 - 1480 = 1960.
const AdpcmBytes MonoBlock2 = Cat({{1}, Le16({20, 1000, 900}), {0x70, 0x00}});

std::vector<int> Samples16(const AdpcmBytes& bytes, int count)
{
    std::vector<int> samples;
    for (int i = 0; i + 1 < count; i += 2)
        samples.push_back(std::int16_t(bytes[std::size_t(i)] | bytes[std::size_t(i) + 1] << 8));
    return samples;
}

int Decode(const TADPCMWaveFormat& format, const TWaveFormatEx& dest, const AdpcmBytes& data,
           AdpcmBytes& output)
{
    return MSADPCMDecode(&format.wfx, &dest, data.data(), int(data.size()), output.data(),
                         int(output.size()));
}

} // namespace

TEST(MSADPCM, DecodesBlockByBlockHeaderSamplesFirst)
{
    const TADPCMWaveFormat format = MSFormat(1, 9, 6);
    const TWaveFormatEx pcm16 = Pcm(16, 1);
    AdpcmBytes output(100, 0xEE);
    const int bytes = Decode(format, pcm16, Cat({MonoBlock1, MonoBlock2}), output);
    ASSERT_EQ(bytes, 24);
    EXPECT_EQ(Samples16(output, bytes),
              (std::vector<int>{-300, 1000, 1016, 1048, 1032, 904, 900, 1000, 1240, 1480, 1720, 1960}));
    EXPECT_EQ(output[24], 0xEE);

    // 8 bits: the sample / 256 toward zero, + 128: -300 gives 127, not 126.
    AdpcmBytes output8(12);
    ASSERT_EQ(Decode(format, Pcm(8, 1), MonoBlock1, output8), 6);
    EXPECT_EQ(AdpcmBytes(output8.begin(), output8.begin() + 6), (AdpcmBytes{127, 131, 131, 132, 132, 131}));
}

TEST(MSADPCM, StereoBytesHoldLeftThenRight)
{
    // Blocks of 16: 14 header bytes, two bytes of codes, 4 frames. Left: predictor 0, delta 16,
    // samples 100 and 10; right: predictor 0, delta 32, samples -100 and -10. Byte 0x1F: left
    // 100 + 16 = 116, right -100 - 32 = -132 (delta 230 x 32 / 256 = 28); byte 0x20: left
    // 116 + 2 x 16 = 148, right unchanged.
    const AdpcmBytes block = Cat({{0, 0}, Le16({16, 32, 100, -100, 10, -10}), {0x1F, 0x20}});
    AdpcmBytes output(64);
    const int bytes = Decode(MSFormat(2, 16, 4), Pcm(16, 2), block, output);
    EXPECT_EQ(Samples16(output, bytes), (std::vector<int>{10, -10, 100, -100, 116, -132, 148, -132}));
}

TEST(MSADPCM, StopsAtTheEndOfTheDataAndOfTheOutput)
{
    const TADPCMWaveFormat format = MSFormat(1, 9, 6);
    const TWaveFormatEx pcm16 = Pcm(16, 1);
    const AdpcmBytes data = Cat({MonoBlock1, MonoBlock2});
    const struct
    {
        const char* name;
        int dataBytes, outputBytes;
        std::vector<int> samples;
    } cases[] = {
        {"second block cut after one code byte",
         17,
         100,
         {-300, 1000, 1016, 1048, 1032, 904, 900, 1000, 1240, 1480}},
        {"second block's header incomplete", 15, 100, {-300, 1000, 1016, 1048, 1032, 904}},
        {"output room for 5 samples and a half", 18, 11, {-300, 1000, 1016, 1048, 1032}},
        {"output room for one sample", 18, 2, {-300}},
        {"output room for no sample", 18, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdpcmBytes output(std::size_t(c.outputBytes) + 4, 0xEE);
        const int bytes =
            MSADPCMDecode(&format.wfx, &pcm16, data.data(), c.dataBytes, output.data(), c.outputBytes);
        EXPECT_EQ(Samples16(output, bytes), c.samples);
        EXPECT_EQ(output[std::size_t(c.outputBytes)], 0xEE);
    }
}

TEST(MSADPCM, APredictorTheFormatLacksGivesNothingForTheWholeCall)
{
    AdpcmBytes badBlock = MonoBlock2;
    badBlock[0] = 7;
    AdpcmBytes output(100);
    EXPECT_EQ(Decode(MSFormat(1, 9, 6), Pcm(16, 1), Cat({MonoBlock1, badBlock}), output), 0);
}

TEST(MSADPCM, OnlyFormatsWithTheStandardTableAndConsistentBlocksAreDecoded)
{
    const AdpcmBytes data = Cat({MonoBlock1, MonoBlock2});
    const struct
    {
        const char* name;
        TADPCMWaveFormat format;
        bool valid;
    } cases[] = {
        {"mono, 9-byte blocks of 6 samples", MSFormat(1, 9, 6), true},
        {"mono, 256-byte blocks of 500 samples", MSFormat(1, 256, 500), true},
        {"stereo, 4096-byte blocks of 4084 samples", MSFormat(2, 4096, 4084), true},
        {"3 channels, 28-byte blocks of 6 samples", MSFormat(3, 28, 6), true},
        {"5 channels", MSFormat(5, 45, 6), false},
        {"256-byte blocks said to hold 2 samples", MSFormat(1, 256, 2), false},
        {"blocks over 4096 bytes", MSFormat(1, 4097, 8182), false},
        {"blocks shorter than the header", MSFormat(1, 6, 0), false},
        {"blocks of 0 bytes", MSFormat(1, 0, 2), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MSADPCMIsValid(&c.format.wfx), c.valid) << c.name;

    TADPCMWaveFormat six = MSFormat(1, 9, 6);
    six.wNumCoef = 6;
    TADPCMWaveFormat otherPair = MSFormat(1, 9, 6);
    otherPair.aCoef[3].iCoef2 = 65;
    TADPCMWaveFormat shortExtra = MSFormat(1, 9, 6);
    shortExtra.wfx.cbSize = 30;
    TADPCMWaveFormat eightBits = MSFormat(1, 9, 6);
    eightBits.wfx.wBitsPerSample = 8;
    for (const TADPCMWaveFormat* f : {&six, &otherPair, &shortExtra, &eightBits}) {
        EXPECT_FALSE(MSADPCMIsValid(&f->wfx));
        AdpcmBytes output(100);
        EXPECT_EQ(Decode(*f, Pcm(16, 1), data, output), 0);
    }
    // Nor is a destination other than 8 or 16-bit PCM decoded into.
    AdpcmBytes output(100);
    EXPECT_EQ(Decode(MSFormat(1, 9, 6), Pcm(24, 1), data, output), 0);
    TWaveFormatEx notPcm = Pcm(16, 1);
    notPcm.wFormatTag = 2;
    EXPECT_EQ(Decode(MSFormat(1, 9, 6), notPcm, data, output), 0);
}

TEST(MSADPCM, SuggestsTheBlockLayoutForARate)
{
    const struct
    {
        const char* name;
        int bits, channels, rate;
        int align, samplesPerBlock, bytesPerSecond;
    } cases[] = {
        // 256 x 2; (512 - 7) x 8 / 4 + 2; 11025 + 7 x (11025 div 512 + 1).
        {"22050 Hz mono", 16, 1, 22050, 512, 1012, 11179},
        // 256 x 2 x 4; (2048 - 14) x 8 / 8 + 2; 44100 + 14 x (44100 div 2048 + 1).
        {"44100 Hz stereo", 16, 2, 44100, 2048, 2036, 44408},
        // 256, no longer at 11025 Hz; (256 - 7) x 2 + 2; 5512 + 7 x (5512 div 256 + 1).
        {"11025 Hz mono", 8, 1, 11025, 256, 500, 5666},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TWaveFormatEx pcm = {1,
                                   std::uint16_t(c.channels),
                                   std::uint32_t(c.rate),
                                   std::uint32_t(c.rate * c.channels * c.bits / 8),
                                   std::uint16_t(c.channels * c.bits / 8),
                                   std::uint16_t(c.bits),
                                   0};
        TADPCMWaveFormat suggested;
        ASSERT_TRUE(MSADPCMSuggest(&pcm, suggested, 0, 0, 0));
        EXPECT_EQ(suggested.wfx.wFormatTag, 2);
        EXPECT_EQ(suggested.wfx.nChannels, c.channels);
        EXPECT_EQ(suggested.wfx.nSamplesPerSec, std::uint32_t(c.rate));
        EXPECT_EQ(suggested.wfx.wBitsPerSample, 4);
        EXPECT_EQ(suggested.wfx.cbSize, 32);
        EXPECT_EQ(suggested.wfx.nBlockAlign, c.align);
        EXPECT_EQ(suggested.wSamplesPerBlock, c.samplesPerBlock);
        EXPECT_EQ(suggested.wfx.nAvgBytesPerSec, std::uint32_t(c.bytesPerSecond));
        EXPECT_TRUE(MSADPCMIsValid(&suggested.wfx));

        // And back: PCM of the bits asked for, 16 when none are.
        TADPCMWaveFormat back;
        ASSERT_TRUE(MSADPCMSuggest(&suggested.wfx, back, 0, 0, 0));
        const TWaveFormatEx expected = {1,
                                        std::uint16_t(c.channels),
                                        std::uint32_t(c.rate),
                                        std::uint32_t(c.rate * c.channels * 2),
                                        std::uint16_t(c.channels * 2),
                                        16,
                                        0};
        EXPECT_EQ(std::memcmp(&back.wfx, &expected, sizeof expected), 0);
    }
    TADPCMWaveFormat unused;
    const TWaveFormatEx eightChannels = {1, 8, 22050, 352800, 16, 16, 0};
    EXPECT_FALSE(MSADPCMSuggest(&eightChannels, unused, 0, 0, 0));
    EXPECT_FALSE(MSADPCMSuggest(nullptr, unused, 0, 0, 0));
}

namespace {

struct IMACase
{
    const char* name;
    int (*decode)(TIMAState&, int, const void*, void*);
    TIMAState start;
    AdpcmBytes input;
    std::vector<int> samples;
    TIMAState end;
};

bool operator==(const TIMAChannelState& a, const TIMAChannelState& b)
{
    return a.Code == b.Code && a.Index == b.Index && a.Predicted == b.Predicted;
}

} // namespace

TEST(IMADecode, DecodesEachCodecsNibblesAndCarriesTheState)
{
    // Differences at step index 0 (step 7): codec A has 0 2 4 6 8 10 12 13, codec B the eighths
    // floor((2m + 1) x 7 / 8) = 0 2 4 6 7 9 11 13; index 2 (step 9): A 1 3 5 7 10 12 14 16, B 1 3 5
    // 7 10 12 14 16. Index 88: A 4096 12288 20479 28671 -28673 ..., B 4095 ... 32767 (capped).
    const IMACase cases[] = {
        // Code 4: +8, index 2; code 0xC: -10, index 4.
        {"codec A mono, high nibble first", IMADecodeMonoA, {}, {0x4C}, {8, -2}, {{{12, 4, -2}, {}}}},
        // Code 4: +7, index 2; code 0xC: -10.
        {"codec B mono, high nibble first", IMADecodeMonoB, {}, {0x4C}, {7, -3}, {{{12, 4, -3}, {}}}},
        // 32000 - 28673 = 3327, then - 28673 again: the table's wrapped entry is a negative step.
        {"codec A wraps",
         IMADecodeMonoA,
         {{{0, 88, 32000}, {}}},
         {0x44},
         {3327, -25346},
         {{{4, 88, -25346}, {}}}},
        {"codec B saturates",
         IMADecodeMonoB,
         {{{0, 88, 32000}, {}}},
         {0x44},
         {32767, 32767},
         {{{4, 88, 32767}, {}}}},
        {"codec A wraps down",
         IMADecodeMonoA,
         {{{0, 88, -32000}, {}}},
         {0xCC},
         {-3327, 25346},
         {{{12, 88, 25346}, {}}}},
        {"codec B saturates down",
         IMADecodeMonoB,
         {{{0, 88, -32000}, {}}},
         {0xCC},
         {-32768, -32768},
         {{{12, 88, -32768}, {}}}},
        // 0x34: left code 4 (+8, index 2), right code 3 (+6, index 0); 0x21: left code 1 at index
        // 2 (+3), right code 2 at index 0 (+4).
        {"codec A stereo, left in the low nibble",
         IMADecodeStereoA,
         {},
         {0x34, 0x21},
         {8, 6, 11, 10},
         {{{1, 1, 11}, {2, 0, 10}}}},
        // 0x34 first: left code 3 (+6, index 0), right code 4 (+7, index 2); then 0x12: left code
        // 1 (+2), right code 2 at index 2 (+5, index 1).
        {"codec B stereo, bytes swapped in pairs",
         IMADecodeStereoB,
         {},
         {0x12, 0x34},
         {6, 7, 8, 12},
         {{{1, 0, 8}, {2, 1, 12}}}},
        // A last byte without a partner: left code 5 at index 0 (+9, index 4), right code 6 at
        // index 1 (step 8: +13, index 7).
        {"codec B stereo, an odd byte last",
         IMADecodeStereoB,
         {},
         {0x12, 0x34, 0x56},
         {6, 7, 8, 12, 17, 25},
         {{{5, 4, 17}, {6, 7, 25}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TIMAState state = c.start;
        AdpcmBytes output(c.input.size() * 4 + 2, 0xEE);
        const int bytes = c.decode(state, int(c.input.size()), c.input.data(), output.data());
        EXPECT_EQ(bytes, int(c.input.size() * 4));
        EXPECT_EQ(Samples16(output, bytes), c.samples);
        EXPECT_EQ(output[c.input.size() * 4], 0xEE);
        EXPECT_TRUE(state.Channel[0] == c.end.Channel[0]);
        EXPECT_TRUE(state.Channel[1] == c.end.Channel[1]);
    }
}

TEST(IMADecode, ABufferSplitInTwoDecodesAsOne)
{
    const AdpcmBytes input = {0x12, 0x34, 0x9A, 0x7F, 0x08, 0xC3};
    for (auto decode : {IMADecodeMonoA, IMADecodeStereoA, IMADecodeMonoB, IMADecodeStereoB}) {
        TIMAState whole{};
        AdpcmBytes once(24);
        decode(whole, 6, input.data(), once.data());
        TIMAState split{};
        AdpcmBytes twice(24);
        decode(split, 2, input.data(), twice.data());
        decode(split, 4, input.data() + 2, twice.data() + 8);
        EXPECT_EQ(once, twice);
    }
}

namespace {

struct IMAEncodeCase
{
    const char* name;
    int (*encode)(TIMAChannelState&, std::int16_t);
    TIMAChannelState start;
    std::vector<int> samples;
    std::vector<int> codes;
    TIMAChannelState end;
};

} // namespace

// Each code is worked out by hand: the previous code is applied first (difference from the decoder's
// table, index moved by -1 -1 -1 -1 2 4 6 8), then d = sample - prediction is measured against the
// step, half of it and a quarter of it, each halved by a shift.
TEST(IMAEncode, CodesEachSampleAgainstTheDecodersPrediction)
{
    const IMAEncodeCase cases[] = {
        // 0: d 0. 1000: step 7, code 7. Apply 7: +13 (15 x 7 / 8), index 8 (step 16); 3000: code
        // 7. Apply: +30 = 43, index 16 (step 34); -2000: code 15. Apply: -63 = -20, index 24
        // (step 73); 500: code 7. Apply: +136 = 116, index 32 (step 157); 20000: 7. Apply: +294
        // = 410, index 40 (step 337); -20000: 15. Apply: -631 = -221, index 48 (step 724); 0:
        // d 221 < 724, < 362, >= 181: code 1.
        {"codec B",
         IMAEncodeStepB,
         {},
         {0, 1000, 3000, -2000, 500, 20000, -20000, 0},
         {0, 7, 7, 15, 7, 7, 15, 1},
         {1, 48, -221}},
        // 7: step 7, code 4. Apply 4: +8 (codec A's row 0), index 2 (step 9); 17: d 9, code 4.
        // Apply: +10 = 18, index 4; 18: code 0. Apply 0: +1 = 19, index 3, where codec A's own step
        // is 9 (the IMA step is 10); 28: d 9, code 4. Apply: +11 = 30, index 5 (step 12); 0: d
        // -30: 8 + 4 (18 left) + 2 (12 left, step 6) + 1 (step 3).
        {"codec A, its own step at index 3",
         IMAEncodeStepA,
         {},
         {7, 17, 18, 28, 0},
         {4, 4, 0, 4, 15},
         {15, 5, 30}},
        // As above with codec B's differences: 7, index 2; 17: d 10, code 4. Apply: +10 = 17,
        // index 4; 18: code 0. Apply: +1 = 18, index 3 (step 10); 27: d 9 < 10, >= 5 (4 left),
        // >= 2: code 3. Apply 3: +8 = 26, index 2 (step 9); 0: d -26: 8 + 4 (17) + 2 (13, step
        // 4) + 1 (step 2).
        {"codec B, the IMA step at index 3",
         IMAEncodeStepB,
         {},
         {7, 17, 18, 27, 0},
         {4, 4, 0, 3, 15},
         {15, 2, 26}},
        // Codec A's other own steps: 10 at index 4, 15 at 8 and 27085 at 86, where the IMA ones are
        // one more. Code 0 kept at the index above adds an eighth of that step and moves down one:
        // at index 5 12 / 8 = 1, at 9 17 / 8 = 2, at 87 29794 / 8 = 3724. A sample its own step
        // above that is code 4 with nothing left; against the IMA step it would be code 3.
        {"codec A, its own step at index 4", IMAEncodeStepA, {0, 5, 0}, {11}, {4}, {4, 4, 1}},
        {"codec A, its own step at index 8", IMAEncodeStepA, {0, 9, 0}, {17}, {4}, {4, 8, 2}},
        {"codec A, its own step at index 86", IMAEncodeStepA, {0, 87, 0}, {30809}, {4}, {4, 86, 3724}},
        // Applying code 3 at index 88: 32000 + 28671 wraps to -4865 (index 87); -32768: d
        // -27903 < 32767, >= 16383 (11520 left), >= 8191: code 11.
        {"codec A wraps, then measures from there",
         IMAEncodeStepA,
         {3, 88, 32000},
         {-32768},
         {11},
         {11, 87, -4865}},
        // Codec B holds 32767; -32768: d -65535: every bit.
        {"codec B saturates, then measures from there",
         IMAEncodeStepB,
         {3, 88, 32000},
         {-32768},
         {15},
         {15, 87, 32767}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TIMAChannelState state = c.start;
        std::vector<int> codes;
        for (const int sample : c.samples)
            codes.push_back(c.encode(state, std::int16_t(sample)));
        EXPECT_EQ(codes, c.codes);
        EXPECT_TRUE(state == c.end);
    }
}

// The codes of the first case above, two to a byte, high nibble first, decode to the predictions
// worked out there, each followed by its own code.
TEST(IMAEncode, CodesPackedHighNibbleFirstDecodeToThePredictions)
{
    TIMAChannelState encoder{};
    AdpcmBytes packed;
    const int samples[] = {0, 1000, 3000, -2000, 500, 20000, -20000, 0};
    for (std::size_t i = 0; i < std::size(samples); i += 2) {
        const int high = IMAEncodeStepB(encoder, std::int16_t(samples[i]));
        packed.push_back(std::uint8_t(high << 4 | IMAEncodeStepB(encoder, std::int16_t(samples[i + 1]))));
    }
    EXPECT_EQ(packed, (AdpcmBytes{0x07, 0x7F, 0x77, 0xF1}));
    TIMAState decoder{};
    AdpcmBytes output(16);
    ASSERT_EQ(IMADecodeMonoB(decoder, 4, packed.data(), output.data()), 16);
    EXPECT_EQ(Samples16(output, 16), (std::vector<int>{0, 13, 43, -20, 116, 410, -221, 50}));
}
