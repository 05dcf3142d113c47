#include "widgets/AniFile.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

// The header's frames are icons or cursors, not raw bitmaps.
constexpr std::uint32_t iconFrames = 1;
constexpr std::size_t headerSize = 36;

std::uint32_t Dword(std::string_view bytes, std::size_t offset)
{
    const auto byte = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[offset + i]));
    };
    return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}

struct Chunk
{
    std::string_view id;
    std::string_view data;
};

// The chunks of a RIFF body, each a four-character id, a 32-bit length and its data padded to
// an even length. A length that runs past the body is refused; a body whose last chunk has an
// odd length may end without its pad byte.
std::vector<Chunk> Chunks(std::string_view body)
{
    std::vector<Chunk> chunks;
    std::size_t pos = 0;
    while (pos < body.size()) {
        if (body.size() - pos < 8)
            throw EInvalidGraphic(SAniInvalid);
        const std::uint32_t length = Dword(body, pos + 4);
        if (length > body.size() - pos - 8)
            throw EInvalidGraphic(SAniInvalid);
        chunks.push_back({body.substr(pos, 4), body.substr(pos + 8, length)});
        pos += 8 + length + (length & 1);
    }
    return chunks;
}

// A table of one 32-bit value a step: its length must be exactly that.
std::vector<std::uint32_t> StepTable(std::string_view data, std::uint32_t steps)
{
    if (data.size() != static_cast<std::uint64_t>(steps) * 4)
        throw EInvalidGraphic(SAniInvalid);
    std::vector<std::uint32_t> values(steps);
    for (std::uint32_t i = 0; i < steps; ++i)
        values[i] = Dword(data, i * 4);
    return values;
}

} // namespace

void TAnimatedCursor::LoadFromBytes(std::string_view bytes)
{
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "ACON")
        throw EInvalidGraphic(SAniInvalid);
    const std::uint32_t formLength = Dword(bytes, 4);
    if (formLength < 4 || formLength > bytes.size() - 8)
        throw EInvalidGraphic(SAniInvalid);

    std::optional<std::string_view> header, rates, sequence;
    std::vector<std::string> frames;
    for (const Chunk& chunk : Chunks(bytes.substr(12, formLength - 4))) {
        if (chunk.id == "anih")
            header = chunk.data;
        else if (chunk.id == "rate")
            rates = chunk.data;
        else if (chunk.id == "seq ")
            sequence = chunk.data;
        else if (chunk.id == "LIST" && chunk.data.substr(0, 4) == "fram")
            for (const Chunk& frame : Chunks(chunk.data.substr(4)))
                if (frame.id == "icon")
                    frames.emplace_back(frame.data);
    }
    if (!header || header->size() < headerSize)
        throw EInvalidGraphic(SAniInvalid);
    const std::uint32_t frameCount = Dword(*header, 4);
    const std::uint32_t stepCount = Dword(*header, 8);
    const std::uint32_t defaultRate = Dword(*header, 28);
    const std::uint32_t flags = Dword(*header, 32);
    // Without an order the steps show the frames one after the other, so there can be no more
    // steps than frames.
    if (!(flags & iconFrames) || frameCount != frames.size() || stepCount == 0 ||
        (!sequence && stepCount > frameCount))
        throw EInvalidGraphic(SAniInvalid);

    // The tables are checked against the step count before anything is made for each step.
    const std::vector<std::uint32_t> order =
        sequence ? StepTable(*sequence, stepCount) : std::vector<std::uint32_t>{};
    const std::vector<std::uint32_t> times =
        rates ? StepTable(*rates, stepCount) : std::vector<std::uint32_t>{};
    std::vector<TAniFrame> loaded(stepCount);
    for (std::uint32_t i = 0; i < stepCount; ++i) {
        const std::uint32_t icon = sequence ? order[i] : i;
        if (icon >= frameCount)
            throw EInvalidGraphic(SAniInvalid);
        const std::uint32_t rate = rates ? times[i] : defaultRate;
        loaded[i] = {static_cast<int>(icon), static_cast<int>(std::min<std::uint32_t>(rate, INT32_MAX))};
    }
    icons = std::move(frames);
    steps = std::move(loaded);
}
