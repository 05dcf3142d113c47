// Transposition and the re-fingering of a bar range: pitches moved and placed on strings again, a
// pitch no string can play turning its beat into a rest, drum tracks and bars outside the range left
// alone; and the transposition dialog's choices and texts.
#include "EntryFixture.h"
#include "dialogs/DlgTransposition.h"
#include "platform/ui/DrawText.h"
#include "score/uMesure.h"
#include "shell/uTraduction.h"
#include "tools/uTools.h"

#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

class TranspositionTest : public EntryFixture
{
protected:
    cPiste& Track(int n) { return *Score().Tracks[n]; }

    // Refills a cell with one quarter playing the fret on the string.
    void SetNote(int bar, int track, int string, int fret)
    {
        cMesure::ClearCell(Score().CellAt(bar, track));
        Play(*AddBeat(bar, track, 0, btNotes), string, fret);
        Score().CellAt(bar, track)->UpdateCompleteness();
    }

    // The pitches of the normal notes of beat 1 of a cell, from string 1 down.
    std::vector<int> Pitches(int bar, int track)
    {
        std::vector<int> pitches;
        const cPiste& t = Track(track);
        for (const cNote* n = BeatAt(bar, track, 1).FirstNote; n; n = n->Next) {
            if (n->Kind == nkNormal) {
                pitches.push_back(t.Tuning[n->String] + n->Fret);
            }
        }
        return pitches;
    }

    // Answers the dialog with the item of the semitones and the all-tracks box.
    void Transpose(int semitones, bool allTracks, TModalResult result = mrOk)
    {
        Answer<TFTransposition>([=](TFTransposition& dialog) {
            EXPECT_EQ(dialog.Valeur->ItemIndex(), 12); // "0" each time it shows
            dialog.Valeur->SetItemIndex(12 - semitones);
            dialog.CB_AllTracks->SetChecked(allTracks);
            return result;
        });
        RunTransposition();
    }
};

TEST_F(TranspositionTest, PitchesMoveAndArePlacedAgainOrBecomeRests)
{
    struct Case
    {
        const char* Name;
        int Tuning1; // of string 1; 0 keeps the guitar's
        int String;
        int Fret;
        int Semitones;
        std::vector<int> Pitches; // empty: the beat becomes a rest
    };
    const Case cases[] = {
        {"-12 from fret 2 of the lowest string: 30 is below every string", 0, 6, 2, -12, {}},
        {"+12 from fret 3 of string 3: 58 + 12", 0, 3, 3, 12, {70}},
        {"-1 from the open top string", 0, 1, 0, -1, {63}},
        {"+12 above the highest pitch: 119 + 5 + 12 is past 127", 119, 1, 5, 12, {}},
    };
    MakeGrid(1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Track(1).Tuning[1] = c.Tuning1 ? c.Tuning1 : 64;
        SetNote(1, 1, c.String, c.Fret);
        PlaceCursor(1, 1, 1, c.String);
        ExpectOneUndoStep([&] { Transpose(c.Semitones, false); });
        EXPECT_EQ(BeatAt(1, 1, 1).Status, c.Pitches.empty() ? btRest : btNotes);
        if (!c.Pitches.empty()) {
            EXPECT_EQ(Pitches(1, 1), c.Pitches);
        }
        EXPECT_EQ(DialogsShown, 1);
        DialogsShown = 0;
    }
}

TEST_F(TranspositionTest, TheCursorTrackOrEveryTrackButDrums)
{
    struct Case
    {
        const char* Name;
        bool AllTracks;
        std::vector<int> Track1;
        std::vector<int> Track2;
    };
    const Case cases[] = {
        {"the cursor's track", false, {64}, {66}},
        {"every track", true, {66}, {66}},
    };
    MakeGrid(1, 3);
    Track(3).Drum = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        for (int track : {1, 2}) {
            SetNote(1, track, 1, 0);
        }
        SetNote(1, 3, 1, 36); // a bass drum
        PlaceCursor(1, 2, 1);
        Transpose(2, c.AllTracks);
        EXPECT_EQ(Pitches(1, 1), c.Track1);
        EXPECT_EQ(Pitches(1, 2), c.Track2);
        EXPECT_EQ(BeatAt(1, 3, 1).Strings[1]->Fret, 36);
    }
}

