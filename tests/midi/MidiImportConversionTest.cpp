// The MIDI import's conversion of a file's notes into a track: beats, chords, note-offs, grids, bars,
// ties, mix and tempo changes, the score's limits, and a played file against its quantised twin.
#include "midi/uMidi.h"
#include "midi/uMidiImportConversion.h"
#include "midi/uMxMidiDef.h"
#include "score/uMesure.h"
#include "shell/DlgMyMsg.h"
#include "tests/midi/ImportedBars.h"
#include "tests/score/ScoreFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Translations.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// One channel message of a file track, after its delta time in file ticks.
struct TImportMessage
{
    uint32_t Delta;
    std::vector<uint8_t> Bytes;
};

TImportMessage On(uint32_t delta, int key, int velocity = 100, int channel = 1)
{
    return {delta, {uint8_t(0x90 + channel - 1), uint8_t(key), uint8_t(velocity)}};
}
TImportMessage Off(uint32_t delta, int key, int channel = 1)
{
    return {delta, {uint8_t(0x80 + channel - 1), uint8_t(key), 0}};
}
TImportMessage Program(uint32_t delta, int program)
{
    return {delta, {0xC0, uint8_t(program)}};
}
TImportMessage Controller(uint32_t delta, int controller, int value)
{
    return {delta, {0xB0, uint8_t(controller), uint8_t(value)}};
}

std::string BigEndian(uint32_t value, int bytes)
{
    std::string out;
    for (int i = bytes - 1; i >= 0; --i)
        out += char((value >> (8 * i)) & 0xFF);
    return out;
}

std::string VariableLength(uint32_t value)
{
    std::string out(1, char(value & 0x7F));
    while (value >>= 7)
        out.insert(out.begin(), char(0x80 | (value & 0x7F)));
    return out;
}

std::string TrackChunk(const std::vector<TImportMessage>& messages)
{
    std::string body;
    for (const TImportMessage& m : messages)
        body += VariableLength(m.Delta) + std::string(m.Bytes.begin(), m.Bytes.end());
    body += std::string("\x00\xFF\x2F\x00", 4);
    return "MTrk" + BigEndian(uint32_t(body.size()), 4) + body;
}

// A format 1 file whose track 0 is empty and whose tracks 1.. hold the messages; format 0 holds the
// first list alone.
std::string SmfBytes(int format, int division, const std::vector<std::vector<TImportMessage>>& tracks)
{
    std::string file = "MThd" + BigEndian(6, 4) + BigEndian(uint32_t(format), 2);
    file += BigEndian(uint32_t(format == 0 ? 1 : tracks.size() + 1), 2) + BigEndian(uint32_t(division), 2);
    if (format != 0)
        file += TrackChunk({});
    for (const auto& track : tracks)
        file += TrackChunk(track);
    return file;
}

// A file's messages and the bars they become.
struct TBarsCase
{
    const char* Name;
    std::vector<TImportMessage> Messages;
    const char* Bars;
};

class MidiImportConversionTest : public ScoreFixture
{
protected:
    void SetUp() override
    {
        ScoreFixture::SetUp();
        for (const char* key : {"Gene-MaxMesures", "Gene-MaxTempsMesure"})
            SetTranslation(key, key);
        SetTranslation("MidiImp-NotesHorsCordes", "No string: #1");
        SetTranslation("MidiImp-NotesPlusQueCordes", "Chord: #1");
        SetTranslation("MidiImp-NotesSousCordes", "Below: #1");
        SetTranslation("MidiImp-NotesAuDelaManche", "Above: #1");
        SetModalResponder([this](TForm& form) {
            if (const auto* box = dynamic_cast<TFMyMsg*>(&form))
                Messages.push_back(box->Texte->Caption());
            return mrOk;
        });
    }
    void TearDown() override
    {
        SetModalResponder({});
        ScoreFixture::TearDown();
    }

    cPiste& Track() { return *Score().Tracks[1]; }

    // A drum track keeps the strings and frets the conversion gives: no placement runs on it, and
    // its strings are tuned to 0, so that a fret is the key.
    void MakeDrumTrack()
    {
        Track().Drum = 1;
        Track().Tuning.fill(0);
    }

    void SetSignature(int bar, int numerator, int denominator)
    {
        while (Score().BarCount < bar)
            Score().InitBarHeader(Score().InsertBarAfter(Score().LastBar()));
        cMesure* header = Score().BarByNumber(bar);
        header->Numerator = numerator;
        header->Denominator = denominator;
        header->ComputeLength();
    }

    // Writes the bytes as a file, opens it as the import window does and converts items into the
    // first track.
    int Convert(const std::string& bytes, std::vector<TMidiImportItem> items, int item,
                TMidiImportGrids grids = {})
    {
        const std::string path = Folder.File("import.mid");
        WriteTestFile(path, bytes);
        int format = 0;
        int trackCount = 0;
        TMidiImportSource source;
        source.File = OpenSMF(path, &format, 'r', &trackCount);
        EXPECT_NE(source.File, 0);
        source.Format = format;
        source.Resolution = GetSMFResolution(source.File);
        source.Items = std::move(items);
        int checked = 0;
        for (const TMidiImportItem& i : source.Items)
            checked += i.Checked;
        TMidiImportReport report;
        const int noteOns = ConvertMidiToTrack(source, checked, item, grids, report);
        AttachTempoChanges(Score(), TempoList);
        CloseSMF(source.File);
        ShowImportReport(report);
        // Every bar adds up and every tuplet group is whole, but where a bar ran out of beats.
        if (!report.BeatLimit) {
            EXPECT_EQ(BarFaults(*Score().CursorCell->Track), std::vector<std::string>{}) << Bars();
        }
        return noteOns;
    }

    // A format 1 file of one track at 480 per quarter, converted on its own.
    int ConvertTrack(const std::vector<TImportMessage>& messages, TMidiImportGrids grids = {})
    {
        return Convert(SmfBytes(1, 480, {messages}), {{"Guitar"}}, 1, grids);
    }

    // The track's bars, " | " between them; each beat as its ticks, then "r" for a rest or the notes
    // as string=fret ("~" before a tied one, "/ticks" after one with a length of its own).
    std::string Bars()
    {
        std::string text;
        for (const cMesurePiste* cell = Track().FirstCell; cell; cell = cell->NextInTrack) {
            text += text.empty() ? "" : " | ";
            for (const cAccord* beat = cell->FirstBeat; beat; beat = beat->Next) {
                text += (beat == cell->FirstBeat ? "" : " ") + std::to_string(int(beat->Ticks));
                if (beat->Status == btRest)
                    text += "r";
                if (beat->Status == btEmpty)
                    text += "e";
                const char* separator = ":";
                for (const cNote* note = beat->FirstNote; note; note = note->Next) {
                    if (note->Kind == nkNone)
                        continue;
                    text += separator + std::string(note->Kind == nkTied ? "~" : "") +
                            std::to_string(note->String) + "=" + std::to_string(note->Fret);
                    if (note->OwnDuration)
                        text += "/" + std::to_string(int(note->Ticks));
                    separator = ",";
                }
            }
        }
        return text;
    }

    cAccord& Beat(int bar, int n) { return *Score().CellAt(bar, 1)->Beats[std::size_t(n)]; }

    // Every tempo change of the score, track by track, as where it is and its value.
    std::vector<std::string> TempoChanges()
    {
        std::vector<std::string> changes;
        for (int t = 1; t <= Score().TrackCount; ++t) {
            for (const cMesurePiste* cell = Score().CellAt(1, t); cell; cell = cell->NextInTrack) {
                int n = 1;
                for (const cAccord* beat = cell->FirstBeat; beat; beat = beat->Next, ++n) {
                    if (beat->MixEvent() && beat->MixEvent()->Tempo != -1)
                        changes.push_back("track " + std::to_string(t) + " bar " +
                                          std::to_string(cell->Bar->Number) + " beat " + std::to_string(n) +
                                          ": " + std::to_string(beat->MixEvent()->Tempo));
                }
            }
        }
        return changes;
    }

    TempFolder Folder;
    cBasePile TempoList;
    std::vector<std::string> Messages;
};

TEST_F(MidiImportConversionTest, NotesBecomeBeatsFromTheFileStart)
{
    MakeDrumTrack();
    struct Case
    {
        const char* Name;
        std::vector<TImportMessage> Messages;
        int NoteOns;
        const char* Bars;
    };
    const Case cases[] = {
        // A quarter at 0 fills the first beat; the bar is completed with a half and a quarter rest.
        {"at the start", {On(0, 60), Off(480, 60)}, 1, "480:1=60 960r 480r"},
        // An eighth of silence first becomes a rest.
        {"after a rest", {On(240, 60), Off(480, 60)}, 1, "240r 480:1=60 960r 240r"},
        // A beat that quantises to nothing (10 ticks at a grid of 60) joins the next as a chord.
        {"strummed", {On(0, 60), On(10, 64), Off(470, 60), Off(0, 64)}, 2, "480:1=60,2=64 960r 480r"},
        // The note-off of a key that does not sound changes nothing.
        {"stray note-off", {On(0, 60), Off(240, 61), Off(240, 60)}, 1, "480:1=60 960r 480r"},
        // Without a note the track is left as one whole rest.
        {"no note", {Program(0, 5), Off(480, 60)}, 0, "1920r"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConvertTrack(c.Messages), c.NoteOns) << c.Name;
        EXPECT_EQ(Bars(), c.Bars) << c.Name;
        EXPECT_EQ(Track().Name, "Guitar") << c.Name;
    }
}

