#include "dialogs/DlgTempo.h"

#include "dialogs/uDialogueValide.h"

TFTempo::TFTempo(TComponent* AOwner)
    : TForm(AOwner), Ed_NbRenv(new TEdit(this)), BT_OK(new TButton(this)), BT_Annuler(new TButton(this))
{
    ShapeDialog(this, "Tempo", 220, 110);
    Ed_NbRenv->SetParent(this);
    Ed_NbRenv->SetBounds(16, 16, 60, 21);
    PlaceOkCancel(this, BT_OK, BT_Annuler, 48);
}
