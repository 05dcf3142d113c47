// The quick import of files written by other programs (kept in fixtures/ with their sources), and of
// the files this program exports: each must come in as the score a musician reads in it.
#include "midi/DlgMIDIImport.h"
#include "midi/uMidiImportExport.h"
#include "score/Variables.h"
#include "score/uInformations.h"
#include "score/uMesure.h"
#include "score/uMesurePiste.h"
#include "score/uPartition.h"
#include "score/uPiste.h"
#include "score/uTableMixageEvent.h"
#include "score/uUndoRedo.h"
#include "shell/uConfig.h"
#include "tests/midi/ExportFixture.h"
#include "tests/midi/ImportWindowFixture.h"
#include "tests/midi/ImportedBars.h"
#include "tests/score/ScoreFixture.h"
#include "widgets/RzChkLst.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

// A beat as a musician reads it: its value ("w", "h", "q", "e", "s", "t", "x" for whole down to
// sixty-fourth, "." when dotted, "/3" for a triplet), then "r" for a rest or its sounding pitches
// from the lowest, "+" between them and "~" before a tied one.
std::string DescribeBeat(const cPiste& track, const cAccord& beat)
{
    static const char* const values[] = {"w", "h", "q", "e", "s", "t", "x"};
    std::string text = values[beat.Duration - dcWhole];
    if (beat.Dotted)
        text += ".";
    if (beat.Tuplet != tuNone)
        text += "/" + std::to_string(beat.Tuplet);
    if (beat.Status == btRest)
        return text + " r";
    if (beat.Status == btEmpty)
        return text + " empty";
    std::vector<std::pair<int, bool>> pitches;
    for (const cNote* note = beat.FirstNote; note; note = note->Next) {
        if (note->Kind != nkNone)
            pitches.emplace_back(track.Tuning[note->String] + note->Fret, note->Kind == nkTied);
    }
    std::sort(pitches.begin(), pitches.end());
    const char* separator = " ";
    for (const auto& [pitch, tied] : pitches) {
        text += separator + std::string(tied ? "~" : "") + std::to_string(pitch);
        separator = "+";
    }
    return text;
}

// The track's bars, each its beats joined by ", ".
std::vector<std::string> DescribeBars(const cPiste& track)
{
    std::vector<std::string> bars;
    for (const cMesurePiste* cell = track.FirstCell; cell; cell = cell->NextInTrack) {
        std::string text;
        for (const cAccord* beat = cell->FirstBeat; beat; beat = beat->Next)
            text += (text.empty() ? "" : ", ") + DescribeBeat(track, *beat);
        bars.push_back(text);
    }
    return bars;
}

struct TExpectedTrack
{
    std::string Name;
    int Strings;
    int Drum;
    int Channel;
    std::vector<std::string> Bars;
};

// The score's title, tempo, signatures of its bars, its tempo changes (as "bar.beat=bpm" on the first
// track) and its tracks.
struct TExpectedScore
{
    std::string Title;
    int Tempo;
    std::vector<std::string> Signatures;
    std::vector<std::string> TempoChanges;
    std::vector<TExpectedTrack> Tracks;
};

// Lists the file in the window, chooses the grids (240, 120, 60 or 30 ticks) and quick-imports every
// item but those left out (1-based).
void QuickImport(TFMIDIImport& window, const std::string& path, int positionGrid, int durationGrid,
                 const std::vector<int>& leftOut = {})
{
    window.FilePath = path;
    ASSERT_TRUE(window.LoadTrackList());
    for (const int item : leftOut)
        window.ListePistes->SetItemChecked(item - 1, false);
    const auto choose = [](const std::array<TRadioButton*, 4>& buttons, int ticks) {
        for (std::size_t i = 0; i < buttons.size(); ++i)
            buttons[i]->SetChecked((240 >> i) == ticks);
    };
    choose({window.CQuantizeP2, window.CQuantizeP4, window.CQuantizeP8, window.CQuantizeP16}, positionGrid);
    choose({window.CQuantizeD2, window.CQuantizeD4, window.CQuantizeD8, window.CQuantizeD16}, durationGrid);
    window.VT_QuickImportClick();
}