TEST_F(MidiImportConversionTest, ChannelsOfAFormat0FileMergeIntoOneBeat)
{
    MakeDrumTrack();
    const std::string bytes = SmfBytes(0, 96,
                                       {{On(0, 60, 100, 1), On(0, 64, 100, 2), On(0, 67, 100, 3),
                                         Off(96, 60, 1), Off(0, 64, 2), Off(0, 67, 3)}});
    // Channels 1 and 3 chosen, 2 not; at 96 per quarter 96 file ticks are a quarter.
    EXPECT_EQ(Convert(bytes, {{"Track 1", true, 1}, {"Track 2", false, 2}, {"Track 3", true, 3}}, 0), 2);
    EXPECT_EQ(Bars(), "480:1=60,2=67 960r 480r");
    EXPECT_EQ(Track().Name, "Track 1-3");
}

TEST_F(MidiImportConversionTest, WithoutTheWordForTrackMergedTracksAreNamedByTheirPositions)
{
    RemoveTranslation("Gene-Piste");
    MakeDrumTrack();
    const std::string bytes =
        SmfBytes(0, 96, {{On(0, 60, 100, 1), On(0, 67, 100, 3), Off(96, 60, 1), Off(0, 67, 3)}});
    EXPECT_EQ(Convert(bytes, {{"1", true, 1}, {"2", false, 2}, {"3", true, 3}}, 0), 2);
    EXPECT_EQ(Track().Name, "1-3");
}

TEST_F(MidiImportConversionTest, ATrackNameKeepsFortyCharacters)
{
    std::string name;
    for (int i = 0; i < 45; ++i)
        name += "\xC3\xA9"; // é
    Convert(SmfBytes(1, 480, {{On(0, 60), Off(480, 60)}}), {{name}}, 1);
    EXPECT_EQ(Track().Name, name.substr(0, 80));
}

TEST_F(MidiImportConversionTest, VelocitiesBecomeDynamics)
{
    MakeDrumTrack();
    ConvertTrack({On(0, 60, 127), Off(480, 60), On(0, 61, 39), Off(480, 61), On(0, 62, 55), Off(480, 62),
                  On(0, 63, 7), Off(480, 63)});
    // (v + 1) / 16 rounded, halves to even, within 1..8: 8, 2.5 -> 2, 3.5 -> 4, 0.5 -> 0 -> 1.
    const int expected[] = {8, 2, 4, 1};
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(Beat(1, n).NoteAt(1).Dynamic, expected[n - 1]) << "beat " << n;
}

TEST_F(MidiImportConversionTest, FirstChangesSetTheChannelsAndLaterOnesTheBeats)
{
    MakeDrumTrack();
    ConvertTrack({Program(0, 30), Program(0, 40), Controller(0, 7, 100), On(0, 60), Off(480, 60),
                  Controller(0, 7, 127), Program(0, 50), On(0, 62), Controller(0, 10, 0), Off(480, 62)});
    // The track is on port 1, channels 1 and 2: both take the first program and the first volume
    // (100 / 8 = 12.5, to 12); the program at the same time as the first is dropped.
    for (int channel : {1, 2}) {
        const TChannelEntry& entry = Score().Channels[0][std::size_t(channel - 1)];
        EXPECT_EQ(entry.Instrument, 30) << channel;
        EXPECT_EQ(entry.Volume, 12) << channel;
        EXPECT_EQ(entry.Pan, 0) << channel;
    }
    // Changes between two beats wait for the next one; one at a beat's start goes to it.
    EXPECT_FALSE(Beat(1, 1).MixEvent());
    ASSERT_TRUE(Beat(1, 2).MixEvent());
    cTableMixEvent expected;
    expected.Instrument = 50;
    expected.Volume = 16;
    EXPECT_EQ(*Beat(1, 2).MixEvent(), expected);
}

TEST_F(MidiImportConversionTest, MixChangesMergeIntoTheOneABeatHolds)
{
    cAccord beat;
    cTableMixEvent first;
    first.Instrument = 5;
    first.Volume = 3;
    AttachMixChange(beat, first);
    cTableMixEvent second;
    second.Volume = 9;
    second.Tempo = 90;
    AttachMixChange(beat, second);
    cTableMixEvent expected;
    expected.Instrument = 5;
    expected.Volume = 9;
    expected.Tempo = 90;
    EXPECT_EQ(*beat.MixEvent(), expected);
}

TEST_F(MidiImportConversionTest, NoteLengthsFollowTheDurationGridNoFinerThanThePositions)
{
    MakeDrumTrack();
    // A note of 180 in a quarter's beat leaves a rest. With the duration grid at 240 but positions
    // at 60, both grids are 60: the note keeps 180 and the rest is 300 (an eighth and a thirty-second);
    // at 240 it would be 240 + 240.
    const std::vector<TImportMessage> messages = {On(0, 60), Off(180, 60), On(300, 62), Off(480, 62)};
    ConvertTrack(messages, {60, 240, false});
    EXPECT_EQ(Bars(), "180:1=60 240r 60r 480:1=62 960r");
    ConvertTrack(messages, {240, 240, false});
    EXPECT_EQ(Bars(), "240:1=60 240r 480:1=62 960r");
}

TEST_F(MidiImportConversionTest, TheSilenceAfterANoteIsARestOfTheGrid)
{
    MakeDrumTrack();
    // Keys: a'69, b'71, c''72. Notation programs write a note's whole written length.
    const TBarsCase cases[] = {
        // a'4 r4 c''4. r8 | b'2. r4 | c''4: the rests after a quarter, a dotted quarter and a dotted
        // half all stay, and no note grows into the rest after it.
        {"written rests",
         {On(0, 69), Off(480, 69), On(480, 72), Off(720, 72), On(240, 71), Off(1440, 71), On(480, 72),
          Off(480, 72)},
         "480:1=69 480r 720:1=72 240r | 1440:1=71 480r | 480:1=72 960r 480r"},
        // A note released early keeps what it sounded, rounded to the grid: a dotted half that
        // sounds 1330 ticks of 1440 lasts 1320, a half and a tied dotted eighth, and the gap of 120
        // is a sixteenth rest. (Each case leaves the bars of the first as whole rests.)
        {"a long note released early",
         {On(0, 69), Off(1330, 69), On(110, 71), Off(480, 71)},
         "960:1=69 360:~1=69 120r 480:1=71 | 1920r | 1920r"},
        // Staccato quarters, sounding for half their length: the file holds only the sounding length,
        // so each is an eighth and the silence after it an eighth rest.
        {"staccato quarters",
         {On(0, 69), Off(240, 69), On(240, 71), Off(240, 71), On(240, 72), Off(240, 72), On(240, 69),
          Off(240, 69)},
         "240:1=69 240r 240:1=71 240r 240:1=72 240r 240:1=69 240r | 1920r | 1920r"},
    };
    for (const TBarsCase& c : cases) {
        ConvertTrack(c.Messages);
        EXPECT_EQ(Bars(), c.Bars) << c.Name;
    }
}

TEST_F(MidiImportConversionTest, NoteOffsMatchTheNearestBeatHoldingTheKey)
{
    MakeDrumTrack();
    // Two notes of one key overlap: both note-offs go to the newer beat, the last one setting its
    // length; the older note, never ended, lasts for its beat.
    ConvertTrack({On(0, 60), On(480, 60), Off(480, 60), Off(480, 60)});
    EXPECT_EQ(Bars(), "480:1=60 960:1=60 480r");
    // A note-off at the very time a beat starts ends the beat before it, not the new note.
    ConvertTrack({On(0, 60), On(480, 60), Off(0, 60), Off(480, 60)});
    EXPECT_EQ(Bars(), "480:1=60 480:1=60 960r");
}

TEST_F(MidiImportConversionTest, NotesBeyondTheStringsCountButAreNotPlaced)
{
    MakeDrumTrack();
    std::vector<TImportMessage> messages;
    for (int key = 60; key < 67; ++key)
        messages.push_back(On(0, key));
    for (int key = 66; key >= 60; --key)
        messages.push_back(Off(key == 66 ? 480 : 0, key));
    EXPECT_EQ(ConvertTrack(messages), 7);
    EXPECT_EQ(Bars(), "480:1=60,2=61,3=62,4=63,5=64,6=65 960r 480r");
    EXPECT_EQ(Messages, (std::vector<std::string>{"Chord: 1"}));
}

