/*
 * Checks the one-line text form of a chord by encoding records, decoding them again and decoding
 * lines written by hand. A line has 26 fixed letters, then three letters for each barre, then the
 * name as plain text. The letters stand for numbers counted up from a base, so a letter outside a
 * field's range makes the decoder return an empty optional.
 */
#include "shell/uChordLine.h"

#include <gtest/gtest.h>

namespace {

ChordRecord FullChord()
{
    ChordRecord chord;
    chord.Sharps = 0;
    chord.Add = 1;
    chord.Omitted = {0, 1, 1, 0, 1, 1, 0};
    chord.Root = 11;
    chord.ChordType = 4;
    chord.Extension = 3;
    chord.ExtensionAlteration = 1;
    chord.FifthAlteration = 2;
    chord.NinthAlteration = 1;
    chord.EleventhAlteration = 2;
    chord.BaseFret = 12;
    chord.Bass = -1;
    chord.Frets = {0, 12, 14, 14, 13, 12, 0, -1};
    chord.BarreCount = 5;
    // Barres are numbered from 1. The fifth covers strings 5 to 7, and 7 is the highest string a
    // line accepts.
    for (int b = 1; b <= 5; ++b) {
        chord.BarreFret[b] = uint8_t(11 + b);
        chord.BarreFirstString[b] = uint8_t(b);
        chord.BarreLastString[b] = uint8_t(b + 2);
    }
    chord.Name = "Bdim7(\u00E9)";
    return chord;
}

TEST(ChordLineTest, AnEntryComesBackWithoutItsFingers)
{
    ChordRecord chord = FullChord();
    chord.Fingers = {0, 1, 3, 4, 2, 1, 0, 254};
    chord.ShowFingering = 1;
    const std::optional<ChordRecord> back = DecodeChordLine(EncodeChordLine(chord));
    ASSERT_TRUE(back);
    // Built afresh, so the fingers set above are not in it.
    ChordRecord expected = FullChord();
    EXPECT_EQ(*back, expected);
}

TEST(ChordLineTest, LayoutOfALine)
{
    ChordRecord chord;
    chord.Root = 0;
    chord.Bass = 7;
    chord.Frets = {0, 0, 1, 0, 2, 3, -1, -1};
    chord.BarreCount = 1;
    chord.BarreFret[1] = 1;
    chord.BarreFirstString[1] = 1;
    chord.BarreLastString[1] = 2;
    chord.Name = "C/G";
    EXPECT_EQ(EncodeChordLine(chord), "ONOOOOOOOAAAAAAABBIBCBDEAABBCC/G");
}

TEST(ChordLineTest, NamesAreCutToTwentyCharacters)
{
    ChordRecord chord;
    // 21 characters, the last two beyond ASCII: the cut counts characters, not bytes.
    chord.Name = std::string(19, 'x') + "\u00E9\u00E8";
    const std::optional<ChordRecord> back = DecodeChordLine(EncodeChordLine(chord));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Name, std::string(19, 'x') + "\u00E9");
    // This line bypasses the encoder, so the decoder must cut by itself.
    const std::optional<ChordRecord> longLine =
        DecodeChordLine("NNNNNNNNNMAAAAAABAAAAAAAAA" + std::string(30, 'y'));
    ASSERT_TRUE(longLine);
    EXPECT_EQ(longLine->Name, std::string(20, 'y'));
}

TEST(ChordLineTest, MoreThanFiveBarresKeepsFiveAndFindsTheName)
{
    // The H at position 17 announces seven barres. All 21 letters must be skipped, though five
    // barres are kept, or the name would begin with GBC.
    std::string line = "NNNNNNNNNMAAAAAABHAAAAAAAA";
    for (int b = 1; b <= 7; ++b)
        line += std::string{char('A' + b), 'B', 'C'};
    line += "Name";
    const std::optional<ChordRecord> chord = DecodeChordLine(line);
    ASSERT_TRUE(chord);
    EXPECT_EQ(chord->BarreCount, 5);
    EXPECT_EQ(chord->BarreFret[5], 5);
    EXPECT_EQ(chord->Name, "Name");
}

TEST(ChordLineTest, MalformedLinesGiveNothing)
{
    const std::string plain = "NNNNNNNNNMAAAAAABAAAAAAAAA";
    struct Case
    {
        const char* What;
        std::string Line;
    };
    // Changes one letter in a copy of the valid line, so a refusal has one cause.
    const auto at = [&](std::size_t pos, char c) {
        std::string line = plain;
        line[pos] = c;
        return line;
    };
    const Case cases[] = {
        {"empty", ""},
        {"shorter than the fixed part", plain.substr(0, 25)},
        {"shorter than its barres", at(17, 'C') + "BBC"},
        {"root above 12", at(9, 'N')},
        {"number below its range", at(12, '@')},
        {"bass above 11", at(18, 'N')},
        {"fret below -1", at(20, '@')},
        {"barre string 0", at(17, 'B') + "BAB"},
        {"barre string 8", at(17, 'B') + "BBI"},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(DecodeChordLine(c.Line)) << c.What;
    EXPECT_TRUE(DecodeChordLine(plain));
}

} // namespace
