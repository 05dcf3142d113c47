// The MIDI import window: the list it makes of a file, the title, tempo and time signatures of step
// 1, the preview at the capture port, the quick import's track set-up and the window's own refusals.
// Every file is written byte by byte here.
#include "midi/DlgMIDIImport.h"
#include "midi/uMxMidiDef.h"
#include "platform/ui/SimulatedInput.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "score/uUndoRedo.h"
#include "tests/midi/ImportWindowFixture.h"
#include "tests/support/Translations.h"
#include "widgets/RzChkLst.h"

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// A variable-length quantity, as deltas are written.
std::string Vlq(uint32_t value)
{
    std::string bytes(1, char(value & 0x7F));
    while ((value >>= 7) != 0)
        bytes.insert(bytes.begin(), char(0x80 | (value & 0x7F)));
    return bytes;
}

std::string Big(uint32_t value, int count)
{
    std::string bytes;
    for (int i = count - 1; i >= 0; --i)
        bytes.push_back(char((value >> (8 * i)) & 0xFF));
    return bytes;
}

// One event: its delta, then its bytes as they stand in the file.
std::string Event(uint32_t delta, const std::string& bytes)
{
    return Vlq(delta) + bytes;
}

std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (const int v : values)
        bytes.push_back(char(v));
    return bytes;
}

std::string Meta(uint32_t delta, int type, const std::string& data)
{
    return Event(delta, Bytes({0xFF, type}) + Vlq(uint32_t(data.size())) + data);
}

std::string File(int format, int resolution, const std::vector<std::string>& tracks)
{
    std::string file = "MThd" + Big(6, 4) + Big(uint32_t(format), 2) + Big(uint32_t(tracks.size()), 2) +
                       Big(uint32_t(resolution), 2);
    for (const std::string& body : tracks) {
        const std::string ended = body + Bytes({0x00, 0xFF, 0x2F, 0x00});
        file += "MTrk" + Big(uint32_t(ended.size()), 4) + ended;
    }
    return file;
}

const std::string NoteTrack = Event(0, Bytes({0x90, 60, 100})) + Event(480, Bytes({0x80, 60, 0}));

class MidiImportDialogTest : public ImportWindowFixture
{
protected:
    // Writes the file and lists it in the window.
    bool Load(const std::string& bytes, const std::string& name = "song.mid")
    {
        window->FilePath = files.File(name);
        WriteTestFile(window->FilePath, bytes);
        return window->LoadTrackList();
    }
    std::vector<std::string> Items() const
    {
        std::vector<std::string> items;
        for (int i = 0; i < window->ListePistes->GetItemCount(); ++i)
            items.push_back(window->ListePistes->Items(i) +
                            (window->ListePistes->ItemChecked(i) ? "" : " (off)"));
        return items;
    }
    std::vector<std::string> Signatures() const
    {
        std::vector<std::string> signatures;
        for (const cMesure* bar = CurrentScore->FirstBar; bar; bar = bar->Next)
            signatures.push_back(std::to_string(bar->Numerator) + "/" + std::to_string(bar->Denominator));
        return signatures;
    }
};

TEST_F(MidiImportDialogTest, AFormatOneFileListsItsTracksAfterTheFirstByName)
{
    // Track names: plain, unnamed, Windows-1252 (0xE9 is é), UTF-8, and one past 40 characters.
    const std::string longName(45, 'x');
    ASSERT_TRUE(
        Load(File(1, 480,
                  {Meta(0, 0x03, "Song"), Meta(0, 0x03, "Lead") + NoteTrack, NoteTrack,
                   Meta(0, 0x03, "Caf\xE9"), Meta(0, 0x03, "Caf\xC3\xA9"), Meta(0, 0x03, longName)})));
    EXPECT_EQ(Items(), (std::vector<std::string>{"Lead", "Track 2", "Caf\xC3\xA9", "Caf\xC3\xA9",
                                                 std::string(40, 'x')}));
    EXPECT_EQ(window->TrackCount, 6);
    EXPECT_EQ(window->FileHandle, 0);

    // A file of its first track alone lists that track, with or without notes.
    ASSERT_TRUE(Load(File(1, 480, {Meta(0, 0x03, "Song") + NoteTrack})));
    EXPECT_EQ(Items(), std::vector<std::string>{"Song"});
    ASSERT_TRUE(Load(File(1, 480, {Meta(0, 0x51, Bytes({0x07, 0xA1, 0x20}))})));
    EXPECT_EQ(Items(), std::vector<std::string>{"Track 1"});
    EXPECT_TRUE(Messages.empty());
}

