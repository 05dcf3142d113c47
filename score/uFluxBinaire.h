#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The little-endian byte streams of the score, clipboard and backup files. Texts cross the boundary
// here: the model holds UTF-8, the files hold Windows-1252 bytes, and every size limit is counted in
// stored bytes.

// Raised by a reader when a file ends early or breaks one of the limits of its records; the routine
// that opened the file catches it and refuses the file as a whole.
struct EFileFormat
{
};

// Throws EFileFormat unless the condition holds.
inline void Require(bool condition)
{
    if (!condition) {
        throw EFileFormat{};
    }
}

// Whether the given bit (0 the lowest) of a record's flags is set.
inline bool Bit(unsigned flags, int bit)
{
    return ((flags >> bit) & 1u) != 0;
}

// Appends records to a byte buffer that is written to disk in one piece.
class TFileWriter
{
public:
    void Byte(uint8_t value) { Bytes.push_back(static_cast<char>(value)); }
    void SignedByte(int value) { Byte(static_cast<uint8_t>(value)); }
    void Int32(int32_t value);
    void Raw(std::string_view bytes) { Bytes.append(bytes); }
    void Filler(std::size_t count) { Bytes.append(count, '\0'); }
    // A length byte and the text's bytes, cut to capacity; with a field size, zeros fill the field.
    void ShortString(std::string_view utf8, std::size_t capacity, std::size_t fieldSize = 0);
    // An i32 holding the short string's size (length byte included), then the short string.
    void CountedString(std::string_view utf8, std::size_t capacity);
    // An i32 length and the text's bytes, no length byte.
    void Text(std::string_view utf8);

    std::string Bytes;
};

// Reads records from an in-memory file; every read checks what remains, so nothing outside the
// buffer is ever touched.
class TFileReader
{
public:
    explicit TFileReader(std::string_view bytes) : Data(bytes) {}

    // Inline: a large score is millions of these.
    uint8_t Byte()
    {
        Require(Remaining() >= 1);
        return static_cast<uint8_t>(Data[Position++]);
    }
    int8_t SignedByte() { return static_cast<int8_t>(Byte()); }
    int32_t Int32()
    {
        Require(Remaining() >= 4);
        const auto* bytes = reinterpret_cast<const uint8_t*>(Data.data() + Position);
        Position += 4;
        return static_cast<int32_t>(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                                    uint32_t(bytes[3]) << 24);
    }
    std::string_view Raw(std::size_t count);
    // A short string in a field of fieldSize bytes (1 + capacity when 0); a length byte above the
    // capacity is refused.
    std::string ShortString(std::size_t capacity, std::size_t fieldSize = 0);
    // A counted string whose size must fit the field (capacity + 1) and hold its own length byte.
    std::string CountedString(std::size_t capacity);
    // The same with a byte for the size (the header strings and track names of the oldest files).
    std::string ByteCountedString(std::size_t capacity);
    std::string Text();
    // A length byte and at most capacity characters, no short string inside.
    std::string CharacterRun(std::size_t capacity);

    std::size_t Remaining() const { return Data.size() - Position; }
    // How far into its bytes the reader is.
    std::size_t Offset() const { return Position; }
    bool AtEnd() const { return Position == Data.size(); }

private:
    std::string ShortStringOfSize(std::size_t size, std::size_t capacity);

    std::string_view Data;
    std::size_t Position = 0;
};