void ExpectScore(const TExpectedScore& expected)
{
    const cPartition& score = *CurrentScore;
    EXPECT_EQ(score.Informations->Title, expected.Title);
    EXPECT_EQ(score.Tempo, expected.Tempo);
    std::vector<std::string> signatures;
    for (const cMesure* bar = score.FirstBar; bar; bar = bar->Next)
        signatures.push_back(std::to_string(bar->Numerator) + "/" + std::to_string(bar->Denominator));
    EXPECT_EQ(signatures, expected.Signatures);
    std::vector<std::string> tempoChanges;
    for (const cMesurePiste* cell = score.FirstTrack->FirstCell; cell; cell = cell->NextInTrack) {
        int n = 1;
        for (const cAccord* beat = cell->FirstBeat; beat; beat = beat->Next, ++n) {
            if (beat->MixEvent() && beat->MixEvent()->Tempo != -1)
                tempoChanges.push_back(std::to_string(cell->Bar->Number) + "." + std::to_string(n) + "=" +
                                       std::to_string(beat->MixEvent()->Tempo));
        }
    }
    EXPECT_EQ(tempoChanges, expected.TempoChanges);
    ASSERT_EQ(score.TrackCount, int(expected.Tracks.size()));
    for (int t = 1; t <= score.TrackCount; ++t) {
        const cPiste& track = *score.Tracks[std::size_t(t)];
        const TExpectedTrack& e = expected.Tracks[std::size_t(t - 1)];
        EXPECT_EQ(track.Name, e.Name) << "track " << t;
        EXPECT_EQ(track.StringCount, e.Strings) << "track " << t;
        EXPECT_EQ(track.Drum, e.Drum) << "track " << t;
        EXPECT_EQ(track.Channel, e.Channel) << "track " << t;
        EXPECT_EQ(DescribeBars(track), e.Bars) << "track " << t;
        EXPECT_EQ(BarFaults(track), std::vector<std::string>{}) << "track " << t;
    }
}

struct TFixtureCase
{
    const char* File;
    int PositionGrid;
    int DurationGrid;
    std::vector<int> LeftOut;
    TExpectedScore Score;
};

void PrintTo(const TFixtureCase& c, std::ostream* out)
{
    *out << c.File;
}

class ImportedFixtureTest : public ImportWindowFixture, public testing::WithParamInterface<TFixtureCase>
{
};

TEST_P(ImportedFixtureTest, ComesInAsTheScoreWrittenInIt)
{
    QuickImport(*window, FRETSCRIPT_SOURCE_DIR "/tests/midi/fixtures/" + std::string(GetParam().File),
                GetParam().PositionGrid, GetParam().DurationGrid, GetParam().LeftOut);
    ExpectScore(GetParam().Score);
    EXPECT_TRUE(Messages.empty());
}

// Pitches: C3 is 48, C4 60. A file track without a name event is listed, and named, as the score
// names a new track; no keyword in it leaves a six-string guitar, which takes the first free channel.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, ImportedFixtureTest,
    testing::Values(
        // The tie over the bar line is one note of the file (C4 from beat 4 to the middle of bar 2);
        // the last eighth is silent.
        TFixtureCase{"lily-title-ties.mid",
                     60,
                     60,
                     {},
                     {"\xC3\x89tude \xC3\xA0 No\xC3\xABl",
                      100,
                      {"4/4", "4/4"},
                      {},
                      {{"Track 1", 6, 0, 1, {"q 48, q 52, q 55, q 60", "h ~60, q. 52+55, e r"}}}}},
        // Eighth triplets of 160 ticks and quarter triplets of 320 keep their values on a grid of 60.
        TFixtureCase{
            "lily-triplets.mid",
            60,
            60,
            {},
            {"Triplets",
             120,
             {"4/4", "4/4"},
             {},
             {{"Track 1", 6, 0, 1, {"e/3 52, e/3 53, e/3 55, q 57, q/3 59, q/3 60, q/3 62", "w 60"}}}}},
        // 666,666 microseconds is 90 bpm; 60 bpm from bar 2, the first beat at or after 1440 ticks.
        TFixtureCase{"lily-meters.mid",
                     60,
                     60,
                     {},
                     {"Meters",
                      90,
                      {"3/4", "4/4"},
                      {"2.1=60"},
                      {{"Track 1", 6, 0, 1, {"q 55, q 57, q 59", "e 60, e 62, e 64, e 65, h 67"}},
                       // Its program is a bass (33), and a bass plays all of its notes.
                       {"Track 2", 4, 0, 2, {"h. 43", "w 48"}}}}},
        // A drum staff plays on channel 10 alone: a drum track, though nothing names it so.
        TFixtureCase{
            "lily-drums.mid",
            60,
            60,
            {},
            {"Beat",
             100,
             {"4/4"},
             {},
             {{"Track 1", 6, 1, 10, {"e 36+42, e 42, e 38+42, e 42, e 36+42, e 36+42, e 38+42, e 42"}}}}},
        // No title in track 0 leaves the new score's. On a grid of eighths the drums' 60-tick strokes
        // last their eighths. The second of two overlapping C4s takes both note-offs, the first
        // lasts to the second; bar 3 in 6/8 is a dotted quarter and three eighths, and the drums'
        // empty bar is filled with the longest rests first. The tempo of 90 bpm is written as
        // 666,667 microseconds, 89.99996 bpm, which reads back as 90.
        TFixtureCase{
            "mido-format1-480.mid",
            240,
            240,
            {},
            {"",
             120,
             {"4/4", "3/4", "6/8"},
             {"2.1=90"},
             {{"Guitar", 6, 0, 1, {"q 60, q 64, q 67, q 72", "e 60, q 60, q. r", "q. 57, e 57, e 60, e 64"}},
              {"Drums",
               6,
               1,
               10,
               {"e 36+42, e 42, e 38+42, e 42, e 36+42, e 42, e 38+42, e 42",
                "e 36+42, e 42, e 42, e 42, e 38+42, e 42", "h r, q r"}}}}},
        // One item per channel that plays, in the order of their first notes (1, 2, 10), at 96 per
        // quarter. Channel 2's program is a bass (33); channel 10's item is a drum track, though its
        // name carries no drum keyword. Its bass drums of a sixteenth last an eighth on a grid of
        // eighths (half a step rounds to 0, and a note sounds at least a step), then rest; after the
        // last one the bar is completed as an unfinished bar is.
        TFixtureCase{"mido-format0-96.mid",
                     240,
                     240,
                     {},
                     {"",
                      100,
                      {"4/4", "2/4"},
                      {"2.1=60"},
                      {{"Track 1", 6, 0, 1, {"q 64, q 65, q 67, q 69", "h 72"}},
                       {"Track 2", 4, 0, 2, {"h 40, h 45", "h 45"}},
                       {"Track 10", 6, 1, 10, {"e 36, q. r, e 36, q r, e r", "h r"}}}}}),
    [](const testing::TestParamInfo<TFixtureCase>& info) {
        std::string name = info.param.File;
        name = name.substr(0, name.find('.'));
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

// The export's score with a tie over a bar line, a chord and rests, and its second track made a drum
// track, then exported without its repeat and imported again.
class ExportImportRoundTripTest : public ExportFixture
{
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        UndoRedo = new cUndoRedo;
    }
    void TearDown() override
    {
        delete UndoRedo;
        UndoRedo = nullptr;
        ExportFixture::TearDown();
    }
};

