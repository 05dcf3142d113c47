#pragma once

#include "dialogs/uDialogueValide.h"

// The alternate-ending dialog: the first pass the ending is played on (shown only) and the last one.
class TFMesureRepet : public TOkCancelForm
{
public:
    TLabel* Lab_De;
    TEdit* Ed_De; // read-only
    TLabel* Lab_NbRepet;
    TEdit* Ed_NbRepet;

    explicit TFMesureRepet(TComponent* AOwner);

    // The last pass; false unless Ed_NbRepet holds a whole number a bar header can keep, above 0.
    bool ReadLastPass(int& pass) const;
    bool ValidateInput() override;
};
