/*
 * Edits the chord of the cursor beat, moving it between the dialog's controls, Builder, which
 * works out degrees and names, and CurrentChord, the record that is drawn, played and stored. A
 * change of root or option runs a fixed chain: ReadBuilder copies the controls, Builder computes,
 * WriteBuilder puts the result back, then fingerings are searched and the name is shown. Setting a
 * control from code can fire its handler, so Builder.Loading, WritingBuilder and the Suppress
 * flags mark such changes. FormActivate loads the beat's chord or derives one from its notes, and
 * BT_OKClick writes the result to the beat.
 */
#include "tools/DlgDiagramme.h"

#include "dialogs/uDialogueValide.h"
#include "midi/uMidi.h"
#include "platform/ui/Controls.h"
#include "render/uDiagramme2.h"
#include "score/Variables.h"
#include "score/uNote.h"
#include "score/uPartition.h"
#include "shell/uConfig.h"
#include "shell/uCursors.h"
#include "shell/uTraduction.h"
#include "tools/uChordFingering.h"
#include "tools/uChordRecognition.h"
#include "tools/uVoicingSearch.h"

#include <algorithm>
#include <memory>

namespace {

using enum TChordBuilder::Degree;

constexpr int FormWidth = 660;
constexpr int FormHeight = 520;
constexpr int ChordHelpContext = 13;
constexpr int DiagramHelpTopic = 1204;
// While the editor is open every chord is heard quickly, one string after the other.
constexpr int ListeningTempo = 360;
// Limits typed names through the edit field, and generated ones by cutting them before they are
// shown or stored.
constexpr int MaxNameLength = 20;
// The diagram, its barre boxes and the degree columns are all placed from this origin, so they
// move together.
constexpr int DiagramLeft = 214;
constexpr int DiagramTop = 32;

// In this and the next four tables the index is what Builder and the chord record keep, with entry
// 0 for none; reordering a table would change the meaning of stored chords.
constexpr const char* ExtensionItems[] = {"", "9", "11", "13"};
constexpr const char* SignItems[] = {"", "-", "+"};
constexpr const char* FifthItems[] = {"", "/5-", "/5+"};
constexpr const char* NinthItems[] = {"", "/9-", "/9+"};
constexpr const char* EleventhItems[] = {"", "/11-", "/11+"};
constexpr const char* InversionItems[] = {"Root",         "Inversion #1", "Inversion #2",
                                          "Inversion #3", "Inversion #4", "Inversion #5"};
// Entry 0 is a filler, so that the degrees D1 to D13 can index their headings directly.
constexpr const char* DegreeTexts[] = {"", "1'", "3'", "5'", "7'", "9'", "11'", "13'"};

// The length N is deduced from the table passed in, so the loop covers it whole, and entry 0
// starts out selected.
template <std::size_t N>
TComboBox* MakeList(TWinControl* parent, const char* const (&items)[N], int left, int top, int width)
{
    auto* box = AddControl<TComboBox>(parent, "", left, top, width, 21);
    for (const char* item : items) {
        box->AddItem(item);
    }
    box->SetItemIndex(0);
    return box;
}

TSpeedButton* MakeSpeedButton(TWinControl* parent, const char* caption, int left, int top, int width,
                              int height)
{
    auto* button = new TSpeedButton(parent);
    button->SetParent(parent);
    button->SetCaption(caption);
    button->SetBounds(left, top, width, height);
    return button;
}

} // namespace

// The Create methods come first, since the steps after them need the controls. RespellLists then
// fills the root and bass lists for the first time; CreateBuilder leaves them empty.
TFDiagramme::TFDiagramme(TComponent* AOwner) : TForm(AOwner)
{
    ShapeDialog(this, "Accord", FormWidth, FormHeight);
    SetHelpContext(ChordHelpContext);
    CreateBuilder();
    CreateDiagram();
    CreateSolutions();
    CreateLists();
    CreateButtons();
    // The sharps are chosen where the cursor's key is written with them.
    const bool sharps = CurrentScore->CursorCell->Bar->Key >= 0;
    // Key 0 and above presses the sharp button, -1 and below the flat one.
    BT_Diese->SetDown(sharps);
    BT_Bemol->SetDown(!sharps);
    RespellLists();
    TranslateCaptions();
    // Over any control without a preview of its own, the hover preview goes away.
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* control = Controls(i);
        // Controls that already have a mouse-move handler, such as the diagram image, keep it.
        if (!control->OnMouseMove) {
            control->OnMouseMove = [this](TObject*, TShiftState, int, int) { HidePreview(); };
        }
    }
    OnMouseMove = [this](TObject*, TShiftState, int, int) { HidePreview(); };
    OnActivate = [this](TObject*) { FormActivate(); };
    OnClose = [this](TObject*, TCloseAction&) { FormClose(); };
    // Stays set for the life of the form; the destructor clears it.
    Config->ChordEditorOpen = true;
}

