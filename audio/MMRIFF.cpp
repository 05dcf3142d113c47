#include "audio/MMRIFF.h"

#include <algorithm>
#include <cstring>
#include <new>

const std::array<TInfoChunkId, InfoChunkCount> InfoChunkIds = {{
    {"IARL", "Archival Location"}, {"IART", "Artist"},     {"ICMS", "Commissioned"},
    {"ICMT", "Comments"},          {"ICOP", "Copyright"},  {"ICRD", "Creation date"},
    {"ICRP", "Cropped"},           {"IDIM", "Dimensions"}, {"IDPI", "Dots Per Inch"},
    {"IENG", "Engineer"},          {"IGNR", "Genre"},      {"IKEY", "Keywords"},
    {"ILGT", "Lightness"},         {"IMED", "Medium"},     {"INAM", "Name"},
    {"IPLT", "Palette Setting"},   {"IPRD", "Product"},    {"ISBJ", "Subject"},
    {"ISFT", "Software"},          {"ISHP", "Sharpness"},  {"ISRC", "Source"},
    {"ISRF", "Source Form"},       {"ITCH", "Technician"},
}};

namespace {

FOURCC FourCCOf(const char* id)
{
    return MakeFourCC(id[0], id[1], id[2], id[3]);
}

std::uint32_t Le32(const char* bytes)
{
    std::uint32_t value;
    std::memcpy(&value, bytes, 4);
    return value;
}

// The text at the start of bytes: up to its zero, or all of them when the zero is missing.
std::string TextIn(const char* bytes, std::size_t size)
{
    const auto* zero = static_cast<const char*>(std::memchr(bytes, 0, size));
    return std::string(bytes, zero ? std::size_t(zero - bytes) : size);
}

// Appends the chunk's body from the position on to body; the first bytes of the body were already
// consumed.
int ReadBody(TRiffFile* File, const TRiffChunk& Chunk, std::uint32_t consumed, std::vector<char>& body)
{
    const std::size_t start = body.size();
    const std::size_t size = Chunk.cksize - consumed;
    try {
        body.resize(start + size);
    } catch (const std::bad_alloc&) {
        return rlNoMemory;
    }
    return File->Read(body.data() + start, std::int64_t(size)) == std::int64_t(size) ? rlNoError
                                                                                     : rlFileError;
}

// One chunk of the given id holding the bytes, then a zero byte when terminated.
bool WriteChunk(TRiffFile* File, FOURCC Id, const std::vector<std::string_view>& parts)
{
    TRiffChunk chunk;
    chunk.ckid = Id;
    if (!File->CreateChunk(chunk, TRiffFind::Chunk))
        return false;
    for (const std::string_view part : parts)
        if (File->Write(part.data(), std::int64_t(part.size())) != std::int64_t(part.size()))
            return false;
    return File->Ascend(chunk);
}

const std::string_view Zero("\0", 1);

} // namespace

int InfoChunkIndex(FOURCC Id)
{
    for (int i = 0; i < InfoChunkCount; ++i)
        if (FourCCOf(InfoChunkIds[i].Id) == Id)
            return i;
    return -1;
}

int InfoListRead(TRiffFile* File, const TRiffChunk& Chunk, TInfoList& List)
{
    if (File == nullptr)
        return rlMissingArgument;
    if (Chunk.cksize <= 4)
        return rlNoError;
    // A second list is kept behind the first, so that the values of both stay readable.
    const std::size_t start = List.Body.size();
    if (const int result = ReadBody(File, Chunk, 4, List.Body); result != rlNoError)
        return result;
    // Every subchunk is bounded by the body: one that claims more stops the walk.
    const std::size_t length = List.Body.size();
    for (std::size_t offset = start; offset + 8 <= length;) {
        const std::uint32_t size = Le32(List.Body.data() + offset + 4);
        if (size > length - offset - 8)
            break;
        if (const int index = InfoChunkIndex(Le32(List.Body.data() + offset)); index >= 0)
            List.Nodes[index].Offset = std::uint32_t(offset + 8);
        offset += 8 + std::size_t(size) + (size & 1);
    }
    return rlNoError;
}

