/*
 * Makes the shared bar range form a copy dialog that starts with the current track chosen.
 */
#include "dialogs/DlgMesureCopier.h"

#include "shell/uTraduction.h"

TFMesureCopier::TFMesureCopier(TComponent* AOwner) : TBarRangeForm(AOwner, "Copy", 170)
{
    PisteEnCours->SetChecked(true);
}

void TFMesureCopier::TranslateCaptions()
{
    if (!TranslateDialogButtons(BT_OK, BT_Annuler, BT_Aide))
        return;
    const PatchSection copy("DLG_COPY_000");
    if (!copy.Found())
        return;
    // Mode 0 takes the first title and any other the second, so CopyMode must be set before this
    // runs.
    SetCaption(copy.Item(CopyMode == 0 ? 1 : 2));
    Lab_Mesure->SetCaption(copy.Item(3));
    Lab_a->SetCaption(copy.Item(4));
    ToutesPistes->SetCaption(copy.Item(5));
    PisteEnCours->SetCaption(copy.Item(6));
    AddAccelerators({BT_OK, BT_Annuler, Lab_Mesure, ToutesPistes, PisteEnCours});
}
