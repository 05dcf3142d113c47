#include "EntryFixture.h"
#include "platform/ui/Menus.h"
#include "render/uDiagramme2.h"
#include "score/uNote.h"
#include "shell/DlgMyMsg.h"
#include "shell/uConfig.h"
#include "tests/support/TempProgramFolder.h"
#include "tools/DlgDiagramme.h"
#include "tools/uVoicingSearch.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Muted = -1;

// The chord editor opened on the cursor beat of a one-track score, driven as the user would.
class ChordEditorTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        MakeGrid(3, 1);
        FillCell(1, 1, {0, 0, 0, 0});
        PlaceCursor(1, 1, 2);
        Config->EcouterDiagramme = false;
        ChordLibrary.clear();
        ChordTable.clear();
        UsedChordList.clear();
    }
    void TearDown() override
    {
        Editor.reset();
        ChordLibrary.clear();
        EntryFixture::TearDown();
    }

    cAccord& Beat() { return *Score().CursorBeat; }

    // The cursor beat holds these frets on strings 1..6, x for no note.
    void SetBeatFrets(const std::vector<int>& frets)
    {
        Beat().DeleteAllNotes();
        for (std::size_t s = 0; s < frets.size(); ++s) {
            if (frets[s] != Muted) {
                Play(Beat(), int(s + 1), frets[s]);
            }
        }
    }

    TFDiagramme& Open()
    {
        Editor = std::make_unique<TFDiagramme>(Application);
        Editor->ResetEditor();
        Editor->FormActivate();
        return *Editor;
    }

    static std::vector<int> Frets()
    {
        return std::vector<int>(CurrentChord.Frets.begin() + 1, CurrentChord.Frets.begin() + 7);
    }
    static std::vector<std::string> Items(const TListBox& list)
    {
        std::vector<std::string> items;
        for (int i = 0; i < list.ItemCount(); ++i) {
            items.push_back(list.Items(i));
        }
        return items;
    }
    static ChordRecord Named(const std::string& name)
    {
        ChordRecord chord;
        chord.Name = name;
        return chord;
    }

    // Presses on the diagram at 96 dpi on six strings: string s lies at x = 33 + 20 (6 - s), the
    // press counted 4 pixels right; row 0 above the nut at y 23, row r at y 33 + 20 r - 10.
    void Press(int string, int row)
    {
        Editor->ImDiagMouseDown(At(string, row));
        Editor->ImDiagMouseUp();
    }
    static TPoint At(int string, int row) { return {29 + 20 * (6 - string), row == 0 ? 23 : 23 + 20 * row}; }

    std::unique_ptr<TFDiagramme> Editor;
};

TEST_F(ChordEditorTest, OpeningOnNotesBuildsTheirDiagramAndAppliesTheSimplestName)
{
    SetBeatFrets({3, 0, 0, 0, 2, 3});
    TFDiagramme& editor = Open();
    EXPECT_EQ(Frets(), (std::vector<int>{3, 0, 0, 0, 2, 3}));
    EXPECT_EQ(CurrentChord.BaseFret, 1);
    EXPECT_EQ(Items(*editor.DifferentsNoms), (std::vector<std::string>{"G", "Bm/5+", "Dsus4add13 (no5)"}));
    // G is applied: the builder shows G major over G with its voicings, none selected.
    EXPECT_EQ(editor.Fondamentale->ItemIndex(), 7);
    EXPECT_EQ(editor.Typ->ItemIndex(), 0);
    EXPECT_EQ(editor.Basse->ItemIndex(), 7);
    EXPECT_EQ(editor.Renversement->ItemIndex(), 0);
    EXPECT_EQ(editor.Ed_Accord->Text(), "G");
    EXPECT_GT(FingeringSolutionCount, 0);
    EXPECT_EQ(SelectedSolution, 0);
    EXPECT_EQ(editor.NbComb->Caption(), std::to_string(FingeringSolutionCount));
    EXPECT_FALSE(editor.ScrollSol->Enabled());
}

