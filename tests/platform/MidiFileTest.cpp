/*
 * Checks reading and writing of standard MIDI files. One test writes events through the writer,
 * parses the serialized bytes and compares; others parse bytes put together by hand from small
 * header and track builders, most of them damaged in one place so that the parser must refuse the
 * file. Channel events and meta events are read separately, each with its own progress through a
 * track, until a rewind. The file-opening functions are tested with files in a temporary folder.
 */
#include "platform/midi/MidiFile.h"

#include "platform/midi/MidiDevice.h"
#include "platform/midi/MidiLibrary.h"
#include "tests/support/CaseName.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// One channel message as written and as expected back; delta is the number of ticks since the
// previous event in the track.
struct Channel
{
    int32_t delta;
    uint8_t status, data1, data2;
};

// Every kind of channel message, with running status in the middle (two note-ons in a row).
const Channel ChannelMessages[] = {
    {0, 0x90, 60, 100}, {0, 0x90, 64, 90},  {120, 0x80, 60, 0}, {0, 0xA2, 61, 33},      {5, 0xB3, 7, 127},
    {0, 0xC4, 25, 0},   {480, 0xD5, 70, 0}, {1, 0xE6, 0, 64},   {200000, 0x8F, 64, 64},
};

TEST(MidiFileTest, RoundTripKeepsEveryEventKind)
{
    MidiFile out;
    ASSERT_TRUE(out.Create(1, 2));
    out.SetResolution(960);
    // Big-endian microseconds per quarter: 0x07A120 is 500000, or 120 quarters a minute.
    const uint8_t tempo[3] = {0x07, 0xA1, 0x20};
    // 3/4 time: the second byte is the denominator as a power of two.
    const uint8_t signature[4] = {3, 2, 24, 8};
    // The first byte is signed: 0xFE is -2, two flats, and the 1 marks a minor key.
    const uint8_t key[2] = {0xFE, 1};
    // WriteMeta is given no length; the reads below expect 3 bytes for the tempo, 4 for the time
    // signature and 6 for "Guitar". Its last argument is a delta, so the second tempo falls at
    // 1920 + 10 + 5 = 1935.
    ASSERT_TRUE(out.WriteMeta(0, 0x51, tempo, 0));
    ASSERT_TRUE(out.WriteMeta(0, 0x03, reinterpret_cast<const uint8_t*>("Title"), 0));
    ASSERT_TRUE(out.WriteMeta(0, 0x58, signature, 1920));
    ASSERT_TRUE(out.WriteMeta(0, 0x59, key, 10));
    ASSERT_TRUE(out.WriteMeta(0, 0x51, tempo, 5));
    ASSERT_TRUE(out.WriteMeta(1, 0x03, reinterpret_cast<const uint8_t*>("Guitar"), 0));
    for (const Channel& c : ChannelMessages)
        ASSERT_TRUE(out.WriteEvent(1, {c.delta, c.status, c.data1, c.data2, 0}));

    MidiFile in;
    ASSERT_TRUE(in.Parse(out.Serialize()));
    EXPECT_EQ(in.Format(), 1);
    EXPECT_EQ(in.TrackCount(), 2);
    EXPECT_EQ(in.Resolution(), 960);

    MidiRecord record;
    for (const Channel& c : ChannelMessages) {
        ASSERT_TRUE(in.ReadEvent(1, record));
        EXPECT_EQ(record.Delta, c.delta);
        EXPECT_EQ(record.Status, c.status);
        EXPECT_EQ(record.Data1, c.data1);
        // Program change (0xC4) and channel pressure (0xD5) carry one data byte, so their second
        // one reads as 0.
        EXPECT_EQ(record.Data2, ChannelMessageDataBytes(c.status) == 2 ? c.data2 : 0);
    }
    EXPECT_FALSE(in.ReadEvent(1, record));
    EXPECT_FALSE(in.ReadEvent(0, record)); // track 0 holds meta events only

    const uint8_t* data = nullptr;
    int length = 0;
    // ReadMeta returns the event's absolute tick, not its delta, and each call moves on to the
    // next event of that type.
    EXPECT_EQ(in.ReadMeta(0, 0x51, data, length), 0);
    ASSERT_EQ(length, 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), 3), std::string("\x07\xA1\x20"));
    EXPECT_EQ(in.ReadMeta(0, 0x51, data, length), 1935); // the second tempo, after the others' deltas
    EXPECT_EQ(in.ReadMeta(0, 0x51, data, length), -1);
    EXPECT_EQ(length, -1);
    // This event lies before the second tempo already read: searching for one type does not use up
    // the others.
    EXPECT_EQ(in.ReadMeta(0, 0x58, data, length), 1920);
    EXPECT_EQ(length, 4);
    EXPECT_EQ(in.ReadMeta(0, 0x59, data, length), 1930);
    // Track 1's channel events have been read to the end, yet its name is still found.
    EXPECT_EQ(in.ReadMeta(1, 0x03, data, length), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), std::size_t(length)), "Guitar");

    // Rewinding starts both the channel events and the meta events over.
    in.Rewind();
    ASSERT_TRUE(in.ReadEvent(1, record));
    EXPECT_EQ(record.Data1, 60);
    EXPECT_EQ(in.ReadMeta(0, 0x51, data, length), 0);
}