// A first track that plays notes is offered like the others, heard in the preview and imported.
TEST_F(MidiImportDialogTest, AFirstTrackThatPlaysIsListedHeardAndImported)
{
    // Track 0: the title, the tempo, then four quarters C D E F; track 1: four quarters G A B C; track
    // 2 unnamed, one quarter.
    std::string first = Meta(0, 0x03, "Song") + Meta(0, 0x51, Bytes({0x07, 0xA1, 0x20}));
    std::string second = Meta(0, 0x03, "Lead");
    for (const int key : {60, 62, 64, 65})
        first += Event(0, Bytes({0x90, key, 100})) + Event(480, Bytes({0x80, key, 0}));
    for (const int key : {67, 69, 71, 72})
        second += Event(0, Bytes({0x91, key, 100})) + Event(480, Bytes({0x81, key, 0}));
    ASSERT_TRUE(Load(File(1, 480, {first, second, NoteTrack})));
    EXPECT_EQ(Items(), (std::vector<std::string>{"Song", "Lead", "Track 3"}));

    window->ListePistes->SetItemChecked(1, false);
    window->ListePistes->SetItemChecked(2, false);
    window->BT_PlayClick();
    std::vector<int> heard;
    for (const MidiMessage& m : SentMessages()) {
        if ((m.Status & 0xF0) == 0x90)
            heard.push_back(m.Data1);
    }
    EXPECT_EQ(heard, (std::vector<int>{60, 62, 64, 65}));
    window->BT_StopClick();

    window->BT_CheckAllClick();
    window->VT_QuickImportClick();
    ASSERT_EQ(CurrentScore->TrackCount, 3);
    std::vector<std::string> tracks;
    for (const cPiste* track = CurrentScore->FirstTrack; track; track = track->Next) {
        std::string text = track->Name + ":";
        for (const cAccord* beat = track->FirstCell->FirstBeat; beat; beat = beat->Next) {
            for (const cNote* note = beat->FirstNote; note; note = note->Next) {
                if (note->Kind == nkNormal)
                    text += " " + std::to_string(track->Tuning[note->String] + note->Fret);
            }
        }
        tracks.push_back(text);
    }
    EXPECT_EQ(tracks, (std::vector<std::string>{"Song: 60 62 64 65", "Lead: 67 69 71 72", "Track 3: 60"}));
    EXPECT_TRUE(Messages.empty());
}

// Files keep their tempo map in any track: step 1 reads every track's, in time order, an event
// repeated by another track at its time counting once.
TEST_F(MidiImportDialogTest, StepOneTakesTheTemposAndSignaturesOfEveryTrack)
{
    for (int bar = 1; bar < 5; ++bar)
        CurrentScore->InsertBarAfter(CurrentScore->LastBar());
    // Bars of 3/4 last 1440 at 480. Track 1: 72 bpm (833,333 us) and 3/4 at 0, 90 bpm (666,667 us)
    // at 1440. Track 2: 6/8 at 2880 (bar 3), and 72 bpm and 3/4 again at 0.
    const std::string tempo72 = Bytes({0x0C, 0xB7, 0x35});
    const std::string threeFour = Bytes({3, 2, 24, 8});
    ASSERT_TRUE(Load(File(1, 480,
                          {Meta(0, 0x03, "Song"),
                           Meta(0, 0x03, "Lead") + Meta(0, 0x51, tempo72) + Meta(0, 0x58, threeFour) +
                               Meta(1440, 0x51, Bytes({0x0A, 0x2C, 0x2B})) + NoteTrack,
                           Meta(0, 0x03, "Bass") + Meta(0, 0x58, threeFour) + Meta(0, 0x51, tempo72) +
                               Meta(2880, 0x58, Bytes({6, 3, 24, 8})) + NoteTrack})));
    window->BT_TimeSignatureMapClick();

    EXPECT_EQ(CurrentScore->Tempo, 72);
    EXPECT_EQ(Signatures(), (std::vector<std::string>{"3/4", "3/4", "6/8", "6/8", "6/8"}));
    // 90 bpm as the tempo bytes of 666,666 us: 10 x 65,536 + 44 x 256 + 42.
    std::vector<std::vector<double>> tempos;
    for (const cEvtPile* e = window->TempoList->First; e; e = e->Next)
        tempos.push_back({double(e->Data1), double(e->Data2), double(e->Data3), e->Time});
    EXPECT_EQ(tempos, (std::vector<std::vector<double>>{{10, 44, 42, 1440}}));
}

TEST_F(MidiImportDialogTest, AFormatZeroFileListsTheChannelsThatPlayInTheOrderOfTheirFirstNote)
{
    // Channel 5 only stops notes; 3 plays first, then 1, 3 again, and 7 with velocity 0.
    ASSERT_TRUE(Load(File(0, 96,
                          {Event(0, Bytes({0x84, 40, 0})) + Event(0, Bytes({0x92, 60, 90})) +
                           Event(10, Bytes({0x90, 62, 90})) + Event(10, Bytes({0x92, 64, 90})) +
                           Event(10, Bytes({0x96, 65, 0}))})));
    EXPECT_EQ(Items(), (std::vector<std::string>{"Track 3", "Track 1", "Track 7"}));
    EXPECT_EQ(window->TrackCount, 3);
    EXPECT_EQ((std::vector<int>{window->ItemChannels[1], window->ItemChannels[2], window->ItemChannels[3]}),
              (std::vector<int>{3, 1, 7}));
}

TEST_F(MidiImportDialogTest, WithoutTheWordForTrackUnnamedTracksAreListedByTheirNumber)
{
    RemoveTranslation("Gene-Piste");
    ASSERT_TRUE(Load(File(1, 480, {Meta(0, 0x03, "Song"), Meta(0, 0x03, "Lead") + NoteTrack, NoteTrack})));
    EXPECT_EQ(Items(), (std::vector<std::string>{"Lead", "2"}));
    ASSERT_TRUE(Load(File(0, 96, {Event(0, Bytes({0x92, 60, 90})) + Event(10, Bytes({0x90, 62, 90}))})));
    EXPECT_EQ(Items(), (std::vector<std::string>{"3", "1"}));
}

