#pragma once

#include "dialogs/uDialogueValide.h"

// The repeat-close dialog: how many times the section is repeated (0 places no repeat close).
class TFMesureRenvoiFin : public TOkCancelForm
{
public:
    TLabel* Lab_NbRenv;
    TEdit* Ed_NbRenv; // "1" at start

    explicit TFMesureRenvoiFin(TComponent* AOwner);

    // The repeat count; false unless Ed_NbRenv holds a whole number of 0 or more that a bar header
    // can keep.
    bool ReadRepeatCount(int& count) const;
    bool ValidateInput() override;
};