TEST_F(ChordEditorTest, OpeningOnHighNotesStartsTheWindowAtTheLowestFret)
{
    SetBeatFrets({7, 9, 12, Muted, Muted, Muted});
    Open();
    EXPECT_EQ(CurrentChord.BaseFret, 7);
    EXPECT_EQ(Frets(), (std::vector<int>{7, 9, Muted, Muted, Muted, Muted}));

    SetBeatFrets({5, 3, Muted, Muted, Muted, Muted});
    Open();
    EXPECT_EQ(CurrentChord.BaseFret, 1);
    EXPECT_EQ(Frets(), (std::vector<int>{5, 3, Muted, Muted, Muted, Muted}));
}

TEST_F(ChordEditorTest, NoteNamesUnderTheStringsKeepClearOfEachOther)
{
    // F# on string 1, D# on string 2, A# on string 3: the widest names, on neighbouring strings.
    SetBeatFrets({2, 4, 3, Muted, Muted, Muted});
    TFDiagramme& editor = Open();
    TCanvas& canvas = editor.ImDiag->Picture().Canvas();
    // At 96 dpi the grid ends at y 133 and strings 3, 2, 1 stand at x 93, 113, 133; the names lie
    // in the band under the grid.
    const auto inkInColumn = [&](int x) {
        for (int y = 134; y < 156; ++y) {
            if (canvas.Pixels(x, y) != clWhite) {
                return true;
            }
        }
        return false;
    };
    // The clear columns around the one halfway between two strings.
    const auto gapAround = [&](int middle) {
        if (inkInColumn(middle)) {
            return 0;
        }
        int left = middle;
        int right = middle;
        while (left > middle - 10 && !inkInColumn(left - 1)) {
            --left;
        }
        while (right < middle + 10 && !inkInColumn(right + 1)) {
            ++right;
        }
        return right - left + 1;
    };
    for (const int x : {93, 113, 133}) {
        EXPECT_TRUE(inkInColumn(x - 3) || inkInColumn(x + 3)) << "a name under the string at x " << x;
    }
    // Four clear columns at least, more than between a name's own letters.
    EXPECT_GE(gapAround(103), 4) << "between A# and D#";
    EXPECT_GE(gapAround(123), 4) << "between D# and F#";
}

TEST_F(ChordEditorTest, TheMouseTogglesFretsAndDragsBarres)
{
    SetBeatFrets({Muted, Muted, Muted, Muted, Muted, Muted});
    TFDiagramme& editor = Open();
    Press(3, 2);
    EXPECT_EQ(CurrentChord.Frets[3], 2);
    Press(3, 2);
    EXPECT_EQ(CurrentChord.Frets[3], Muted);
    Press(2, 0);
    EXPECT_EQ(CurrentChord.Frets[2], 0);
    Press(2, 0);
    EXPECT_EQ(CurrentChord.Frets[2], Muted);

    // One gesture from string 1 to string 3 on the first row.
    editor.ImDiagMouseDown(At(1, 1));
    editor.ImDiagMouseMove(At(1, 1)); // the same cell again changes nothing
    editor.ImDiagMouseMove(At(2, 1));
    editor.ImDiagMouseMove(At(3, 1));
    editor.ImDiagMouseUp();
    editor.ImDiagMouseMove(At(4, 1)); // released: no more painting
    EXPECT_EQ(Frets(), (std::vector<int>{1, 1, 1, Muted, Muted, Muted}));
    ASSERT_EQ(CurrentChord.BarreCount, 1);
    EXPECT_EQ(CurrentChord.BarreFret[1], 1);
    EXPECT_EQ(CurrentChord.BarreFirstString[1], 1);
    EXPECT_EQ(CurrentChord.BarreLastString[1], 3);
    EXPECT_TRUE(editor.BarreBoxes[1]->Checked());
    EXPECT_FALSE(editor.BarreBoxes[2]->Checked());
    // A click outside the band changes nothing.
    editor.ImDiagMouseDown({180, 60});
    editor.ImDiagMouseUp();
    EXPECT_EQ(Frets(), (std::vector<int>{1, 1, 1, Muted, Muted, Muted}));
}

