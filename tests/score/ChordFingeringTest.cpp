/*
 * Tests how a chord's shape becomes a fingering key, how fingers are derived from the shape alone,
 * and how fingerings pass through data/Fingering.dat. Record expands a compact Diagram into a
 * ChordRecord, the tested functions fill its Fingers, and FingersOf renders them for comparison.
 * The file tests use a temporary program folder, so what a store call writes is what a later
 * lookup reads. The last test works on the global CurrentChord and restores it.
 */
#include "render/uDiagramme2.h"
#include "tests/support/TempProgramFolder.h"
#include "tools/uChordFingering.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A diagram from its frets on strings 1..7 (-1 not played) and at most one barre.
struct Diagram
{
    std::array<int, 7> Frets;
    int BarreFret = 0;
    int BarreFirst = 0;
    int BarreLast = 0;
};

// Diagram holds string 1 in slot 0 while ChordRecord holds it in slot 1, hence the shift by one.
// The barre arrays also start at 1, and a BarreFret of 0 adds no barre.
ChordRecord Record(const Diagram& diagram)
{
    ChordRecord chord;
    for (int s = 1; s <= 7; ++s) {
        chord.Frets[s] = diagram.Frets[s - 1];
    }
    if (diagram.BarreFret > 0) {
        chord.BarreCount = 1;
        chord.BarreFret[1] = uint8_t(diagram.BarreFret);
        chord.BarreFirstString[1] = uint8_t(diagram.BarreFirst);
        chord.BarreLastString[1] = uint8_t(diagram.BarreLast);
    }
    return chord;
}

// One shape five frets apart: 3 3 4 5 5 3 plus 5 gives 8 8 9 10 10 8, so both must yield the same
// key.
const Diagram EBarreAt8{{8, 8, 9, 10, 10, 8, -1}, 8, 1, 6};
const Diagram EBarreAt3{{3, 3, 4, 5, 5, 3, -1}, 3, 1, 6};
const Diagram OpenC{{0, 1, 0, 2, 3, -1, -1}};

// Fingers of strings 1..7 as the diagram's fingering row reads: digit, "-" for none, "u" undefined.
std::string FingersOf(const ChordRecord& chord)
{
    std::string text;
    for (int s = 1; s <= 7; ++s) {
        // 0 is the thumb, a real finger, so absence needs its own marker, 255.
        const int f = chord.Fingers[s];
        text += f == 255 ? '-' : f == 254 ? 'u' : char('0' + f);
    }
    return text;
}

TEST(ChordFingeringShapes, KeysAndAutomaticFingers)
{
    struct Case
    {
        const char* Shape;
        Diagram Chord;
        const char* Key;
        const char* Auto;
    };
    // Keys count frets from the lowest fretted one as 1, so 8 8 9 10 10 8 reads 1 1 2 3 3 1. A bar
    // follows each string held by the barre, even an open one, and a fret of 11 takes two
    // characters. Automatic fingers rise with the fret and, within one fret, run from the highest
    // string number down: open G gives finger 1 to string 5, 2 to string 6 and 3 to string 1.
    const Case cases[] = {
        {"E barre at 8", EBarreAt8, "1|1|2331|X", "112431X"},
        {"E barre at 3", EBarreAt3, "1|1|2331|X", "112431X"},
        {"open C", OpenC, "X1X23XX", "X1X23XX"},
        {"open D", {{2, 3, 2, 0, -1, -1, -1}}, "121XXXX", "231XXXX"},
        {"open G", {{3, 0, 0, 0, 2, 3, -1}}, "2XXX12X", "3XXX12X"},
        {"an empty fret spares a finger", {{1, 3, -1, -1, -1, -1, -1}}, "13XXXXX", "13XXXXX"},
        {"no finger to spare", {{1, 2, 2, 4, -1, -1, -1}}, "1224XXX", "1324XXX"},
        {"open string under a barre", {{5, 0, 5, -1, -1, -1, -1}, 5, 1, 3}, "1|1|1|XXXX", "111XXXX"},
        {"five fingers", {{1, 2, 3, 4, 5, -1, -1}}, "12345XX", ""},
        {"sixth relative fret", {{1, 6, -1, -1, -1, -1, -1}}, "16XXXXX", ""},
        {"eleventh relative fret", {{1, 11, -1, -1, -1, -1, -1}}, "111XXXXX", ""},
        {"nothing fretted", {{0, 0, -1, -1, -1, -1, -1}}, "XXXXXXX", ""},
    };
    for (const Case& c : cases) {
        const ChordRecord chord = Record(c.Chord);
        EXPECT_EQ(FingeringKey(chord), c.Key) << c.Shape;
        EXPECT_EQ(AutoFingering(chord), c.Auto) << c.Shape;
    }
}

class ChordFingeringFile : public testing::Test
{
protected:
    void SetUp() override { std::filesystem::create_directories(Folder.File("data")); }

    void WriteEntries(const std::string& lines)
    {
        WriteTestFile(Folder.File("data/Fingering.dat"), "[ChordFingering]\r\n" + lines);
    }

    TempProgramFolder Folder;
};

