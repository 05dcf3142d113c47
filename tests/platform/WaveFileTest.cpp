/*
 * Builds wave files in memory and runs ParseWave over them, first on ones it must read and then on
 * ones it must refuse. Format and the included chunk helpers put the bytes together, so a case can
 * bend one field or one chunk size and leave the rest well formed. A successful parse is judged by
 * the format fields, the sample bytes and the frame count; a failed one must also leave the sound
 * emptied.
 */
#include "platform/audio/WaveFile.h"

#include "tests/support/RiffBytes.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace {

// The block size is passed apart from the channels and bits so that a case can make them disagree:
// 16-bit mono needs 2 bytes, and one case claims 4. The byte rate is worked out in 32 bits, so a
// rate of 0xFFFFFFFF times 2 wraps to 0xFFFFFFFE.
std::string Format(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                   std::uint16_t blockAlign)
{
    return Chunk("fmt ", Le16(tag) + Le16(channels) + Le32(rate) + Le32(rate * blockAlign) +
                             Le16(blockAlign) + Le16(bits));
}

// 16-bit mono at 22050 Hz: samples 1, -2 and 0x1234.
const std::string MonoSamples("\x01\x00\xFE\xFF\x34\x12", 6);

} // namespace

TEST(WaveFile, ReadsTheFormatAndTheWholeFrames)
{
    const std::string stereo8("\x80\x81\x7F\x90", 4);
    const struct
    {
        const char* name;
        std::string bytes;
        int channels, rate, bits;
        std::string samples;
        // Only whole frames count: 10 data bytes in frames of 4 give 2 frames, and the last 2
        // bytes are missing from the samples too.
        std::size_t frames;
    } cases[] = {
        {"16-bit mono", Riff(Format(1, 1, 22050, 16, 2) + Chunk("data", MonoSamples)), 1, 22050, 16,
         MonoSamples, 3},
        // Odd-sized chunks before the format and after the data are stepped over with their padding.
        {"8-bit stereo among other chunks",
         Riff(Chunk("LIST", "INFOabc") + Format(1, 2, 44100, 8, 2) + Chunk("data", stereo8) +
              Chunk("cue ", "x")),
         2, 44100, 8, stereo8, 2},
        {"last frame cut short", Riff(Format(1, 2, 8000, 16, 4) + Chunk("data", std::string(10, '\x11'))), 2,
         8000, 16, std::string(8, '\x11'), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TWaveSound sound;
        ASSERT_TRUE(ParseWave(c.bytes, sound));
        EXPECT_EQ(sound.Channels, c.channels);
        EXPECT_EQ(sound.SampleRate, c.rate);
        EXPECT_EQ(sound.BitsPerSample, c.bits);
        EXPECT_EQ(std::string(sound.Samples.begin(), sound.Samples.end()), c.samples);
        EXPECT_EQ(sound.FrameCount(), c.frames);
    }
}

TEST(WaveFile, RefusesWhatItCannotPlayOrTrust)
{
    const std::string format = Format(1, 1, 22050, 16, 2);
    const std::string data = Chunk("data", MonoSamples);
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not RIFF", "RIFX" + Riff(format + data).substr(4)},
        {"not WAVE", Riff(format + data).replace(8, 4, "AVI ")},
        {"no format", Riff(data)},
        {"no data", Riff(format)},
        {"data without a whole frame", Riff(format + Chunk("data", "\x01"))},
        {"data chunk cut off", Riff(format + Chunk("data", MonoSamples, 100))},
        {"format chunk cut off", Riff(Chunk("fmt ", Le16(1) + Le16(1), 16))},
        {"format shorter than its fields", Riff(Chunk("fmt ", Le16(1) + Le16(1) + Le32(22050)) + data)},
        {"absurd chunk size", Riff(Chunk("LIST", "abcd", 0xFFFFFFF0) + format + data)},
        {"absurd data size", Riff(format + Chunk("data", MonoSamples, 0xFFFFFFFF))},
        {"compressed", Riff(Format(2, 1, 22050, 4, 256) + data)},
        {"floating point", Riff(Format(3, 1, 22050, 32, 4) + data)},
        {"24 bits", Riff(Format(1, 1, 22050, 24, 3) + data)},
        {"three channels", Riff(Format(1, 3, 22050, 16, 6) + data)},
        {"no channel", Riff(Format(1, 0, 22050, 16, 0) + data)},
        {"rate zero", Riff(Format(1, 1, 0, 16, 2) + data)},
        {"absurd rate", Riff(Format(1, 1, 0xFFFFFFFF, 16, 2) + data)},
        {"block size against the format", Riff(Format(1, 1, 22050, 16, 4) + data)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TWaveSound sound;
        // A value that no case uses, so the check for 0 below proves that a refused parse clears
        // what the sound held before.
        sound.Channels = 9;
        EXPECT_FALSE(ParseWave(c.bytes, sound));
        EXPECT_EQ(sound.Channels, 0);
        EXPECT_TRUE(sound.Samples.empty());
    }
}