TEST_F(ChordEditorTest, EditingABuiltChordMakesItFree)
{
    SetBeatFrets({3, 0, 0, 0, 2, 3});
    TFDiagramme& editor = Open();
    ASSERT_EQ(editor.Fondamentale->ItemIndex(), 7);
    Press(1, 0); // string 1 open instead of fret 3
    EXPECT_EQ(editor.Fondamentale->ItemIndex(), TChordBuilder::FreeDiagramRoot);
    EXPECT_EQ(Frets(), (std::vector<int>{0, 0, 0, 0, 2, 3}));
    EXPECT_EQ(FingeringSolutionCount, 0);
    EXPECT_EQ(editor.DifferentsNoms->Items(0), "G6");
}

TEST_F(ChordEditorTest, AFingerIsPickedFromTheMenuBelowTheStringsButton)
{
    const TempProgramFolder folder; // the pick is stored with the user's fingerings
    SetBeatFrets({Muted, Muted, Muted, Muted, Muted, Muted});
    TFDiagramme& editor = Open();
    Press(3, 2);
    // One fretted string: the automatic fingering gives it finger 1; the open and silent strings none.
    EXPECT_EQ(editor.FingerButtons[3]->Caption(), "1");
    EXPECT_EQ(editor.FingerButtons[2]->Caption(), "-");
    EXPECT_FALSE(editor.FingerButtons[2]->Enabled());
    const TSpeedButton& button = *editor.FingerButtons[3];
    std::vector<std::string> offered;
    TPoint shownAt;
    SetPopupMenuResponder([&](const std::vector<TMenuEntry>& entries, TPoint at) {
        for (const TMenuEntry& entry : entries) {
            offered.push_back(entry.Caption);
        }
        shownAt = at;
        return TMenuPath{0};
    });
    editor.FingerButtonClick(3);
    SetPopupMenuResponder(nullptr);
    EXPECT_EQ(offered, (std::vector<std::string>{"T", "1", "2", "3", "4"}));
    EXPECT_EQ(shownAt, button.ClientToScreen({0, button.Height()}));
    EXPECT_EQ(CurrentChord.Fingers[3], 0);
    EXPECT_EQ(button.Caption(), "T");
}

TEST_F(ChordEditorTest, TheBaseFretMovesFrettedStringsAndBarres)
{
    SetBeatFrets({Muted, Muted, Muted, Muted, Muted, Muted});
    TFDiagramme& editor = Open();
    editor.ScrollFret->SetPosition(3);
    editor.ImDiagMouseDown(At(1, 1));
    editor.ImDiagMouseMove(At(2, 1));
    editor.ImDiagMouseMove(At(3, 1));
    editor.ImDiagMouseUp();
    Press(4, 0);
    ASSERT_EQ(Frets(), (std::vector<int>{3, 3, 3, 0, Muted, Muted}));
    editor.ScrollFret->SetPosition(5);
    EXPECT_EQ(CurrentChord.BaseFret, 5);
    EXPECT_EQ(Frets(), (std::vector<int>{5, 5, 5, 0, Muted, Muted}));
    ASSERT_EQ(CurrentChord.BarreCount, 1);
    EXPECT_EQ(CurrentChord.BarreFret[1], 5);
    EXPECT_EQ(CurrentChord.BarreLastString[1], 3);
}

TEST_F(ChordEditorTest, StoredShapesOutsideTheirWindowStayWithinTheBoxesAndTheNeck)
{
    SetBeatFrets({Muted, Muted, Muted, Muted, Muted, Muted});
    TFDiagramme& editor = Open();
    // A diagram from a file: fret 2 below its window at base fret 5, a barre at fret 11 above it.
    ChordRecord stored = Named("odd");
    stored.BaseFret = 5;
    stored.Frets = {0, 2, 5, 6, Muted, Muted, Muted, Muted};
    stored.BarreCount = 2;
    stored.BarreFret = {0, 5, 11, 0, 0, 0};
    stored.BarreFirstString = {0, 1, 1, 0, 0, 0};
    stored.BarreLastString = {0, 2, 3, 0, 0, 0};
    editor.LoadStoredChord(stored);
    EXPECT_TRUE(editor.BarreBoxes[1]->Checked());
    for (int row = 2; row <= 5; ++row) {
        EXPECT_FALSE(editor.BarreBoxes[std::size_t(row)]->Checked()) << row;
    }
    editor.ScrollFret->SetPosition(3);
    // Fret 2 would fall to fret 0, which is no fret but the open string: the string goes silent.
    EXPECT_EQ(Frets(), (std::vector<int>{Muted, 3, 4, Muted, Muted, Muted}));
    EXPECT_EQ(CurrentChord.BarreFret[1], 3);
}

