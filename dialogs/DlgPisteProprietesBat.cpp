#include "dialogs/DlgPisteProprietesBat.h"

#include "dialogs/uPisteControls.h"
#include "score/uPiste.h"

TFPisteProprietesBat::TFPisteProprietesBat(TComponent* AOwner)
    : TForm(AOwner), Name(MakeEdit(this, "Name :", 16)), Couleur(new TRzColorComboBox(this))
{
    SetCaption("Track properties");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetBounds(0, 0, 300, 130);
    Couleur->SetParent(this);
    Couleur->SetLeft(100);
    Couleur->SetTop(48);
    Couleur->OnClick = [this](TObject*) {
        if (EditedTrack) {
            EditedTrack->Colour = Couleur->SelectedColor();
        }
    };
    std::tie(BT_OK, BT_Annuler) = MakeOkCancel(this, 84);
}