TFDiagramme::~TFDiagramme()
{
    Config->ChordEditorOpen = false;
}

void TFDiagramme::CreateBuilder()
{
    Fondamentale = AddControl<TListBox>(this, "", 8, 8, 54, 244);
    Typ = AddControl<TListBox>(this, "", 64, 8, 52, 244);
    for (int type = ctMajor; type <= ctPower; ++type) {
        Typ->AddItem(TChordBuilder::TypeText(type));
    }
    NeufOnzeTreize = MakeList(this, ExtensionItems, 122, 8, 40);
    DimAug = MakeList(this, SignItems, 166, 8, 40);
    Add = AddControl<TCheckBox>(this, "add", 122, 36, 80, 17);
    Quinte = MakeList(this, FifthItems, 122, 58, 84);
    Neuf = MakeList(this, NinthItems, 122, 84, 84);
    Onze = MakeList(this, EleventhItems, 122, 110, 84);
    BT_Diese = MakeSpeedButton(this, "#", 122, 142, 40, 22);
    BT_Bemol = MakeSpeedButton(this, "b", 164, 142, 42, 22);
    for (TSpeedButton* button : {BT_Diese, BT_Bemol}) {
        // A shared group without all-up allowed makes the two a pair of which one is down, so
        // BT_Diese alone tells the spelling.
        button->SetGroupIndex(1);
        button->OnClick = [this](TObject*) { SharpsClick(); };
    }
    Lab_Bass = AddControl<TLabel>(this, "Bass", 8, 262, 60, 15);
    Basse = AddControl<TComboBox>(this, "", 72, 258, 60, 21);
    Basse->SetDropDownCount(12);
    Lab_Renv = AddControl<TLabel>(this, "Inversion", 8, 288, 60, 15);
    Renversement = MakeList(this, InversionItems, 72, 284, 134);
    Simplifie = AddControl<TRadioButton>(this, "Simple", 8, 314, 64, 17);
    Moyen = AddControl<TRadioButton>(this, "Medium", 74, 314, 66, 17);
    Tout = AddControl<TRadioButton>(this, "All", 142, 314, 64, 17);

    // Handlers are attached after the lists were given their first entry, so building the dialog
    // starts no search.
    Fondamentale->OnClick = [this](TObject*) { FondamentaleClick(); };
    Typ->OnClick = [this](TObject*) { OptionChange(); };
    for (TComboBox* box : {NeufOnzeTreize, DimAug, Quinte, Neuf, Onze}) {
        box->OnChange = [this](TObject*) { OptionChange(); };
    }
    Add->OnClick = [this](TObject*) { OptionChange(); };
    Basse->OnChange = [this](TObject*) { BasseChange(); };
    Renversement->OnChange = [this](TObject*) { RenversementChange(); };
    for (TRadioButton* level : {Simplifie, Moyen, Tout}) {
        level->OnClick = [this](TObject*) { LevelClick(); };
    }
}

void TFDiagramme::CreateDiagram()
{
    Ed_Accord = AddControl<TEdit>(this, "", DiagramLeft, 8, 180, 21);
    Ed_Accord->SetMaxLength(MaxNameLength);
    ImDiag = AddControl<TImage>(this, "", DiagramLeft, DiagramTop, 200, 160);
    // Drawing goes to the picture's own canvas, so the picture must have the size of the control.
    ImDiag->Picture().SetSize(ImDiag->Width(), ImDiag->Height());
    ImDiag->SetCursor(crMainClick);
    ImDiag->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
        ImDiagMouseDown({x, y});
    };
    ImDiag->OnMouseMove = [this](TObject*, TShiftState, int x, int y) { ImDiagMouseMove({x, y}); };
    ImDiag->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { ImDiagMouseUp(); };
    ScrollFret = AddControl<TScrollBar>(this, "", DiagramLeft + 202, DiagramTop, 17, 160);
    ScrollFret->SetKind(sbVertical);
    // The position is the base fret itself, hence a range that starts at 1.
    ScrollFret->SetParams(1, 1, LastSearchBaseFret);
    ScrollFret->OnChange = [this](TObject*) { ScrollFretChange(); };
    // Created at 0,0 because their place depends on the track's string count; FormActivate sets
    // it.
    for (int row = 1; row <= ChordRecord::MaxBarres; ++row) {
        TCheckBox* box = AddControl<TCheckBox>(this, "", 0, 0, 16, 16);
        box->OnClick = [this](TObject*) { CB_B1Click(); };
        BarreBoxes[std::size_t(row)] = box;
    }
    for (int s = 1; s <= MaxStrings; ++s) {
        TSpeedButton* button = MakeSpeedButton(this, "?", 0, DiagramTop + 162, 18, 18);
        button->SetTag(s);
        button->OnClick = [this, s](TObject*) { FingerButtonClick(s); };
        // The finger menu is also the buttons' context menu.
        button->OnMouseDown = [this, s](TObject*, TMouseButton mouseButton, TShiftState, int, int) {
            // A right click raises no OnClick, so the same action is called here, and only while
            // the button is enabled.
            if (mouseButton == mbRight && FingerButtons[std::size_t(s)]->Enabled()) {
                FingerButtonClick(s);
            }
        };
        FingerButtons[std::size_t(s)] = button;
    }
    LabOmissions = AddControl<TLabel>(this, "Please choose omissions", DiagramLeft, 214, 220, 15);
    LabOmissions->SetVisible(false);
    for (int degree = D1; degree <= D13; ++degree) {
        // One column every 30 pixels: D1 at 218, D7, the fourth, at 308 and D13, the seventh, at
        // 398.
        const int left = DiagramLeft + 4 + 30 * (degree - 1);
        DegreeHeadings[std::size_t(degree)] =
            AddControl<TLabel>(this, DegreeTexts[degree], left, 234, 28, 15);
        TCheckBox* box = AddControl<TCheckBox>(this, "", left, 250, 17, 17);
        box->OnClick = [this](TObject*) { DegreeBoxClick(); };
        DegreeBoxes[std::size_t(degree)] = box;
        DegreeNoteLabels[std::size_t(degree)] = AddControl<TLabel>(this, "", left, 270, 28, 15);
    }
}

