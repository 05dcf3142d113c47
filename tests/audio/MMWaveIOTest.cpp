#include "audio/MMWaveIO.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes BytesOf(const TWaveFormatEx* format, int size)
{
    Bytes bytes(size);
    std::memcpy(bytes.data(), format, size);
    return bytes;
}

// A copy holds the record and, for a compressed format only, the extra bytes that follow it.
TEST(WaveFormatCopy, TakesTheExtraBytesOfCompressedFormatsOnly)
{
    struct Case
    {
        const char* name;
        Bytes stored;
        int size;
        Bytes copied;
    };
    const Case cases[] = {
        // PCM, mono, 8000 a second, 8 bits, claiming 2 extra bytes: the copy says none.
        {"PCM",
         {0x01, 0x00, 0x01, 0x00, 0x40, 0x1F, 0x00, 0x00, 0x40, 0x1F,
          0x00, 0x00, 0x01, 0x00, 0x08, 0x00, 0x02, 0x00, 0xAA, 0xBB},
         18,
         {0x01, 0x00, 0x01, 0x00, 0x40, 0x1F, 0x00, 0x00, 0x40, 0x1F, 0x00, 0x00, 0x01, 0x00, 0x08, 0x00,
          0x00, 0x00}},
        // Tag 2 with 2 extra bytes: all 20 bytes.
        {"compressed",
         {0x02, 0x00, 0x01, 0x00, 0x40, 0x1F, 0x00, 0x00, 0x00, 0x10,
          0x00, 0x00, 0x00, 0x01, 0x04, 0x00, 0x02, 0x00, 0xF4, 0x01},
         20,
         {0x02, 0x00, 0x01, 0x00, 0x40, 0x1F, 0x00, 0x00, 0x00, 0x10,
          0x00, 0x00, 0x00, 0x01, 0x04, 0x00, 0x02, 0x00, 0xF4, 0x01}},
    };
    for (const Case& c : cases) {
        // Kept as a format is kept in memory: the record first, its extra bytes after it.
        std::vector<TWaveFormatEx> storage(2);
        std::memcpy(storage.data(), c.stored.data(), c.stored.size());
        EXPECT_EQ(WaveFormatSize(storage.data()), c.size) << c.name;
        const TWaveFormatCopy copy = CopyWaveFormat(storage.data());
        ASSERT_NE(copy, nullptr) << c.name;
        EXPECT_EQ(BytesOf(copy.get(), c.size), c.copied) << c.name;
    }
    EXPECT_EQ(WaveFormatSize(nullptr), 0);
    EXPECT_EQ(CopyWaveFormat(nullptr), nullptr);
}

} // namespace

// 11025 Hz 16-bit stereo: 44100 bytes a second in frames of 4 bytes.
TEST(WaveFormatConversions, RoundToTheNearestAndBytesUpToAWholeFrame)
{
    TWaveFormatEx format{WAVE_FORMAT_PCM, 2, 11025, 44100, 4, 16, 0};
    const struct
    {
        const char* name;
        std::uint32_t (*convert)(const TWaveFormatEx&, std::uint32_t);
        std::uint32_t value, expected;
    } cases[] = {
        {"bytes to samples", BytesToSamples, 1001, 250},       // 250.25
        {"bytes to samples, half", BytesToSamples, 1002, 251}, // 250.5
        {"samples to bytes", SamplesToBytes, 3, 12},
        {"ms to bytes", MsToBytes, 1, 44},                 // 44.1
        {"ms to bytes, up to a frame", MsToBytes, 5, 224}, // 220.5 -> 221 -> 224
        {"ms to bytes, too many", MsToBytes, UINT32_MAX, UINT32_MAX},
        {"bytes to ms", BytesToMs, 22050, 500},
        {"bytes to ms, below half", BytesToMs, 22, 0}, // 0.4989
        {"bytes to ms, above half", BytesToMs, 23, 1}, // 0.5215
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.convert(format, c.value), c.expected);
    }
    // A broken format with no byte rate gives 0, not a division fault.
    format.nAvgBytesPerSec = 0;
    EXPECT_EQ(BytesToSamples(format, 1000), 0u);
    EXPECT_EQ(BytesToMs(format, 1000), 0u);
}