TEST_F(ChordEditorTest, BuildingAChordListsItsVoicingsAndAPickShowsOne)
{
    SetBeatFrets({Muted, Muted, Muted, Muted, Muted, Muted});
    TFDiagramme& editor = Open();
    editor.Fondamentale->SetItemIndex(0);
    editor.FondamentaleClick();
    EXPECT_EQ(editor.Ed_Accord->Text(), "C");
    ASSERT_EQ(FingeringSolutionCount, 15);
    EXPECT_EQ(SelectedSolution, 1);
    EXPECT_EQ(Frets(), (std::vector<int>{0, 1, 0, 2, 3, Muted}));
    EXPECT_EQ(editor.NbComb->Caption(), "1/15");
    // Solution 9 lies in the second cell of the second row.
    editor.ImListeDiagMouseDown({70, 50});
    editor.ImListeDiagMouseUp();
    EXPECT_EQ(SelectedSolution, 9);
    EXPECT_EQ(editor.ScrollSol->Position(), 9);
    EXPECT_EQ(editor.NbComb->Caption(), "9/15");
    EXPECT_EQ(CurrentChord.Frets, FingeringSolutions[9].Frets);
    EXPECT_EQ(CurrentChord.BaseFret, FingeringSolutions[9].BaseFret);
    // The highlight frame of solution 9 at 96 dpi runs from (65, 47) to (91, 73), over the small
    // diagram's outline: drawn not-xor in yellow, its black turns blue. The frame of solution 1 is gone.
    TCanvas& grid = editor.ImListeDiag->Picture().Canvas();
    EXPECT_EQ(grid.Pixels(78, 47), clBlue);
    EXPECT_EQ(grid.Pixels(65, 60), clBlue);
    EXPECT_EQ(grid.Pixels(28, 10), clBlack);
    // A press beyond the last voicing is ignored.
    editor.ImListeDiagMouseDown({70, 150});
    EXPECT_EQ(SelectedSolution, 9);
}

