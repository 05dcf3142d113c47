#include "platform/os/Codec1252.h"

#include <gtest/gtest.h>

TEST(Codec1252, EveryByteSurvivesTheRoundTrip)
{
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all += char(byte);
    EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all);
    // One byte at a time too, so a byte cannot hide behind its neighbours.
    for (int byte = 0; byte < 256; ++byte)
        EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(std::string(1, char(byte)))), std::string(1, char(byte))) << byte;
}

TEST(Codec1252, BytesBecomeTheirCharacters)
{
    const struct
    {
        unsigned char byte;
        const char* utf8;
    } cases[] = {
        {'A', "A"},       {0x80, "\u20AC"}, {0x81, "\u0081"}, {0x8D, "\u008D"}, {0x8F, "\u008F"},
        {0x90, "\u0090"}, {0x9D, "\u009D"}, {0x8C, "\u0152"}, {0x99, "\u2122"}, {0x9F, "\u0178"},
        {0xA0, "\u00A0"}, {0xBD, "\u00BD"}, {0xE9, "\u00E9"}, {0xFF, "\u00FF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnsiToUtf8(std::string(1, char(c.byte))), c.utf8) << int(c.byte);
}

TEST(Codec1252, CharactersWithoutAByteAndMalformedInputBecomeQuestionMarks)
{
    const struct
    {
        const char* utf8;
        const char* ansi;
    } cases[] = {
        {"caf\u00E9", "caf\xE9"},
        {"\u4E2D", "?"},       // outside the code page
        {"\U0001F3B8x", "?x"}, // outside the Basic Multilingual Plane
        {"\u0080", "?"},       // a C1 control the code page replaces by the euro sign
        {"\x80", "?"},         // stray continuation byte
        {"\xE2\x82"
         "A",
         "??A"},                      // truncated sequence, then resynchronised
        {"\xE2\x82", "??"},           // truncated at the end of the input
        {"\xC0\xAF", "??"},           // overlong form of '/'
        {"\xED\xA0\x80", "???"},      // a surrogate
        {"\xF4\x90\x80\x80", "????"}, // beyond U+10FFFF
        {"\xFF\xFE", "??"},           // bytes that never start a character
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi) << c.utf8;
}

TEST(Codec1252, SameTextFoldsTheLettersOfTheCodePage)
{
    const struct
    {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"Tunings 6", "TUNINGS 6", true},
        {"\u00E9t\u00E9", "\u00C9T\u00C9", true}, // été ÉTÉ
        {"\u0153", "\u0152", true},               // œ Œ
        {"\u00FF", "\u0178", true},               // ÿ Ÿ
        {"\u0161", "\u0160", true},               // š Š
        {"\u017E", "\u017D", true},               // ž Ž
        {"\u00F7", "\u00D7", false},              // ÷ and × are no letters
        {"\u4E2D", "\u6587", false},              // both outside the code page, still different
        {"\xFF", "\xFE", false},                  // malformed bytes keep their identity
        {"a", "ab", false},
        {"", "", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnsiSameText(c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST(Codec1252, TextFilesAreReadAsUtf16OrLineByLineAsUtf8OrTheCodePage)
{
    using namespace std::string_literals;
    const struct
    {
        const char* name;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"UTF-16 LE with its mark",
         "\xFF\xFE"
         "e\0|\0\x14\x20-\0"
         "0\0\r\0\n\0"s,
         "e|\xE2\x80\x94-0\r\n"},
        {"UTF-16 BE with its mark",
         "\xFE\xFF"
         "\0e\0|\x20\x14\0-\0"
         "0"s,
         "e|\xE2\x80\x94-0"},
        {"UTF-16 LE without a mark",
         "e\0|\0-\0-\0"
         "0\0\n\0"s,
         "e|--0\n"},
        {"UTF-16 BE without a mark",
         "\0e\0|\0-\0-\0"
         "0"s,
         "e|--0"},
        // U+1F3B8 is the pair D83C DFB8; a high surrogate alone and a last odd byte stand for
        // nothing they could be.
        {"a pair of surrogates", "\xFF\xFE\x3C\xD8\xB8\xDF"s, "\xF0\x9F\x8E\xB8"},
        {"a lone surrogate and an odd byte",
         "\xFF\xFE\x3C\xD8"
         "a\0"
         "b"s,
         "\xEF\xBF\xBD"
         "a\xEF\xBF\xBD"},
        {"UTF-8 with its mark",
         "\xEF\xBB\xBF"
         "a\n",
         "a\n"},
        // 0x97 is the code page's em dash; the lines around it stay UTF-8.
        {"one stray byte", "e|\xE2\x80\x94-0|\r\nB|\x97-0|\rG|\xE2\x80\x94-0|\n",
         "e|\xE2\x80\x94-0|\r\nB|\xE2\x80\x94-0|\rG|\xE2\x80\x94-0|\n"},
        {"a code-page line before a UTF-8 one", "\xE9t\xE9\n\xC3\xA9", "\xC3\xA9t\xC3\xA9\n\xC3\xA9"},
        // U+FFFF is the last character of three bytes, U+10000 (the pair D800 DC00) the first of four.
        {"the last character of three bytes", "\xFF\xFE\xFF\xFF"s, "\xEF\xBF\xBF"},
        {"the first character of four bytes", "\xFF\xFE\x00\xD8\x00\xDC"s, "\xF0\x90\x80\x80"},
        // A name ended by a zero byte is far from the zeros of UTF-16.
        {"a zero at the end", "Title\0"s, "Title\0"s},
        // One unit is too little to tell UTF-16 by; two with their zeros are enough.
        {"a letter and a zero", "A\0"s, "A\0"s},
        {"two letters each with its zero", "A\0B\0"s, "AB"},
        {"empty", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextFileToUtf8(c.bytes), c.text) << c.name;
}

// A line alone knows no byte-order mark: what would mark a file as UTF-16 or UTF-8 is two or three
// letters of the code page, or UTF-8 text.
TEST(Codec1252, ATextLineIsUtf8OrElseTheCodePage)
{
    const struct
    {
        const char* name;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"UTF-8", "Gitarre \xC3\xA4", "Gitarre \xC3\xA4"},
        {"the code page", "Guitare \xE0", "Guitare \xC3\xA0"},
        {"a character cut short", "x\xC3", "x\xC3\x83"},
        {"the mark of UTF-16",
         "\xFF\xFE"
         "a",
         "\xC3\xBF\xC3\xBE"
         "a"},
        {"the mark of UTF-8",
         "\xEF\xBB\xBF"
         "a",
         "\xEF\xBB\xBF"
         "a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextLineToUtf8(c.bytes), c.text) << c.name;
}