TEST_F(MidiImportDialogTest, AFileThatCannotBeListedIsReportedAndListsNothing)
{
    ASSERT_TRUE(Load(File(1, 480, {Meta(0, 0x03, "Song"), Meta(0, 0x03, "Lead")})));
    // Format 2 is named by its number; damage and a missing file are not recognised.
    EXPECT_FALSE(Load(File(2, 480, {NoteTrack})));
    EXPECT_TRUE(Items().empty());
    EXPECT_FALSE(Load("MThd" + Big(6, 4) + Big(0, 2) + Big(1, 2) + Big(480, 2) + "MTrk" + Big(400, 4)));
    window->FilePath = files.File("missing.mid");
    EXPECT_FALSE(window->LoadTrackList());
    // Each names the file under its text.
    const std::string song = files.File("song.mid");
    EXPECT_EQ(Messages, (std::vector<std::string>{"The MIDI format 2 is not supported.\n" + song,
                                                  "Fichier-MIDINonReconnu\n" + song,
                                                  "Fichier-MIDINonReconnu\n" + window->FilePath}));
}

TEST_F(MidiImportDialogTest, AFileDamagedAfterItWasListedIsReportedByEachStepAndChangesNothing)
{
    const std::string good = File(
        1, 480,
        {Meta(0, 0x03, "Song") + Meta(0, 0x58, Bytes({3, 2, 24, 8})), Meta(0, 0x03, "Lead") + NoteTrack});
    struct Damage
    {
        const char* Name;
        std::string Bytes;
        const char* Message;
    };
    const Damage damages[] = {
        {"cut in its header", good.substr(0, 11), "Fichier-MIDINonReconnu"},
        {"cut in its last track", good.substr(0, good.size() - 6), "Fichier-MIDINonReconnu"},
        // The second track's length is right, but its note-on lacks its velocity.
        {"an event cut by its chunk's end",
         good.substr(0, good.find("MTrk", 22)) + "MTrk" + Big(3, 4) + Bytes({0x00, 0x90, 60}),
         "Fichier-MIDINonReconnu"},
        {"format 2", File(2, 480, {NoteTrack}), "The MIDI format 2 is not supported."},
    };
    CurrentScore->Informations->Title = "Mine";
    CurrentScore->FirstTrack->Name = "Mine";
    for (const Damage& damage : damages) {
        ASSERT_TRUE(Load(good)) << damage.Name;
        WriteTestFile(window->FilePath, damage.Bytes);
        Messages.clear();
        window->BT_TimeSignatureMapClick();
        window->BT_ImportClick();
        window->BT_PlayClick();
        const cPartition* score = CurrentScore;
        window->VT_QuickImportClick();
        EXPECT_EQ(CurrentScore, score) << damage.Name;
        EXPECT_FALSE(window->LoadTrackList()) << damage.Name;
        EXPECT_EQ(Messages, std::vector<std::string>(5, damage.Message + ("\n" + window->FilePath)))
            << damage.Name;
        EXPECT_TRUE(Items().empty()) << damage.Name;
        EXPECT_EQ(window->FileHandle, 0) << damage.Name;
        EXPECT_EQ(Midi->FilePreview, 0) << damage.Name;
        EXPECT_EQ(CurrentScore->Informations->Title, "Mine") << damage.Name;
        EXPECT_EQ(CurrentScore->FirstTrack->Name, "Mine") << damage.Name;
        EXPECT_EQ(Signatures(), std::vector<std::string>{"4/4"}) << damage.Name;
        EXPECT_EQ(CurrentScore->Modified, 0) << damage.Name;
    }
}

TEST_F(MidiImportDialogTest, StepOneTakesTheTitleTheFirstTempoAndTheTimeSignaturesOfTrackZero)
{
    for (int bar = 1; bar < 7; ++bar)
        CurrentScore->InsertBarAfter(CurrentScore->LastBar());
    // At 96 per quarter one file tick is 5 ticks of 480. Bars of 3/4 last 1440, of 6/8 1440.
    //  tick 0: 3/4 (bar 1); 576 (2880): 6/8 (bar 3); 866 (4330): 2/2, which lands on bar 5 at 5760.
    //  Left out: 0/4 (which would never be reached), 5/64 and 33/4.
    const std::string tempoMap =
        Meta(0, 0x03, "Blue Night") + Meta(0, 0x51, Bytes({0x07, 0xA1, 0x20})) +
        Meta(0, 0x58, Bytes({3, 2, 24, 8})) + Meta(576, 0x58, Bytes({6, 3, 24, 8})) +
        Meta(0, 0x51, Bytes({0x06, 0x1A, 0x80})) + Meta(290, 0x58, Bytes({2, 1, 24, 8})) +
        Meta(10, 0x51, Bytes({0x07, 0xA1, 0x21})) + Meta(100, 0x58, Bytes({0, 2, 24, 8})) +
        Meta(0, 0x58, Bytes({5, 6, 24, 8})) + Meta(0, 0x58, Bytes({33, 2, 24, 8}));
    ASSERT_TRUE(Load(File(1, 96, {tempoMap, Meta(0, 0x03, "Lead") + NoteTrack})));
    window->BT_TimeSignatureMapClick();

    EXPECT_EQ(CurrentScore->Informations->Title, "Blue Night");
    EXPECT_EQ(Signatures(), (std::vector<std::string>{"3/4", "3/4", "6/8", "6/8", "2/2", "2/2", "2/2"}));
    // 500000 us is 120; the later tempos wait in the list as bytes: 150 at 2880, and 500001 us, which
    // is 119.9998, read as 120 (500000 us) at file tick 876, 4380.
    EXPECT_EQ(CurrentScore->Tempo, 120);
    std::vector<std::vector<double>> tempos;
    for (const cEvtPile* e = window->TempoList->First; e; e = e->Next)
        tempos.push_back({double(e->Status), double(e->Data1), double(e->Data2), double(e->Data3), e->Time});
    EXPECT_EQ(tempos,
              (std::vector<std::vector<double>>{{0, 0x06, 0x1A, 0x80, 2880}, {0, 0x07, 0xA1, 0x20, 4380}}));
    EXPECT_TRUE(Messages.empty());
}

