/*
 * Asks for the name of a new tuning and lets the opener's callback decide on OK whether it stands.
 */
#include "dialogs/DlgNewTuning.h"

TFNewTuning::TFNewTuning(TComponent* AOwner)
    : TOkCancelForm(AOwner, "New Tuning", 300, 140),
      Texte(AddControl<TLabel>(this, "Define a new name for this tuning:", 16, 12, 260, 13)),
      Ed_Name(AddControl<TEdit>(this, "", 16, 32, 260, 21))
{
    Ed_Name->SetMaxLength(MaxNameCharacters);
    Texte->SetFocusControl(Ed_Name);
    TranslateOwnSection("DLG400_NEWTUNE_000", nullptr, Texte, true);
}

bool TFNewTuning::ValidateInput()
{
    // The empty callback is tested first, because calling an empty std::function throws.
    if (!NameAccepted || NameAccepted(Ed_Name->Text()))
        return true;
    Ed_Name->SetFocus();
    Ed_Name->SelectAll();
    return false;
}
