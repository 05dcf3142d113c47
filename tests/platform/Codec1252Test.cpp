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
