#include "midi/uMxMidiDef.h"
#include "tests/support/TempFolder.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {

// Files written here must read the same in an independent reader, and files another program
// wrote must read back here with the right events. Debian's python3-mido is that other program.
std::string RunMido(const std::string& mode, const std::string& path)
{
    const std::string command = "/usr/bin/python3 " FRETSCRIPT_SOURCE_DIR "/tests/midi/mido_check.py " +
                                mode + " '" + path + "' 2>&1";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        pclose(pipe);
    }
    return output;
}

TEST(MidoCheckTest, OurFileReadsTheSameInAnotherReader)
{
    TempFolder folder;
    const std::string path = folder.File("song.mid");
    int format = 1, tracks = 2;
    const int32_t file = OpenSMF(path, &format, 'w', &tracks);
    ASSERT_NE(file, 0);
    SetSMFResolution(file, 480);
    const uint8_t tempo[3] = {0x07, 0xA1, 0x20};
    WriteMetaEvent(file, 0, 0x51, tempo, 0);
    WriteMetaEvent(file, 1, 0x03, reinterpret_cast<const uint8_t*>("Lead"), 0);
    const TMidiEvent events[] = {{0, 0xC1, 25, 0, 0},   {0, 0x91, 60, 100, 0}, {0, 0x91, 64, 100, 0},
                                 {480, 0x81, 60, 0, 0}, {0, 0xB1, 7, 127, 0},  {10, 0xE1, 0, 64, 0}};
    for (const TMidiEvent& event : events)
        WriteSMF(file, 1, &event, 1);
    ASSERT_TRUE(CloseSMF(file));

    EXPECT_EQ(RunMido("read", path), "format 1 resolution 480 tracks 2\n"
                                     "0 0 tempo 500000\n"
                                     "0 0 end\n"
                                     "1 0 name Lead\n"
                                     "1 0 193 25\n"
                                     "1 0 145 60 100\n"
                                     "1 0 145 64 100\n"
                                     "1 480 129 60 0\n"
                                     "1 0 177 7 127\n"
                                     "1 10 225 0 64\n"
                                     "1 0 end\n");
}

TEST(MidoCheckTest, AnotherProgramsFormatOneFileReadsBack)
{
    TempFolder folder;
    const std::string path = folder.File("other.mid");
    ASSERT_EQ(RunMido("write", path), "");
    int format = 0, tracks = 0;
    const int32_t file = OpenSMF(path, &format, 'r', &tracks);
    ASSERT_NE(file, 0);
    EXPECT_EQ(format, 1);
    EXPECT_EQ(tracks, 2);
    EXPECT_EQ(GetSMFResolution(file), 960);

    const uint8_t* data = nullptr;
    int length = 0;
    EXPECT_EQ(ReadMetaEvent(file, 0, 0x51, &data, &length), 0);
    ASSERT_EQ(length, 3);
    EXPECT_EQ(data[0] * 65536 + data[1] * 256 + data[2], 400000);
    EXPECT_EQ(ReadMetaEvent(file, 1, 0x03, &data, &length), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), std::size_t(length)), "Guitar");
    TMidiEvent record;
    std::string got;
    int previous = 1;
    while ((previous = ReadSMF(file, 1, &record, previous)) != 0)
        got += std::to_string(record.Delta) + ":" + std::to_string(record.Status) + "," +
               std::to_string(record.Data1) + "," + std::to_string(record.Data2) + " ";
    // mido writes a note-off as 0x80 and runs the two note-ons with running status.
    EXPECT_EQ(got, "0:194,30,0 0:146,60,100 0:146,64,90 240:130,60,0 10:178,7,100 5:226,0,64 ");
    EXPECT_TRUE(CloseSMF(file));
}

} // namespace