TEST_F(ChordEditorTest, OkStoresTheBuilderChordAndOffersItToTheUsedList)
{
    Config->DefaultDynamic = 5;
    PlaceCursor(2, 1, 1);
    Beat().Status = btEmpty;
    Beat().DeleteAllNotes();
    PlaceCursor(2, 1, 1);
    Answer<TFDiagramme>([](TFDiagramme& editor) {
        editor.Fondamentale->SetItemIndex(9);
        editor.FondamentaleClick(); // A major, first voicing x 0 2 2 2 0
        editor.BT_OK->Click();
        return mrOk;
    });
    ExpectOneUndoStep([&] { Score().EditChordDiagram(); });
    ASSERT_TRUE(Beat().Diagram());
    const ChordRecord& chord = Beat().Diagram()->Chord;
    EXPECT_EQ(chord.Name, "A");
    EXPECT_EQ(chord.Root, 9);
    EXPECT_EQ(chord.Bass, 9);
    EXPECT_EQ(chord.Omitted, (std::array<uint8_t, 7>{0, 0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(std::vector<int>(chord.Frets.begin() + 1, chord.Frets.begin() + 7),
              (std::vector<int>{0, 2, 2, 2, 0, Muted}));
    EXPECT_EQ(Beat().Status, btNotes);
    EXPECT_EQ(Beat().NoteAt(2).Fret, 2);
    EXPECT_EQ(Beat().NoteAt(6).Kind, nkNone);
    ASSERT_EQ(UsedChordList.size(), 1U);
    EXPECT_EQ(UsedChordList[0], chord);
}

TEST_F(ChordEditorTest, OkWithoutDiagramStoresTheNameAloneAndEmptyRemovesTheChord)
{
    Answer<TFDiagramme>([](TFDiagramme& editor) {
        editor.AddDiag->SetChecked(false);
        editor.Ed_Accord->SetText("N.C.");
        editor.BT_OK->Click();
        return mrOk;
    });
    Score().EditChordDiagram();
    ASSERT_TRUE(Beat().Diagram());
    ChordRecord nameOnly;
    nameOnly.Name = "N.C.";
    EXPECT_EQ(Beat().Diagram()->Chord, nameOnly);
    EXPECT_FALSE(Config->AddDiag);

    Answer<TFDiagramme>([](TFDiagramme& editor) {
        editor.Ed_Accord->SetText("");
        editor.BT_OK->Click();
        return mrOk;
    });
    Score().EditChordDiagram();
    EXPECT_FALSE(Beat().Diagram());
}

TEST_F(ChordEditorTest, ListeningRaisesTheTempoOnlyWhileOpen)
{
    Config->EcouterDiagramme = true;
    Score().Tempo = 90;
    BeatAlreadyHeard = false;
    int tempoWhileOpen = 0;
    Answer<TFDiagramme>([&](TFDiagramme&) {
        tempoWhileOpen = Score().Tempo;
        return mrCancel;
    });
    Score().EditChordDiagram();
    EXPECT_EQ(tempoWhileOpen, 360);
    EXPECT_EQ(Score().Tempo, 90);
    EXPECT_TRUE(BeatAlreadyHeard);
    EXPECT_TRUE(Config->EcouterDiagramme);
    BeatAlreadyHeard = false;
}

TEST_F(ChordEditorTest, ListsStopAtTheirLimitsSilently)
{
    TFDiagramme& editor = Open();
    editor.Ed_Accord->SetText("C");
    ForbidDialogs();
    struct Case
    {
        TFDiagramme::TListKind Kind;
        std::vector<ChordRecord>& Store;
        std::size_t Limit;
    };
    for (const Case& c :
         {Case{TFDiagramme::lkLibrary, ChordLibrary, 200}, Case{TFDiagramme::lkPrint, ChordTable, 50},
          Case{TFDiagramme::lkUsed, UsedChordList, 700}}) {
        c.Store.assign(c.Limit - 1, Named("old"));
        editor.ListAddClick(c.Kind);
        ASSERT_EQ(c.Store.size(), c.Limit);
        EXPECT_EQ(c.Store.back().Name, "C");
        editor.ListAddClick(c.Kind);
        EXPECT_EQ(c.Store.size(), c.Limit);
    }
    ChordRecord offered = Named("new");
    editor.AddToUsedChords(offered);
    EXPECT_EQ(UsedChordList.size(), 700U);
}

TEST_F(ChordEditorTest, ListEntriesAreDeletedMovedAndAskedFor)
{
    TFDiagramme& editor = Open();
    ChordLibrary = {Named("A"), Named("B"), Named("C")};
    editor.FillList(TFDiagramme::lkLibrary);
    std::vector<std::string> messages;
    SetModalResponder([&](TForm& form) {
        auto* box = dynamic_cast<TFMyMsg*>(&form);
        EXPECT_NE(box, nullptr);
        messages.push_back(box ? box->Caption() : "");
        return mrYes;
    });
    // Nothing selected: each action asks for a selection.
    editor.ListDeleteClick(TFDiagramme::lkLibrary);
    editor.ListUpdateClick(TFDiagramme::lkLibrary);
    editor.ListMoveClick(TFDiagramme::lkLibrary, 1);
    EXPECT_EQ(messages.size(), 3U);
    messages.clear();

    // The first cannot go up nor the last down.
    editor.Librairie->SetItemIndex(0);
    editor.ListMoveClick(TFDiagramme::lkLibrary, -1);
    editor.Librairie->SetItemIndex(2);
    editor.ListMoveClick(TFDiagramme::lkLibrary, 1);
    EXPECT_TRUE(messages.empty());
    editor.ListMoveClick(TFDiagramme::lkLibrary, -1);
    EXPECT_EQ(Items(*editor.Librairie), (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_EQ(editor.Librairie->ItemIndex(), 1);

    // Deleting the last entry selects and loads the new last one.
    editor.Librairie->SetItemIndex(2);
    editor.ListDeleteClick(TFDiagramme::lkLibrary);
    EXPECT_EQ(messages.size(), 1U); // the confirmation
    EXPECT_EQ(Items(*editor.Librairie), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(editor.Librairie->ItemIndex(), 1);
    EXPECT_EQ(editor.Ed_Accord->Text(), "C");

    // Deleting the only entry clears the editor.
    ChordLibrary = {Named("Z")};
    editor.FillList(TFDiagramme::lkLibrary);
    editor.Librairie->SetItemIndex(0);
    editor.ListDeleteClick(TFDiagramme::lkLibrary);
    EXPECT_TRUE(ChordLibrary.empty());
    EXPECT_EQ(editor.Librairie->ItemIndex(), -1);
    EXPECT_EQ(editor.Fondamentale->ItemIndex(), TChordBuilder::FreeDiagramRoot);
    EXPECT_EQ(editor.Ed_Accord->Text(), "");
}

TEST_F(ChordEditorTest, AChangedPrintListMarksTheScoreModified)
{
    TFDiagramme& editor = Open();
    editor.Ed_Accord->SetText("C");
    Score().Modified = 0;
    editor.ListAddClick(TFDiagramme::lkLibrary);
    EXPECT_EQ(Score().Modified, 0);
    editor.ListAddClick(TFDiagramme::lkPrint);
    EXPECT_NE(Score().Modified, 0);
}

TEST_F(ChordEditorTest, TheUsedListTakesEachChordOnce)
{
    TFDiagramme& editor = Open();
    ChordRecord c = Named("C");
    c.Root = 0;
    c.Frets = {0, 0, 1, 0, 2, 3, Muted, Muted};
    editor.AddToUsedChords(c);
    editor.AddToUsedChords(c);
    ChordRecord fingered = c; // fingers and barres do not count
    fingered.Fingers[2] = 1;
    fingered.BarreCount = 1;
    editor.AddToUsedChords(fingered);
    EXPECT_EQ(UsedChordList.size(), 1U);
    ChordRecord renamed = c;
    renamed.Name = "C/E";
    editor.AddToUsedChords(renamed);
    ChordRecord higher = c;
    higher.BaseFret = 3;
    editor.AddToUsedChords(higher);
    EXPECT_EQ(UsedChordList.size(), 3U);

    // A name without chord compares only name, sharps, base fret and frets.
    ChordRecord noChord = Named("riff");
    editor.AddToUsedChords(noChord);
    ChordRecord sameName = noChord;
    sameName.ChordType = 5;
    sameName.Bass = 4;
    editor.AddToUsedChords(sameName);
    EXPECT_EQ(UsedChordList.size(), 4U);
}

TEST_F(ChordEditorTest, HoveringAListPreviewsTheEntryBesideIt)
{
    TFDiagramme& editor = Open();
    ChordTable = {Named("A"), Named("B"), Named("C")};
    ChordLibrary = ChordTable;
    editor.FillList(TFDiagramme::lkPrint);
    editor.FillList(TFDiagramme::lkLibrary);
    const TPanel& panel = *editor.PanelImagePopup;

    const TListBox& print = *editor.Imprimer;
    const int h = print.ItemHeight();
    editor.ListMouseMove(TFDiagramme::lkPrint, {5, h + 1});
    EXPECT_TRUE(panel.Visible());
    EXPECT_EQ(panel.Left(), print.Left() + print.Width());
    // Its bottom two pixels below the second entry's bottom.
    EXPECT_EQ(panel.Top() + panel.Height(), print.Top() + 2 * h + 2);

    const TListBox& library = *editor.Librairie;
    editor.ListMouseMove(TFDiagramme::lkLibrary, {5, 2 * h + 1});
    EXPECT_EQ(panel.Left(), library.Left() - panel.Width());
    EXPECT_EQ(panel.Top(), library.Top() + 2 * h + 2);

    editor.ListMouseMove(TFDiagramme::lkLibrary, {5, 3 * h + 1});
    EXPECT_FALSE(panel.Visible());
}

} // namespace
