#pragma once

#include "dialogs/uDialogueValide.h"

// The time-signature dialog: numerator and denominator typed or chosen from their lists, and whether
// they apply to every bar up to the end of the score ("Until the end", unchecked at start).
class TFMesureSignature : public TOkCancelForm
{
public:
    TComboBox* SignNum; // items 1 to 32
    TComboBox* SignDen; // items 1, 2, 4, 8, 16, 32
    TCheckBox* ApplyAll;
    TImage* BT_Aide;

    explicit TFMesureSignature(TComponent* AOwner);

    void TranslateCaptions();
    // Shows the signature in the two edits.
    void ShowSignature(int numerator, int denominator);
    // The signature typed; false unless the numerator is a whole number from 1 to 32 and the
    // denominator one of the list's.
    bool ReadSignature(int& numerator, int& denominator) const;
    // Refuses a signature ReadSignature does not take, focusing the numerator.
    bool ValidateInput() override;
};