TEST_F(MidiImportDialogTest, StepOneAppendsBarsThatInheritTheSignatureAndStopsAtTheBarLimit)
{
    // One bar at first; 3/4 from 2880 lands on bar 3, the first to start at or after it (3840), and
    // the bar appended on the way keeps 4/4.
    ASSERT_TRUE(Load(File(1, 480, {Meta(2880, 0x58, Bytes({3, 2, 24, 8})), NoteTrack})));
    window->BT_TimeSignatureMapClick();
    EXPECT_EQ(Signatures(), (std::vector<std::string>{"4/4", "4/4", "3/4"}));

    // Far past 2048 bars of 3/4: the score stops at its limit and says so.
    ASSERT_TRUE(Load(
        File(1, 480,
             {Meta(0, 0x58, Bytes({3, 2, 24, 8})) + Meta(4000000, 0x58, Bytes({4, 2, 24, 8})), NoteTrack})));
    window->BT_TimeSignatureMapClick();
    EXPECT_EQ(CurrentScore->BarCount, 2048);
    EXPECT_EQ(Signatures().back(), "3/4");
    EXPECT_EQ(Messages, (std::vector<std::string>{"Gene-MaxMesures 2048"}));
}

TEST_F(MidiImportDialogTest, AnEmptyTitleBecomesTheFileNameAndNoTitleLeavesTheScoresOwn)
{
    CurrentScore->Informations->Title = "Kept";
    ASSERT_TRUE(Load(File(1, 480, {Meta(0, 0x51, Bytes({0x07, 0xA1, 0x20})), NoteTrack}), "first.mid"));
    window->BT_TimeSignatureMapClick();
    EXPECT_EQ(CurrentScore->Informations->Title, "Kept");

    // The file's name without its extension, whichever it is, and with its first letter upper-cased.
    const std::pair<const char*, const char*> names[] = {
        {"\xC3\xA9t\xC3\xA9 song.mid", "\xC3\x89t\xC3\xA9 song"},
        {"b.midi", "B"},
        {"LOUD.MID", "LOUD"},
        {"two.parts.mid", "Two.parts"},
        {"noext", "Noext"},
    };
    for (const auto& [name, title] : names) {
        ASSERT_TRUE(Load(File(1, 480, {Meta(0, 0x03, ""), NoteTrack}), name));
        window->BT_TimeSignatureMapClick();
        EXPECT_EQ(CurrentScore->Informations->Title, title) << name;
    }
}

TEST_F(MidiImportDialogTest, ThePreviewPlaysTheCheckedItemsOnPortOneInTheirOwnChannelsWithoutReverb)
{
    // 1000 us a quarter plays the file in a few milliseconds.
    ASSERT_TRUE(
        Load(File(1, 240,
                  {Meta(0, 0x51, Bytes({0x00, 0x03, 0xE8})),
                   Meta(0, 0x03, "A") + Event(0, Bytes({0x91, 60, 100})) + Event(240, Bytes({0x81, 60, 0})),
                   Meta(0, 0x03, "B") + Event(120, Bytes({0x94, 64, 90})) + Event(240, Bytes({0x84, 64, 0})),
                   Meta(0, 0x03, "C") + Event(0, Bytes({0x95, 67, 80}))})));
    window->ListePistes->SetItemChecked(2, false);
    window->BT_PlayClick();
    EXPECT_EQ(window->FileHandle, 0);

    std::vector<std::vector<int>> notes;
    std::set<int> reverbOff;
    for (const MidiMessage& m : SentMessages()) {
        const int kind = m.Status & 0xF0;
        if (kind == 0x80 || kind == 0x90)
            notes.push_back({m.Status, m.Data1, int(m.Tick)});
        if (kind == 0xB0 && m.Data1 == 91 && m.Data2 == 0)
            reverbOff.insert(m.Status & 0x0F);
    }
    // At 240 per quarter, file tick 120 is 240 of 480.
    EXPECT_EQ(notes, (std::vector<std::vector<int>>{
                         {0x91, 60, 0}, {0x94, 64, 240}, {0x81, 60, 480}, {0x84, 64, 720}}));
    EXPECT_EQ(reverbOff.size(), 16u);
}

TEST_F(MidiImportDialogTest, NothingCheckedIsSaidAndChangesNothing)
{
    ASSERT_TRUE(Load(File(1, 480, {Meta(0, 0x03, "Song"), Meta(0, 0x03, "Lead") + NoteTrack})));
    window->BT_UnCkeckAllClick();
    const cPartition* score = CurrentScore;
    window->BT_PlayClick();
    window->BT_ImportClick();
    window->VT_QuickImportClick();
    EXPECT_EQ(Messages, std::vector<std::string>(3, "No track is selected."));
    EXPECT_EQ(CurrentScore, score);
    EXPECT_EQ(Midi->FilePreview, 0);
    EXPECT_EQ(CurrentScore->Informations->Title, "");
}