TEST(MidiFileTest, DeltasCountAcrossSkippedMetaEvents)
{
    // A format-0 track: note-on, a text event 100 ticks later, note-off 20 ticks after that.
    const std::string bytes = std::string("MThd\0\0\0\6\0\0\0\1\1\xE0", 14) +
                              std::string("MTrk\0\0\0\x11", 8) +
                              std::string("\x00\x90\x3C\x40"
                                          "\x64\xFF\x01\x02hi"
                                          "\x14\x3C\x00"
                                          "\x00\xFF\x2F\x00",
                                          18);
    MidiFile file;
    ASSERT_TRUE(file.Parse(bytes));
    EXPECT_EQ(file.Format(), 0);
    MidiRecord record;
    ASSERT_TRUE(file.ReadEvent(0, record));
    ASSERT_TRUE(file.ReadEvent(0, record));
    // The skipped text event's 100 ticks are added to the note's own 20; dropping them would move
    // the note and whatever follows it too early.
    EXPECT_EQ(record.Delta, 120);
    EXPECT_EQ(record.Status, 0x90); // running status across the meta event
    // A note-on with velocity 0 serves as the note-off, which lets the running status go on.
    EXPECT_EQ(record.Data2, 0);
}

// Builds the 14-byte file header. MIDI files store numbers with the high byte first, so 480
// becomes 01 E0.
std::string Header(uint16_t format, uint16_t tracks, uint16_t division)
{
    std::string h("MThd\0\0\0\6", 8);
    for (uint16_t v : {format, tracks, division}) {
        h.push_back(char(v >> 8));
        h.push_back(char(v & 0xFF));
    }
    return h;
}

// The declared length is given apart from the body so that a case can lie about it; the overload
// below states the true size.
std::string Track(const std::string& body, uint32_t declared)
{
    std::string t = "MTrk";
    for (int i = 3; i >= 0; --i)
        t.push_back(char((declared >> (8 * i)) & 0xFF));
    return t + body;
}

std::string Track(const std::string& body)
{
    return Track(body, uint32_t(body.size()));
}

// A note-on at delta 0. The length is needed because the first byte is zero, which would otherwise
// end the string at once. The same track is accepted in the last test, so a case that uses it is
// refused for its own damage.
const std::string Note("\x00\x90\x3C\x40", 4);

// One refusal case; what also supplies the name of the test made from it.
struct Damaged
{
    const char* what;
    std::string bytes;
};

class MidiFileRefusalTest : public testing::TestWithParam<Damaged>
{
};

TEST_P(MidiFileRefusalTest, IsRefusedWhole)
{
    MidiFile file;
    EXPECT_FALSE(file.Parse(GetParam().bytes));
    // A refused file must leave no tracks behind, even when the damage comes after a valid header.
    EXPECT_EQ(file.TrackCount(), 0);
}

