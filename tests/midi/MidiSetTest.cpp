// The quick import of the file set in fixtures/midi-set (recorded and notation-style files made by
// make_midi_set.py there): per file, how many of its notes come in, how many are left out and why,
// and which tempos, signatures and instruments it keeps; every bar of every track adds up, and a
// recorded performance comes in again as it came in once exported. The numbers are worked out from how
// the generator writes each file, as its README gives them.
#include "midi/DlgMIDIImport.h"
#include "midi/uMidiImportExport.h"
#include "midi/uMxMidiDef.h"
#include "score/Variables.h"
#include "score/uMesure.h"
#include "score/uMesurePiste.h"
#include "score/uPartition.h"
#include "score/uPiste.h"
#include "score/uTableMixageEvent.h"
#include "tests/midi/ImportWindowFixture.h"
#include "tests/midi/ImportedBars.h"
#include "tests/support/Translations.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The causes a note is left out for, as the messages after the import say them.
const std::map<std::string, std::string> CauseKeys = {
    {"MidiImp-NotesPlusQueCordes", "chord"},
    {"MidiImp-NotesSousCordes", "below"},
    {"MidiImp-NotesAuDelaManche", "above"},
    {"MidiImp-NotesHorsCordes", "no string"},
};

struct TSetFile
{
    const char* File;
    // Note-ons in the file, and the normal notes the score holds after the import.
    int FileNotes;
    int Imported;
    // Left out by cause ("chord", "below", "above", "no string").
    std::map<std::string, int> LeftOut;
    // The score's tempo, then each tempo change on the first track's beats, in order.
    std::vector<int> Tempos;
    // "bar:n/d" where a bar's signature differs from the bar before it, from bar 1.
    std::vector<std::string> Signatures;
    // Each track: "drums", or its string count.
    std::vector<std::string> Instruments;
    // A recorded performance, whose import, exported and imported again, gives the same score.
    bool Played = false;
};

void PrintTo(const TSetFile& file, std::ostream* out)
{
    *out << file.File;
}

class MidiSetTest : public ImportWindowFixture, public testing::WithParamInterface<TSetFile>
{
protected:
    void SetUp() override
    {
        ImportWindowFixture::SetUp();
        for (const auto& [key, cause] : CauseKeys)
            SetTranslation(key, cause + "=#1");
    }

    std::map<std::string, int> LeftOut() const
    {
        std::map<std::string, int> leftOut;
        for (const std::string& message : Messages) {
            const std::size_t equals = message.find('=');
            if (equals != std::string::npos)
                leftOut[message.substr(0, equals)] = std::stoi(message.substr(equals + 1));
        }
        return leftOut;
    }
};

int NormalNotes(const cPiste& track)
{
    int count = 0;
    for (const cMesurePiste* cell = track.FirstCell; cell; cell = cell->NextInTrack) {
        for (const cAccord* beat = cell->FirstBeat; beat; beat = beat->Next) {
            for (const cNote* note = beat->FirstNote; note; note = note->Next)
                count += note->Kind == nkNormal;
        }
    }
    return count;
}

// Every beat of every track, bar by bar: its value, status and notes (kind, string, fret).
std::vector<std::string> BeatsOf(const cPartition& score)
{
    std::vector<std::string> bars;
    for (const cPiste* track = score.FirstTrack; track; track = track->Next) {
        for (const cMesurePiste* cell = track->FirstCell; cell; cell = cell->NextInTrack) {
            std::string text;
            for (const cAccord* beat = cell->FirstBeat; beat; beat = beat->Next) {
                text += " " + std::to_string(beat->Duration) + (beat->Dotted ? "." : "") + "/" +
                        std::to_string(beat->Tuplet) + ":" + std::to_string(beat->Status);
                for (const cNote* note = beat->FirstNote; note; note = note->Next) {
                    if (note->Kind != nkNone)
                        text += "," + std::to_string(note->Kind) + "s" + std::to_string(note->String) + "f" +
                                std::to_string(note->Fret);
                }
            }
            bars.push_back(text);
        }
    }
    return bars;
}

std::vector<int> Tempos(const cPartition& score)
{
    std::vector<int> tempos{score.Tempo};
    for (const cMesurePiste* cell = score.FirstTrack->FirstCell; cell; cell = cell->NextInTrack) {
        for (const cAccord* beat = cell->FirstBeat; beat; beat = beat->Next) {
            if (beat->MixEvent() && beat->MixEvent()->Tempo != -1)
                tempos.push_back(beat->MixEvent()->Tempo);
        }
    }
    return tempos;
}

std::vector<std::string> SignatureChanges(const cPartition& score)
{
    std::vector<std::string> changes;
    for (const cMesure* bar = score.FirstBar; bar; bar = bar->Next) {
        if (!bar->Previous || bar->Numerator != bar->Previous->Numerator ||
            bar->Denominator != bar->Previous->Denominator)
            changes.push_back(std::to_string(bar->Number) + ":" + std::to_string(bar->Numerator) + "/" +
                              std::to_string(bar->Denominator));
    }
    return changes;
}

// The note-ons of every track of the file, as the generator wrote them.
int NoteOnsInFile(const std::string& path)
{
    int format = 0;
    int tracks = 0;
    const int32_t file = OpenSMF(path, &format, 'r', &tracks);
    int count = 0;
    TMidiEvent event;
    for (int t = 0; t < tracks; ++t) {
        while (ReadSMF(file, t, &event, 1) != 0)
            count += (event.Status & 0xF0) == 0x90 && event.Data2 != 0;
    }
    CloseSMF(file);
    return count;
}