TEST_F(MidiImportDialogTest, CancellingTheSaveQuestionLeavesTheScoreAsItWas)
{
    ASSERT_TRUE(Load(File(1, 480, {Meta(0, 0x03, "Song"), Meta(0, 0x03, "Bass") + NoteTrack})));
    CurrentScore->Modified = 1;
    CurrentScore->Pristine = 0;
    CurrentScore->FirstTrack->Name = "Mine";
    const cPartition* score = CurrentScore;
    Answer = mrCancel;
    window->VT_QuickImportClick();
    EXPECT_EQ(CurrentScore, score);
    EXPECT_EQ(CurrentScore->FirstTrack->Name, "Mine");
    EXPECT_EQ(CurrentScore->FirstTrack->StringCount, 6);
    EXPECT_EQ(CurrentScore->Informations->Title, "");
}

TEST_F(MidiImportDialogTest, AQuickImportStartsAFreshUndoRingOnTheImportedScore)
{
    ASSERT_TRUE(Load(File(1, 480, {Meta(0, 0x03, "Song"), Meta(0, 0x03, "Lead") + NoteTrack})));
    UndoRedo->Restart();
    UndoRedo->PushSnapshot(true);
    ASSERT_TRUE(UndoRedo->CanUndo());
    window->VT_QuickImportClick();
    ASSERT_EQ(CurrentScore->Informations->Title, "Song");
    EXPECT_FALSE(UndoRedo->CanUndo());
    EXPECT_EQ(UndoRedo->Count, 1);
}

struct QuickTrack
{
    const char* name;
    int drum;
    int strings;
    std::vector<int> tuning; // strings 1..7
    int colour;
    int banjo;
};

class QuickImportKeywordTest : public MidiImportDialogTest, public testing::WithParamInterface<QuickTrack>
{
};