void TFDiagramme::CreateSolutions()
{
    ScrollBoxSol = AddControl<TScrollBox>(this, "", 8, 340, 400, Geometry.Scale(151) + 4);
    ImListeDiag = AddControl<TImage>(ScrollBoxSol, "", 0, 0, 380,
                                     Geometry.Scale(TDiagramGeometry::SolutionImageHeight96));
    ImListeDiag->Picture().SetSize(ImListeDiag->Width(), ImListeDiag->Height());
    ImListeDiag->SetCursor(crMainClick);
    ImListeDiag->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
        ImListeDiagMouseDown({x, y});
    };
    ImListeDiag->OnMouseMove = [this](TObject*, TShiftState, int x, int y) { ImListeDiagMouseMove({x, y}); };
    ImListeDiag->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { ImListeDiagMouseUp(); };
    // The box shows only part of the image; the range is the image's full height, so the rest can
    // be scrolled into view.
    ScrollBoxSol->VertScrollBar().SetRange(ImListeDiag->Height());
    ScrollSol = AddControl<TScrollBar>(this, "", 8, 500, 320, 17);
    // A range of one position, and disabled, as there are no solutions yet.
    ScrollSol->SetParams(1, 1, 1);
    ScrollSol->SetEnabled(false);
    ScrollSol->OnChange = [this](TObject*) { ScrollSolChange(); };
    NbComb = AddControl<TLabel>(this, "", 336, 501, 72, 15);
}

void TFDiagramme::CreateButtons()
{
    AddDiag = AddControl<TCheckBox>(this, "Use diagram", 416, 450, 120, 17);
    AddDiag->SetChecked(true);
    AddDiag->OnClick = [this](TObject*) { AddDiagClick(); };
    ShowDiagFingering = AddControl<TCheckBox>(this, "Fingering", 416, 470, 120, 17);
    BoutonSon = MakeSpeedButton(this, "\xe2\x99\xaa", 540, 452, 26, 26);
    // All-up allowed makes this a toggle that keeps its state, unlike the sharp and flat pair.
    BoutonSon->SetGroupIndex(2);
    BoutonSon->SetAllowAllUp(true);
    BoutonSon->OnClick = [this](TObject*) { PlayChord(); };
    BT_Clear = AddControl<TButton>(this, "Clear", 416, 492, 74, 25);
    BT_Clear->OnClick = [this](TObject*) { BT_ClearClick(); };
    BT_OK = new TButton(this);
    BT_Annuler = new TButton(this);
    PlaceOkCancel(this, BT_OK, BT_Annuler, 492);
    // Overrides the places given by PlaceOkCancel so that three buttons fit in one row: Clear from
    // 416 to 490, OK from 498 to 572 and Cancel from 578 to 652, within the width of 660.
    BT_OK->SetBounds(498, 492, 74, 25);
    BT_Annuler->SetBounds(578, 492, 74, 25);
    BT_OK->OnClick = [this](TObject*) { BT_OKClick(); };
    BT_Aide = MakeHelpButton(this, 396, 10, ChordHelpContext, DiagramHelpTopic);
}

