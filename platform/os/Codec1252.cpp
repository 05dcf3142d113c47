#include "platform/os/Codec1252.h"

#include <algorithm>
#include <array>

namespace {

// Unicode of the bytes 0x80..0x9F; the rest of the code page is Latin-1 and maps to itself.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Above every code point, so a malformed byte never equals a real character.
constexpr char32_t kMalformedBase = 0x110000;

// ASCII is the same in the code page and in UTF-8, and most text is nothing else: such text is
// copied as it stands rather than converted a character at a time.
bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char32_t UnicodeOf(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : char32_t(byte);
}

// The code page's byte for a code point, or -1 when it has none.
int AnsiByteOf(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return int(cp);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == cp)
            return int(0x80 + i);
    }
    return -1;
}

// Decodes the character at pos and moves past it. A malformed sequence (bad lead byte, missing or
// stray continuation, overlong form, surrogate, beyond U+10FFFF) consumes one byte only and yields
// kMalformedBase + that byte, so decoding always advances and resynchronises on the next byte.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    const char32_t malformed = kMalformedBase + lead;
    int length = 0;
    char32_t cp = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, cp = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, cp = lead & 0x07, smallest = 0x10000;
    } else {
        ++pos;
        return malformed;
    }
    if (text.size() - pos < std::size_t(length)) {
        ++pos;
        return malformed;
    }
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return malformed;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < smallest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return malformed;
    }
    pos += length;
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Folds a decoded character for caseless comparison: through the code page when it holds the
// character, otherwise unchanged.
char32_t FoldCase(char32_t cp)
{
    const int byte = AnsiByteOf(cp);
    return byte < 0 ? cp : UnicodeOf(AnsiUpperByte(static_cast<unsigned char>(byte)));
}

bool IsUtf8(std::string_view text)
{
    for (std::size_t pos = 0; pos < text.size();) {
        if (DecodeUtf8(text, pos) >= kMalformedBase)
            return false;
    }
    return true;
}

enum class TUtf16Order
{
    None,
    LittleEndian,
    BigEndian
};

// UTF-16 is told by its byte-order mark, or without one by the zero byte that every character of
// the ASCII range leaves beside its code: a tab is mostly dashes and digits, so most of the bytes of
// one parity are zero and almost none of the other. A text in one byte a character has no zeros,
// and a stray one (a name ended by a zero) is far from that share.
TUtf16Order Utf16OrderOf(std::string_view bytes)
{
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE')
        return TUtf16Order::LittleEndian;
    if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF')
        return TUtf16Order::BigEndian;
    std::size_t zeros[2] = {0, 0};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\0')
            ++zeros[i % 2];
    }
    const std::size_t units = bytes.size() / 2;
    const auto mostlyZero = [units](std::size_t count) { return units >= 2 && count * 2 > units; };
    const auto almostNone = [](std::size_t count, std::size_t other) { return count * 10 < other; };
    if (mostlyZero(zeros[1]) && almostNone(zeros[0], zeros[1]))
        return TUtf16Order::LittleEndian;
    if (mostlyZero(zeros[0]) && almostNone(zeros[1], zeros[0]))
        return TUtf16Order::BigEndian;
    return TUtf16Order::None;
}

// UTF-16 without its byte-order mark as UTF-8; a lone surrogate, or a last odd byte, becomes U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, TUtf16Order order)
{
    const auto unitAt = [&bytes, order](std::size_t i) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return order == TUtf16Order::LittleEndian ? char32_t(first | second << 8)
                                                  : char32_t(first << 8 | second);
    };
    const auto isHigh = [](char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; };
    const auto isLow = [](char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
    std::size_t i = 0;
    if (bytes.size() >= 2 && unitAt(0) == 0xFEFF)
        i = 2;
    std::string out;
    out.reserve(bytes.size());
    for (; i + 1 < bytes.size(); i += 2) {
        const char32_t unit = unitAt(i);
        if (isHigh(unit) && i + 3 < bytes.size() && isLow(unitAt(i + 2))) {
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 2) - 0xDC00));
            i += 2;
        } else {
            AppendUtf8(out, isHigh(unit) || isLow(unit) ? U'\uFFFD' : unit);
        }
    }
    if (i < bytes.size())
        AppendUtf8(out, U'\uFFFD');
    return out;
}

} // namespace

std::string AnsiToUtf8(std::string_view bytes)
{
    if (IsAscii(bytes))
        return std::string(bytes);
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes)
        AppendUtf8(out, UnicodeOf(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf8ToAnsi(std::string_view utf8)
{
    if (IsAscii(utf8))
        return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const int byte = AnsiByteOf(DecodeUtf8(utf8, pos));
        out += byte < 0 ? '?' : char(byte);
    }
    return out;
}

unsigned char AnsiUpperByte(unsigned char byte)
{
    if (byte >= 'a' && byte <= 'z')
        return byte - 0x20;
    // à..þ sit 0x20 above À..Þ; 0xF7 is the division sign, whose partner 0xD7 is not a letter.
    if (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7)
        return byte - 0x20;
    switch (byte) {
    case 0x9A:
        return 0x8A; // š Š
    case 0x9C:
        return 0x8C; // œ Œ
    case 0x9E:
        return 0x8E; // ž Ž
    case 0xFF:
        return 0x9F; // ÿ Ÿ
    default:
        return byte;
    }
}

bool AnsiSameText(std::string_view a, std::string_view b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (FoldCase(DecodeUtf8(a, i)) != FoldCase(DecodeUtf8(b, j)))
            return false;
    }
    return i == a.size() && j == b.size();
}

std::size_t Utf8PrefixLength(std::string_view text, std::size_t count)
{
    std::size_t at = 0;
    for (std::size_t characters = 0; at < text.size(); ++at) {
        const bool startsCharacter = (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
        if (startsCharacter && characters++ == count) {
            break;
        }
    }
    return at;
}

std::u32string Utf8Characters(std::string_view utf8)
{
    std::u32string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t cp = DecodeUtf8(utf8, pos);
        out += cp >= kMalformedBase ? U'\uFFFD' : cp;
    }
    return out;
}

std::string TextLineToUtf8(std::string_view bytes)
{
    return IsUtf8(bytes) ? std::string(bytes) : AnsiToUtf8(bytes);
}

std::string TextFileToUtf8(std::string_view bytes)
{
    if (const TUtf16Order order = Utf16OrderOf(bytes); order != TUtf16Order::None)
        return Utf16ToUtf8(bytes, order);
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (bytes.substr(0, byteOrderMark.size()) == byteOrderMark)
        bytes.remove_prefix(byteOrderMark.size());
    // Line by line, so that a line pasted in from elsewhere in the one-byte code page does not make
    // every other line of the file read as that code page too. CR and LF are never part of a
    // multi-byte UTF-8 character, so they cut the text safely.
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t end = std::min(bytes.find_first_of("\r\n"), bytes.size());
        out += TextLineToUtf8(bytes.substr(0, end));
        const std::size_t lineEnd = std::min(end + 1, bytes.size());
        out += bytes.substr(end, lineEnd - end);
        bytes.remove_prefix(lineEnd);
    }
    return out;
}
