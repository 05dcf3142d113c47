#include "midi/uMidiImportExport.h"
#include "score/Variables.h"
#include "score/uTableMixageEvent.h"
#include "tests/midi/ExportFixture.h"
#include "tests/support/FileSizeLimit.h"

#include <array>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A chunk: its four-letter type, its big-endian length and its bytes.
std::string Chunk(const std::string& type, const std::string& body)
{
    const std::size_t n = body.size();
    return type + std::string{char(n >> 24), char(n >> 16), char(n >> 8), char(n)} + body;
}

std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (const int v : values)
        out += char(v);
    return out;
}

using ExportTest = ExportFixture;

// The file's header, and its track 0: 120 bpm is 500,000 (07 A1 20) microseconds per quarter, 100
// bpm 600,000 (09 27 C0). The play order 1 2 1 2 3 starts bar 3 at 4 x 1920 = 7680 ticks, delta BC 00.
const std::string HeaderAndTempoTrack =
    Chunk("MThd", Bytes({0, 1, 0, 3, 0x01, 0xE0})) +
    Chunk("MTrk", Bytes({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,             //
                         0x00, 0xFF, 0x03, 0x04, 'S',  'o',  'n',  'g',        //
                         0x00, 0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08,       //
                         0xBC, 0x00, 0xFF, 0x58, 0x04, 0x03, 0x02, 0x18, 0x08, //
                         0x00, 0xFF, 0x51, 0x03, 0x09, 0x27, 0xC0,             //
                         0x00, 0xFF, 0x2F, 0x00}));

// A track's name, bend range of 12 and centred wheel, program, then its volume, balance 8 x 8 = 64
// and four empty sends.
std::string NameAndSetUp(int channel, const std::string& name, int program, int volume)
{
    return Bytes({0x00, 0xFF, 0x03, 0x04}) + name +
           Bytes({0x00, 0xB0 + channel, 0x64,    0x00,   0x00, 0x65, 0x00, 0x00, 0x06, 0x0C, //
                  0x00, 0xE0 + channel, 0x00,    0x40,                                       //
                  0x00, 0xC0 + channel, program,                                             //
                  0x00, 0xB0 + channel, 0x07,    volume, 0x00, 0x0A, 0x40, 0x00, 0x5D, 0x00,
                  0x00, 0x5B,           0x00,    0x00,   0x5C, 0x00, 0x00, 0x5F, 0x00});
}

const std::string EndOfTrack = Bytes({0x00, 0xFF, 0x2F, 0x00});
// Volume 10 x 8 = 80, and only rests.
const std::string BassTrack = Chunk("MTrk", NameAndSetUp(1, "Bass", 33, 0x50) + EndOfTrack);

// Volume 13 x 8 = 104. Half notes of 960 ticks (delta 87 40), velocity 95 and note-off velocity 80;
// the last one a quarter of 480 (83 60).
const std::string LeadTrack =
    Chunk("MTrk", NameAndSetUp(0, "Lead", 25, 0x68) +
                      Bytes({0x00, 0x90, 0x40, 0x5F, 0x87, 0x40, 0x80, 0x40, 0x50,       //
                             0x87, 0x40, 0x90, 0x42, 0x5F, 0x87, 0x40, 0x80, 0x42, 0x50, //
                             0x87, 0x40, 0x90, 0x40, 0x5F, 0x87, 0x40, 0x80, 0x40, 0x50, //
                             0x87, 0x40, 0x90, 0x42, 0x5F, 0x87, 0x40, 0x80, 0x42, 0x50, //
                             0x87, 0x40, 0x90, 0x44, 0x5F, 0x83, 0x60, 0x80, 0x44, 0x50}) +
                      EndOfTrack);

TEST_F(ExportTest, WritesTheTempoMapAndEachTrackWithItsSetUpAndTheRepeatUnrolled)
{
    const std::string path = files.File("song.mid");
    ASSERT_TRUE(ExportMidiFile(path));
    EXPECT_EQ(Written(path), HeaderAndTempoTrack + LeadTrack + BassTrack);
    EXPECT_FALSE(Midi->Exporting);
}