// Each note the tablature cannot hold is left out, counted by its cause, and each cause said once
// with its own message.
TEST_F(MidiImportConversionTest, NotesNoStringCanTakeAreLeftOutAndCountedByCause)
{
    // Standard tuning 64 59 55 50 45 40 and 24 frets: the range is 40 to 88.
    struct Case
    {
        const char* Name;
        std::vector<TImportMessage> Messages;
        std::vector<std::string> Said;
        const char* Bars; // nil: not looked at
    };
    const Case cases[] = {
        {"every note plays", {On(0, 40), Off(480, 40), On(0, 88), Off(480, 88)}, {}, nullptr},
        // Below the lowest string: alone, and in a chord whose other note stays.
        {"below the lowest string",
         {On(0, 28), Off(480, 28), On(0, 39), On(0, 52), Off(480, 39), Off(0, 52)},
         {"Below: 2"},
         "480r 480:4=2 960r"},
        // Above fret 24 of the highest string, where the placement would reach fret 25 and 30; the
        // rest of the time is silence.
        {"above the last fret",
         {On(0, 89), Off(480, 89), On(0, 94), Off(480, 94), On(0, 64), Off(480, 64)},
         {"Above: 2"},
         "960r 480:1=0 480r"},
        // Strummed over 28 ticks, less than half the grid, seven notes join one beat of six strings:
        // the last finds none.
        {"a chord beyond the strings",
         {On(0, 60), On(5, 62), On(5, 64), On(5, 65), On(5, 67), On(5, 69), On(3, 71), Off(452, 60)},
         {"Chord: 1"},
         nullptr},
        // 88 and 87 reach fret 24 and 23 of the high string alone; together one of them would go to
        // fret 28 or 29 of the second string, past the neck.
        {"a chord that leaves no string within the frets",
         {On(0, 87), On(0, 88), Off(480, 87), Off(0, 88)},
         {"No string: 1"},
         "480:1=24 960r 480r"},
        // E and F of the low string, alone in the track: only that string reaches either, so one
        // stays. The open E costs nothing; F at fret 1 costs 4 away from the look-ahead's fret 0
        // and 0.35 for its position.
        {"a lone chord that only the low string plays",
         {On(0, 40), On(0, 41), Off(480, 40), Off(0, 41)},
         {"No string: 1"},
         "480:6=0 960r 480r"},
        // The same chord with F first in the file: the cost, not the order, decides.
        {"a lone chord that only the low string plays, written high note first",
         {On(0, 41), On(0, 40), Off(480, 41), Off(0, 40)},
         {"No string: 1"},
         "480:6=0 960r 480r"},
        // The causes are said each once, in this order; E and F of the low string each play alone, but
        // only that string reaches either.
        {"every cause",
         {On(0, 40), On(0, 41), On(0, 20), On(0, 100), Off(480, 40), Off(0, 41), Off(0, 20), Off(0, 100),
          On(0, 60), On(0, 61), On(0, 62), On(0, 63), On(0, 64), On(0, 65), On(0, 66), Off(480, 60)},
         {"Chord: 1", "Below: 1", "Above: 1", "No string: 1"},
         nullptr},
    };
    for (const Case& c : cases) {
        Messages.clear();
        ConvertTrack(c.Messages);
        EXPECT_EQ(Messages, c.Said) << c.Name;
        if (c.Bars) {
            EXPECT_EQ(Bars(), c.Bars) << c.Name;
        }
    }
    // A drum track's frets are keys: nothing is left out for lying off a guitar's neck.
    MakeDrumTrack();
    Messages.clear();
    ConvertTrack({On(0, 35), Off(480, 35), On(0, 81), Off(480, 81)});
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(Bars(), "480:1=35 480:1=81 960r");
}

TEST_F(MidiImportConversionTest, LongNotesAreTiedOverBarLines)
{
    MakeDrumTrack();
    // A half from beat 4 ends bar 1 and goes on as a tied quarter in bar 2.
    ConvertTrack({On(1440, 60), Off(960, 60)});
    EXPECT_EQ(Bars(), "1440r 480:1=60 | 480:~1=60 960r 480r");
    // In 7/4 a note of 3000 takes the longest beat, 2880, and a tied 120. Written, 2880 is a whole
    // and a tied half; the bar is completed with an eighth and a sixteenth rest. Bar 2, left from
    // the case before, becomes a whole rest.
    SetSignature(1, 7, 4);
    ConvertTrack({On(0, 60), Off(3000, 60)});
    EXPECT_EQ(Bars(), "1920:1=60 960:~1=60 120:~1=60 240r 120r | 1920r");
}

// The triplet's step the file puts its one start off the chosen steps on, to its tick, makes the
// quarter a triplet at every resolution; a tick off it, the start is a note played late.
TEST_F(MidiImportConversionTest, AQuarterTripletBeforeAnEighthTripletReadsAsThreeEighths)
{
    MakeDrumTrack();
    for (const uint32_t resolution : {96u, 480u, 960u, 1024u}) {
        const uint32_t third = uint32_t(std::lround(resolution * 2 / 3.0));
        Convert(SmfBytes(1, int(resolution),
                         {{On(0, 60), Off(third, 60), On(0, 62), Off(resolution - third, 62), On(0, 64),
                           Off(resolution, 64)}}),
                {{"Guitar"}}, 1);
        EXPECT_EQ(Bars(), "160:1=60 160:~1=60 160:1=62 480:1=64 960r") << resolution;
    }
    ConvertTrack({On(0, 60), Off(321, 60), On(0, 62), Off(159, 62), On(0, 64), Off(480, 64)});
    EXPECT_EQ(Bars(), "240:1=60 60:~1=60 180:1=62 480:1=64 960r");
}

TEST_F(MidiImportConversionTest, APlayedBeatOfATupletLengthStaysOnTheGrid)
{
    MakeDrumTrack();
    // A chord strummed late, from 20 to 28, and the next note early, at 220. The 20 ticks of silence
    // first are a sixty-fourth triplet, far finer than the grid: no tuplet. The chord's last beat
    // lasts 192, a quintuplet eighth, but off the grid: no tuplet either. The chord takes the eighth,
    // and the next note starts on the grid.
    ConvertTrack(
        {On(20, 60), On(4, 64), On(4, 67), Off(172, 60), Off(0, 64), Off(0, 67), On(20, 72), Off(240, 72)},
        {240, 240, false});
    EXPECT_EQ(Bars(), "240:1=60,2=64,3=67 240:1=72 960r 480r");
}

TEST_F(MidiImportConversionTest, ATempoChangeGoesToTheNearestBeatAndNoneIsLost)
{
    MakeDrumTrack();
    // 600,000 microseconds per quarter (0x0927C0) is 100 per minute; 500,000 (0x07A120) 120.
    TempoList.AddEvent(0, 0x09, 0x27, 0xC0, 400);
    TempoList.AddEvent(0, 0x07, 0xA1, 0x20, 4000);
    ConvertTrack({On(0, 60), Off(480, 60), On(0, 62), Off(480, 62)});
    // Beats start at 0, 480 and 960 (the half rest that completes the bar). 400 is nearest 480; 4000
    // lies past the score's one bar, and goes to its last beat rather than being lost.
    EXPECT_EQ(TempoChanges(),
              (std::vector<std::string>{"track 1 bar 1 beat 2: 100", "track 1 bar 1 beat 3: 120"}));
    EXPECT_FALSE(TempoList.First);
}

TEST_F(MidiImportConversionTest, ATempoChangeInTheMiddleOfALongNoteGoesToTheTrackWithABeatThere)
{
    // Track 1 holds a whole note in bars 1 and 2 and two halves in bar 3; track 2 four quarters in bar
    // 1, then nothing.
    MakeDrumTrack();
    Score().InitTrack(Score().InsertTrackAfter(&Track()), false);
    Score().SetCursorTrack(2);
    ConvertTrack(
        {On(0, 60), Off(480, 60), On(0, 62), Off(480, 62), On(0, 64), Off(480, 64), On(0, 65), Off(480, 65)});
    // 0x07A120 is 120 per minute, 0x061A80 (400,000) 150, 0x0493E0 (300,000) 200, 0x0B71B0 (750,000) 80.
    TempoList.AddEvent(0, 0x07, 0xA1, 0x20, 960);  // beat 3 of bar 1: track 2 has a beat there
    TempoList.AddEvent(0, 0x06, 0x1A, 0x80, 1430); // 10 before beat 4 of bar 1
    TempoList.AddEvent(0, 0x04, 0x93, 0xE0, 2900); // bar 2, 980 in: the bar line at 3840 is nearer
    TempoList.AddEvent(0, 0x0B, 0x71, 0xB0, 9000); // after the end of both tracks
    Score().SetCursorTrack(1);
    ConvertTrack({On(0, 40), Off(1920, 40), On(0, 41), Off(1920, 41), On(0, 42), Off(960, 42), On(0, 43),
                  Off(960, 43)});
    EXPECT_EQ(Bars(), "1920:1=40 | 1920:1=41 | 960:1=42 960:1=43");
    // Bar 3 starts with track 1's half and track 2's whole rest, both at 3840: the first track takes
    // the change nearest that bar line. The change after the end goes to the latest beat, at 4800.
    EXPECT_EQ(TempoChanges(),
              (std::vector<std::string>{"track 1 bar 3 beat 1: 200", "track 1 bar 3 beat 2: 80",
                                        "track 2 bar 1 beat 3: 120", "track 2 bar 1 beat 4: 150"}));
}

TEST_F(MidiImportConversionTest, TransposingPlaysAnOctaveLower)
{
    // Standard tuning 64 59 55 50 45 40. Alone in the track, E4 (64) is the open first string; an
    // octave lower, E3 (52) costs least as fret 2 of string 4 (4 x 2 + 0.35 x 2 against fret 7 of
    // string 5 or 12 of string 6). E2 (40) an octave lower is below every string: the beat becomes a
    // rest, and the completed bar a whole rest.
    struct Case
    {
        int Key;
        bool Transpose;
        const char* Bars;
    };
    for (const Case c : {Case{64, false, "480:1=0 960r 480r"}, Case{64, true, "480:4=2 960r 480r"},
                         Case{40, true, "1920r"}}) {
        ConvertTrack({On(0, c.Key), Off(480, c.Key)}, {60, 60, c.Transpose});
        EXPECT_EQ(Bars(), c.Bars) << c.Key << " " << c.Transpose;
    }
}