TEST_F(TranspositionTest, TiedAndDeadNotesKeepTheirStringsAndFrets)
{
    MakeGrid(1, 1);
    SetNote(1, 1, 1, 0);
    cAccord& beat = BeatAt(1, 1, 1);
    Play(beat, 2, 3, nkTied);
    Play(beat, 4, 5, nkDead);
    PlaceCursor(1, 1, 1);
    Transpose(2, false);
    // 64 + 2 on the free strings: fret 2 of string 1 is the lowest fret that plays it.
    ASSERT_NE(beat.Strings[1], nullptr);
    EXPECT_EQ(beat.Strings[1]->Kind, nkNormal);
    EXPECT_EQ(beat.Strings[1]->Fret, 2);
    EXPECT_EQ(beat.Strings[2]->Kind, nkTied);
    EXPECT_EQ(beat.Strings[2]->Fret, 3);
    EXPECT_EQ(beat.Strings[4]->Kind, nkDead);
    EXPECT_EQ(beat.Strings[4]->Fret, 5);
}

TEST_F(TranspositionTest, CancelChangesNothing)
{
    MakeGrid(1, 1);
    SetNote(1, 1, 3, 3);
    PlaceCursor(1, 1, 1, 3);
    ExpectNoChange([this] { Transpose(5, true, mrCancel); });
}

TEST_F(TranspositionTest, ARangeOfBarsIsPlacedAgainAndTheOthersStay)
{
    // Pitch 60 at fret 20 of the lowest string in bars 2 to 4, a rest in bar 1. With nothing played
    // before it, bar 2's cheapest place is the lowest fret, 1 on string 2, and bar 3 stays near it;
    // bar 4 is outside the range.
    MakeGrid(4, 1);
    cMesure::ClearCell(Score().CellAt(1, 1));
    AddBeat(1, 1, 0, btRest);
    for (int bar : {2, 3, 4}) {
        SetNote(bar, 1, 6, 20);
    }
    OptimizeFingerPlacement(&Track(1), 2, 3);
    for (int bar : {2, 3}) {
        SCOPED_TRACE(bar);
        const cAccord& beat = BeatAt(bar, 1, 1);
        ASSERT_NE(beat.Strings[2], nullptr);
        EXPECT_EQ(beat.Strings[2]->Kind, nkNormal);
        EXPECT_EQ(beat.Strings[2]->Fret, 1);
        EXPECT_TRUE(beat.Strings[6] == nullptr || beat.Strings[6]->Kind == nkNone);
        EXPECT_EQ(beat.Placement(), nullptr);
    }
    EXPECT_EQ(BeatAt(4, 1, 1).Strings[6]->Fret, 20);
    EXPECT_EQ(BeatAt(1, 1, 1).Status, btRest);
}

TEST_F(TranspositionTest, TheBarWalkIsClampedToTheTrackAndCountsItsProgressByBar)
{
    struct Case
    {
        const char* Name;
        int First;
        int Last;
        std::vector<std::pair<int, int>> Progress; // bars done, bars of the range
    };
    const Case cases[] = {
        {"inside", 2, 3, {{1, 2}, {2, 2}}},
        {"past both ends", -5, 99, {{1, 4}, {2, 4}, {3, 4}, {4, 4}}},
        {"past the end", 3, 10, {{1, 2}, {2, 2}}},
        {"backwards", 3, 2, {}},
        {"after the last bar", 5, 9, {}},
    };
    MakeGrid(4, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::pair<int, int>> progress;
        PlaceFingers(Track(1), c.First, c.Last,
                     [&](int done, int count) { progress.emplace_back(done, count); });
        EXPECT_EQ(progress, c.Progress);
    }
    // An empty range places nothing, even with a work area waiting.
    SetNote(4, 1, 6, 20);
    BeatAt(4, 1, 1).Placement() = std::make_unique<TPlacementArea>();
    BeatAt(4, 1, 1).Placement()->PitchCount = 1;
    BeatAt(4, 1, 1).Placement()->Pitch[1] = -1;
    PlaceFingersWithProgress(&Track(1), 5, 9);
    EXPECT_EQ(BeatAt(4, 1, 1).Status, btNotes);
    // In range, that area makes the beat a rest, and the area goes.
    PlaceFingersWithProgress(&Track(1), 4, 4);
    EXPECT_EQ(BeatAt(4, 1, 1).Status, btRest);
    EXPECT_EQ(BeatAt(4, 1, 1).Placement(), nullptr);
}

class TranspositionDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SavedPatch = PatchLines;
        SavedShortcuts = AutoShortcuts;
    }
    void TearDown() override
    {
        PatchLines = SavedPatch;
        AutoShortcuts = SavedShortcuts;
    }
    static void UsePatch(const std::vector<std::string>& lines)
    {
        PatchLines.Clear();
        for (const std::string& line : lines)
            PatchLines.Add(line);
        AutoShortcuts = true;
    }

    TStringList SavedPatch;
    bool SavedShortcuts = false;
};

TEST_F(TranspositionDialogTest, OffersTwelveSemitonesEachWay)
{
    TFTransposition dialog(nullptr);
    ASSERT_EQ(dialog.Valeur->ItemCount(), 25);
    const std::pair<int, const char*> items[] = {{0, "+12"}, {11, "+1"}, {12, "0"}, {13, "-1"}, {24, "-12"}};
    const int semitones[] = {12, 1, 0, -1, -12};
    for (std::size_t i = 0; i < std::size(items); ++i) {
        EXPECT_EQ(dialog.Valeur->Items(items[i].first), items[i].second);
        dialog.Valeur->SetItemIndex(items[i].first);
        EXPECT_EQ(dialog.Semitones(), semitones[i]);
    }
    EXPECT_EQ(dialog.Caption(), "Transposer");
    EXPECT_EQ(dialog.Lab_Transpo->Caption(), "&Transposition :");
    EXPECT_EQ(dialog.Lab_demiton->Caption(), "demi-tons");
    EXPECT_EQ(dialog.CB_AllTracks->Caption(), "Transpose all tracks");
    EXPECT_FALSE(dialog.CB_AllTracks->Checked());
    EXPECT_EQ(dialog.HelpContext(), 21);
}

TEST_F(TranspositionDialogTest, TakesItsTextsAndAcceleratorsOnlyWithBothSections)
{
    const std::vector<std::string> shared{"DLG_000", "\"OK\"", "\"Cancel\"", "\"Yes\"", "\"No\"", "\"Help\""};
    std::vector<std::string> own = shared;
    for (const char* line : {"DLG_ASS_TR_000", "\"Transpose\"", "\"Interval:\"", "\"semitones\""})
        own.emplace_back(line);
    UsePatch(own);
    {
        TFTransposition dialog(nullptr);
        EXPECT_EQ(dialog.Caption(), "Transpose");
        EXPECT_EQ(dialog.Lab_Transpo->Caption(), "Interval:");
        EXPECT_EQ(dialog.Lab_demiton->Caption(), "semitones");
        EXPECT_EQ(dialog.CB_AllTracks->Caption(), "Transpose all tracks");
        EXPECT_EQ(dialog.BT_OK->Caption(), "OK");
    }
    own.emplace_back("DLG400_ASS_TR_000");
    own.emplace_back("\"Every track\"");
    UsePatch(own);
    TFTransposition dialog(nullptr);
    EXPECT_EQ(dialog.CB_AllTracks->Caption(), "Every track");
    EXPECT_EQ(dialog.BT_OK->Caption(), "&OK");
    EXPECT_EQ(dialog.BT_Annuler->Caption(), "&Cancel");
    EXPECT_EQ(dialog.Lab_Transpo->Caption(), "&Interval:");
    EXPECT_EQ(dialog.BT_Aide->Hint(), "Help");
}

TEST_F(TranspositionDialogTest, AnAcceleratorThePatchMarksStaysTheLabelsOwn)
{
    UsePatch({"DLG_000", "\"OK\"", "\"Cancel\"", "\"Yes\"", "\"No\"", "\"Help\"", "DLG_ASS_TR_000",
              "\"Transpose\"", "\"&Transposition:\"", "\"semitones\"", "DLG400_ASS_TR_000",
              "\"Transpose all tracks\""});
    TFTransposition dialog(nullptr);
    EXPECT_EQ(dialog.BT_OK->Caption(), "&OK");
    EXPECT_EQ(dialog.BT_Annuler->Caption(), "&Cancel");
    // Shown as "Transposition:" with its T underlined, and Alt+T goes to the semitones.
    EXPECT_EQ(dialog.Lab_Transpo->Caption(), "&Transposition:");
    const TStrippedText shown = StripAccelerators(dialog.Lab_Transpo->Caption());
    EXPECT_EQ(shown.text, "Transposition:");
    EXPECT_EQ(shown.accelerator, 0u);
    EXPECT_EQ(shown.acceleratorLength, 1u);
    dialog.Show();
    EXPECT_TRUE(dialog.DialogChar('T'));
    EXPECT_EQ(dialog.ActiveControl(), dialog.Valeur);
}

} // namespace
