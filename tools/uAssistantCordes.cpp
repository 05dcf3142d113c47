/*
 * Builds a dialog that changes notes on chosen strings over a range of bars. The base class lays
 * out seven string rows, reads the cursor's track for its string count, and on OK walks bars,
 * beats and ticked rows; derived classes decide what a tick does to a row's panel and what happens
 * to a single note. The derived class here adds Yes/No choices and sets or clears one effect,
 * picked through member pointers in a text table. Rows are fitted to the track on activation, so
 * score changes made before then are taken into account.
 */
#include "tools/uAssistantCordes.h"

#include "score/Variables.h"
#include "score/uAccord.h"
#include "score/uEffets_Note.h"
#include "score/uHourglass.h"
#include "score/uMesurePiste.h"
#include "score/uPartition.h"
#include "score/uPiste.h"
#include "shell/DlgMyMsg.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int RowsTop = 112;
constexpr int RowPitch = 19;
constexpr int DrawingLeft = 52;
constexpr int DrawingWidth = 120;
constexpr int PanelLeft = 184;
// The wound strings, rows 4 to 7, are drawn thicker and with a grey core.
constexpr int FirstWoundRow = 4;

// Rows count from 1: row 1 is at 112 and row 7 at 226. The constructor also asks for row 8, at
// 245, to place the window's bottom edge below the last row.
int RowTop(int row)
{
    return RowsTop + (row - 1) * RowPitch;
}

// The names the form description gives the drawings of rows 1..7 and the grey cores of rows 4..7.
constexpr std::array<const char*, TStringRowsAssistant::Rows + 1> DrawingNames{
    "", "DesCorde1", "DesCorde2", "Shape3", "Shape4", "Shape5", "Shape1", "Shape2"};
constexpr std::array<const char*, TStringRowsAssistant::Rows + 1> CoreNames{
    "", "", "", "", "Shape9", "Shape8", "Shape7", "Shape6"};

// The row goes into the Tag because the mouse handler has nothing else to tell it which check box
// belongs to the shape clicked.
TShape* AddStringShape(TForm* form, const char* name, int row, int top, int height, TColor colour)
{
    auto* shape = new TShape(form);
    shape->SetParent(form);
    shape->SetName(name);
    shape->SetTag(row);
    shape->SetBounds(DrawingLeft, top, DrawingWidth, height);
    shape->Pen().SetColor(colour);
    shape->Brush().SetColor(colour);
    return shape;
}

// The number of strings of the cursor's track and the number of the string row k stands for.
int CursorStringCount()
{
    return CurrentScore->CursorCell->Track->StringCount;
}
// With 6 strings, row 7 gives 7 - 1 = 6 and row 1 gives 0. A result below 1 means the row has no
// string, so callers must test for that before using it as an index.
int StringOfRow(int row, int stringCount)
{
    return row - (TStringRowsAssistant::Rows - stringCount);
}

} // namespace