TEST_F(MidiImportConversionTest, AFretFarBelowTheStringDoesNotWrapRound)
{
    MakeDrumTrack();
    Track().Tuning[1] = 127;
    // 0 - 127 - 12 is -139: as a byte it would wrap to 117, a key far up; it stays at the bottom.
    ConvertTrack({On(0, 0), Off(480, 0)}, {60, 60, true});
    EXPECT_EQ(Beat(1, 1).NoteAt(1).Fret, -128);
}

TEST_F(MidiImportConversionTest, TheImportStopsAtTheLastBarTheScoreCanHold)
{
    MakeDrumTrack();
    // One note as long as 2050 whole bars: it fills bars 1 to 2048, tied from bar to bar.
    ConvertTrack({On(0, 60), Off(2050 * 1920, 60)});
    EXPECT_EQ(Score().BarCount, MaxBars);
    EXPECT_EQ(Messages, (std::vector<std::string>{"Gene-MaxMesures 2048"}));
    EXPECT_EQ(Beat(1, 1).NoteAt(1).Kind, nkNormal);
    EXPECT_EQ(Beat(MaxBars, 1).NoteAt(1).Kind, nkTied);
    EXPECT_EQ(Score().CellAt(MaxBars, 1)->BeatCount, 1);
}

TEST_F(MidiImportConversionTest, TheImportStopsAtTheLastBeatABarCanHold)
{
    MakeDrumTrack();
    SetSignature(1, 32, 4);
    // 130 sixty-fourths in a bar long enough for 256: the bar takes 127 of them.
    std::vector<TImportMessage> messages;
    for (int n = 0; n < 130; ++n) {
        messages.push_back(On(0, 60 + n % 2));
        messages.push_back(Off(30, 60 + n % 2));
    }
    EXPECT_EQ(ConvertTrack(messages, {30, 30, false}), 130);
    EXPECT_EQ(Messages, (std::vector<std::string>{"Gene-MaxTempsMesure 127"}));
    EXPECT_EQ(Score().BarCount, 1);
    EXPECT_EQ(Score().CellAt(1, 1)->BeatCount, MaxIndexedBeats);
    EXPECT_EQ(Beat(1, 127).NoteAt(1).Fret, 60);
}

TEST_F(MidiImportConversionTest, PlayedNotesAreReadAsTheChordsRunsAndTupletsTheyPlay)
{
    MakeDrumTrack();
    const TBarsCase cases[] = {
        // Six strings strummed at 0, 12, 27, 47, 57 and 75, all let go at 480: one chord from 0.
        {"a strum",
         {On(0, 40), On(12, 45), On(15, 50), On(20, 55), On(10, 59), On(18, 64), Off(405, 40), Off(0, 45),
          Off(0, 50), Off(0, 55), Off(0, 59), Off(0, 64)},
         "480:1=40,2=45,3=50,4=55,5=59,6=64 960r 480r"},
        // Six strings strummed up over 140 ticks (0 28 56 84 112 140), all let go at 480.
        {"a slow strum up",
         {On(0, 40), On(28, 45), On(28, 50), On(28, 55), On(28, 59), On(28, 64), Off(340, 40), Off(0, 45),
          Off(0, 50), Off(0, 55), Off(0, 59), Off(0, 64)},
         "480:1=40,2=45,3=50,4=55,5=59,6=64 960r 480r"},
        // Down over 200 ticks, unevenly (0 45 85 120 170 200), let go at 480.
        {"a slower strum down",
         {On(0, 64), On(45, 59), On(40, 55), On(35, 50), On(50, 45), On(30, 40), Off(280, 40), Off(0, 45),
          Off(0, 50), Off(0, 55), Off(0, 59), Off(0, 64)},
         "480:1=64,2=59,3=55,4=50,5=45,6=40 960r 480r"},
        // Over 200 ticks but up and down (40 50 45 | 55 59 64, 40 apart): the first three, within a
        // sixteenth, are a strum of their own, and so are the last three.
        {"notes up and down",
         {On(0, 40), On(40, 50), On(40, 45), On(40, 55), On(40, 59), On(40, 64), Off(280, 40), Off(0, 45),
          Off(0, 50), Off(0, 55), Off(0, 59), Off(0, 64)},
         "120:1=40/480,2=50/480,3=45/480 360:1=55,2=59,3=64 960r 480r"},
        // Sixteenths up the strings, each let ring to the bar's half: an arpeggio, a note each.
        {"an arpeggio let ring",
         {On(0, 40), On(120, 45), On(120, 50), On(120, 55), Off(600, 40), Off(0, 45), Off(0, 50), Off(0, 55)},
         "120:1=40/960 120:1=45/720 120:1=50/720 480:1=55 120:~1=55 960r"},
        // Thirty-seconds played legato, each let go 10 ticks after the next starts: still a run.
        {"a legato run",
         {On(0, 60), On(60, 61), Off(10, 60), On(50, 62), Off(10, 61), On(50, 63), Off(10, 62), On(50, 64),
          Off(10, 63), On(50, 65), Off(10, 64), On(50, 66), Off(10, 65), On(50, 67), Off(10, 66),
          Off(50, 67)},
         "60:1=60 60:1=61 60:1=62 60:1=63 60:1=64 60:1=65 60:1=66 60:1=67 960r 480r"},
        // Two groups of eighth triplets 4 ticks off at most (0 163 317 | 476 644 797, each let go 6
        // ticks early), then a quarter: on the chosen 60-tick steps 163 would be 180 and 317 300;
        // on the triplet's 160-tick steps every start and end is within 4.
        {"jittered triplets",
         {On(0, 60), Off(157, 60), On(6, 62), Off(148, 62), On(6, 64), Off(153, 64), On(6, 65), Off(162, 65),
          On(6, 67), Off(147, 67), On(6, 69), Off(157, 69), On(6, 71), Off(480, 71)},
         "160:1=60 160:1=62 160:1=64 160:1=65 160:1=67 160:1=69 480:1=71 480r"},
        // Sixteenth quintuplets (0 96 192 288 384, each let go 3 ticks early), the second played 12
        // ticks early, an eighth of the quintuplet's step: still a quintuplet, nearer than the chosen
        // steps, where 84 lies 24 from 60.
        {"a quintuplet with a note an eighth of its step early",
         {On(0, 60), Off(81, 60), On(3, 62), Off(105, 62), On(3, 64), Off(93, 64), On(3, 65), Off(93, 65),
          On(3, 67), Off(93, 67), On(3, 69), Off(480, 69)},
         "96:1=60 96:1=62 96:1=64 96:1=65 96:1=67 480:1=69 960r"},
        // The same note 13 ticks early, more than an eighth of the step: no tuplet, so the notes go to
        // the chosen steps, 83 to 60, 192 to 180, 288 to 300, 384 to 360, and their ends (80 189 285
        // 381 477) to 60 180 300 360 480.
        {"a quintuplet with a note more than an eighth of its step early",
         {On(0, 60), Off(80, 60), On(3, 62), Off(106, 62), On(3, 64), Off(93, 64), On(3, 65), Off(93, 65),
          On(3, 67), Off(93, 67), On(3, 69), Off(480, 69)},
         "60:1=60 120:1=62 120:1=64 60:1=65 120:1=67 480:1=69 960r"},
        // Seven sixteenth septuplets as a file at 480 rounds them (0 69 137 206 274 343 411, each let
        // go 3 ticks early), then a quarter: 480 / 7 = 68.57 ticks each.
        {"septuplets",
         {On(0, 60), Off(66, 60), On(3, 62), Off(65, 62), On(3, 64), Off(66, 64), On(3, 65), Off(65, 65),
          On(3, 67), Off(66, 67), On(3, 69), Off(65, 69), On(3, 71), Off(66, 71), On(3, 72), Off(480, 72)},
         "68:1=60 68:1=62 68:1=64 68:1=65 68:1=67 68:1=69 68:1=71 480:1=72 960r"},
    };
    for (const TBarsCase& c : cases) {
        ConvertTrack(c.Messages);
        EXPECT_EQ(Bars(), c.Bars) << c.Name;
        EXPECT_EQ(Score().BarCount, 1) << c.Name;
    }
    EXPECT_EQ(Beat(1, 1).Tuplet, tuSeptuplet);
    EXPECT_EQ(Beat(1, 1).Duration, dcSixteenth);
}

// An eighth from the bar's start, then a quarter played a few ticks before the second beat. The
// first quarter's starts, 0 and a little under 480, lie as near the chosen steps as eleven steps of
// a quarter (480 / 11 x 11 comes a rounding short of 480), so the quarter keeps the chosen steps: the
// eighth stays an eighth and the silence after it an eighth rest, at every resolution and on the
// finest grids.
TEST_F(MidiImportConversionTest, ANoteAFewTicksEarlyLeavesTheQuarterBeforeItOnTheChosenSteps)
{
    MakeDrumTrack();
    struct Case
    {
        uint32_t Resolution;
        uint32_t Early; // file ticks before the second beat
        int Grid;
    };
    const Case cases[] = {
        {96, 1, 60}, {480, 1, 60}, {480, 5, 60}, {480, 3, 30}, {960, 2, 60}, {960, 10, 30}, {1024, 10, 60},
    };
    for (const Case c : cases) {
        const uint32_t quarter = c.Resolution;
        const std::vector<TImportMessage> messages = {
            On(0, 60), Off(quarter / 2, 60), On(quarter / 2 - c.Early, 62), Off(quarter + c.Early, 62)};
        Convert(SmfBytes(1, int(c.Resolution), {messages}), {{"Guitar"}}, 1, {c.Grid, c.Grid, false});
        EXPECT_EQ(Bars(), "240:1=60 240r 480:1=62 960r") << c.Resolution << " " << c.Early << " " << c.Grid;
    }
}