// Takes the texts from three sections in turn and stops at the first one missing; the captions not
// reached keep their built-in English.
void TFDiagramme::TranslateCaptions()
{
    const PatchSection dialog("DLG_000");
    if (!dialog.Found()) {
        return;
    }
    BT_OK->SetCaption(dialog.Item(1));
    BT_Annuler->SetCaption(dialog.Item(2));
    BT_Aide->SetHint(dialog.Item(5));
    BT_Clear->SetCaption(dialog.Item(6));
    const PatchSection chord("DLG_CHORD_000");
    if (!chord.Found()) {
        return;
    }
    SetCaption(chord.Item(1));
    Simplifie->SetCaption(chord.Item(2));
    Moyen->SetCaption(chord.Item(3));
    Tout->SetCaption(chord.Item(4));
    Lab_Renv->SetCaption(chord.Item(5));
    Lab_Bass->SetCaption(chord.Item(6));
    LabOmissions->SetCaption(chord.Item(7));
    Lab_DiffNames->SetCaption(chord.Item(8));
    Lab_DejaUsed->SetCaption(chord.Item(9));
    Lab_OnTop->SetCaption(chord.Item(10));
    Lab_Library->SetCaption(chord.Item(11));
    AddDiag->SetCaption(chord.Item(12));
    for (int action = 0; action < 5; ++action) {
        for (auto* buttons : {&UsedButtons, &PrintButtons, &LibraryButtons}) {
            (*buttons)[std::size_t(action)]->SetHint(chord.Item(13 + action));
        }
    }
    BoutonSon->SetHint(chord.Item(18));
    const PatchSection fingering("DLG400_CHORD_000");
    if (!fingering.Found()) {
        return;
    }
    ShowDiagFingering->SetCaption(fingering.Item(1));
    for (int s = 1; s <= MaxStrings; ++s) {
        FingerButtons[std::size_t(s)]->SetHint(fingering.Item(1));
    }
    AddAccelerators({BT_OK, BT_Annuler, BT_Clear, AddDiag});
}

void TFDiagramme::ResetEditor()
{
    Basse->SetItemIndex(-1);
    Renversement->SetItemIndex(-1);
    Ed_Accord->SetText("");
    LabOmissions->SetVisible(false);
    for (TImage* image : {ImDiag, ImListeDiag}) {
        TCanvas& canvas = image->Picture().Canvas();
        canvas.Brush().SetColor(clWhite);
        canvas.FillRect({0, 0, image->Picture().Width(), image->Picture().Height()});
        // The white was painted into the picture; the control shows it only once it is redrawn.
        image->Invalidate();
    }
}

// Looked up again at each call, so it follows the score's cursor.
const cPiste& TFDiagramme::CursorTrack() const
{
    return *CurrentScore->CursorCell->Track;
}

int TFDiagramme::StringCount() const
{
    return CursorTrack().StringCount;
}