// The base form is built before the labels, so Width() is already valid for Intro. A panel width
// of 120 gives 184 + 120 + 16 = 320, above the minimum of 270.
TStringRowsAssistant::TStringRowsAssistant(TComponent* AOwner, const char* caption, const char* intro,
                                           const char* option, int panelWidth, int helpContext)
    : TBarSpanForm(AOwner, caption, std::max(270, PanelLeft + panelWidth + 16), RowTop(Rows + 1) + 78, 60,
                   helpContext, AssistantHelpTopic, [] { return CurrentScore->BarCount; }),
      Intro(AddControl<TLabel>(this, intro, 16, 8, Width() - 32, 44)),
      Lab_Cordes(AddControl<TLabel>(this, "Strings to affect :", 16, RowsTop - 22, 150, 13)),
      OptionLabel(AddControl<TLabel>(this, option, PanelLeft, RowsTop - 22, panelWidth, 13))
{
    Intro->SetAutoSize(false);
    Intro->SetWordWrap(true);
    Lab_Mesure->SetCaption("Bar Range :");
    Lab_a->SetCaption("to");
    MesDeb->SetText("1");
    for (int row = 1; row <= Rows; ++row) {
        const int top = RowTop(row);
        Lib[row] = AddControl<TLabel>(this, std::to_string(row).c_str(), 16, top + 2, 12, 13);
        Lib[row]->SetName("Lib" + std::to_string(row));
        CB[row] = AddControl<TCheckBox>(this, "", 32, top, 16, 17);
        CB[row]->SetName("CB" + std::to_string(row));
        CB[row]->SetTag(row);
        CB[row]->OnClick = [this](TObject* sender) { RowTicked(static_cast<TControl*>(sender)->Tag()); };
        const bool wound = row >= FirstWoundRow;
        // Integer division makes rows 4 and 5 three pixels thick and rows 6 and 7 four; the plain
        // strings get two.
        const int thickness = wound ? 3 + (row - FirstWoundRow) / 2 : 2;
        StringDrawings[row] =
            AddStringShape(this, DrawingNames[row], row, top + 8 - thickness / 2, thickness, clBlack);
        std::vector<TShape*> drawn{StringDrawings[row]};
        if (wound)
            drawn.push_back(AddStringShape(this, CoreNames[row], row, top + 8, 1, clGray));
        // The core lies over the middle of its string, so it needs the same handler, or a click
        // there would not toggle the row.
        for (TShape* shape : drawn)
            shape->OnMouseDown = [this](TObject* sender, TMouseButton, TShiftState, int, int) {
                DesCorde1MouseDown(sender);
            };
        Panels[row] = AddControl<TPanel>(this, "", PanelLeft, top - 1, panelWidth, RowPitch);
        Panels[row]->SetName("Panel" + std::to_string(row));
    }
    BT_OK->OnClick = [this](TObject*) { BT_OKClick(); };
    OnEachActivation([this] {
        MesFin->SetText(std::to_string(CurrentScore->BarCount));
        AdaptRows();
    });
}

// The common buttons are translated first, so they may already have changed when the dialog's own
// section turns out to be missing and the built-in texts stay.
std::optional<PatchSection> TStringRowsAssistant::TranslateRows(const char* section)
{
    if (!TranslateDialogButtons(BT_OK, BT_Annuler, BT_Aide))
        return std::nullopt;
    PatchSection own(section);
    if (!own.Found())
        return std::nullopt;
    SetCaption(own.Item(1));
    Intro->SetCaption(own.Item(2));
    Lab_Mesure->SetCaption(own.Item(3));
    Lab_a->SetCaption(own.Item(4));
    Lab_Cordes->SetCaption(own.Item(5));
    OptionLabel->SetCaption(own.Item(6));
    // Comes after the captions are set, since it works on their final texts.
    AddAccelerators({BT_OK, BT_Annuler, Lab_Mesure});
    return own;
}

void TStringRowsAssistant::AdaptRows()
{
    const int n = CursorStringCount();
    for (int row = 1; row <= Rows; ++row) {
        CB[row]->SetEnabled(StringOfRow(row, n) >= 1);
        // Label k names string k and stands beside the row of that string.
        Lib[row]->SetVisible(row <= n);
        // With 6 strings label 1 moves beside row 2 and label 6 beside row 7, while label 7 is
        // hidden.
        Lib[row]->SetTop(RowTop(row + Rows - n) + 2);
    }
}

void TStringRowsAssistant::DesCorde1MouseDown(TObject* Sender)
{
    TCheckBox* box = CB[static_cast<TControl*>(Sender)->Tag()];
    // A click on the drawing of a row without a string must not tick it, as its disabled box would
    // not allow that either.
    if (box->Enabled())
        box->SetChecked(!box->Checked());
}

