#include "midi/DlgSpeedTrainer.h"

#include "dialogs/uBoutonsRadio.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "shell/uTraduction.h"

#include <functional>
#include <string>
#include <utility>

namespace {

constexpr int SpeedTrainerHelpContext = 20;
constexpr int SpeedTrainerHelpTopic = 1048;
// Three digits: the tempos and the variation never pass 999.
constexpr int MaxTempo = 999;
constexpr int TempoDigits = 3;
// Four digits for the bars: a score reaches bar 2048, which three would leave out of reach.
constexpr int BarDigits = 4;

constexpr int FirstEditLeft = 110;
constexpr int SecondEditLeft = 196;
constexpr int SpinLeft = 41; // from the edit's left

int BarCount()
{
    return CurrentScore->BarCount;
}

// A row's label, focusing the row's first edit.
TLabel* RowLabel(TForm* form, const char* caption, TEdit* edit, int top)
{
    auto* label = AddControl<TLabel>(form, caption, 16, top + 4, 90, 13);
    label->SetFocusControl(edit);
    return label;
}

// The word between the two edits of a row.
TLabel* Between(TForm* form, int top)
{
    auto* label = AddControl<TLabel>(form, "to", FirstEditLeft + SpinLeft + 18, top + 4, 24, 13);
    label->SetAlignment(taCenter);
    label->SetAutoSize(false);
    return label;
}

TBevel* Frame(TForm* form, TBevelShape shape, int top, int height)
{
    auto* bevel = new TBevel(form);
    bevel->SetParent(form);
    bevel->SetShape(shape);
    bevel->SetBounds(8, top, 274, height);
    return bevel;
}

// Makes the controls of one spin edit, the edit at (left, top) with its buttons beside it and its own
// repeat timer, and the spin that keeps its value from minimum to the maximum.
TSpinEdit SpinRow(TForm* form, int left, int top, int digits, TEdit*& edit, TSpeedButton*& up,
                  TSpeedButton*& down, TTimer*& timer, std::function<int()> maximum, int minimum = 1)
{
    edit = MakeNumberEdit(form, left, top, digits);
    up = MakeSpinButton(form, 1, left + SpinLeft, top);
    down = MakeSpinButton(form, -1, left + SpinLeft, top + 11);
    timer = new TTimer(form);
    return TSpinEdit(edit, up, down, timer, std::move(maximum), TSpinPace::Accelerating, minimum);
}

void FillWhenEmpty(TEdit* edit, int value)
{
    if (edit->Text().empty()) {
        edit->SetText(std::to_string(value));
    }
}

} // namespace

TFSpeedTrainer::TFSpeedTrainer(TComponent* AOwner)
    : TOkCancelForm(AOwner, "Speed Trainer", 290, 200), Lab_a(Between(this, 16)), Lab_a2(Between(this, 48)),
      BT_Aide(MakeHelpButton(this, 266, 138, SpeedTrainerHelpContext, SpeedTrainerHelpTopic)),
      Bevel1(Frame(this, bsBox, 8, 104)), Bevel2(Frame(this, bsTopLine, 124, 2)),
      StartBarSpin(
          SpinRow(this, FirstEditLeft, 16, BarDigits, MesDeb, MesDebUp, MesDebDown, Timer1, BarCount)),
      EndBarSpin(
          SpinRow(this, SecondEditLeft, 16, BarDigits, MesFin, MesFinUp, MesFinDown, Timer2, BarCount)),
      StartTempoSpin(SpinRow(this, FirstEditLeft, 48, TempoDigits, TempoDeb, TempoDebUp, TempoDebDown, Timer3,
                             [] { return MaxTempo; })),
      EndTempoSpin(SpinRow(this, SecondEditLeft, 48, TempoDigits, TempoFin, TempoFinUp, TempoFinDown, Timer4,
                           [] { return MaxTempo; })),
      // No change per pass keeps the start tempo throughout.
      VariationSpin(SpinRow(
          this, FirstEditLeft, 80, TempoDigits, Variation, VariationUp, VariationDown, Timer5,
          [] { return MaxTempo; }, 0))
{
    Lab_Mesure = RowLabel(this, "&Bars", MesDeb, 16);
    Lab_Tempo = RowLabel(this, "&Tempo", TempoDeb, 48);
    Lab_Variation = RowLabel(this, "&Variation", Variation, 80);
    // Activation takes the patch's texts and fills what the opener left empty before the first edit
    // is focused.
    const TNotifyEvent arm = OnActivate;
    OnActivate = [this, arm](TObject* sender) {
        TranslateCaptions();
        FillEmptyFields();
        arm(sender);
    };
}

void TFSpeedTrainer::TranslateCaptions()
{
    if (!TranslateDialogButtons(BT_OK, BT_Annuler, BT_Aide)) {
        return;
    }
    const PatchSection own("DLG_ASS_ST_000");
    if (!own.Found()) {
        return;
    }
    SetCaption(own.Item(1));
    Lab_Mesure->SetCaption(own.Item(2));
    Lab_Tempo->SetCaption(own.Item(3));
    Lab_a->SetCaption(own.Item(4));
    Lab_a2->SetCaption(own.Item(4));
    Lab_Variation->SetCaption(own.Item(5));
    AddAccelerators({BT_OK, BT_Annuler, Lab_Mesure, Lab_Tempo, Lab_Variation});
}

void TFSpeedTrainer::FillEmptyFields()
{
    const cPartition& score = *CurrentScore;
    FillWhenEmpty(MesDeb, score.CursorBarNumber);
    FillWhenEmpty(MesFin, score.BarCount);
    FillWhenEmpty(TempoDeb, score.Tempo);
    FillWhenEmpty(TempoFin, score.Tempo);
    FillWhenEmpty(Variation, 0);
}

bool TFSpeedTrainer::ValidateInput()
{
    // Read only once the start bar is known to be one.
    int startBar = 0;
    ReadWholeNumber(MesDeb->Text(), startBar);
    return ValidateBarNumber(MesDeb, BarCount()) && ValidateWholeNumber(MesFin, startBar, BarCount()) &&
           ValidateWholeNumber(TempoDeb, 1, MaxTempo) && ValidateWholeNumber(TempoFin, 1, MaxTempo) &&
           ValidateWholeNumber(Variation, 0, MaxTempo);
}