TEST_F(ExportTest, StartedWhilePlayingWritesTheSameFile)
{
    CurrentScore->SetCursorBar(1);
    CurrentScore->SetCursorBeat(1);
    Midi->StartPlayback(CurrentScore);
    ASSERT_TRUE(Midi->Playing);
    const std::string path = files.File("song.mid");
    ASSERT_TRUE(ExportMidiFile(path));
    EXPECT_EQ(Written(path), HeaderAndTempoTrack + LeadTrack + BassTrack);
}

struct SilencedCase
{
    std::string Name;
    void (*Silence)(cPiste& lead, cPiste& bass);
};

void PrintTo(const SilencedCase& c, std::ostream* out)
{
    *out << c.Name;
}

class SilencedExportTest : public ExportTest, public testing::WithParamInterface<SilencedCase>
{
};

const std::vector<SilencedCase> SilencedCases{
    {"Muted", [](cPiste& lead, cPiste&) { lead.Mute = 1; }},
    {"AnotherTrackSolo", [](cPiste&, cPiste& bass) { bass.Solo = 1; }},
};

TEST_P(SilencedExportTest, KeepsNameSetUpAndNoteOffsOnly)
{
    GetParam().Silence(Track(), *bass);
    // A volume change on the first beat would add controller messages: dropped with the notes.
    Cell(1).FirstBeat->MixEvent() = std::make_unique<cTableMixEvent>();
    Cell(1).FirstBeat->MixEvent()->Volume = 5;
    const std::string path = files.File("song.mid");
    ASSERT_TRUE(ExportMidiFile(path));
    // The note-offs at 960, 2880, 4800, 6720 and 8160 under running status: deltas 960 (87 40),
    // 1920 (8F 00) and 1440 (8B 20).
    const std::string lead = Chunk("MTrk", NameAndSetUp(0, "Lead", 25, 0x68) +
                                               Bytes({0x87, 0x40, 0x80, 0x40, 0x50, 0x8F, 0x00, 0x42, 0x50, //
                                                      0x8F, 0x00, 0x40, 0x50, 0x8F, 0x00, 0x42, 0x50,       //
                                                      0x8B, 0x20, 0x44, 0x50}) +
                                               EndOfTrack);
    EXPECT_EQ(Written(path), HeaderAndTempoTrack + lead + BassTrack);
}

INSTANTIATE_TEST_SUITE_P(Export, SilencedExportTest, testing::ValuesIn(SilencedCases),
                         [](const testing::TestParamInfo<SilencedCase>& info) { return info.param.Name; });

TEST_F(ExportTest, AFolderThatDoesNotExistFailsAndLeavesNothing)
{
    const std::string folder = files.File("missing");
    EXPECT_FALSE(ExportMidiFile(folder + "/song.mid"));
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_FALSE(Midi->Exporting);
    EXPECT_EQ(Messages, std::vector<std::string>{"MidiExp-EcritureFichierImpossibleEnregAb\n" + folder +
                                                 "/song.mid\n" + "Fichier-DossierIntrouvable"});
}

TEST_F(ExportTest, AFileThatCannotBeWrittenInFullIsReportedAndTheOldOneKept)
{
    const std::string path = files.File("song.mid");
    WriteTestFile(path, "old");
    bool written = true;
    {
        // The new file is over 300 bytes long.
        const FileSizeLimit full(100);
        written = ExportMidiFile(path);
    }
    EXPECT_FALSE(written);
    // The system tells a write stopped at the file-size limit as it tells a full disk.
    EXPECT_EQ(Messages, std::vector<std::string>{"MidiExp-EcritureFichierImpossibleEnregAb\n" + path +
                                                 "\nFichier-DisquePlein"});
    EXPECT_EQ(ReadTestFile(path), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(files.Path()), {}), 1);
    EXPECT_FALSE(Midi->Exporting);
}

struct HeldEventsCase
{
    std::string Name;
    rlim_t FileBytes; // what the disk takes of the file, which is over 300 bytes long
    bool Written;
};

void PrintTo(const HeldEventsCase& c, std::ostream* out)
{
    *out << c.Name;
}

class HeldEventsExportTest : public ExportTest, public testing::WithParamInterface<HeldEventsCase>
{
};

