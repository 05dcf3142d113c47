#pragma once

#include "dialogs/uDialogueValide.h"

// Asks the name under which the tuning shown by the track properties enters the library. Any name
// passes here: the library checks it.
class TFNewTuning : public TOkCancelForm
{
public:
    static constexpr int MaxNameCharacters = 50;

    TLabel* Texte;
    TEdit* Ed_Name;

    explicit TFNewTuning(TComponent* AOwner);

    bool ValidateInput() override { return true; }

protected:
    TEdit* FirstEdit() const override { return Ed_Name; }
};
