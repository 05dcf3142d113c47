#pragma once

#include "dialogs/uDialogueValide.h"
#include "dialogs/uSpinEdit.h"

// The speed trainer: the bars to play over and over, the tempo of the first pass and the tempo to
// reach, and how much the tempo changes after each pass. Its opener fills the edits with the last
// values, when there are any, and reads them back after OK; activation fills the empty ones from the
// score.
class TFSpeedTrainer : public TOkCancelForm
{
public:
    TLabel* Lab_Mesure;
    TEdit* MesDeb;
    TSpeedButton* MesDebUp;
    TSpeedButton* MesDebDown;
    TTimer* Timer1;
    TLabel* Lab_a;
    TEdit* MesFin;
    TSpeedButton* MesFinUp;
    TSpeedButton* MesFinDown;
    TTimer* Timer2;
    TLabel* Lab_Tempo;
    TEdit* TempoDeb;
    TSpeedButton* TempoDebUp;
    TSpeedButton* TempoDebDown;
    TTimer* Timer3;
    TLabel* Lab_a2;
    TEdit* TempoFin;
    TSpeedButton* TempoFinUp;
    TSpeedButton* TempoFinDown;
    TTimer* Timer4;
    TLabel* Lab_Variation;
    TEdit* Variation;
    TSpeedButton* VariationUp;
    TSpeedButton* VariationDown;
    TTimer* Timer5;
    TImage* BT_Aide;
    TBevel* Bevel1;
    TBevel* Bevel2;
    // Each edit's buttons, with its own repeat timer. Each makes its edit, buttons and timer first.
    TSpinEdit StartBarSpin;
    TSpinEdit EndBarSpin;
    TSpinEdit StartTempoSpin;
    TSpinEdit EndTempoSpin;
    TSpinEdit VariationSpin;

    explicit TFSpeedTrainer(TComponent* AOwner);

    // Checks, in this order, the start bar, the end bar (not before the start bar), the two tempos
    // and the variation; the first refused field gets the focus, its text selected.
    bool ValidateInput() override;

protected:
    TEdit* FirstEdit() const override { return MesDeb; }

private:
    void TranslateCaptions();
    // The start bar at the cursor, the whole score, the score's tempo held throughout.
    void FillEmptyFields();
};