// The export generates the events of the whole play order, the metronome's clicks among them though
// no file track takes them, and the tempo changes: once the file is written, or could not be, the
// engine holds none of them.
TEST_P(HeldEventsExportTest, NoEventIsHeldAfterTheExport)
{
    bool written = false;
    {
        const FileSizeLimit disk(GetParam().FileBytes);
        written = ExportMidiFile(files.File("song.mid"));
    }
    EXPECT_EQ(written, GetParam().Written);
    for (std::size_t port = 1; port <= MidiPortCount; ++port) {
        const cPile& queue = *Midi->Piles[port];
        EXPECT_FALSE(queue.Output.First) << "port " << port;
        for (const cBasePile* list = queue.First; list; list = list->Next)
            EXPECT_FALSE(list->First) << "port " << port;
    }
    EXPECT_FALSE(Midi->TempoList->First);
}

INSTANTIATE_TEST_SUITE_P(Export, HeldEventsExportTest,
                         testing::Values(HeldEventsCase{"Written", RLIM_INFINITY, true},
                                         HeldEventsCase{"DiskFull", 100, false}),
                         [](const testing::TestParamInfo<HeldEventsCase>& info) { return info.param.Name; });

struct DeviceCase
{
    std::string Name;
    int Device; // of port 1: the capture device is 0, -1 none
};

void PrintTo(const DeviceCase& c, std::ostream* out)
{
    *out << c.Name;
}

class DevicelessExportTest : public ExportTest, public testing::WithParamInterface<DeviceCase>
{
};

// A file holds what the score plays, whatever device its port would play on, and writing it sounds
// nothing: no device is opened, none receives a message.
TEST_P(DevicelessExportTest, WritesEveryNoteAndOpensNoDevice)
{
    Midi->OutPorts[1].Device = GetParam().Device;
    const std::string path = files.File("song.mid");
    ASSERT_TRUE(ExportMidiFile(path));
    EXPECT_EQ(Written(path), HeaderAndTempoTrack + LeadTrack + BassTrack);
    EXPECT_EQ(Midi->Piles[1]->Handle, 0);
    EXPECT_TRUE(capture.Events().empty());
}

INSTANTIATE_TEST_SUITE_P(Export, DevicelessExportTest,
                         testing::Values(DeviceCase{"NoDeviceChosen", -1}, DeviceCase{"DeviceNotOpen", 0}),
                         [](const testing::TestParamInfo<DeviceCase>& info) { return info.param.Name; });

TEST_F(ExportTest, TitleAndTrackNamesAreWrittenInWindows1252)
{
    CurrentScore->Informations->Title = "Café";
    bass->Name = "Señor";
    const std::string path = files.File("song.mid");
    ASSERT_TRUE(ExportMidiFile(path));
    const std::string bytes = Written(path);
    EXPECT_NE(bytes.find(Bytes({0x00, 0xFF, 0x03, 0x04, 'C', 'a', 'f', 0xE9, 0x00, 0xFF, 0x58})),
              std::string::npos);
    EXPECT_NE(bytes.find(Bytes({0x00, 0xFF, 0x03, 0x05, 'S', 'e', 0xF1, 'o', 'r', 0x00, 0xB1})),
              std::string::npos);
}

struct ExportTempoCase
{
    int Bpm;
    uint8_t B1, B2, B3;
};

// Microseconds per quarter: 120 bpm 500,000; 4 bpm 15,000,000 (E4 E1 C0), the slowest that fits in
// three bytes; 250 bpm 240,000 (03 A9 80). Slower tempos, and those of no sense, take FF FF FF.
TEST(TempoBytesTest, AreTheMicrosecondsPerQuarterClampedToThreeBytes)
{
    const ExportTempoCase cases[] = {{120, 0x07, 0xA1, 0x20}, {4, 0xE4, 0xE1, 0xC0}, {250, 0x03, 0xA9, 0x80},
                                     {3, 0xFF, 0xFF, 0xFF},   {1, 0xFF, 0xFF, 0xFF}, {0, 0xFF, 0xFF, 0xFF},
                                     {-60, 0xFF, 0xFF, 0xFF}};
    for (const ExportTempoCase& c : cases) {
        uint8_t b1 = 0, b2 = 0, b3 = 0;
        TempoToBytes(c.Bpm, b1, b2, b3);
        EXPECT_EQ((std::array<int, 3>{b1, b2, b3}), (std::array<int, 3>{c.B1, c.B2, c.B3}))
            << c.Bpm << " bpm";
    }
}

} // namespace
