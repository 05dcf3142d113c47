#pragma once

#include "dialogs/uDialogueValide.h"

// The transposition dialog: a number of semitones from +12 down to -12, 0 chosen each time it shows,
// for the cursor track or every track. Any choice is taken.
class TFTransposition : public TOkCancelForm
{
public:
    TLabel* Lab_Transpo;
    TComboBox* Valeur; // "+12" first, "0" at item 12, "-12" last
    TLabel* Lab_demiton;
    TCheckBox* CB_AllTracks;
    TImage* BT_Aide;

    explicit TFTransposition(TComponent* AOwner);

    void TranslateCaptions();
    bool ValidateInput() override { return true; }
    // The semitones chosen; 0 when nothing is.
    int Semitones() const;
};
