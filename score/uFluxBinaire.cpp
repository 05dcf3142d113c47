/*
 * Turns the model's UTF-8 texts and integers into the bytes of a file and back. The writer appends
 * to one growing buffer and cannot fail on a long text, which it cuts where a capacity is given.
 * The reader moves one position forward through its data and throws through Require as soon as a
 * size does not fit. Both sides must use the same string layout in the same order, because nothing
 * in the bytes tells which layout follows.
 */
#include "score/uFluxBinaire.h"

#include "platform/os/Codec1252.h"

#include <algorithm>

namespace {

// The stored form of a model text: Windows-1252, at most capacity bytes.
std::string StoredText(std::string_view utf8, std::size_t capacity)
{
    // Converted before it is cut, so that the limit counts stored bytes: an é takes two bytes in
    // UTF-8 but one here, and the cut cannot split a character.
    std::string bytes = Utf8ToAnsi(utf8);
    if (bytes.size() > capacity) {
        bytes.resize(capacity);
    }
    return bytes;
}

} // namespace

void TFileWriter::Int32(int32_t value)
{
    // The shifts run on the unsigned bits, so negative numbers need no special case: 300 gives 2C
    // 01 00 00 and -2 gives FE FF FF FF.
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        Bytes.push_back(static_cast<char>((bits >> shift) & 0xFF));
    }
}

void TFileWriter::ShortString(std::string_view utf8, std::size_t capacity, std::size_t fieldSize)
{
    const std::string bytes = StoredText(utf8, std::min<std::size_t>(capacity, 255));
    Byte(static_cast<uint8_t>(bytes.size()));
    Raw(bytes);
    // "Abc" in a field of 10 gives the byte 3, three characters and 6 zeros. The test comes before
    // the subtraction, which would wrap around in unsigned arithmetic; the default field size of 0
    // adds no zeros.
    if (fieldSize > bytes.size() + 1) {
        Filler(fieldSize - bytes.size() - 1);
    }
}

void TFileWriter::CountedString(std::string_view utf8, std::size_t capacity)
{
    const std::string bytes = StoredText(utf8, std::min<std::size_t>(capacity, 255));
    // The size counts the length byte too: "Abc" stores 4, then 3, then its characters, and an
    // empty text stores 1, then 0.
    Int32(static_cast<int32_t>(bytes.size() + 1));
    Byte(static_cast<uint8_t>(bytes.size()));
    Raw(bytes);
}

void TFileWriter::Text(std::string_view utf8)
{
    const std::string bytes = Utf8ToAnsi(utf8);
    Int32(static_cast<int32_t>(bytes.size()));
    Raw(bytes);
}

std::string_view TFileReader::Raw(std::size_t count)
{
    // Compared with what remains rather than added to Position, so a huge count cannot overflow.
    // The returned view points into the reader's data and lives no longer than that buffer.
    Require(Remaining() >= count);
    const std::string_view bytes = Data.substr(Position, count);
    Position += count;
    return bytes;
}

std::string TFileReader::ShortString(std::size_t capacity, std::size_t fieldSize)
{
    // The whole field is consumed whatever the length byte says, so the next read starts after the
    // padding.
    const std::string_view field = Raw(fieldSize ? fieldSize : capacity + 1);
    const auto length = static_cast<uint8_t>(field[0]);
    Require(length <= capacity && length < field.size());
    return AnsiToUtf8(field.substr(1, length));
}

std::string TFileReader::CountedString(std::size_t capacity)
{
    const int32_t size = Int32();
    // Checked before the cast, which would turn a negative size into a huge unsigned one.
    Require(size >= 0);
    return ShortStringOfSize(static_cast<std::size_t>(size), capacity);
}

std::string TFileReader::ByteCountedString(std::size_t capacity)
{
    return ShortStringOfSize(Byte(), capacity);
}

std::string TFileReader::ShortStringOfSize(std::size_t size, std::size_t capacity)
{
    Require(size <= capacity + 1);
    // A size of 0 means that not even a length byte follows, so nothing more is read.
    if (size == 0) {
        return {};
    }
    const std::string_view field = Raw(size);
    const auto length = static_cast<uint8_t>(field[0]);
    // The length byte may claim less than the size, and the surplus is skipped, but not more: with
    // a size of 4, a length of 3 passes and 4 is refused.
    Require(length < field.size());
    return AnsiToUtf8(field.substr(1, length));
}

std::string TFileReader::Text()
{
    const int32_t length = Int32();
    // There is no capacity here; the only upper limit is what remains in the file, which Raw
    // checks.
    Require(length >= 0);
    return AnsiToUtf8(Raw(static_cast<std::size_t>(length)));
}

std::string TFileReader::CharacterRun(std::size_t capacity)
{
    const uint8_t length = Byte();
    Require(length <= capacity);
    return AnsiToUtf8(Raw(length));
}