// One item: the new score's first track takes the set-up its name asks for.
TEST_P(QuickImportKeywordTest, TheItemsNameSetsUpTheTrack)
{
    const QuickTrack& expected = GetParam();
    ASSERT_TRUE(Load(File(1, 480, {Meta(0, 0x03, "Song"), Meta(0, 0x03, expected.name) + NoteTrack})));
    window->VT_QuickImportClick();
    const cPiste& track = *CurrentScore->FirstTrack;
    EXPECT_EQ(CurrentScore->TrackCount, 1);
    EXPECT_EQ(CurrentScore->Informations->Title, "Song");
    EXPECT_EQ(track.Drum, expected.drum);
    EXPECT_EQ(track.StringCount, expected.strings);
    EXPECT_EQ(std::vector<int>(track.Tuning.begin() + 1, track.Tuning.end()), expected.tuning);
    EXPECT_EQ(track.Colour, expected.colour);
    EXPECT_EQ(track.Banjo5, expected.banjo);
    EXPECT_EQ(track.Port, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Keywords, QuickImportKeywordTest,
    testing::Values(
        // "DRUM" first sets every tuning to 0; "BASS" then gives four strings and keeps the rest.
        QuickTrack{"Bass Drum", 0, 4, {43, 38, 33, 28, 0, 0, 0}, 0x00FFFF, 0},
        QuickTrack{"Banjo", 0, 5, {62, 59, 55, 50, 67, 40, -1}, 0x0000FF, 0},
        QuickTrack{"Percussion kit", 1, 6, {0, 0, 0, 0, 0, 0, 0}, 0xFF0000, 0},
        QuickTrack{"Piano", 0, 6, {64, 59, 55, 50, 45, 40, -1}, 255, 0}),
    [](const testing::TestParamInfo<QuickTrack>& info) { return std::to_string(info.index); });

TEST_F(MidiImportDialogTest, AQuickImportGivesADrumTrackChannelTenAndOthersAFreeChannel)
{
    ASSERT_TRUE(Load(File(
        1, 480,
        {Meta(0, 0x03, "Song"), Meta(0, 0x03, "Batterie") + NoteTrack, Meta(0, 0x03, "Piano") + NoteTrack})));
    window->ListePistes->SetItemChecked(1, false);
    window->VT_QuickImportClick();
    EXPECT_EQ(CurrentScore->FirstTrack->Channel, 10);
    EXPECT_EQ(CurrentScore->FirstTrack->EffectChannel, 10);

    // Without a keyword the track starts with no channel, so the first free one is 1, and with two
    // channels per track the next free one carries the effects.
    window->ListePistes->SetItemChecked(0, false);
    window->ListePistes->SetItemChecked(1, true);
    window->CB_TwoChannels->SetChecked(true);
    window->VT_QuickImportClick();
    EXPECT_EQ(CurrentScore->FirstTrack->Name, "Piano");
    EXPECT_EQ(CurrentScore->FirstTrack->Channel, 1);
    EXPECT_EQ(CurrentScore->FirstTrack->EffectChannel, 2);
}

// What a track plays sets it up where its name tells nothing, or where its name is plainly wrong.
TEST_F(MidiImportDialogTest, AQuickImportSetsUpATrackFromWhatItPlays)
{
    const auto notes = [](int channel, std::initializer_list<int> keys, int program = -1) {
        std::string bytes = program < 0 ? "" : Event(0, Bytes({0xC0 + channel - 1, program}));
        for (const int key : keys)
            bytes += Event(0, Bytes({0x90 + channel - 1, key, 100})) +
                     Event(480, Bytes({0x80 + channel - 1, key, 0}));
        return bytes;
    };
    struct Case
    {
        const char* Name;
        std::string Track;
        int Drum;
        int Strings;
        int Channel;
        std::vector<std::string> Said;
    };
    const Case cases[] = {
        // Kick and snare on channel 10 alone: drums, on channel 10, whatever the name says.
        {"Piano", notes(10, {36, 38}), 1, 6, 10, {}},
        {"Bass Drum", notes(10, {36}), 1, 6, 10, {}},
        // Channel 10 and another: no drum part.
        {"Piano", notes(10, {60}) + notes(1, {62}), 0, 6, 1, {}},
        // Two of three below the guitar's low E (40): a bass, which plays them all.
        {"Lead", notes(1, {28, 33, 43}), 0, 4, 1, {}},
        // Half below is not mostly: a guitar, which leaves the low D out.
        {"Lead", notes(1, {38, 50}), 0, 6, 1, {"Below: 1"}},
        {"Piano", notes(1, {38, 76, 80}), 0, 6, 1, {"Below: 1"}},
        // A bass program makes a bass, even of notes above its reach (67 at the 24th fret).
        {"Lead", notes(1, {45, 52}, 33), 0, 4, 1, {}},
        {"Lead", notes(1, {45, 76}, 33), 0, 4, 1, {"Above: 1"}},
        // A guitar in drop D, its name and its program (29) both saying guitar, and a guitar's name
        // with a low B, or in German: guitars, leaving out the notes below their low E.
        {"Rhythm Guitar", notes(1, {38, 50, 38, 57, 62}, 29), 0, 6, 1, {"Below: 2"}},
        {"Distortion Guitar", notes(1, {35, 47, 52}), 0, 6, 1, {"Below: 1"}},
        {"Gitarre", notes(1, {33, 35, 52}), 0, 6, 1, {"Below: 2"}},
        // A guitar program, nylon (24) to harmonics (31), keeps a guitar under any name, however low
        // it plays; the programs either side of them do not.
        {"Lead", notes(1, {35, 38, 39, 52}, 24), 0, 6, 1, {"Below: 3"}},
        {"Lead", notes(1, {35, 38, 39, 52}, 30), 0, 6, 1, {"Below: 3"}},
        {"Lead", notes(1, {35, 38, 39, 52}, 31), 0, 6, 1, {"Below: 3"}},
        {"Lead", notes(1, {35, 38, 39, 52}, 23), 0, 4, 1, {}},
        // The same notes without a program are mostly below the guitar: a bass.
        {"Lead", notes(1, {35, 38, 39, 52}), 0, 4, 1, {}},
        // A name that asks for an instrument keeps it (and its channels, not looked at here).
        {"Banjo", notes(1, {28}), 0, 5, 0, {"Below: 1"}},
        {"Bass Guitar", notes(1, {28, 40}, 27), 0, 4, 0, {}},
    };
    SetTranslation("MidiImp-NotesSousCordes", "Below: #1");
    SetTranslation("MidiImp-NotesAuDelaManche", "Above: #1");
    for (const Case& c : cases) {
        ASSERT_TRUE(Load(File(1, 480, {Meta(0, 0x03, "Song"), Meta(0, 0x03, c.Name) + c.Track})));
        Messages.clear();
        CurrentScore->Modified = 0;
        window->VT_QuickImportClick();
        const cPiste& track = *CurrentScore->FirstTrack;
        EXPECT_EQ(track.Drum, c.Drum) << c.Name << " " << &c - cases;
        EXPECT_EQ(track.StringCount, c.Strings) << c.Name << " " << &c - cases;
        if (c.Channel != 0) {
            EXPECT_EQ(track.Channel, c.Channel) << c.Name << " " << &c - cases;
        }
        EXPECT_EQ(Messages, c.Said) << c.Name << " " << &c - cases;
    }
    // The drums keep their kicks and snares.
    ASSERT_TRUE(Load(File(1, 480, {Meta(0, 0x03, "Song"), Meta(0, 0x03, "Kit") + notes(10, {36, 38})})));
    window->VT_QuickImportClick();
    EXPECT_EQ(CurrentScore->FirstTrack->FirstCell->FirstBeat->NoteAt(1).Fret, 36);
    EXPECT_EQ(CurrentScore->FirstTrack->FirstCell->FirstBeat->Next->NoteAt(1).Fret, 38);
}

// However many tracks meet a limit or leave notes out, the import says each thing once, at its end.
TEST_F(MidiImportDialogTest, AQuickImportSaysEachLimitOnceAtItsEnd)
{
    SetTranslation("MidiImp-NotesSousCordes", "Left out: #1");
    // Each track holds a note below every string of a guitar and of a bass (20), then one note as
    // long as 2050 whole bars.
    const std::string track = Event(0, Bytes({0x90, 20, 100})) + Event(0, Bytes({0x90, 41, 100})) +
                              Event(480, Bytes({0x80, 20, 0})) + Event(0, Bytes({0x80, 41, 0})) +
                              Event(0, Bytes({0x90, 60, 100})) + Event(2050 * 1920, Bytes({0x80, 60, 0}));
    ASSERT_TRUE(
        Load(File(1, 480,
                  {Meta(0, 0x03, "Song") + Meta(2050 * 1920, 0x58, Bytes({3, 2, 24, 8})),
                   Meta(0, 0x03, "A") + track, Meta(0, 0x03, "B") + track, Meta(0, 0x03, "C") + track})));
    window->VT_QuickImportClick();
    EXPECT_EQ(CurrentScore->TrackCount, 3);
    EXPECT_EQ(CurrentScore->BarCount, 2048);
    EXPECT_EQ(Messages, (std::vector<std::string>{"Gene-MaxMesures 2048", "Left out: 3"}));
}

// The limit one track met is said even when the tracks after it meet none.
TEST_F(MidiImportDialogTest, AQuickImportSaysTheBarLimitOnlyItsFirstTrackMet)
{
    // Track A holds one note as long as 2050 whole bars, track B a quarter.
    const std::string longNote = Event(0, Bytes({0x90, 60, 100})) + Event(2050 * 1920, Bytes({0x80, 60, 0}));
    ASSERT_TRUE(Load(File(
        1, 480, {Meta(0, 0x03, "Song"), Meta(0, 0x03, "A") + longNote, Meta(0, 0x03, "B") + NoteTrack})));
    window->VT_QuickImportClick();
    EXPECT_EQ(CurrentScore->TrackCount, 2);
    EXPECT_EQ(CurrentScore->BarCount, 2048);
    EXPECT_EQ(Messages, std::vector<std::string>{"Gene-MaxMesures 2048"});
}

TEST_F(MidiImportDialogTest, AQuickImportPutsATempoChangeOnTheBeatOfWhicheverTrackHasOneThere)
{
    // At 480 per quarter: track 1 holds one whole note, track 2 four quarters. 150 per minute
    // (0x061A80) at 960, in the middle of track 1's note, goes to track 2's third beat, which only
    // exists once both tracks are made.
    const std::string tempoMap =
        Meta(0, 0x51, Bytes({0x07, 0xA1, 0x20})) + Meta(960, 0x51, Bytes({0x06, 0x1A, 0x80}));
    std::string quarters = Meta(0, 0x03, "Rhythm Guitar");
    for (int n = 0; n < 4; ++n)
        quarters += Event(0, Bytes({0x90, 64, 100})) + Event(480, Bytes({0x80, 64, 0}));
    ASSERT_TRUE(Load(File(
        1, 480,
        {tempoMap,
         Meta(0, 0x03, "Lead Guitar") + Event(0, Bytes({0x90, 60, 100})) + Event(1920, Bytes({0x80, 60, 0})),
         quarters})));
    window->VT_QuickImportClick();
    ASSERT_EQ(CurrentScore->TrackCount, 2);
    EXPECT_EQ(CurrentScore->Tempo, 120);
    EXPECT_FALSE(CurrentScore->CellAt(1, 1)->FirstBeat->MixEvent());
    const cAccord* third = CurrentScore->CellAt(1, 2)->Beats[3];
    ASSERT_TRUE(third->MixEvent());
    EXPECT_EQ(third->MixEvent()->Tempo, 150);
    EXPECT_FALSE(window->TempoList->First);
}

TEST_F(MidiImportDialogTest, StepThreeMarksTheScoreChangedAndUnchecksTheItems)
{
    ASSERT_TRUE(Load(File(
        1, 480, {Meta(0, 0x03, "Song"), Meta(0, 0x03, "A") + NoteTrack, Meta(0, 0x03, "B") + NoteTrack})));
    CurrentScore->Modified = 0;
    window->BT_ImportClick();
    EXPECT_EQ(Items(), (std::vector<std::string>{"A (off)", "B (off)"}));
    EXPECT_EQ(CurrentScore->Modified, 1);
    EXPECT_EQ(CurrentScore->NoDraw, 0);
    EXPECT_EQ(window->FileHandle, 0);
}

TEST_F(MidiImportDialogTest, ReduceThenExpandLeavesTheWindowTwoPixelsLargerEachWay)
{
    EXPECT_EQ(std::vector<int>({window->ClientWidth(), window->ClientHeight()}),
              std::vector<int>({500, 332}));
    window->BT_ReduceClick();
    EXPECT_EQ(std::vector<int>({window->ClientWidth(), window->ClientHeight()}), std::vector<int>({100, 30}));
    EXPECT_TRUE(window->Panel_Hide->Visible());
    window->BT_ExpandClick();
    EXPECT_EQ(std::vector<int>({window->ClientWidth(), window->ClientHeight()}),
              std::vector<int>({502, 334}));
    EXPECT_FALSE(window->Panel_Hide->Visible());
}

TEST_F(MidiImportDialogTest, AClickOnANotePictureChecksItsGridChoice)
{
    const struct
    {
        TImage* picture;
        TRadioButton* choice;
        TRadioButton* formerly; // checked by default, in the same group
    } cases[] = {
        {window->Image5, window->CQuantizeP2, window->CQuantizeP8},
        {window->Image3, window->CQuantizeP4, window->CQuantizeP8},
        {window->Image1, window->CQuantizeP16, window->CQuantizeP8},
        {window->Image12, window->CQuantizeD2, window->CQuantizeD8},
        {window->Image11, window->CQuantizeD4, window->CQuantizeD8},
        {window->Image9, window->CQuantizeD16, window->CQuantizeD8},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        cases[i].formerly->SetChecked(true);
        SimulateClick(*cases[i].picture, Point(8, 8));
        EXPECT_TRUE(cases[i].choice->Checked()) << "case " << i;
        EXPECT_FALSE(cases[i].formerly->Checked()) << "case " << i;
    }
    // The eighths' pictures bring the default back after another choice.
    SimulateClick(*window->Image2, Point(8, 8));
    SimulateClick(*window->Image10, Point(8, 8));
    EXPECT_TRUE(window->CQuantizeP8->Checked());
    EXPECT_TRUE(window->CQuantizeD8->Checked());
    EXPECT_FALSE(window->CQuantizeP16->Checked());
    EXPECT_FALSE(window->CQuantizeD16->Checked());
}

TEST_F(MidiImportDialogTest, TheNotePicturesShowANoteOnTheButtonFace)
{
    for (TImage* picture : {window->Image5, window->Image3, window->Image2, window->Image1, window->Image12,
                            window->Image11, window->Image10, window->Image9}) {
        // The corners of a note picture are clear: the dialog's own face shows there.
        EXPECT_EQ(ShownPixel(*picture, Point(0, 0)), ColorToRGB(clBtnFace));
        EXPECT_EQ(ShownPixel(*picture, Point(15, 15)), ColorToRGB(clBtnFace));
        bool inked = false;
        for (int x = 0; x < 16 && !inked; ++x)
            for (int y = 0; y < 16 && !inked; ++y)
                inked = ShownPixel(*picture, Point(x, y)) != ColorToRGB(clBtnFace);
        EXPECT_TRUE(inked);
    }
}

// Every control of the parent lies inside it and clear of the others, so no text runs off the
// window or under another control.
void ExpectLaidOutApart(TWinControl& parent, int width, int height)
{
    std::vector<TControl*> shown;
    for (int i = 0; i < parent.ControlCount(); ++i)
        if (parent.Controls(i)->Visible())
            shown.push_back(parent.Controls(i));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const TControl& a = *shown[i];
        EXPECT_TRUE(a.Left() >= 0 && a.Top() >= 0 && a.Left() + a.Width() <= width &&
                    a.Top() + a.Height() <= height)
            << a.Caption() << " at " << a.Left() << "," << a.Top() << " " << a.Width() << "x" << a.Height();
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const TControl& b = *shown[j];
            const bool apart = a.Left() + a.Width() <= b.Left() || b.Left() + b.Width() <= a.Left() ||
                               a.Top() + a.Height() <= b.Top() || b.Top() + b.Height() <= a.Top();
            EXPECT_TRUE(apart) << '"' << a.Caption() << '"' << " overlaps " << '"' << b.Caption() << '"';
        }
        if (auto* group = dynamic_cast<TGroupBox*>(shown[i]))
            ExpectLaidOutApart(*group, group->Width(), group->Height());
    }
}

