#pragma once

#include "dialogs/uDialogueValide.h"
#include "dialogs/uSpinEdit.h"

// The repeat-close dialog: how many times the section is repeated. The buttons keep the count within
// 1 and 99; a 0 typed by hand places no repeat close.
class TFMesureRenvoiFin : public TOkCancelForm
{
public:
    TLabel* NbRenv;
    TEdit* Ed_NbRenv; // "1" at start
    TSpeedButton* RenvUp;
    TSpeedButton* RenvDown;
    TTimer* Timer1;
    TImage* BT_Aide;
    TSpinEdit CountSpin;

    explicit TFMesureRenvoiFin(TComponent* AOwner);

    void TranslateCaptions();
    // The repeat count; false unless Ed_NbRenv holds a whole number of 0 or more.
    bool ReadRepeatCount(int& count) const;
    bool ValidateInput() override;

protected:
    TEdit* FirstEdit() const override { return Ed_NbRenv; }
};