void TFDiagramme::FormActivate()
{
    BarreBoxUpdate = false;
    SavedTempo = CurrentScore->Tempo;
    HidePreview();
    const int strings = StringCount();
    // In units before scaling: six strings give 155 - (140 - 120) / 2 = 145 and four give 125, so
    // the boxes move left as the grid narrows. A track with the full number of strings takes 152
    // instead of the formula's value.
    const int barreLeft = strings == MaxStrings ? 152 : 155 - (140 - 20 * strings) / 2;
    for (int row = 1; row <= ChordRecord::MaxBarres; ++row) {
        BarreBoxes[std::size_t(row)]->SetBounds(
            DiagramLeft + Geometry.Scale(barreLeft),
            DiagramTop + Geometry.GridTop() + (row - 1) * Geometry.RowPitch() + 2, 16, 16);
    }
    BoutonSon->SetDown(Config->EcouterDiagramme);
    // The setting may hold any number; clamping turns 5 into 2, which is All, and a negative one
    // into 0, which is Simple.
    const int level = std::clamp(Config->DiagSimpleMoyenTout, 0, 2);
    (level == 0 ? Simplifie : level == 1 ? Moyen : Tout)->SetChecked(true);
    MouseHeld = false;
    SelectedSolution = 0;
    HighlightedSolution = 0;
    SuppressDegreeClick = SuppressFretScroll = false;
    Builder.Loading = false;
    LastGridString = LastGridFret = -1;
    FillList(lkUsed);

    const cAccord& beat = *CurrentScore->CursorBeat;
    if (beat.Diagram()) {
        CurrentChord = beat.Diagram()->Chord;
        LookupFingering(CurrentChord, strings);
        // FingeringComplete judges the record just looked up, so the lookup has to come first. The
        // chord's own choice counts only with a complete fingering; otherwise the last setting is
        // used.
        ShowDiagFingering->SetChecked(FingeringComplete() ? CurrentChord.ShowFingering != 0
                                                          : Config->ShowDiagFingering);
        LoadStoredChord(CurrentChord);
    } else {
        // The entry after the twelve notes stands for a diagram without a root.
        Fondamentale->SetItemIndex(TChordBuilder::FreeDiagramRoot);
        Typ->SetItemIndex(0);
        for (TComboBox* box : {NeufOnzeTreize, DimAug, Quinte, Neuf, Onze}) {
            box->SetItemIndex(0);
        }
        Add->SetChecked(false);
        Renversement->SetItemIndex(0);
        RespellLists();
        // This runs a whole search, so the beat's frets are put into CurrentChord only afterwards.
        FondamentaleClick();
        // The diagram starts from the notes the beat holds: only plain notes are fingered.
        for (int s = 1; s <= MaxStrings; ++s) {
            const cNote* note = s <= strings ? beat.Strings[std::size_t(s)] : nullptr;
            // -1 marks a string that is not played. Strings the track does not have get it too, as
            // their note is null.
            CurrentChord.Frets[std::size_t(s)] = note && note->Kind == nkNormal ? note->Fret : -1;
        }
        const auto& frets = CurrentChord.Frets;
        // Element 0 is unused, so the search starts at string 1. A fret beyond the number of rows
        // cannot be shown from fret 1, so the base fret must move.
        if (*std::max_element(frets.begin() + 1, frets.end()) > DiagramFretRows) {
            int lowest = 0;
            for (int s = 1; s <= MaxStrings; ++s) {
                // Open strings, fret 0, must not pull the base down; lowest is 0 only until the
                // first fretted string is found.
                if (frets[std::size_t(s)] > 0 && (lowest == 0 || frets[std::size_t(s)] < lowest)) {
                    lowest = frets[std::size_t(s)];
                }
            }
            // The window starts at the lowest fretted note. If the diagram had 5 rows, frets 0, 7,
            // 9 and 12 would give base 7 and a window of 7 to 11: the 12 is dropped below, and the
            // open string stays because 0 is under the limit.
            CurrentChord.BaseFret = lowest;
            for (int s = 1; s <= MaxStrings; ++s) {
                if (CurrentChord.Frets[std::size_t(s)] > lowest + DiagramFretRows - 1) {
                    CurrentChord.Frets[std::size_t(s)] = -1;
                }
            }
        }
        // Here frets still refers to CurrentChord.Frets, so the strings dropped above arrive as
        // -1.
        ComputeBarres(frets[1], frets[2], frets[3], frets[4], frets[5], frets[6], frets[7],
                      CurrentChord.BaseFret, false, CurrentChord);
        LookupAndDraw();
        Ed_Accord->SetText("");
        // The first recognized name is taken as if the user had picked it; with no candidate the
        // name stays empty.
        if (NameCandidateCount > 0) {
            DifferentsNoms->SetItemIndex(0);
            DifferentsNomsClick();
        }
        ShowDiagFingering->SetChecked(Config->ShowDiagFingering);
    }
    FillList(lkLibrary);
    FillList(lkPrint);
    // Clears the selections last, after the lists have been filled and a name may have been picked
    // by code above.
    for (TListBox* list : {DejaUtilises, Librairie, Imprimer, DifferentsNoms}) {
        list->SetItemIndex(-1);
    }
    AddDiag->SetChecked(Config->AddDiag);
    Ed_Accord->SetFocus();
    // The whole name is selected, so that typing replaces it.
    Ed_Accord->SelectAll();
}

void TFDiagramme::LoadStoredChord(const ChordRecord& chord)
{
    CurrentChord = chord;
    LookupFingering(CurrentChord, StringCount());
    DrawEditorDiagram();
    Ed_Accord->SetText(CurrentChord.Name);
    // Passing false keeps the stored name, which the user may have typed, instead of one built
    // from the lists.
    ShowChordInBuilder(false);
}

// Sets the controls to CurrentChord and searches its fingerings without letting either change the
// chord: the record is copied first and put back at the end.
void TFDiagramme::ShowChordInBuilder(bool nameFromBuilder)
{
    const ChordRecord kept = CurrentChord;
    // While this is set OptionChange returns at once and BuildDegrees leaves the degree boxes
    // alone, so the stored omissions survive.
    Builder.Loading = true;
    Builder.LoadChord(kept);
    WriteBuilder();
    SuppressDegreeClick = true;
    for (int degree = D1; degree <= D13; ++degree) {
        DegreeBoxes[std::size_t(degree)]->SetChecked(Builder.DegreeBoxChecked[std::size_t(degree)]);
    }
    BT_Diese->SetDown(kept.Sharps != 0);
    BT_Bemol->SetDown(kept.Sharps == 0);
    RespellLists();
    SuppressDegreeClick = false;
    FingeringSolutionCount = 0;
    SelectedSolution = HighlightedSolution = 0;
    BuildDegrees();
    SearchFingerings();
    if (nameFromBuilder) {
        ShowChordName();
    }
    Builder.Loading = false;
    CurrentChord = kept;
    SelectedSolution = HighlightedSolution = 0;
    NbComb->SetCaption(FingeringSolutionCount > 0 ? std::to_string(FingeringSolutionCount) : "");
    // The diagram shown is the stored chord and not one of the solutions, so there is no position
    // to scroll from.
    ScrollSol->SetEnabled(false);
    // Marks the move as made by code while the bar is brought to the chord's base fret.
    SuppressFretScroll = true;
    ScrollFret->SetEnabled(true);
    ScrollFret->SetPosition(CurrentChord.BaseFret);
    SuppressFretScroll = false;
}

