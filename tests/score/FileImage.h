#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// A file image in the making: little-endian fields appended in file order.
class Bytes
{
public:
    // A byte; a negative value is stored as its two's complement (signed byte fields).
    Bytes& U8(int value)
    {
        Data.push_back(static_cast<char>(value & 0xFF));
        return *this;
    }
    Bytes& I32(int32_t value)
    {
        for (int i = 0; i < 4; ++i) {
            U8(static_cast<int>(static_cast<uint32_t>(value) >> (8 * i)));
        }
        return *this;
    }
    // Characters alone, in the file's 8-bit code page ("\xE9" is é).
    Bytes& Chars(std::string_view text)
    {
        Data.append(text);
        return *this;
    }
    Bytes& Zeros(std::size_t count)
    {
        Data.append(count, '\0');
        return *this;
    }
    // A length byte and the characters; zeros fill the rest of a field of fieldSize bytes.
    Bytes& Short(std::string_view text, std::size_t fieldSize = 0)
    {
        U8(static_cast<int>(text.size())).Chars(text);
        return Zeros(fieldSize > 0 ? fieldSize - 1 - text.size() : 0);
    }
    // An i32 giving the size of the short string that follows (its length byte included), then it.
    Bytes& Counted(std::string_view text)
    {
        I32(static_cast<int32_t>(text.size() + 1));
        return Short(text);
    }
    // An i32 length, then the characters with no length byte.
    Bytes& Text(std::string_view text)
    {
        I32(static_cast<int32_t>(text.size()));
        return Chars(text);
    }

    // An 8-byte IEEE double.
    Bytes& Real(double value)
    {
        uint64_t bits = 0;
        static_assert(sizeof bits == sizeof value);
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 8; ++i) {
            U8(static_cast<int>(bits >> (8 * i)));
        }
        return *this;
    }

    std::string Data;
};