TEST_F(MidiImportDialogTest, WithTheEnglishTextsEveryControlFitsTheWindowApartFromTheOthers)
{
    std::ifstream patch(FRETSCRIPT_SOURCE_DIR "/resources/fsl/English.fsl");
    ASSERT_TRUE(patch);
    std::vector<std::string> lines;
    for (std::string line; std::getline(patch, line);)
        lines.push_back(line.substr(0, line.find_last_not_of('\r') + 1));
    UsePatch({lines});
    window = std::make_unique<TFMIDIImport>(nullptr);
    UsePatch({});

    EXPECT_EQ(window->RzLabel_QuickImpDetail->Caption(),
              "Makes a new score with one track per selected item. The current score is closed first.");
    EXPECT_EQ(window->RzLabel_Step3->Caption(), "3. Import the Selected Track(s) on the Current Track.");
    // The step texts and the long detail wrap onto more lines instead of running on.
    EXPECT_GT(window->RzLabel_QuickImpDetail->Height(), 2 * 13);
    EXPECT_GT(window->RzLabel_Step3->Height(), 13);
    ExpectLaidOutApart(*window, 500, 332);

    // The list's buttons are pictures that say what they do in their hints.
    const struct
    {
        TSpeedButton* button;
        const char* hint;
    } buttons[] = {
        {window->BT_CheckAll, "Select all tracks"},    {window->BT_UnCkeckAll, "Unselect all tracks"},
        {window->BT_Play, "Play the selected tracks"}, {window->BT_Stop, "Stop"},
        {window->BT_Ouvrir, "Open another file..."},
    };
    for (const auto& b : buttons) {
        EXPECT_EQ(b.button->Hint(), b.hint);
        EXPECT_EQ(b.button->Caption(), "") << b.hint;
        EXPECT_EQ(b.button->Glyph().Width(), 16) << b.hint;
    }
}