TEST_F(ChordFingeringFile, LookupPrefersTheTrackStringCountThenMoreStrings)
{
    const std::string six = "X1X23XX=X3X21XX\r\n";
    const std::string five = "5X1X23XX=X2X13XX\r\n";
    const std::string four = "4X1X23XX=X1X42XX\r\n";
    struct Case
    {
        std::string Entries;
        int Strings;
        const char* Value;
        const char* Fingers;
    };
    // Entries for six or seven strings have no prefix; those for five or four start with that
    // digit. A four-string track tries 4, then 5, then the plain key, but a six-string track never
    // falls back to a smaller count.
    const Case cases[] = {
        {six + five + four, 7, "X3X21XX", "-3-21--"},
        {six + five + four, 6, "X3X21XX", "-3-21--"},
        {six + five + four, 5, "X2X13XX", "-2-13--"},
        {six + five + four, 4, "X1X42XX", "-1-42--"},
        {six + five, 4, "X2X13XX", "-2-13--"},
        {six, 4, "X3X21XX", "-3-21--"},
        {four + five, 6, "X1X23XX", "-1-23--"},       // no six-string entry: the automatic fingers
        {six + five + four, 3, "X1X23XX", "-1-23--"}, // nothing is read for three strings
        {"", 6, "X1X23XX", "-1-23--"},
    };
    for (const Case& c : cases) {
        WriteEntries(c.Entries);
        ChordRecord chord = Record(OpenC);
        EXPECT_EQ(LookupFingering(chord, c.Strings), c.Value) << c.Entries << c.Strings;
        EXPECT_EQ(FingersOf(chord), c.Fingers) << c.Entries << c.Strings;
    }
}

TEST_F(ChordFingeringFile, DamagedValuesLeaveTheirStringsUndefined)
{
    struct Case
    {
        const char* Value;
        const char* Fingers;
    };
    // Open C frets strings 2, 4 and 5, so only these can become undefined: by a missing character,
    // by 9 or Z, or by an X where a finger is needed.
    const Case cases[] = {
        {"X0X12XX", "-0-12--"}, // the thumb
        {"X1", "-1-uu--"},      {"", "-u-uu--"}, {"X1X9ZXX", "-1-uu--"}, {"X1XX3XX", "-1-u3--"},
    };
    for (const Case& c : cases) {
        WriteEntries(std::string("X1X23XX=") + c.Value + "\r\n");
        ChordRecord chord = Record(OpenC);
        LookupFingering(chord, 6);
        EXPECT_EQ(FingersOf(chord), c.Fingers) << c.Value;
    }
}

TEST_F(ChordFingeringFile, LookupWithoutFileTakesTheAutomaticFingersOrNone)
{
    ChordRecord chord = Record({{1, 2, 3, 4, 5, 0, -1}});
    EXPECT_EQ(LookupFingering(chord, 6), "");
    EXPECT_EQ(FingersOf(chord), "uuuuu--");
}

TEST_F(ChordFingeringFile, AStoredShapeServesEveryBaseFret)
{
    ChordRecord at3 = Record(EBarreAt3);
    // Strings 4 and 5 swap the automatic 4 and 3, so a match at fret 8 proves that the stored
    // entry was used.
    at3.Fingers = {0, 1, 1, 2, 3, 4, 1, 255};
    StoreFingering(at3, 6);
    EXPECT_NE(
        ReadTestFile(Folder.File("data/Fingering.dat")).find("[ChordFingering]\r\n1|1|2331|X=112341X\r\n"),
        std::string::npos);

    ChordRecord at8 = Record(EBarreAt8);
    EXPECT_EQ(LookupFingering(at8, 6), "112341X");
    EXPECT_EQ(FingersOf(at8), "112341-");
}

TEST_F(ChordFingeringFile, FewerStringsPrefixTheKeyAndUndefinedFingersStoreNothing)
{
    ChordRecord chord = Record({{2, 3, 2, 0, -1, -1, -1}});
    // The 254 on fretted string 2 blocks the whole entry, so not even the file is created.
    chord.Fingers = {0, 2, 254, 1, 255, 255, 255, 255};
    StoreFingering(chord, 4);
    EXPECT_FALSE(std::filesystem::exists(Folder.File("data/Fingering.dat")));

    chord.Fingers[2] = 0;
    StoreFingering(chord, 4);
    EXPECT_NE(ReadTestFile(Folder.File("data/Fingering.dat")).find("\r\n4121XXXX=201XXXX\r\n"),
              std::string::npos);
}

TEST_F(ChordFingeringFile, AFingerOnABarreHoldsTheWholeBarreAtItsFret)
{
    ChordRecord chord = Record(EBarreAt8);
    chord.Fingers = {0, 254, 254, 2, 4, 3, 254, 255};
    // Strings 1, 2 and 6 lie on the barre at fret 8, so finger 1 reaches all three. That fills the
    // last undefined strings, and the complete fingering is stored at once.
    SetStringFinger(chord, 2, 1, 6);
    EXPECT_EQ(FingersOf(chord), "112431-");
    EXPECT_NE(ReadTestFile(Folder.File("data/Fingering.dat")).find("1|1|2331|X=112431X"), std::string::npos);

    // A string of the barre's range at another fret keeps its own finger.
    SetStringFinger(chord, 3, 3, 6);
    EXPECT_EQ(FingersOf(chord), "113431-");
}

TEST(ChordFingeringComplete, NeedsAFingerAndNoUndefinedString)
{
    const ChordRecord saved = CurrentChord;
    struct Case
    {
        std::array<uint8_t, 8> Fingers;
        bool Complete;
    };
    // Slot 0 belongs to no string, so its 0 does not count as a thumb, while the 0 on string 2 in
    // the second case does.
    const Case cases[] = {
        {{0, 255, 255, 255, 255, 255, 255, 255}, false},
        {{0, 255, 0, 255, 255, 255, 255, 255}, true},
        {{0, 255, 1, 255, 2, 3, 255, 255}, true},
        {{0, 255, 1, 255, 254, 3, 255, 255}, false},
    };
    for (const Case& c : cases) {
        CurrentChord.Fingers = c.Fingers;
        EXPECT_EQ(FingeringComplete(), c.Complete);
    }
    CurrentChord = saved;
}

} // namespace