// Lengths that the plain values write only with a tuplet value of 4 (a dotted quarter or a dotted
// eighth, in the ticks of the plain value) are cut into tuplet values the score writes.
TEST_F(MidiImportConversionTest, NoBeatOrNoteTakesATupletTheScoreDoesNotWrite)
{
    MakeDrumTrack();
    const TBarsCase cases[] = {
        // 800 ticks: the second note at 320 into the second quarter lies on its triplet steps. A
        // quarter and, in the second quarter's triplet, two eighth triplets tied, rather than a dotted
        // quarter "of 4" (720) and a sixteenth triplet (80), or a half triplet across the beat. The
        // second note, to the bar's third quarter, is the triplet's last eighth and a quarter.
        {"a note of 800 ticks",
         {On(0, 60), Off(800, 60), On(0, 62), Off(640, 62)},
         "480:1=60 160:~1=60 160:~1=60 160:1=62 480:~1=62 480r"},
        // 440 ticks: the second note lies on the eleventh step of a quarter's twelve, but alone, a note
        // played early: it goes to the nearest of the chosen steps, 420, a dotted eighth and a
        // thirty-second, tied, rather than a dotted eighth "of 4" (360) and a sixteenth triplet (80).
        // The second note, of 780 from there, is a dotted quarter and a thirty-second.
        {"a note of 440 ticks",
         {On(0, 60), Off(440, 60), On(0, 62), Off(760, 62)},
         "360:1=60 60:~1=60 720:1=62 60:~1=62 480r 240r"},
    };
    for (const TBarsCase& c : cases) {
        ConvertTrack(c.Messages);
        EXPECT_EQ(Bars(), c.Bars) << c.Name;
        for (const cMesurePiste* cell = Track().FirstCell; cell; cell = cell->NextInTrack) {
            for (const cAccord* beat = cell->FirstBeat; beat; beat = beat->Next) {
                EXPECT_TRUE(IsWrittenTuplet(beat->Tuplet)) << c.Name << ": " << beat->Tuplet;
                for (const cNote* note = beat->FirstNote; note; note = note->Next)
                    EXPECT_TRUE(IsWrittenTuplet(note->Tuplet)) << c.Name << ": " << int(note->Tuplet);
            }
        }
    }
}

// A low E held two bars under eighths on the strings above it: its string stays free, and it is held
// on there, tied, beat after beat and over the bar line.
TEST_F(MidiImportConversionTest, ANoteHeldUnderMovingNotesIsTiedOnItsStringAsLongAsItSounds)
{
    struct Case
    {
        const char* Name;
        std::vector<int> Keys; // the eighths over the held E, from the bar's start
        uint32_t Held;         // the E's length
        const char* Bars;
    };
    const Case cases[] = {
        {"a drone over two bars",
         {52, 55, 59, 64, 59, 55, 52, 55, 52, 55, 59, 64, 59, 55, 52, 55},
         3840,
         "240:4=2,6=0 240:3=0,~6=0 240:2=0,~6=0 240:1=0,~6=0 240:2=0,~6=0 240:3=0,~6=0 240:4=2,~6=0 "
         "240:3=0,~6=0 | 240:4=2,~6=0 240:3=0,~6=0 240:2=0,~6=0 240:1=0,~6=0 240:2=0,~6=0 240:3=0,~6=0 "
         "240:4=2,~6=0 240:3=0,~6=0"},
        // F (41) on the low string takes the E's string: the E ends there, so that the two never sound
        // on one string.
        {"a drone whose string is taken",
         {52, 55, 59, 41, 59, 55, 52, 55},
         1920,
         "240:4=2,6=0 240:3=0,~6=0 240:2=0,~6=0 240:6=1 240:2=0 240:3=0 240:4=2 240:3=0 | 1920r"},
        // The arpeggio stops with bar 1 and the E is held through bar 2: the track goes on until it is
        // released, the E held over the bar line.
        {"a drone held a bar after the arpeggio",
         {52, 55, 59, 64, 59, 55, 52, 55},
         3840,
         "240:4=2,6=0 240:3=0,~6=0 240:2=0,~6=0 240:1=0,~6=0 240:2=0,~6=0 240:3=0,~6=0 240:4=2,~6=0 "
         "240:3=0,~6=0 | 1920:~6=0"},
    };
    for (const Case& c : cases) {
        std::vector<TImportMessage> messages = {On(0, 40)};
        for (const int key : c.Keys) {
            messages.push_back(On(0, key));
            messages.push_back(Off(240, key));
        }
        const uint32_t played = 240 * uint32_t(c.Keys.size());
        if (c.Held >= played)
            messages.push_back(Off(c.Held - played, 40));
        ConvertTrack(messages);
        EXPECT_EQ(Bars(), c.Bars) << c.Name;
    }
}

// The file's times scaled from 480 to the quarter to its resolution, rounded to its ticks.
std::vector<TImportMessage> AtResolution(const std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& timed,
                                         uint32_t resolution)
{
    std::vector<TImportMessage> messages;
    uint32_t time = 0;
    for (const auto& [at, bytes] : timed) {
        const uint32_t scaled = uint32_t(std::lround(double(at) * resolution / 480));
        messages.push_back({scaled - time, bytes});
        time = scaled;
    }
    return messages;
}

// Where the first beat that plays the key starts, in ticks from the track's start.
double StartOfKey(const cPiste& track, int key)
{
    double start = 0;
    for (const cMesurePiste* cell = track.FirstCell; cell; cell = cell->NextInTrack) {
        for (const cAccord* beat = cell->FirstBeat; beat; beat = beat->Next) {
            for (const cNote* note = beat->FirstNote; note; note = note->Next) {
                if (note->Kind == nkNormal && note->Fret == key)
                    return start;
            }
            start += beat->Ticks;
        }
    }
    return -1;
}

bool AnyTuplet(const cPiste& track)
{
    for (const cMesurePiste* cell = track.FirstCell; cell; cell = cell->NextInTrack) {
        for (const cAccord* beat = cell->FirstBeat; beat; beat = beat->Next) {
            if (beat->Tuplet != tuNone)
                return true;
            for (const cNote* note = beat->FirstNote; note; note = note->Next) {
                if (note->Kind != nkNone && note->OwnDuration && note->Tuplet != tuNone)
                    return true;
            }
        }
    }
    return false;
}

int NormalNotes(const cAccord& beat)
{
    int count = 0;
    for (const cNote* note = beat.FirstNote; note; note = note->Next)
        count += note->Kind == nkNormal;
    return count;
}

// A drum track's strings are only places for its keys: a stroke that rings on is tied into the rests
// after it (LongNotesAreTiedOverBarLines), but not into the next strokes, even on a free place. A kick
// and a cymbal at once, the cymbal ringing over the hi-hat after them: it keeps its length as its own.
TEST_F(MidiImportConversionTest, ADrumStrokeIsNotHeldIntoTheNextStrokes)
{
    MakeDrumTrack();
    ConvertTrack({On(0, 36), On(0, 49), Off(480, 36), On(0, 42), Off(240, 42), Off(240, 49)});
    EXPECT_EQ(Bars(), "480:1=36,2=49/960 240:1=42 960r 240r");
}

// Four sixteenths up the strings, each let ring to 470, against their bar of eighth rests after:
// played on the grid, rushed a little more at each note, or each let go before the next, they stay
// four notes, never a chord: an arpeggio's notes stand a sixteenth or nearly apart.
TEST_F(MidiImportConversionTest, ALetRingArpeggioStaysNotesHoweverItIsPlayed)
{
    MakeDrumTrack();
    for (uint32_t rushed = 0; rushed <= 10; ++rushed) {
        for (const bool letRing : {true, false}) {
            std::vector<TImportMessage> messages;
            uint32_t time = 0;
            const int keys[] = {40, 45, 50, 55};
            for (int k = 0; k < 4; ++k) {
                const uint32_t start = 120 * uint32_t(k) - rushed * uint32_t(k);
                messages.push_back(On(start - time, keys[k]));
                time = start;
                if (!letRing) {
                    messages.push_back(Off(100 - rushed, keys[k]));
                    time += 100 - rushed;
                }
            }
            if (letRing) {
                messages.push_back(Off(470 - time, 40));
                for (int k = 1; k < 4; ++k)
                    messages.push_back(Off(0, keys[k]));
            }
            ConvertTrack(messages);
            const std::string name = std::string(letRing ? "let ring" : "let go") + ", rushed " +
                                     std::to_string(rushed) + ": " + Bars();
            // Let ring, each note ends with the quarter, 480 on the grid of lengths.
            if (letRing) {
                EXPECT_EQ(Bars(), "120:1=40/480 120:1=45/360 120:1=50/240 120:1=55 960r 480r") << name;
            }
            // Let go, the ends go to the grid's nearest steps; the starts stay a sixteenth apart.
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(StartOfKey(Track(), keys[k]), 120 * k) << name;
            for (const cAccord* beat = Track().FirstCell->FirstBeat; beat; beat = beat->Next)
                EXPECT_LE(NormalNotes(*beat), 1) << name;
        }
    }
}

