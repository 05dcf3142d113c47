/*
 * Checks the program's MIDI files against a second implementation, the script mido_check.py, in
 * both directions. RunMido starts the script and returns what it prints, and the tests compare
 * that text in full or cut down to one track by TrackLines. The MidoCheckTest cases work on the
 * low-level calls, where a file is opened to a non-zero handle, given or asked for its events, and
 * closed with the same handle. The MidoExportTest cases build a small score on top of
 * ExportFixture and run the whole export, so their expected text pins down tick positions, track
 * order and muting.
 */
#include "midi/uMidiImportExport.h"
#include "midi/uMxMidiDef.h"
#include "score/Variables.h"
#include "score/uAccord.h"
#include "score/uEffets_Note.h"
#include "score/uPartition.h"
#include "shell/uConfig.h"
#include "tests/midi/ExportFixture.h"
#include "tests/support/TempFolder.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {

// Files written here must read the same in an independent reader, and files another program
// wrote must read back here with the right events. Debian's python3-mido is that other program.
std::string RunMido(const std::string& mode, const std::string& path)
{
    // The script's error output is merged into its normal output, so a Python traceback lands in
    // the returned text and shows up in the failed comparison. That text is the sole sign of
    // trouble, since the exit status is not looked at. The single quotes keep a path with spaces
    // as one argument.
    const std::string command = "/usr/bin/python3 " FRETSCRIPT_SOURCE_DIR "/tests/midi/mido_check.py " +
                                mode + " '" + path + "' 2>&1";
    std::string output;
    // If the shell cannot be started the result is an empty string, which is also what the "write"
    // mode returns on success. The caller of that mode finds out by opening the file afterwards.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        // A line longer than 255 characters arrives in several pieces, which the appending joins
        // again.
        while (fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        pclose(pipe);
    }
    return output;
}

