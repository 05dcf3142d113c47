/*
 * Builds the dialog that asks which bars to cut, on top of the shared range form. The constructor
 * writes the English texts first and calls TranslateCaptions last, so they stay in place wherever
 * the translation returns early.
 */
#include "dialogs/DlgMesureCouper.h"

#include "shell/uTraduction.h"

TFMesureCouper::TFMesureCouper(TComponent* AOwner)
    : TBarRangeForm(AOwner, "Cut", 170), Texte(new TLabel(this))
{
    Texte->SetParent(this);
    Texte->SetAutoSize(false);
    Texte->SetWordWrap(true);
    Texte->SetBounds(16, 46, 240, 52);
    Texte->SetCaption("This function cuts the bars on all tracks. To cut a bar on only one track, use the "
                      "Copy/Paste functions.");
    // A cut always takes all tracks: the choice is neither offered nor shown.
    for (TRadioButton* choice : {ToutesPistes, PisteEnCours}) {
        choice->SetEnabled(false);
        choice->SetVisible(false);
    }
    TranslateCaptions();
}

void TFMesureCouper::TranslateCaptions()
{
    if (!TranslateDialogButtons(BT_OK, BT_Annuler, BT_Aide))
        return;
    const PatchSection cut("DLG_CUT_000");
    if (!cut.Found())
        return;
    SetCaption(cut.Item(1));
    Lab_Mesure->SetCaption(cut.Item(2));
    Lab_a->SetCaption(cut.Item(3));
    // The patch holds the notice as two items; the single wrapping label shows them joined by a
    // space.
    Texte->SetCaption(cut.Item(4) + " " + cut.Item(5));
    AddAccelerators({BT_OK, BT_Annuler, Lab_Mesure});
}
