// The chord record as stored: the 106-byte record and the 124-byte record of the version-3.00 layout.
#include "score/uFichierDiagramme.h"
#include "score/uFluxBinaire.h"

#include <gtest/gtest.h>

namespace {

// The values are chosen so that loss shows: three barres, a fret on string 7, fingers and a
// negative alteration, which the version-3.00 record cuts, drops or widens. Strings and barres
// count from 1, so index 0 of those arrays is not stored.
ChordRecord FullChord()
{
    ChordRecord chord;
    chord.Sharps = 0;
    chord.Reserved1 = {7, 8, 9};
    chord.Root = 9;
    chord.ChordType = 14;
    chord.Extension = 3;
    chord.Bass = -1;
    chord.ExtensionAlteration = 2;
    chord.Add = 1;
    chord.Name = "Am13";
    chord.Reserved2 = {10, 11};
    chord.FifthAlteration = 255; // a negative one-byte value
    chord.NinthAlteration = 1;
    chord.EleventhAlteration = 2;
    chord.BaseFret = 5;
    chord.Frets = {0, 5, 5, 5, 7, 7, 5, 3};
    chord.BarreCount = 3;
    chord.BarreFret = {0, 5, 7, 3, 0, 0};
    chord.BarreFirstString = {0, 1, 4, 7, 0, 0};
    chord.BarreLastString = {0, 6, 5, 7, 0, 0};
    chord.Omitted = {0, 1, 0, 1, 0, 1, 0};
    chord.Unused = 1;
    chord.Fingers = {0, 1, 1, 1, 3, 4, 1, 0};
    chord.ShowFingering = 1;
    return chord;
}

// Decodes through TFileReader, so the checks use the reader's own byte order. The offset must lie
// within bytes, since substr throws past the end; the tests assert the record size first.
int32_t Int32At(const std::string& bytes, std::size_t offset)
{
    TFileReader reader(std::string_view(bytes).substr(offset, 4));
    return reader.Int32();
}

TEST(ChordRecordFile, FullRecordKeepsEveryByteAtItsOffset)
{
    TFileWriter writer;
    WriteChordRecord(FullChord(), writer);
    const std::string& bytes = writer.Bytes;
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(ChordRecordSize));
    EXPECT_EQ(bytes[4], 9);
    EXPECT_EQ(Int32At(bytes, 7), -1);
    // Byte 16 is the name's length, with the characters after it. The literal is split because A
    // is a hex digit and would otherwise join the \x04 escape.
    EXPECT_EQ(bytes.substr(16, 5), "\x04"
                                   "Am13");
    EXPECT_EQ(Int32At(bytes, 42), 5);
    // Frets start at 46 with string 1, four bytes each, so string 7 is at 46 + 24 = 70.
    EXPECT_EQ(Int32At(bytes, 46 + 6 * 4), 3);
    EXPECT_EQ(bytes[74], 3);
    // First strings start at 80, one byte per barre, so 82 belongs to the third barre.
    EXPECT_EQ(bytes[80 + 2], 7);
    EXPECT_EQ(static_cast<uint8_t>(bytes[98 + 5]), 1);
    EXPECT_EQ(bytes[105], 1);

    TFileReader reader(bytes);
    EXPECT_EQ(ReadChordRecord(reader), FullChord());
    EXPECT_TRUE(reader.AtEnd());
}

TEST(ChordRecordFile, Version300RecordBothWays)
{
    TFileWriter writer;
    WriteChordRecord300(FullChord(), writer);
    const std::string& bytes = writer.Bytes;
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(ChordRecord300Size));
    EXPECT_EQ(Int32At(bytes, 4), 9);
    EXPECT_EQ(Int32At(bytes, 48), -1); // sign-extended
    EXPECT_EQ(Int32At(bytes, 88), 2);  // barre count cut to 2
    // Only two barres are stored, four bytes per value: frets at 92 and 96, first strings at 100
    // and 104, last strings at 108 and 112.
    EXPECT_EQ(Int32At(bytes, 92 + 4), 7);
    EXPECT_EQ(Int32At(bytes, 108), 6);
    EXPECT_EQ(bytes.substr(25, 5), "\x04"
                                   "Am13");

    // What the shorter record has no room for must read back as in a new chord: string 7, the
    // third barre and the fingering.
    ChordRecord expected = FullChord();
    expected.Frets[7] = -1;
    expected.BarreCount = 2;
    expected.BarreFret[3] = expected.BarreFirstString[3] = expected.BarreLastString[3] = 0;
    expected.Fingers = ChordRecord{}.Fingers;
    expected.ShowFingering = 0;
    TFileReader reader(bytes);
    EXPECT_EQ(ReadChordRecord300(reader), expected);
    EXPECT_TRUE(reader.AtEnd());
}