std::string InfoListGetValue(const TInfoList& List, int Index)
{
    const TInfoNode& node = List.Nodes[Index];
    if (node.State == insDeleted)
        return {};
    if (node.Replacement)
        return *node.Replacement;
    if (node.Offset == 0 || node.Offset >= List.Body.size())
        return {};
    return TextIn(List.Body.data() + node.Offset, List.Body.size() - node.Offset);
}

int InfoListSetValue(TInfoList& List, int Index, const std::string& Value)
{
    if (Index < 0 || Index >= InfoChunkCount)
        return rlMissingArgument;
    // What is written is a text up to its zero.
    const std::string text = TextIn(Value.data(), Value.size());
    if (text == InfoListGetValue(List, Index))
        return rlNoError;
    TInfoNode& node = List.Nodes[Index];
    if (text.empty()) {
        node.Replacement.reset();
        node.State = insDeleted;
    } else {
        node.Replacement = text;
        node.State = insEdited;
    }
    return rlNoError;
}

int InfoListWrite(TRiffFile* File, const TInfoList* List)
{
    if (File == nullptr || List == nullptr)
        return rlMissingArgument;
    TRiffChunk list;
    bool listCreated = false;
    for (int i = 0; i < InfoChunkCount; ++i) {
        const std::string value = InfoListGetValue(*List, i);
        if (value.empty())
            continue;
        if (!listCreated) {
            list.fccType = FOURCC_INFO;
            if (!File->CreateChunk(list, TRiffFind::List))
                return rlFileError;
            listCreated = true;
        }
        if (!WriteChunk(File, FourCCOf(InfoChunkIds[i].Id), {value, Zero}))
            return rlFileError;
    }
    return !listCreated || File->Ascend(list) ? rlNoError : rlFileError;
}

int DispListRead(TRiffFile* File, const TRiffChunk& Chunk, TDispList& List)
{
    if (File == nullptr)
        return rlMissingArgument;
    if (Chunk.cksize <= 4)
        return rlNoError;
    char format[4];
    if (File->Read(format, 4) != 4)
        return rlFileError;
    TDispEntry entry;
    entry.Format = Le32(format);
    if (const int result = ReadBody(File, Chunk, 4, entry.Data); result != rlNoError)
        return result;
    try {
        List.push_back(std::move(entry));
    } catch (const std::bad_alloc&) {
        return rlNoMemory;
    }
    return rlNoError;
}

namespace {

// The data an entry writes: its replacing data, or else what was read unless it is deleted.
const std::vector<char>* DispData(const TDispEntry& entry)
{
    if (entry.Replacement)
        return &*entry.Replacement;
    return entry.Deleted ? nullptr : &entry.Data;
}

// The bytes of an entry as written: a text up to its zero, a packed bitmap as long as its header
// says; neither ever runs past the data the entry holds.
std::vector<std::string_view> DispBytes(const TDispEntry& entry, const std::vector<char>& bytes)
{
    const std::string_view data(bytes.data(), bytes.size());
    if (entry.Format == CF_TEXT) {
        const std::string text = TextIn(data.data(), data.size());
        return {data.substr(0, text.size()), Zero};
    }
    // The bitmap header: biSize at 0, biSizeImage at 20, biClrUsed at 32, 40 bytes in all.
    constexpr std::size_t headerSize = 40;
    if (data.size() < headerSize)
        return {data};
    const std::uint64_t packed =
        std::uint64_t(Le32(data.data())) + Le32(data.data() + 20) + 4 * std::uint64_t(Le32(data.data() + 32));
    return {data.substr(0, std::size_t(std::min<std::uint64_t>(packed, data.size())))};
}

} // namespace

int DispListWrite(TRiffFile* File, const TDispList* List)
{
    if (File == nullptr || List == nullptr)
        return rlMissingArgument;
    for (const TDispEntry& entry : *List) {
        const std::vector<char>* data = DispData(entry);
        if ((entry.Format != CF_TEXT && entry.Format != CF_DIB) || !data || data->empty() || (*data)[0] == 0)
            continue;
        const std::uint32_t format = entry.Format;
        std::vector<std::string_view> parts = DispBytes(entry, *data);
        parts.insert(parts.begin(), std::string_view(reinterpret_cast<const char*>(&format), 4));
        if (!WriteChunk(File, FOURCC_DISP, parts))
            return rlFileError;
    }
    return rlNoError;
}