void TFDiagramme::ReadBuilder()
{
    Builder.Fondamentale = Fondamentale->ItemIndex();
    // A list without a selection gives -1, read here as entry 0. Root, bass and inversion keep
    // their -1.
    Builder.Typ = std::max(0, Typ->ItemIndex());
    Builder.NeufOnzeTreize = std::max(0, NeufOnzeTreize->ItemIndex());
    Builder.DimAug = std::max(0, DimAug->ItemIndex());
    Builder.Add = Add->Checked();
    Builder.Quinte = std::max(0, Quinte->ItemIndex());
    Builder.Neuf = std::max(0, Neuf->ItemIndex());
    Builder.Onze = std::max(0, Onze->ItemIndex());
    Builder.Basse = Basse->ItemIndex();
    Builder.Renversement = Renversement->ItemIndex();
    Builder.Sharps = BT_Diese->Down();
    // Medium is also the level when none of the three buttons is checked.
    Builder.Level = Simplifie->Checked() ? TVoicingLevel::Simple
                    : Tout->Checked()    ? TVoicingLevel::All
                                         : TVoicingLevel::Medium;
    Builder.Ed_Accord = Ed_Accord->Text();
    for (int degree = D1; degree <= D13; ++degree) {
        Builder.DegreeBoxChecked[std::size_t(degree)] = DegreeBoxes[std::size_t(degree)]->Checked();
    }
}

// Does not cover every control: the degree boxes are written by BuildDegrees and the inversion by
// SearchFingerings.
void TFDiagramme::WriteBuilder()
{
    Fondamentale->SetItemIndex(Builder.Fondamentale);
    Typ->SetItemIndex(Builder.Typ);
    NeufOnzeTreize->SetItemIndex(Builder.NeufOnzeTreize);
    DimAug->SetItemIndex(Builder.DimAug);
    Quinte->SetItemIndex(Builder.Quinte);
    Neuf->SetItemIndex(Builder.Neuf);
    Onze->SetItemIndex(Builder.Onze);
    Basse->SetItemIndex(Builder.Basse);
    // The add box's click is the option handler: the builder itself sets it here.
    WritingBuilder = true;
    Add->SetChecked(Builder.Add);
    WritingBuilder = false;
    Typ->SetEnabled(Builder.TypEnabled);
    NeufOnzeTreize->SetEnabled(Builder.NeufOnzeTreizeEnabled);
    DimAug->SetEnabled(Builder.DimAugEnabled);
    Add->SetEnabled(Builder.AddEnabled);
    Quinte->SetEnabled(Builder.QuinteEnabled);
    Neuf->SetEnabled(Builder.NeufEnabled);
    Onze->SetEnabled(Builder.OnzeEnabled);
    for (TWinControl* control :
         std::initializer_list<TWinControl*>{Basse, Renversement, Simplifie, Moyen, Tout}) {
        control->SetEnabled(Builder.BassAndLevelEnabled);
    }
}

void TFDiagramme::BuildDegrees()
{
    ReadBuilder();
    Builder.BuildChordDegrees();
    WriteBuilder();
    SuppressDegreeClick = true;
    for (int degree = D1; degree <= D13; ++degree) {
        TCheckBox* box = DegreeBoxes[std::size_t(degree)];
        box->SetEnabled(Builder.DegreeBoxEnabled[std::size_t(degree)]);
        // While a stored chord is loading, its own omissions are already in the boxes and must not
        // be replaced by the computed ones.
        if (!Builder.Loading) {
            box->SetChecked(Builder.DegreeBoxChecked[std::size_t(degree)]);
        }
        DegreeNoteLabels[std::size_t(degree)]->SetCaption(Builder.DegreeNotes[std::size_t(degree)]);
    }
    SuppressDegreeClick = false;
    DegreeHeadings[D3]->SetCaption(Builder.Lab3);
    DegreeHeadings[D7]->SetCaption(Builder.Lab7);
}