TEST_F(MidiImportDialogTest, TheImportActionKeepsOneWindowAndFreesItWhenNothingIsListed)
{
    window.reset();
    TOpenDialog dialog(nullptr);
    std::string chosen;
    int asked = 0;
    SetOpenDialogResponder([&](TOpenDialog& d) {
        ++asked;
        d.FileName = chosen;
        return !chosen.empty();
    });
    RunMidiImport(dialog);
    EXPECT_EQ(MIDIImport, nullptr);

    chosen = files.File("two.mid");
    WriteTestFile(chosen, File(2, 480, {NoteTrack}));
    RunMidiImport(dialog);
    EXPECT_EQ(MIDIImport, nullptr);

    chosen = files.File("one.mid");
    WriteTestFile(chosen, File(1, 480, {Meta(0, 0x03, "Song"), Meta(0, 0x03, "Lead") + NoteTrack}));
    RunMidiImport(dialog);
    ASSERT_NE(MIDIImport, nullptr);
    EXPECT_EQ(MIDIImport->Caption(), "Fichier-ImportMIDI - " + chosen);
    EXPECT_TRUE(MIDIImport->Visible());
    TFMIDIImport* const shown = MIDIImport;
    RunMidiImport(dialog);
    EXPECT_EQ(MIDIImport, shown);
    EXPECT_EQ(asked, 3);
    delete MIDIImport;
    EXPECT_EQ(MIDIImport, nullptr);
}

} // namespace