// A quarter on beat 3, then a note played up to an eighth early or late for beat 4, held to the bar's
// end: the one start off the chosen steps lies on some tuplet's step (44 early on the tenth of eleven),
// but no tuplet explains more of the quarter than the chosen steps; the note goes to the nearest of
// those, at every resolution.
TEST_F(MidiImportConversionTest, OneNoteOffTheBeatTakesNoTuplet)
{
    MakeDrumTrack();
    for (const uint32_t resolution : {96u, 480u, 960u, 1024u}) {
        for (int off = -60; off <= 60; ++off) {
            if (off == 0)
                continue;
            const uint32_t beat4 = uint32_t(1440 + off);
            Convert(SmfBytes(1, int(resolution),
                             {AtResolution({{960, {0x90, 60, 100}},
                                            {beat4, {0x80, 60, 0}},
                                            {beat4, {0x90, 62, 100}},
                                            {1920 + 240, {0x80, 62, 0}}},
                                           resolution)}),
                    {{"Guitar"}}, 1);
            EXPECT_FALSE(AnyTuplet(Track())) << resolution << " " << off << ": " << Bars();
            // The file's time of the note, to the nearest 60 ticks (halves to even).
            const double file = double(std::lround(double(beat4) * resolution / 480)) * 480 / resolution;
            EXPECT_EQ(StartOfKey(Track(), 62), std::nearbyint(file / 60) * 60)
                << resolution << " " << off << ": " << Bars();
        }
    }
}

// A quarter of eighth triplets or sixteenth quintuplets between plain quarters, played a few ticks off
// each step (at most an eighth of it): a tuplet of the quarter alone, at every resolution.
TEST_F(MidiImportConversionTest, PlayedTripletsAndQuintupletsStayTuplets)
{
    MakeDrumTrack();
    struct Case
    {
        const char* Name;
        std::vector<int> Starts; // of the quarter's notes, from its start
        std::string Bars;
    };
    const Case cases[] = {
        {"triplets", {0, 164, 314}, "480:1=60 160:1=61 160:1=62 160:1=63 480:1=64 480:1=65"},
        {"quintuplets",
         {3, 90, 199, 283, 389},
         "480:1=60 96:1=61 96:1=62 96:1=63 96:1=64 96:1=65 480:1=66 480:1=67"},
    };
    for (const uint32_t resolution : {96u, 480u, 960u, 1024u}) {
        for (const Case& c : cases) {
            std::vector<std::pair<uint32_t, std::vector<uint8_t>>> timed = {{0, {0x90, 60, 100}}};
            int key = 60;
            for (const int start : c.Starts) {
                timed.push_back({uint32_t(480 + start), {0x80, uint8_t(key), 0}});
                timed.push_back({uint32_t(480 + start), {0x90, uint8_t(++key), 100}});
            }
            for (const uint32_t at : {960u, 1440u}) {
                timed.push_back({at, {0x80, uint8_t(key), 0}});
                timed.push_back({at, {0x90, uint8_t(++key), 100}});
            }
            timed.push_back({1920, {0x80, uint8_t(key), 0}});
            Convert(SmfBytes(1, int(resolution), {AtResolution(timed, resolution)}), {{"Guitar"}}, 1);
            EXPECT_EQ(Bars(), c.Bars) << c.Name << " at " << resolution;
        }
    }
}

// Eighths swung over two bars, the second of each pair played from 15 early to 15 late of the
// triplet's third: triplets in every quarter, though a note 15 early lies on a step of eleven.
TEST_F(MidiImportConversionTest, SwungEighthsReadAsTripletsAlone)
{
    MakeDrumTrack();
    const int swing[] = {-15, 8, -10, 12, 15, -12, 5, -6};
    std::vector<TImportMessage> messages;
    uint32_t time = 0;
    std::string expected;
    for (int q = 0; q < 8; ++q) {
        const uint32_t start = 480 * uint32_t(q);
        const uint32_t offbeat = uint32_t(int(start) + 320 + swing[q]);
        messages.push_back(On(start - time, 60));
        messages.push_back(Off(offbeat - start, 60));
        messages.push_back(On(0, 62));
        messages.push_back(Off(start + 480 - offbeat, 62));
        time = start + 480;
        expected += std::string(q == 0 ? "" : q == 4 ? " | " : " ") + "160:1=60 160:~1=60 160:1=62";
    }
    ConvertTrack(messages);
    EXPECT_EQ(Bars(), expected);
}

// Triplets in the first quarter, then a dotted sixteenth, a sixteenth and a dotted sixteenth that the
// file puts on the chosen steps exactly: the second quarter keeps them, though its starts lie within
// the triplet's reach.
TEST_F(MidiImportConversionTest, ADottedRhythmBesideTripletsStaysOnTheChosenSteps)
{
    MakeDrumTrack();
    ConvertTrack({On(0, 60), Off(160, 60), On(3, 62), Off(153, 62), On(4, 64), Off(160, 64), On(0, 65),
                  Off(180, 65), On(0, 67), Off(120, 67), On(0, 69), Off(180, 69)});
    EXPECT_EQ(Bars(), "160:1=60 160:1=62 160:1=64 180:1=65 120:1=67 180:1=69 960r");
}

