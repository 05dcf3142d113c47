#pragma once

#include "dialogs/uDialogueValide.h"

// The go-to-bar dialog: asks for a bar number between 1 and the score's bar count. Its captions are
// its own; it has no help.
class TFMesureAllerA : public TValidatedForm
{
public:
    TLabel* Label1;
    TEdit* NumBar;
    TButton* Button1; // OK
    TButton* Button2; // Cancel

    // The upper limit of the bar number, set by the opener.
    int BarCount = 0;

    explicit TFMesureAllerA(TComponent* AOwner);

    // The number in NumBar; false when the text is not an integer.
    bool ReadBarNumber(int& n) const;
    // True when NumBar holds a bar number of the score; otherwise reports the refusal and refocuses it.
    bool ValidateInput() override;

protected:
    TEdit* FirstEdit() const override { return NumBar; }
};
