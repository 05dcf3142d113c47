#pragma once

#include "dialogs/uDialogueValide.h"
#include "dialogs/uSpinEdit.h"

// The tempo dialog: the score's tempo in beats per minute, from 1 to 400. Its opener fills and reads
// the edit.
class TFTempo : public TOkCancelForm
{
public:
    TImage* Image1;
    TEdit* Ed_NbRenv; // "1" at start
    TSpeedButton* RenvUp;
    TSpeedButton* RenvDown;
    TTimer* Timer1;
    TImage* BT_Aide;
    TSpinEdit TempoSpin;

    explicit TFTempo(TComponent* AOwner);

    void TranslateCaptions();
    // The tempo; false unless Ed_NbRenv holds a whole number from 1 to 400.
    bool ReadTempo(int& tempo) const;
    bool ValidateInput() override;

protected:
    TEdit* FirstEdit() const override { return Ed_NbRenv; }
};