// Five notes up the strings from a little before bar 2's line to as far after it, at even steps, all
// let go a quarter after it, after a quarter on beat 4 held to the bar line: one chord on the downbeat,
// the quarter before it untouched, no tuplet. Four notes that end before the line are a chord before
// it, on the grid.
TEST_F(MidiImportConversionTest, AStrumAcrossABeatLandsOnIt)
{
    MakeDrumTrack();
    for (uint32_t before = 10; before <= 100; before += 10) {
        std::vector<std::pair<uint32_t, std::vector<uint8_t>>> timed = {{1440, {0x90, 64, 100}}};
        const uint8_t keys[] = {40, 45, 50, 55, 59};
        for (uint32_t k = 0; k < 5; ++k)
            timed.push_back({1920 - before + k * before / 2, {0x90, keys[k], 100}});
        timed.push_back({1920, {0x80, 64, 0}});
        for (const uint8_t key : keys)
            timed.push_back({2400, {0x80, key, 0}});
        std::stable_sort(timed.begin(), timed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        ConvertTrack(AtResolution(timed, 480));
        EXPECT_EQ(Bars(), "1440r 480:1=64 | 480:1=40,2=45,3=50,4=55,5=59 960r 480r") << before;
        EXPECT_FALSE(AnyTuplet(Track())) << before;
    }
    ConvertTrack(
        {On(1820, 40), On(25, 45), On(25, 50), On(25, 55), Off(505, 40), Off(0, 45), Off(0, 50), Off(0, 55)});
    EXPECT_EQ(Bars(), "1440r 360r 120:1=40,2=45,3=50,4=55 | 480:~1=40,~2=45,~3=50,~4=55 960r 480r");
}

// Each rule of the strums at the tick on either side of its limits: notes join as one chord only when
// each follows the one before within a thirty-second, and all within a sixteenth, or within an eighth
// crossing the strings one way; a strum lands on a step of the grid the window shows (four of the
// chosen steps) when its last note reaches the step.
TEST_F(MidiImportConversionTest, StrumsJoinAndLandToTheTickOfTheirLimits)
{
    MakeDrumTrack();
    // Notes at the given times, all let go at 480.
    const auto strum = [](std::vector<std::pair<uint32_t, int>> notes) {
        std::vector<TImportMessage> messages;
        uint32_t time = 0;
        for (const auto& [at, key] : notes) {
            messages.push_back(On(at - time, key));
            time = at;
        }
        messages.push_back(Off(480 - time, notes.front().second));
        for (std::size_t n = 1; n < notes.size(); ++n)
            messages.push_back(Off(0, notes[n].second));
        return messages;
    };
    const TBarsCase cases[] = {
        {"a thirty-second less a tick apart", strum({{0, 40}, {59, 45}}), "480:1=40,2=45 960r 480r"},
        {"a thirty-second apart", strum({{0, 40}, {60, 45}}), "60:1=40/480 360:1=45 60:~1=45 960r 480r"},
        // Up and down: a strum only within a sixteenth.
        {"up and down, a sixteenth less a tick", strum({{0, 40}, {40, 50}, {80, 45}, {119, 55}}),
         "480:1=40,2=50,3=45,4=55 960r 480r"},
        {"up and down over a sixteenth", strum({{0, 40}, {40, 50}, {80, 45}, {120, 55}}),
         "120:1=40/480,2=50/480,3=45/480 360:1=55 960r 480r"},
        // One way: a strum within an eighth.
        {"up, an eighth less a tick", strum({{0, 40}, {48, 45}, {96, 50}, {144, 55}, {192, 59}, {239, 64}}),
         "480:1=40,2=45,3=50,4=55,5=59,6=64 960r 480r"},
        // Past the eighth, the last string joins within a thirty-second of the one before it.
        {"up, the last string past an eighth",
         strum({{0, 40}, {48, 45}, {96, 50}, {144, 55}, {192, 59}, {251, 64}}),
         "480:1=40,2=45,3=50,4=55,5=59,6=64 960r 480r"},
        {"up, the last string a thirty-second past the one before, over an eighth",
         strum({{0, 40}, {48, 45}, {96, 50}, {144, 55}, {192, 59}, {252, 64}}),
         "240:1=40/480,2=45/480,3=50/480,4=55/480,5=59/480 240:1=64 960r 480r"},
        // Within a sixteenth, a third note and more join one late string, one way only.
        {"a late string within a sixteenth", strum({{0, 40}, {20, 45}, {40, 50}, {119, 55}}),
         "480:1=40,2=45,3=50,4=55 960r 480r"},
        {"a late string a sixteenth after the first", strum({{0, 40}, {20, 45}, {40, 50}, {120, 55}}),
         "120:1=40/480,2=45/480,3=50/480 360:1=55 960r 480r"},
        {"a late string the other way", strum({{0, 40}, {20, 45}, {40, 50}, {119, 48}}),
         "120:1=40/480,2=45/480,3=50/480 360:1=48 960r 480r"},

        // The strum's last note on the eighth's step, or a tick before it.
        {"onto an eighth's step", strum({{200, 40}, {220, 45}, {240, 50}}),
         "240r 240:1=40,2=45,3=50 960r 480r"},
        {"a tick short of an eighth's step", strum({{199, 40}, {219, 45}, {239, 50}}),
         "180r 240:1=40,2=45,3=50 60:~1=40,~2=45,~3=50 960r 480r"},
        {"across a sixteenth's step only", strum({{70, 40}, {100, 45}, {130, 50}}),
         "60r 360:1=40,2=45,3=50 60:~1=40,~2=45,~3=50 960r 480r"},
    };
    for (const TBarsCase& c : cases) {
        ConvertTrack(c.Messages);
        EXPECT_EQ(Bars(), c.Bars) << c.Name;
    }
}

// The finest tuplet read is three steps in the time of two of the chosen ones: twelve notes in a
// quarter on the default steps of 60 ticks are a tuplet (written as thirty-second triplets), thirteen
// are not.
TEST_F(MidiImportConversionTest, TheFinestTupletReadHasStepsTwoThirdsOfTheChosenOnes)
{
    MakeDrumTrack();
    for (const int count : {12, 13}) {
        std::vector<std::pair<uint32_t, std::vector<uint8_t>>> timed;
        for (int n = 0; n < count; ++n) {
            const uint32_t at = uint32_t(std::lround(480.0 * n / count));
            timed.push_back({at, {0x90, uint8_t(40 + n), 100}});
            timed.push_back({uint32_t(std::lround(480.0 * (n + 1) / count)) - 2, {0x80, uint8_t(40 + n), 0}});
        }
        std::stable_sort(timed.begin(), timed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        ConvertTrack(AtResolution(timed, 480));
        EXPECT_EQ(AnyTuplet(Track()), count == 12) << count << ": " << Bars();
        if (count == 12) {
            EXPECT_EQ(Score().CellAt(1, 1)->BeatCount, 12 + 2) << Bars();
        }
    }
}

TEST_F(MidiImportConversionTest, ALastNoteHeldALittleOverTheBarLineEndsThere)
{
    MakeDrumTrack();
    struct Case
    {
        int Over;
        const char* Bars;
    };
    // A half from beat 3, held over the bar line by 120 ticks, less than the eighth the default grid
    // shows, ends with bar 1; held over by an eighth it goes on into bar 2, tied.
    for (const Case c :
         {Case{120, "960:1=60 960:1=62"}, Case{240, "960:1=60 960:1=62 | 240:~1=62 960r 480r 240r"}}) {
        ConvertTrack({On(0, 60), Off(960, 60), On(0, 62), Off(960 + uint32_t(c.Over), 62)});
        EXPECT_EQ(Bars(), c.Bars) << c.Over;
        EXPECT_EQ(Score().BarCount, c.Over == 120 ? 1 : 2) << c.Over;
    }
}

// The file's times of notes played legato, each let go as the next starts, the last at its end, at
// 480 to the quarter: the keys from 40 up, one each.
std::vector<std::pair<uint32_t, std::vector<uint8_t>>> Legato(const std::vector<int>& starts, int end)
{
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> timed;
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const int key = 40 + int(k);
        if (k > 0)
            timed.push_back({uint32_t(starts[k]), {0x80, uint8_t(key - 1), 0}});
        timed.push_back({uint32_t(starts[k]), {0x90, uint8_t(key), 100}});
    }
    timed.push_back({uint32_t(end), {0x80, uint8_t(40 + starts.size() - 1), 0}});
    return timed;
}

// The nearest of the chosen 60-tick steps to a time of the file at the resolution (halves to even).
double NearestStep(int time, uint32_t resolution)
{
    const double file = double(std::lround(double(time) * resolution / 480)) * 480 / resolution;
    return std::nearbyint(file / 60) * 60;
}

// A melody of quarters, eighths, sixteenths and a dotted quarter from beat 2, the whole track played
// from 70 ticks early to 70 late, as a recording's latency puts it: every note goes to the nearest
// chosen step of where it was played, the rhythm whole, no tuplet read from the offset, at every
// resolution. The sixteenths 40 late lie on twelve steps of a quarter too, but so do they on the chosen
// steps moved by 40.
TEST_F(MidiImportConversionTest, AWholeTrackPlayedLateOrEarlyTakesNoTuplet)
{
    MakeDrumTrack();
    const std::vector<int> written = {480, 960, 1200, 1440, 1560, 1680, 1920, 2640, 2880, 3360, 3600, 3840};
    for (const uint32_t resolution : {96u, 480u, 960u}) {
        for (int offset = -70; offset <= 70; offset += 10) {
            if (offset == 0)
                continue;
            std::vector<int> played;
            for (const int start : written)
                played.push_back(start + offset);
            Convert(SmfBytes(1, int(resolution), {AtResolution(Legato(played, 4320 + offset), resolution)}),
                    {{"Guitar"}}, 1);
            const std::string name =
                std::to_string(resolution) + " " + std::to_string(offset) + ": " + Bars();
            EXPECT_FALSE(AnyTuplet(Track())) << name;
            for (std::size_t k = 0; k < written.size(); ++k)
                EXPECT_EQ(StartOfKey(Track(), 40 + int(k)), NearestStep(played[k], resolution))
                    << k << " " << name;
        }
    }
}

// Quarters on every beat from beat 2 over eight bars, each played 20 to 70 ticks early, four of them
// at 2847, 3299, 3791 and 4271: each goes to the nearest chosen step, no tuplet comes of them, and
// every bar adds up.
TEST_F(MidiImportConversionTest, QuartersPlayedEarlyGoToTheNearestStep)
{
    MakeDrumTrack();
    const int early[] = {20, 45, 70, 25, 58, 33, 61, 49, 49, 37, 66, 52, 29, 41, 20, 70,
                         33, 61, 49, 49, 58, 25, 45, 37, 66, 29, 52, 41, 70, 20, 61};
    std::vector<int> played;
    for (int k = 1; k < 32; ++k)
        played.push_back(480 * k - early[k - 1]);
    for (const uint32_t resolution : {96u, 480u, 960u}) {
        Convert(SmfBytes(1, int(resolution), {AtResolution(Legato(played, 480 * 32), resolution)}),
                {{"Guitar"}}, 1);
        EXPECT_FALSE(AnyTuplet(Track())) << resolution << ": " << Bars();
        for (std::size_t k = 0; k < played.size(); ++k)
            EXPECT_EQ(StartOfKey(Track(), 40 + int(k)), NearestStep(played[k], resolution))
                << resolution << " " << k;
        EXPECT_EQ(Score().BarCount, 8) << resolution;
    }
}

// Eighths swung over two bars, every offbeat at one place from the straight eighth's (240) to a dotted
// eighth's (360): up to 280 straight eighths, from 290 to 330 triplets, whichever is nearer; past the
// middle of the triplet's last step and a dotted eighth's (340), the nearest chosen step. Never a
// finer tuplet, at every resolution.
TEST_F(MidiImportConversionTest, SwingReadsAsStraightEighthsOrTripletsWhicheverIsNearer)
{
    MakeDrumTrack();
    const std::string straight = "240:1=60 240:1=62";
    const std::string triplets = "160:1=60 160:~1=60 160:1=62";
    const std::string dotted = "360:1=60 120:1=62";
    for (const uint32_t resolution : {96u, 480u, 960u}) {
        for (int offbeat = 240; offbeat <= 360; offbeat += 10) {
            std::vector<std::pair<uint32_t, std::vector<uint8_t>>> timed;
            for (uint32_t q = 0; q < 8; ++q) {
                timed.push_back({480 * q, {0x90, 60, 100}});
                timed.push_back({480 * q + uint32_t(offbeat), {0x80, 60, 0}});
                timed.push_back({480 * q + uint32_t(offbeat), {0x90, 62, 100}});
                timed.push_back({480 * q + 480, {0x80, 62, 0}});
            }
            std::stable_sort(timed.begin(), timed.end(), [](const auto& a, const auto& b) {
                return a.first != b.first ? a.first < b.first : a.second[0] == 0x80 && b.second[0] == 0x90;
            });
            Convert(SmfBytes(1, int(resolution), {AtResolution(timed, resolution)}), {{"Guitar"}}, 1);
            const std::string& pair = offbeat <= 280 ? straight : offbeat <= 330 ? triplets : dotted;
            std::string expected;
            for (int q = 0; q < 8; ++q)
                expected += std::string(q == 0 ? "" : q == 4 ? " | " : " ") + pair;
            EXPECT_EQ(Bars(), expected) << resolution << " " << offbeat;
        }
    }
}

// A six-note strum down at 0, 13, 23, 32 and 36 whose top string comes 60 to 100 ticks after the
// first, and slow rolls of 50 to 58 ticks a string whose top string comes past the eighth, all let go
// at 480: one chord on the beat, at every resolution.
TEST_F(MidiImportConversionTest, AStrumWithOneLateStringStaysOneChord)
{
    MakeDrumTrack();
    std::vector<std::vector<int>> strums;
    for (int last = 60; last <= 100; last += 10)
        strums.push_back({0, 13, 23, 32, 36, last});
    strums.push_back({0, 13, 23, 32, 36, 96});
    // At 96 to the quarter a tick is 5: rolls of 56 and 58 a string are written up to 60 apart, so
    // the rolls are read at the finer resolutions.
    const std::size_t fast = strums.size();
    for (int step = 50; step <= 58; step += 2)
        strums.push_back({0, step, 2 * step, 3 * step, 4 * step, 5 * step});
    const uint8_t keys[] = {40, 45, 50, 55, 59, 64};
    for (const uint32_t resolution : {96u, 480u, 960u}) {
        for (std::size_t s = 0; s < (resolution == 96 ? fast : strums.size()); ++s) {
            const std::vector<int>& strum = strums[s];
            std::vector<std::pair<uint32_t, std::vector<uint8_t>>> timed;
            for (std::size_t k = 0; k < strum.size(); ++k)
                timed.push_back({uint32_t(strum[k]), {0x90, keys[k], 100}});
            for (const uint8_t key : keys)
                timed.push_back({480, {0x80, key, 0}});
            Convert(SmfBytes(1, int(resolution), {AtResolution(timed, resolution)}), {{"Guitar"}}, 1);
            EXPECT_EQ(Bars(), "480:1=40,2=45,3=50,4=55,5=59,6=64 960r 480r")
                << resolution << " " << strum[1] << " " << strum[5];
        }
    }
}

// Down-strums on the beats of bar 2 and up-strums between them, started 80 to 100 ticks before the
// next beat, six strings 10 ticks apart, each let go as the next strum starts: each strum is one
// chord, a down-strum on its beat and an up-strum on the chosen step nearest its first note, and no
// tuplet comes of up-strums early quarter after quarter, at every resolution.
TEST_F(MidiImportConversionTest, UpStrumsPlayedEarlyTakeNoTuplet)
{
    MakeDrumTrack();
    for (const uint32_t resolution : {96u, 480u, 960u}) {
        for (int early = 80; early <= 100; early += 10) {
            std::vector<int> firsts;
            for (int beat = 0; beat < 4; ++beat) {
                firsts.push_back(1920 + 480 * beat);
                firsts.push_back(1920 + 480 * beat + 480 - early);
            }
            std::vector<std::pair<uint32_t, std::vector<uint8_t>>> timed;
            for (std::size_t k = 0; k < firsts.size(); ++k) {
                for (int s = 0; s < 6 && k > 0; ++s)
                    timed.push_back({uint32_t(firsts[k]), {0x80, uint8_t(40 + 6 * (k - 1) + s), 0}});
                // Down from the low string, up from the high one.
                for (int s = 0; s < 6; ++s)
                    timed.push_back({uint32_t(firsts[k] + 10 * s),
                                     {0x90, uint8_t(40 + 6 * k + (k % 2 ? 5 - s : s)), 100}});
            }
            for (int s = 0; s < 6; ++s)
                timed.push_back({4320, {0x80, uint8_t(82 + s), 0}});
            std::stable_sort(timed.begin(), timed.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            Convert(SmfBytes(1, int(resolution), {AtResolution(timed, resolution)}), {{"Guitar"}}, 1);
            const std::string name = std::to_string(resolution) + " " + std::to_string(early) + ": " + Bars();
            EXPECT_FALSE(AnyTuplet(Track())) << name;
            for (int key = 40; key < 88; ++key)
                EXPECT_EQ(StartOfKey(Track(), key),
                          NearestStep(firsts[std::size_t(key - 40) / 6], resolution))
                    << key << " " << name;
        }
    }
}

// Played tuplets in the second quarter between plain quarters: triplets 20 ticks off their steps,
// quintuplets and sextuplets 10 off, and a triplet and a quintuplet a notation program wrote to the
// tick, stay tuplets at every resolution.
TEST_F(MidiImportConversionTest, PlayedTupletsWithJitterStayTuplets)
{
    MakeDrumTrack();
    struct Case
    {
        const char* Name;
        std::vector<int> Starts; // of the quarter's notes, from its start
        int Tuplet;
    };
    const Case cases[] = {
        {"triplets 20 off", {0, 140, 335}, tuTriplet},
        {"triplets 18 off the other way", {0, 145, 338}, tuTriplet},
        {"quintuplets 10 off", {0, 106, 182, 298, 374}, tuQuintuplet},
        {"sextuplets 10 off", {0, 90, 150, 250, 310, 410}, tuSextuplet},
        {"written triplets", {0, 160, 320}, tuTriplet},
        {"written quintuplets", {0, 96, 192, 288, 384}, tuQuintuplet},
    };
    for (const uint32_t resolution : {96u, 480u, 960u}) {
        for (const Case& c : cases) {
            std::vector<int> starts = {0};
            for (const int start : c.Starts)
                starts.push_back(480 + start);
            starts.push_back(960);
            starts.push_back(1440);
            Convert(SmfBytes(1, int(resolution), {AtResolution(Legato(starts, 1920), resolution)}),
                    {{"Guitar"}}, 1);
            const std::string name =
                std::string(c.Name) + " at " + std::to_string(resolution) + ": " + Bars();
            EXPECT_EQ(Beat(1, 2).Tuplet, c.Tuplet) << name;
            for (std::size_t k = 0; k < c.Starts.size(); ++k)
                EXPECT_NEAR(StartOfKey(Track(), 41 + int(k)), 480 + 480.0 * double(k) / double(c.Tuplet),
                            1e-6)
                    << name;
        }
    }
}

// A piece of eight 4/4 bars in eighths, quarters, dotted quarters and halves, a third of its beats
// three-note chords, no two beats in a row sharing a key; the last beat an eighth. Played: every
// note-on up to 20 ticks early or late, chords strummed over up to 10 ticks, notes released up to 110
// ticks early, less than half the grid of eighths that the piece is read on.
std::vector<TImportMessage> Piece(bool played, std::vector<int>& lengths)
{
    static const int bars[][8] = {{480, 240, 240, 960}, {720, 240, 480, 480}, {240, 240, 240, 240, 960},
                                  {960, 480, 240, 240}, {480, 480, 720, 240}, {240, 720, 480, 480},
                                  {960, 960},           {480, 480, 720, 240}};
    std::vector<std::pair<int, std::vector<uint8_t>>> timed;
    std::minstd_rand random(2026);
    const auto draw = [&](int count) { return int(random() % uint32_t(count)); };
    int start = 0;
    int beat = 0;
    for (const auto& bar : bars) {
        for (int length : bar) {
            if (length == 0)
                break;
            lengths.push_back(length);
            // Keys step through two registers so that neighbouring beats never share one.
            const int root = 52 + (beat % 2) * 12 + (beat / 2) % 5;
            const int keyCount = beat % 3 == 1 ? 3 : 1;
            int onset = start;
            if (played)
                onset += start == 0 ? draw(21) : draw(41) - 20;
            for (int k = 0; k < keyCount; ++k) {
                const int key = root + 4 * k;
                const int on = onset + (played && k > 0 ? 3 * k + draw(3) : 0);
                const int sounding = played ? length - draw(111) : length;
                timed.push_back({on, {0x90, uint8_t(key), 90}});
                timed.push_back({on + sounding, {0x80, uint8_t(key), 0}});
            }
            start += length;
            ++beat;
        }
    }
    // Note-offs before note-ons at the same time, as files write them.
    std::stable_sort(timed.begin(), timed.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : (a.second[0] == 0x80 && b.second[0] == 0x90);
    });
    std::vector<TImportMessage> messages;
    int time = 0;
    for (const auto& [at, bytes] : timed) {
        messages.push_back({uint32_t(at - time), bytes});
        time = at;
    }
    return messages;
}

TEST_F(MidiImportConversionTest, APlayedFileGivesTheScoreOfItsQuantisedTwin)
{
    std::vector<int> lengths;
    ConvertTrack(Piece(false, lengths), {240, 240, false});
    const std::string quantised = Bars();
    // One beat per chord, with the piece's own lengths, and nothing else: no rest, no tie.
    std::vector<int> beats;
    for (const cMesurePiste* cell = Track().FirstCell; cell; cell = cell->NextInTrack) {
        EXPECT_TRUE(cell->Complete) << "bar " << cell->Bar->Number;
        for (const cAccord* beat = cell->FirstBeat; beat; beat = beat->Next) {
            beats.push_back(int(beat->Ticks));
            EXPECT_EQ(beat->Status, btNotes);
            for (const cNote* note = beat->FirstNote; note; note = note->Next)
                EXPECT_NE(note->Kind, nkTied);
        }
    }
    EXPECT_EQ(beats, lengths);
    EXPECT_EQ(Score().BarCount, 8);

    std::vector<int> played;
    ConvertTrack(Piece(true, played), {240, 240, false});
    EXPECT_EQ(Bars(), quantised);
}

} // namespace