// Each case breaks one rule. Division 0xE728 has its top bit set, which means frames per second
// instead of ticks per quarter. A delta may take four bytes at most, and a data byte must stay
// below 0x80. The "ab" stands in a literal of its own because a and b are hex digits and would be
// read as part of \x7F.
INSTANTIATE_TEST_SUITE_P(
    Damaged, MidiFileRefusalTest,
    testing::Values(
        Damaged{"resolution 0", Header(0, 1, 0) + Track(Note)},
        Damaged{"frames per second", Header(0, 1, 0xE728) + Track(Note)},
        Damaged{"format 2", Header(2, 1, 480) + Track(Note)}, Damaged{"no tracks", Header(1, 0, 480)},
        Damaged{"tempo 0", Header(0, 1, 480) + Track(std::string("\x00\xFF\x51\x03\x00\x00\x00", 7))},
        Damaged{"short tempo", Header(0, 1, 480) + Track(std::string("\x00\xFF\x51\x02\x07\xA1", 6))},
        Damaged{"chunk past the file", Header(0, 1, 480) + Track(Note, 400)},
        Damaged{"fewer tracks than declared", Header(1, 2, 480) + Track(Note)},
        Damaged{"meta past the chunk", Header(0, 1, 480) + Track(std::string("\x00\xFF\x03\x7F"
                                                                             "ab",
                                                                             6))},
        Damaged{"message cut at the chunk end", Header(0, 1, 480) + Track(std::string("\x00\x90\x3C", 3))},
        Damaged{"delta of five bytes",
                Header(0, 1, 480) + Track(std::string("\x81\x81\x81\x81\x01\x90\x3C\x40", 8))},
        Damaged{"data before any status", Header(0, 1, 480) + Track(std::string("\x00\x3C\x40", 3))},
        Damaged{"status as data", Header(0, 1, 480) + Track(std::string("\x00\x90\x3C\x90", 4))},
        Damaged{"header length past the file", std::string("MThd\0\0\1\0\0\0", 10)}),
    [](const testing::TestParamInfo<Damaged>& info) { return CaseName(info.param.what); });

// A refused file still says which format its header states, so that a format-2 file is named as
// such rather than as damage.
TEST(MidiFileTest, ARefusedFileGivesTheFormatOfItsHeader)
{
    EXPECT_EQ(MidiFile::HeaderFormat(Header(2, 1, 480) + Track(Note)), 2);
    EXPECT_EQ(MidiFile::HeaderFormat(Header(0, 1, 0) + Track(Note)), 0);
    // Nine bytes end in the middle of the two-byte format field, so there is no format to give.
    EXPECT_EQ(MidiFile::HeaderFormat(std::string("MThd\0\0\0\6\0", 9)), -1);
    EXPECT_EQ(MidiFile::HeaderFormat("RIFF....WAVE"), -1);

    TempFolder folder;
    // Starts at a value that no case expects, so a format left unwritten would show.
    int format = 7, tracks = 0;
    WriteTestFile(folder.File("two.mid"), Header(2, 1, 480) + Track(Note));
    // The result 0 means that no file was opened, yet format is filled in.
    EXPECT_EQ(OpenMidiFileForReading(folder.File("two.mid"), format, tracks), 0);
    EXPECT_EQ(format, 2);
    WriteTestFile(folder.File("text.mid"), "not a MIDI file");
    EXPECT_EQ(OpenMidiFileForReading(folder.File("text.mid"), format, tracks), 0);
    EXPECT_EQ(format, -1);
}

TEST(MidiFileTest, WriterRefusesWhatItCannotStore)
{
    MidiFile file;
    EXPECT_FALSE(file.Create(2, 1));
    EXPECT_FALSE(file.Create(1, 0));
    ASSERT_TRUE(file.Create(1, 1));
    // Tracks count from 0, so a file of one track has no track 1.
    EXPECT_FALSE(file.WriteEvent(1, {0, 0x90, 60, 1, 0}));
    // 0xF8 is a system message, not one of the channel messages 0x80 to 0xEF.
    EXPECT_FALSE(file.WriteEvent(0, {0, 0xF8, 0, 0, 0}));
    EXPECT_FALSE(file.WriteMeta(0, 0x7F, reinterpret_cast<const uint8_t*>("x"), 0));
}

} // namespace

// The program's own export of a long score of dense tracks passes ten megabytes; it must read back.
// Chunks of other kinds are skipped, so one of 12 MB makes such a file without millions of events.
TEST(MidiFileTest, AFileOfTwelveMegabytesIsRead)
{
    const std::string padding(12u << 20, '\0');
    // The chunk length is big-endian: 00 C0 00 00 is 12582912, exactly the 12 << 20 bytes of
    // padding. Any other value would make the parser look for the track in the wrong place.
    const std::string bytes = Header(1, 1, 480) + "XPAD" +
                              std::string{char(0x00), char(0xC0), char(0x00), char(0x00)} + padding +
                              Track(Note);
    TempFolder folder;
    WriteTestFile(folder.File("long.mid"), bytes);
    int format = 7, tracks = 0;
    const int32_t file = OpenMidiFileForReading(folder.File("long.mid"), format, tracks);
    EXPECT_NE(file, 0);
    EXPECT_EQ(format, 1);
    EXPECT_EQ(tracks, 1);
    // The handle stays open until it is given back here.
    CloseMidiFile(file);
}
