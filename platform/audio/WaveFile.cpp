/*
 * Turns the bytes of a RIFF WAVE file into a sound made of whole PCM frames. ParseWave walks the
 * chunks once, checks the format through ReadFormat and only notes where the samples lie, so the
 * two chunks may come in either order. The result is gathered in a local sound and moved to the
 * caller's at the very end, which keeps the caller's empty after a refusal at any step.
 */
#include "platform/audio/WaveFile.h"

#include <utility>

namespace {

constexpr std::uint16_t PcmFormat = 1;
// Beyond this no sound card plays; a larger rate is a damaged header, not a sound.
constexpr std::uint32_t MaxSampleRate = 384000;

std::uint32_t Read32(std::string_view bytes, std::size_t at)
{
    // Each byte passes through uint8_t because a plain char may be signed, and 0x80 or more would
    // then fill the higher bits with ones.
    return std::uint32_t(std::uint8_t(bytes[at])) | std::uint32_t(std::uint8_t(bytes[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(bytes[at + 2])) << 16 |
           std::uint32_t(std::uint8_t(bytes[at + 3])) << 24;
}

std::uint16_t Read16(std::string_view bytes, std::size_t at)
{
    return std::uint16_t(std::uint8_t(bytes[at]) | std::uint8_t(bytes[at + 1]) << 8);
}

bool ReadFormat(std::string_view chunk, TWaveSound& sound)
{
    if (chunk.size() < 16 || Read16(chunk, 0) != PcmFormat)
        return false;
    const std::uint16_t channels = Read16(chunk, 2);
    const std::uint32_t rate = Read32(chunk, 4);
    const std::uint16_t blockAlign = Read16(chunk, 12);
    const std::uint16_t bits = Read16(chunk, 14);
    if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate == 0 || rate > MaxSampleRate ||
        blockAlign != channels * bits / 8)
        return false;
    sound.Channels = channels;
    sound.SampleRate = int(rate);
    sound.BitsPerSample = bits;
    return true;
}

} // namespace

bool ParseWave(std::string_view bytes, TWaveSound& sound)
{
    sound = TWaveSound();
    TWaveSound read;
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        return false;
    bool haveFormat = false;
    std::string_view data;
    // Chunks follow each other, each padded to an even length; unknown ones are stepped over.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string_view id = bytes.substr(at, 4);
        const std::size_t size = Read32(bytes, at + 4);
        at += 8;
        // Compared by subtraction, which cannot wrap since at is no more than the file's size
        // here.
        if (size > bytes.size() - at)
            return false;
        const std::string_view chunk = bytes.substr(at, size);
        if (id == "fmt ") {
            if (!ReadFormat(chunk, read))
                return false;
            haveFormat = true;
        } else if (id == "data") {
            data = chunk;
        }
        // A body of 5 bytes moves on by 6; when the last pad byte is missing, at lands just past
        // the end and the loop stops.
        at += size + size % 2;
    }
    // The format is tested first: without one FrameBytes is 0, and the remainder below would
    // divide by zero.
    if (!haveFormat || data.size() < std::size_t(read.FrameBytes()))
        return false;
    // A last frame cut short would shift every channel after it; it is dropped.
    const std::size_t whole = data.size() - data.size() % std::size_t(read.FrameBytes());
    // With 4-byte frames, 10 data bytes leave 8 to copy.
    read.Samples.assign(data.begin(), data.begin() + std::ptrdiff_t(whole));
    sound = std::move(read);
    return true;
}