void TFDiagramme::SearchFingerings()
{
    const TCursor cursor = Screen->Cursor();
    Screen->SetCursor(crHourGlass);
    // The search, the free function of the same name, is given Builder and not the controls, so
    // their latest state must be copied first.
    ReadBuilder();
    ::SearchFingerings(Builder, CursorTrack());
    // The inversion is taken back from Builder after the search, so the list agrees with the bass
    // that was chosen.
    Renversement->SetItemIndex(Builder.Renversement);
    LabOmissions->SetVisible(Builder.LabOmissions);
    ShowSolutions();
    Screen->SetCursor(cursor);
}

std::string TFDiagramme::ControlsChordName() const
{
    const int root = Fondamentale->ItemIndex();
    return Builder.BuildChordName(root, Typ->ItemIndex(), NeufOnzeTreize->ItemIndex(), DimAug->ItemIndex(),
                                  Quinte->ItemIndex(), Neuf->ItemIndex(), Onze->ItemIndex(), Add->Checked(),
                                  Renversement->ItemIndex(), Basse->ItemIndex(), false, false, false, false,
                                  false, false, false, false);
}

void TFDiagramme::ShowChordName()
{
    // BuildChordName is given no spelling, so Builder must hold the current one before the name is
    // built.
    Builder.Sharps = BT_Diese->Down();
    Ed_Accord->SetText(ControlsChordName().substr(0, MaxNameLength));
}

// The order matters: the degrees are settled before the search uses them, and the name is read
// from the controls last, after the search has set the inversion.
void TFDiagramme::BuildSearchAndName()
{
    BuildDegrees();
    SearchFingerings();
    ShowChordName();
}

void TFDiagramme::RespellLists()
{
    const bool sharps = BT_Diese->Down();
    // The index is the pitch and is the same in both spellings, so remembering it is enough to
    // select the same note after refilling.
    const int root = Fondamentale->ItemIndex();
    const int bass = Basse->ItemIndex();
    Fondamentale->ClearItems();
    Basse->ClearItems();
    for (int pitch = 0; pitch < 12; ++pitch) {
        Fondamentale->AddItem(TChordBuilder::NoteName(pitch, sharps));
        Basse->AddItem(TChordBuilder::NoteName(pitch, sharps));
    }
    // Only the root list has this extra entry, which is why FondamentaleClick gives the bass -1
    // for it.
    Fondamentale->AddItem(Translate("Accord-Perso"));
    Fondamentale->SetItemIndex(root);
    Basse->SetItemIndex(bass);
}

void TFDiagramme::FondamentaleClick()
{
    const int root = Fondamentale->ItemIndex();
    // The bass follows the root.
    Basse->SetItemIndex(root < TChordBuilder::FreeDiagramRoot ? root : -1);
    BuildSearchAndName();
    if (root == TChordBuilder::FreeDiagramRoot) {
        ScrollFret->SetEnabled(true);
    }
}

void TFDiagramme::OptionChange()
{
    // Without this test, a chord being loaded or Builder setting the add box would start a search
    // from half-written controls.
    if (Builder.Loading || WritingBuilder) {
        return;
    }
    BuildSearchAndName();
}

void TFDiagramme::DegreeBoxClick()
{
    if (SuppressDegreeClick) {
        return;
    }
    // BuildDegrees is left out on purpose: it would write Builder's choice back over the box just
    // clicked. SearchFingerings reads the boxes itself.
    SearchFingerings();
    ShowChordName();
}

void TFDiagramme::BasseChange()
{
    SearchFingerings();
    ShowChordName();
}

// The position picks the bass out of the chord's notes: for pitch classes 0, 4 and 7, position 1
// sets bass 4. Position 4 has no note, so the list goes back to the root position with bass 0.
void TFDiagramme::RenversementChange()
{
    ReadBuilder();
    const std::vector<int> pitchClasses = ChordPitchClasses(Builder);
    const int position = Renversement->ItemIndex();
    if (position >= 0 && position < int(pitchClasses.size())) {
        Basse->SetItemIndex(pitchClasses[std::size_t(position)]);
    } else {
        Renversement->SetItemIndex(0);
        Basse->SetItemIndex(pitchClasses.empty() ? -1 : pitchClasses.front());
    }
    SearchFingerings();
    ShowChordName();
}

void TFDiagramme::LevelClick()
{
    // The level is no part of the chord's name, so the name is left alone, a typed one included.
    SearchFingerings();
}

// Only the spelling changes, never the pitches, so the name, degree notes and diagram are redone
// without a search. While a chord is being loaded just the lists are respelled.
void TFDiagramme::SharpsClick()
{
    RespellLists();
    if (SuppressDegreeClick) {
        return;
    }
    ShowChordName();
    CurrentChord.Sharps = BT_Diese->Down() ? 1 : 0;
    Builder.ShowDegreeNotes(BT_Diese->Down());
    for (int degree = D1; degree <= D13; ++degree) {
        DegreeNoteLabels[std::size_t(degree)]->SetCaption(Builder.DegreeNotes[std::size_t(degree)]);
    }
    DrawEditorDiagram();
}