TEST_P(MidiSetTest, KeepsEveryNoteItCanAndSaysWhyItLeftTheOthersOut)
{
    const TSetFile& expected = GetParam();
    window->FilePath = FRETSCRIPT_SOURCE_DIR "/tests/midi/fixtures/midi-set/" + std::string(expected.File);
    ASSERT_EQ(NoteOnsInFile(window->FilePath), expected.FileNotes);
    ASSERT_TRUE(window->LoadTrackList());
    window->VT_QuickImportClick();

    const cPartition& score = *CurrentScore;
    int imported = 0;
    std::vector<std::string> instruments;
    for (const cPiste* track = score.FirstTrack; track; track = track->Next) {
        imported += NormalNotes(*track);
        instruments.push_back(track->Drum ? "drums" : std::to_string(track->StringCount));
        EXPECT_EQ(BarFaults(*track), std::vector<std::string>{}) << track->Name;
    }
    EXPECT_EQ(imported, expected.Imported);
    EXPECT_EQ(LeftOut(), expected.LeftOut);
    EXPECT_EQ(Tempos(score), expected.Tempos);
    EXPECT_EQ(SignatureChanges(score), expected.Signatures);
    EXPECT_EQ(instruments, expected.Instruments);
    // No note goes without a word: what is not in the score is counted by its cause.
    int leftOut = 0;
    for (const auto& [cause, count] : expected.LeftOut)
        leftOut += count;
    EXPECT_EQ(expected.Imported + leftOut, expected.FileNotes);
    if (!expected.Played)
        return;
    const std::vector<std::string> once = BeatsOf(score);
    const std::string exported = files.File("again.mid");
    ASSERT_TRUE(ExportMidiFile(exported));
    window = std::make_unique<TFMIDIImport>(nullptr);
    window->FilePath = exported;
    ASSERT_TRUE(window->LoadTrackList());
    window->VT_QuickImportClick();
    EXPECT_EQ(BeatsOf(*CurrentScore), once);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MidiSetTest,
    testing::Values(
        // Four bars of an E major strum (6 notes) and an A major strum (5), 480 per quarter.
        TSetFile{"recorded-strums.mid", 44, 44, {}, {100}, {"1:4/4"}, {"6"}, true},
        // 32 sixteenths at 960 per quarter, 89 and 91 past the 24th fret, and a whole note; 140 bpm
        // on bar 3's note.
        TSetFile{"recorded-lead.mid", 33, 31, {{"above", 2}}, {120, 140}, {"1:4/4"}, {"6"}, true},
        // Two D5 chords of 3 notes whose low D (38) lies below the guitar's low E, and 32 eighths.
        TSetFile{"dropd-rhythm.mid", 38, 36, {{"below", 2}}, {110}, {"1:4/4"}, {"6"}},
        // Pickup 1, triplets and a quarter 7, dotted quarter, eighth and quarter 3, a quarter and a
        // note tied over the bar line 2, two quarters 2 (the tied part is no note of its own).
        TSetFile{"notation-triplets-ties.mid", 15, 15, {}, {90}, {"1:3/4"}, {"6"}},
        // One note a beat: 5 + 7 + 6 + 12 + 9 at 96 per quarter.
        TSetFile{"notation-odd-meters.mid",
                 39,
                 39,
                 {},
                 {80, 120, 60},
                 {"1:5/4", "2:7/8", "3:6/8", "4:12/8", "5:9/8"},
                 {"6"}},
        // The tempo map in track 1; 12 quarters and a chord of 7 notes on 6 strings.
        TSetFile{"tempo-map-in-track1.mid", 19, 18, {{"chord", 1}}, {72, 66}, {"1:3/4"}, {"6"}},
        // A "Guitar" that plays drums alone (24 strokes) and a bass program (8 quarters).
        TSetFile{"drums-misnamed.mid", 32, 32, {}, {100}, {"1:4/4"}, {"drums", "4"}},
        // Format 0, channels in the order they first play: 1 (8 notes), 2 (a bass, 4), 3 (two
        // chords of 4), 10 (drums, 8), 5 (6, of which 90 and 93 lie past the 24th fret).
        TSetFile{"format0-five-channels.mid",
                 34,
                 32,
                 {{"above", 2}},
                 {96, 120},
                 {"1:4/4"},
                 {"6", "4", "6", "drums", "6"}},
        // 24 jittered triplet eighths, a septuplet and three quarters.
        TSetFile{"recorded-triplets-septuplets.mid", 34, 34, {}, {90}, {"1:4/4"}, {"6"}, true},
        // A pickup eighth, 12 eighths over 4 dotted-quarter bass notes, in a bar of 1/8 then 6/8.
        TSetFile{"notation-two-voices-pickup.mid", 17, 17, {}, {120, 100}, {"1:1/8", "2:6/8"}, {"6"}},
        // Swing, quarters played early, strums with a late string, a passage 40 ticks late and
        // quintuplets 10 off: 16 + 8 + 12 + 11 + 8 notes.
        TSetFile{"recorded-swing-offsets.mid", 55, 55, {}, {100}, {"1:4/4"}, {"6"}, true}),
    [](const testing::TestParamInfo<TSetFile>& info) { return std::to_string(info.index); });

} // namespace
