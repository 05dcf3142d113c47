#pragma once

#include "dialogs/uDialogueValide.h"
#include "dialogs/uSpinEdit.h"

// The alternate-ending dialog: the first pass the ending is played on (shown only) and the last one,
// which the buttons keep within 1 and 99. A last pass before the first is taken as it is.
class TFMesureRepet : public TOkCancelForm
{
public:
    TEdit* Ed_De; // read-only, "1" at start
    TLabel* Lab_a;
    TEdit* Ed_NbRepet;
    TSpeedButton* RepetUp;
    TSpeedButton* RepetDown;
    TTimer* Timer1;
    TImage* BT_Aide;
    TSpinEdit PassSpin;

    explicit TFMesureRepet(TComponent* AOwner);

    void TranslateCaptions();
    // The last pass; false unless Ed_NbRepet holds a whole number above 0.
    bool ReadLastPass(int& pass) const;
    bool ValidateInput() override;

protected:
    TEdit* FirstEdit() const override { return Ed_NbRepet; }
};