void TFDiagramme::BT_ClearClick()
{
    Fondamentale->SetItemIndex(TChordBuilder::FreeDiagramRoot);
    FondamentaleClick();
}

void TFDiagramme::AddDiagClick()
{
    // Showing the fingering takes both a diagram in use and a complete fingering.
    ShowDiagFingering->SetEnabled(AddDiag->Checked() && FingeringComplete());
}

// Returns a copy with the name and the lists' choices filled in; frets, barres and fingers stay
// those of the chord passed in.
ChordRecord TFDiagramme::WithBuilderFields(const ChordRecord& chord) const
{
    ChordRecord record = chord;
    record.Name = Ed_Accord->Text().substr(0, MaxNameLength);
    for (int degree = D1; degree <= D13; ++degree) {
        // The box says played and the record says omitted, hence the reversal; the record also
        // counts from 0, so D1 goes to Omitted[0].
        record.Omitted[std::size_t(degree - 1)] = DegreeBoxes[std::size_t(degree)]->Checked() ? 0 : 1;
    }
    record.Bass = Basse->ItemIndex();
    record.Sharps = BT_Diese->Down() ? 1 : 0;
    record.Root = uint8_t(Fondamentale->ItemIndex());
    record.ChordType = uint8_t(std::max(0, Typ->ItemIndex()));
    record.Extension = uint8_t(std::max(0, NeufOnzeTreize->ItemIndex()));
    record.ExtensionAlteration = std::max(0, DimAug->ItemIndex());
    record.Add = Add->Checked() ? 1 : 0;
    record.FifthAlteration = uint8_t(std::max(0, Quinte->ItemIndex()));
    record.NinthAlteration = uint8_t(std::max(0, Neuf->ItemIndex()));
    record.EleventhAlteration = uint8_t(std::max(0, Onze->ItemIndex()));
    return record;
}

void TFDiagramme::BT_OKClick()
{
    cAccord& beat = *CurrentScore->CursorBeat;
    const auto& frets = CurrentChord.Frets;
    // An open string, fret 0, counts as played; only -1 does not.
    const bool played = std::any_of(frets.begin() + 1, frets.end(), [](int32_t fret) { return fret != -1; });
    const bool named = !Ed_Accord->Text().empty();
    // Without a name there must be both a fretted diagram and the wish to use it; otherwise the
    // beat loses its diagram. A name alone is enough to keep one.
    if (!named && (!played || !AddDiag->Checked())) {
        beat.Diagram().reset();
    } else {
        // A diagram the beat already has is reused, and only its chord is replaced.
        if (!beat.Diagram()) {
            beat.Diagram() = std::make_unique<cDiagramme>();
        }
        if (AddDiag->Checked()) {
            ChordRecord record = WithBuilderFields(CurrentChord);
            record.ShowFingering = ShowDiagFingering->Checked() && FingeringComplete() ? 1 : 0;
            beat.Diagram()->Chord = record;
        } else {
            // Only the name is wanted: the record is reset first and the name set after it, so
            // that the reset cannot touch it.
            ResetCurrentChordDiagram();
            CurrentChord.Name = Ed_Accord->Text().substr(0, MaxNameLength);
            beat.Diagram()->Chord = CurrentChord;
        }
        AddToUsedChords(beat.Diagram()->Chord);
    }
    // These two are remembered on OK only, whereas the sound button and the level are remembered
    // at every close.
    Config->AddDiag = AddDiag->Checked();
    Config->ShowDiagFingering = ShowDiagFingering->Checked();
}

void TFDiagramme::FormClose()
{
    Config->EcouterDiagramme = BoutonSon->Down();
    // The editor sounded the chord already: the command that opened it does not sound the beat again.
    if (BoutonSon->Down()) {
        BeatAlreadyHeard = true;
    }
    // FormActivate reads this number back as 0 for simple, 1 for medium and 2 for all.
    Config->DiagSimpleMoyenTout = int(Builder.Level);
    // PlayChord writes the listening tempo into the score itself, so the kept one has to be put
    // back.
    CurrentScore->Tempo = SavedTempo;
}

void TFDiagramme::PlayChord()
{
    // The button is a toggle whose click comes here both ways; released, it sounds nothing and
    // leaves the tempo alone.
    if (!BoutonSon->Down()) {
        return;
    }
    CurrentScore->Tempo = ListeningTempo;
    Midi->PlayChord(CurrentScore, CurrentChord.Frets);
}