void TStringRowsAssistant::BT_OKClick()
{
    // The flag decides whether the dialog may close; it is cleared again below when no row is
    // ticked.
    CanCloseFlag = ValidateInput();
    if (!CanCloseFlag)
        return;
    // Starts at entry 1 because entry 0 is a null pointer.
    if (std::none_of(CB.begin() + 1, CB.end(), [](const TCheckBox* box) { return box->Checked(); })) {
        ShowErrorMessage(NoStringMessage);
        CanCloseFlag = 0;
        return;
    }
    THourglass hourglass;
    int from = 0;
    int to = 0;
    ReadRange(from, to);
    cPartition& score = *CurrentScore;
    const int n = CursorStringCount();
    // The first cell is looked up once and the rest are reached through the track's links. The
    // loop ends at the last bar of the range or where the links run out.
    cMesurePiste* cell = score.CellAt(from, score.CursorTrackNumber);
    for (int bar = from; bar <= to && cell; ++bar, cell = cell->NextInTrack) {
        for (int i = 1; i <= cell->BeatCount; ++i) {
            for (int row = 1; row <= Rows; ++row) {
                // A row without a string cannot be ticked by the user, nor may it reach a beat.
                if (CB[row]->Checked() && StringOfRow(row, n) >= 1)
                    ApplyToString(*cell->Beats[i], StringOfRow(row, n), row);
            }
        }
    }
}

// The table is kept by reference, so it must outlive the dialog. The base constructor has already
// made the panels that hold the buttons.
TNoteFlagAssistant::TNoteFlagAssistant(TComponent* AOwner, const TNoteFlagTexts& texts)
    : TStringRowsAssistant(AOwner, texts.Caption, texts.Intro, texts.Option, 120, 24), texts(texts)
{
    for (int row = 1; row <= Rows; ++row) {
        RY[row] = AddControl<TRadioButton>(Panels[row], "Yes", 4, 1, 54, 17);
        RY[row]->SetName("RY" + std::to_string(row));
        RN[row] = AddControl<TRadioButton>(Panels[row], "No", 62, 1, 54, 17);
        RN[row]->SetName("RN" + std::to_string(row));
        RY[row]->SetEnabled(false);
        RN[row]->SetEnabled(false);
    }
    // Must follow the loop, because it writes captions to the radio buttons made there.
    TranslateCaptions();
}

void TNoteFlagAssistant::TranslateCaptions()
{
    const std::optional<PatchSection> own = TranslateRows(texts.Section);
    if (!own)
        return;
    for (int row = 1; row <= Rows; ++row) {
        RY[row]->SetCaption(own->Item(7));
        RN[row]->SetCaption(own->Item(8));
    }
    NoStringMessage = own->Item(9);
}

// A note without an effects record is eligible. A trill counts from fret 0 upwards, so a negative
// fret means none. The effect being set is not tested here, which lets No clear it from a note
// that has it.
bool TNoteFlagAssistant::IsNoteEligible(const cNote& note) const
{
    const cEffets_Note* effects = note.Effects.get();
    // A grace note, vibrato or harmonic does not stand in the way.
    return !effects ||
           !(effects->Bend || effects->HammerOn || effects->Slide != skNone || effects->Staccato ||
             effects->TrillFret >= 0 || effects->TremoloPicking != tpNone || effects->*texts.Excluding);
}

// Ticking preselects Yes, so a ticked row starts with a choice; unticking clears both buttons.
void TNoteFlagAssistant::RowTicked(int row)
{
    const bool ticked = CB[row]->Checked();
    RY[row]->SetEnabled(ticked);
    RN[row]->SetEnabled(ticked);
    RY[row]->SetChecked(ticked);
    RN[row]->SetChecked(false);
}

// An ineligible note is skipped for No as well as for Yes.
void TNoteFlagAssistant::ApplyToString(cAccord& beat, int string, int row)
{
    cNote* note = beat.Strings[string];
    if (!note || note->Kind != nkNormal || !IsNoteEligible(*note))
        return;
    const bool yes = RY[row]->Checked();
    if (yes)
        NoteEffects(*note).*texts.Flag = 1;
    else if (note->Effects)
        note->Effects.get()->*texts.Flag = 0;
    // Clearing the flag can leave a record with no effect in it, so this runs after either choice.
    note->DropEmptyEffects();
}
