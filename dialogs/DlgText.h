#pragma once

#include "dialogs/uDialogueValide.h"

// The beat text dialog: the text written above a beat, at most 50 characters. Its opener fills and
// reads the edit; any text is taken.
class TFText : public TOkCancelForm
{
public:
    TLabel* Texte;
    TEdit* Ed_Text;
    TImage* BT_Aide;

    explicit TFText(TComponent* AOwner);

    void TranslateCaptions();
    bool ValidateInput() override { return true; }

protected:
    TEdit* FirstEdit() const override { return Ed_Text; }
};
