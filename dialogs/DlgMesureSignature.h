#pragma once

#include "dialogs/uDialogueValide.h"

// The time-signature dialog: numerator and denominator chosen from their lists, and whether they apply
// to every bar up to the end of the score ("Until the end", unchecked at start).
class TFMesureSignature : public TOkCancelForm
{
public:
    TListBox* SignNum; // items 1 to 32
    TListBox* SignDen; // items 1, 2, 4, 8, 16, 32
    TCheckBox* ApplyAll;

    explicit TFMesureSignature(TComponent* AOwner);

    // Selects the items of the signature; a value the lists lack selects nothing.
    void ShowSignature(int numerator, int denominator);
    // The selected signature; false unless both lists have an item selected.
    bool ReadSignature(int& numerator, int& denominator) const;
    bool ValidateInput() override;
};
