/*
 * Each point passes through a local byte record, which reading fills completely before it changes
 * a field, using the same layout as writing.
 */
#include "audio/MMEnvelp.h"

#include <array>

namespace {

constexpr std::size_t recordSize = 9;

void PutLE32(std::uint8_t* At, std::int32_t Value)
{
    // Shifting the unsigned value keeps negatives portable: -2 is stored as FE FF FF FF.
    for (int i = 0; i < 4; ++i)
        At[i] = std::uint8_t(std::uint32_t(Value) >> (8 * i));
}

std::int32_t GetLE32(const std::uint8_t* At)
{
    return std::int32_t(std::uint32_t(At[0]) | std::uint32_t(At[1]) << 8 | std::uint32_t(At[2]) << 16 |
                        std::uint32_t(At[3]) << 24);
}

} // namespace

void TMMEnvelopePoint::WriteToStream(std::ostream& Stream) const
{
    std::array<std::uint8_t, recordSize> bytes{};
    PutLE32(bytes.data(), Value1);
    PutLE32(bytes.data() + 4, Value2);
    bytes[8] = Flag;
    Stream.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

bool TMMEnvelopePoint::ReadFromStream(std::istream& Stream)
{
    std::array<std::uint8_t, recordSize> bytes{};
    // A short read also sets the stream's failbit, so later reads fail until it is cleared.
    if (!Stream.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
        return false;
    Value1 = GetLE32(bytes.data());
    Value2 = GetLE32(bytes.data() + 4);
    Flag = bytes[8];
    return true;
}