TEST_F(ExportImportRoundTripTest, GivesBackTheBarsNotesTiesAndTempos)
{
    Config->ExportRepeats = false;
    // Lead, strings 1..3 tuned 64 59 55. Bar 1: the fixture's half E4, a quarter chord G3 + C4, a
    // quarter G4 tied to the half of bar 2; then A4 and a rest. Bar 3 in 3/4: the fixture's quarter
    // G#4 (where the tempo goes to 100), then a half A3.
    cAccord& chord = *AddBeat(dcQuarter, 1);
    Play(chord, 3, 0);
    Play(chord, 2, 1);
    Play(*AddBeat(dcQuarter, 1), 1, 3);
    Play(*Cell(2).FirstBeat, 1, 3, nkTied);
    Play(*AddBeat(dcQuarter, 2), 1, 5);
    AddBeat(dcQuarter, 2)->Status = btRest;
    Play(*AddBeat(dcHalf, 3), 3, 2);
    // Drums in bar 1 (a drum track's fret is the key): hi-hat on every quarter, with the bass drum
    // on the first and the snare on the third.
    bass->Name = "Drums";
    bass->Drum = 1;
    bass->Tuning.fill(0);
    bass->Channel = bass->EffectChannel = 10;
    CurrentScore->CellAt(1, 2)->DeleteAllBeats();
    const int drums[4][2] = {{42, 36}, {42, 0}, {42, 38}, {42, 0}};
    for (const auto& keys : drums) {
        cAccord& beat = *AddBeat(dcQuarter, 1, 2);
        for (int s = 0; s < 2 && keys[s] != 0; ++s)
            Play(beat, s + 1, keys[s]);
    }
    const std::string path = files.File("round.mid");
    ASSERT_TRUE(ExportMidiFile(path));

    CurrentScore->Modified = 0;
    TFMIDIImport window(nullptr);
    QuickImport(window, path, 60, 60);
    ExpectScore({"Song",
                 120,
                 {"4/4", "4/4", "3/4"},
                 {"3.1=100"},
                 {{"Lead", 6, 0, 1, {"h 64, q 55+60, q 67", "h ~67, q 69, q r", "q 68, h 57"}},
                  {"Drums", 6, 1, 10, {"q 36+42, q 42, q 38+42, q 42", "w r", "h r, q r"}}}});
    EXPECT_TRUE(Messages.empty());
}

} // namespace