// Writes a two-track file event by event and compares the script's listing. In "read" mode the
// second number of a line is the delta from the event before it in that track, not an absolute
// tick, which is why the line after 480 says 0 again.
TEST(MidoCheckTest, OurFileReadsTheSameInAnotherReader)
{
    TempFolder folder;
    const std::string path = folder.File("song.mid");
    // Both are passed by address because the same parameters are outputs when a file is opened for
    // reading. Track 0 takes the tempo and track 1 the name and the notes.
    int format = 1, tracks = 2;
    const int32_t file = OpenSMF(path, &format, 'w', &tracks);
    ASSERT_NE(file, 0);
    SetSMFResolution(file, 480);
    // Microseconds per quarter note, high byte first: 7 * 65536 + 161 * 256 + 32 = 500000, the
    // figure the script prints.
    const uint8_t tempo[3] = {0x07, 0xA1, 0x20};
    WriteMetaEvent(file, 0, 0x51, tempo, 0);
    WriteMetaEvent(file, 1, 0x03, reinterpret_cast<const uint8_t*>("Lead"), 0);
    // Delta first, then the status byte and its data. The low four bits of the status are the
    // channel counted from zero, so 0xC1, 0x91, 0x81, 0xB1 and 0xE1 are all on the second channel,
    // and come back in decimal as 193, 145, 129, 177 and 225. A program change has one data byte,
    // so its zero must not turn up in the file.
    const TMidiEvent events[] = {{0, 0xC1, 25, 0, 0},   {0, 0x91, 60, 100, 0}, {0, 0x91, 64, 100, 0},
                                 {480, 0x81, 60, 0, 0}, {0, 0xB1, 7, 127, 0},  {10, 0xE1, 0, 64, 0}};
    for (const TMidiEvent& event : events)
        WriteSMF(file, 1, &event, 1);
    // Closing comes before RunMido because the script opens the finished file by its path.
    ASSERT_TRUE(CloseSMF(file));

    // Both tracks finish with an "end" line though the test writes no such event: the writing
    // layer has to supply it.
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

// The opposite direction: the script writes a file at the given path and the program's own reader
// has to recover its header, meta events and channel events.
TEST(MidoCheckTest, AnotherProgramsFormatOneFileReadsBack)
{
    TempFolder folder;
    const std::string path = folder.File("other.mid");
    ASSERT_EQ(RunMido("write", path), "");
    // The starting values differ from the expected 1 and 2, so an open that left them untouched
    // would fail the checks below.
    int format = 0, tracks = 0;
    const int32_t file = OpenSMF(path, &format, 'r', &tracks);
    ASSERT_NE(file, 0);
    EXPECT_EQ(format, 1);
    EXPECT_EQ(tracks, 2);
    EXPECT_EQ(GetSMFResolution(file), 960);

    const uint8_t* data = nullptr;
    int length = 0;
    // Zero means the event was found. The length is asserted before the three bytes are indexed.
    EXPECT_EQ(ReadMetaEvent(file, 0, 0x51, &data, &length), 0);
    ASSERT_EQ(length, 3);
    EXPECT_EQ(data[0] * 65536 + data[1] * 256 + data[2], 400000);
    EXPECT_EQ(ReadMetaEvent(file, 1, 0x03, &data, &length), 0);
    // The text is built from pointer and length, so nothing here depends on a terminating zero
    // after the name.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), std::size_t(length)), "Guitar");
    TMidiEvent record;
    std::string got;
    int previous = 1;
    // The value returned by one call is handed to the next, and 0 ends the track. It starts at 1
    // because 0 would mean that there is nothing more to read.
    while ((previous = ReadSMF(file, 1, &record, previous)) != 0)
        got += std::to_string(record.Delta) + ":" + std::to_string(record.Status) + "," +
               std::to_string(record.Data1) + "," + std::to_string(record.Data2) + " ";
    // mido writes a note-off as 0x80 and runs the two note-ons with running status.
    EXPECT_EQ(got, "0:194,30,0 0:146,60,100 0:146,64,90 240:130,60,0 10:178,7,100 5:226,0,64 ");
    EXPECT_TRUE(CloseSMF(file));
}

// The export's score with Bass muted though it plays a quarter G2 (fret 3 on string 6) in bar 1,
// and a third track "Drums" on channel 10 playing bass drum, snare and closed hi-hat in the quarters
// of bar 3.
class MidoExportTest : public ExportFixture
{
protected:
    void SetUp() override
    {
        // The base class has to run first: the lines below use its score and its bass track.
        ExportFixture::SetUp();
        bass->Mute = 1;
        // The bar is emptied so that the quarter note is all that Bass plays in it.
        CurrentScore->CellAt(1, 2)->DeleteAllBeats();
        Play(*AddBeat(0, 1, 2), 6, 3);
        cPiste* drums = CurrentScore->InsertTrackAfter(bass);
        CurrentScore->InitTrack(drums, false);
        drums->Name = "Drums";
        drums->Drum = 1;
        drums->Channel = drums->EffectChannel = 10;
        // With an open string of 0 the fret is the MIDI note number itself, so fret 36 on string 1
        // is exported as note 36.
        drums->Tuning = {0, 0, 0, 0, 0, 0, 0, -1};
        // The table counts channels from zero, so entry 9 belongs to channel 10.
        CurrentScore->Channels[0][9] = {0, 12, 8, 0, 0, 0, 0, {}};
        CurrentScore->CellAt(3, 3)->DeleteAllBeats();
        for (const int instrument : {36, 38, 42})
            Play(*AddBeat(0, 3, 3), 1, instrument);
    }
};

// Play order 1 2 1 2 3: bars start at 0, 1920, 3840, 5760 and 7680, and bar 3 (3/4) ends at 9120.
// Notes start at velocity 95 and end with note-offs of velocity 80.
TEST_F(MidoExportTest, AnotherReaderFindsTracksNamesTempoMapAndNotes)
{
    const std::string path = files.File("song.mid");
    ASSERT_TRUE(ExportMidiFile(path));
    // In "score" mode the second number is the absolute tick. The file has four tracks for three
    // in the score, because track 0 carries the tempo and time signature changes. Bass is muted,
    // so its notes lose their note-ons, but the note-offs stay at 480 and, after the repeat, at
    // 3840 + 480 = 4320. Bar 3 is played once, so its new tempo and 3/4 appear once, at 7680.
    EXPECT_EQ(RunMido("score", path), "format 1 resolution 480 tracks 4\n"
                                      "0 0 tempo 500000\n"
                                      "0 0 name Song\n"
                                      "0 0 time 4/4\n"
                                      "0 7680 time 3/4\n"
                                      "0 7680 tempo 600000\n"
                                      "0 7680 end\n"
                                      "1 0 name Lead\n"
                                      "1 0 channel 1 program 25\n"
                                      "1 0 channel 1 note_on 64 95\n"
                                      "1 960 channel 1 note_off 64 80\n"
                                      "1 1920 channel 1 note_on 66 95\n"
                                      "1 2880 channel 1 note_off 66 80\n"
                                      "1 3840 channel 1 note_on 64 95\n"
                                      "1 4800 channel 1 note_off 64 80\n"
                                      "1 5760 channel 1 note_on 66 95\n"
                                      "1 6720 channel 1 note_off 66 80\n"
                                      "1 7680 channel 1 note_on 68 95\n"
                                      "1 8160 channel 1 note_off 68 80\n"
                                      "1 8160 end\n"
                                      "2 0 name Bass\n"
                                      "2 0 channel 2 program 33\n"
                                      "2 480 channel 2 note_off 43 80\n"
                                      "2 4320 channel 2 note_off 43 80\n"
                                      "2 4320 end\n"
                                      "3 0 name Drums\n"
                                      "3 0 channel 10 program 0\n"
                                      "3 7680 channel 10 note_on 36 95\n"
                                      "3 8160 channel 10 note_off 36 80\n"
                                      "3 8160 channel 10 note_on 38 95\n"
                                      "3 8640 channel 10 note_off 38 80\n"
                                      "3 8640 channel 10 note_on 42 95\n"
                                      "3 9120 channel 10 note_off 42 80\n"
                                      "3 9120 end\n");
}

// The lines of one file track in the output of the "score" mode.
std::string TrackLines(const std::string& output, int track)
{
    // The space keeps track 1 from also matching lines of a track 10. The leading "format" line
    // starts with a letter and so matches no track.
    const std::string prefix = std::to_string(track) + " ";
    std::string lines;
    for (std::size_t start = 0, end = 0; start < output.size(); start = end + 1) {
        end = output.find('\n', start);
        // The line is copied with its newline, so the result can be compared directly with a
        // multi-line literal.
        if (output.compare(start, prefix.size(), prefix) == 0)
            lines += output.substr(start, end - start + 1);
    }
    return lines;
}

// A slide into the very first note starts 120 ticks before the bar: it is written at the start, and
// the note still ends at 960, in time with the other tracks. The second pass slides in from 3720.
TEST_F(MidoExportTest, ASlideIntoTheFirstNoteStartsAtZeroAndTheTrackStaysInTime)
{
    Config->ExportEffects = true;
    // Bar 1 is played twice, so this one slide is met at tick 0 and again at 3840.
    NoteEffects(Cell(1).FirstBeat->NoteAt(1)).Slide = skIntoFromBelow;
    const std::string path = files.File("song.mid");
    ASSERT_TRUE(ExportMidiFile(path));
    // The second pass begins at 3840 - 120 = 3720 and the first would begin at -120, which is held
    // at 0. In both passes the note-off keeps its place, at 960 and 4800, so just the start of the
    // note moves.
    EXPECT_EQ(TrackLines(RunMido("score", path), 1), "1 0 name Lead\n"
                                                     "1 0 channel 1 program 25\n"
                                                     "1 0 channel 1 note_on 64 95\n"
                                                     "1 960 channel 1 note_off 64 80\n"
                                                     "1 1920 channel 1 note_on 66 95\n"
                                                     "1 2880 channel 1 note_off 66 80\n"
                                                     "1 3720 channel 1 note_on 64 95\n"
                                                     "1 4800 channel 1 note_off 64 80\n"
                                                     "1 5760 channel 1 note_on 66 95\n"
                                                     "1 6720 channel 1 note_off 66 80\n"
                                                     "1 7680 channel 1 note_on 68 95\n"
                                                     "1 8160 channel 1 note_off 68 80\n"
                                                     "1 8160 end\n");
}

struct FixtureCase
{
    // A name inside the fixtures folder, followed by what the file's header must say.
    const char* File;
    int Format;
    int Tracks;
    int Resolution;
};

// The import's fixtures, written by other programs, are well-formed files in this layer's reader.
TEST(MidoCheckTest, TheImportFixturesOpen)
{
    const FixtureCase cases[] = {{"mido-format1-480.mid", 1, 3, 480}, {"mido-format0-96.mid", 0, 1, 96},
                                 {"lily-title-ties.mid", 1, 2, 384},  {"lily-triplets.mid", 1, 2, 384},
                                 {"lily-meters.mid", 1, 3, 384},      {"lily-drums.mid", 1, 2, 384}};
    for (const FixtureCase& c : cases) {
        // Format 0 is a real answer for one of the fixtures, so the variable starts at -1 to show
        // whether the open filled it in.
        int format = -1, tracks = 0;
        const int32_t file = OpenSMF(std::string(FRETSCRIPT_SOURCE_DIR "/tests/midi/fixtures/") + c.File,
                                     &format, 'r', &tracks);
        ASSERT_NE(file, 0) << c.File;
        // Comparing the three values as one array makes a failure print them together. The
        // parentheses are needed because the macro would otherwise split its arguments at the
        // commas inside the braces and angle brackets.
        EXPECT_EQ((std::array<int, 3>{format, tracks, GetSMFResolution(file)}),
                  (std::array<int, 3>{c.Format, c.Tracks, c.Resolution}))
            << c.File;
        EXPECT_TRUE(CloseSMF(file));
    }
}

} // namespace