TEST(ChordRecordFile, ChordBlockForms)
{
    // Despite a Name, this chord leaves Root and ChordType at their defaults, unlike FullChord.
    ChordRecord unnamed;
    unnamed.Name = "riff";
    unnamed.BaseFret = 2;
    unnamed.Frets = {0, 2, 4, -1, -1, -1, -1, 9};
    struct Case
    {
        const char* Name;
        ChordRecord Chord;
        int Version;
        std::size_t Size;
        ChordRecord Expected;
    };
    ChordRecord sixFrets = unnamed;
    sixFrets.Frets[7] = -1;
    ChordRecord nameOnly;
    nameOnly.Name = "N.C.";
    ChordRecord noBase = unnamed;
    // A base fret of 0 marks a block without frets, so the frets set here are lost and a new
    // record's values come back.
    noBase.BaseFret = 0;
    ChordRecord noBaseRead;
    noBaseRead.Name = "riff";
    // At 3.00 a seventh string is not stored: with the other six unplayed, the chord is a name only, as
    // it reads back and saves again.
    ChordRecord seventhOnly = unnamed;
    seventhOnly.Frets = {0, -1, -1, -1, -1, -1, -1, 9};
    // Sizes add up the parts: one form byte, then either the 106-byte record or a four-byte
    // length, a length byte with four characters, a four-byte base fret and, if present, six
    // four-byte frets. The unnamed chord at 3.00 thus takes 1 + 4 + 5 + 4 + 24 = 38 bytes.
    const Case cases[] = {
        {"named at 4.06", FullChord(), 406, 1 + 106, FullChord()},
        {"unnamed at 4.06", unnamed, 406, 1 + 106, unnamed},
        {"unnamed at 3.00", unnamed, 300, 1 + 4 + 5 + 4 + 24, sixFrets},
        {"name only at 3.00", nameOnly, 300, 1 + 4 + 5 + 4, nameOnly},
        {"frets without a base fret", noBase, 300, 1 + 4 + 5 + 4, noBaseRead},
        {"only the seventh string at 3.00", seventhOnly, 300, 1 + 4 + 5 + 4, noBaseRead},
    };
    for (const Case& c : cases) {
        TFileWriter writer;
        WriteChordBlock(c.Chord, c.Version, writer);
        EXPECT_EQ(writer.Bytes.size(), c.Size) << c.Name;
        TFileReader reader(writer.Bytes);
        EXPECT_EQ(ReadChordBlock(c.Version, reader), c.Expected) << c.Name;
        EXPECT_TRUE(reader.AtEnd()) << c.Name;
    }
}

TEST(ChordRecordFile, RecordsOutsideTheTablesAreRefused)
{
    struct Case
    {
        const char* Name;
        std::size_t Offset;
        char Value;
    };
    // Each value lies just outside its range: a name holds 20 characters, there are five barre
    // slots, and strings run from 1 to 7.
    const Case cases[] = {
        {"root", 4, 13},
        {"chord type", 5, 15},
        {"extension", 6, 4},
        {"name length", 16, 21},
        {"barre count", 74, 6},
        {"barre first string", 80, 0},
        {"barre last string", 85, 8},
    };
    TFileWriter writer;
    ChordRecord chord = FullChord();
    // With one barre counted, offsets 80 and 85 are its first and last string.
    chord.BarreCount = 1;
    WriteChordRecord(chord, writer);
    for (const Case& c : cases) {
        // A fresh copy keeps each case to a single wrong byte.
        std::string bytes = writer.Bytes;
        bytes[c.Offset] = c.Value;
        TFileReader reader(bytes);
        EXPECT_THROW(ReadChordRecord(reader), EFileFormat) << c.Name;
    }
    // The cut at 100 of 106 bytes falls inside the fingers, which start at 98.
    TFileReader shortRecord(std::string_view(writer.Bytes).substr(0, 100));
    EXPECT_THROW(ReadChordRecord(shortRecord), EFileFormat);
}

} // namespace
