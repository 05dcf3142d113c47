#include "dialogs/DlgText.h"

#include "dialogs/uDialogueValide.h"

TFText::TFText(TComponent* AOwner)
    : TForm(AOwner), Ed_Text(new TEdit(this)), BT_OK(new TButton(this)), BT_Annuler(new TButton(this))
{
    ShapeDialog(this, "Text", 320, 110);
    Ed_Text->SetParent(this);
    Ed_Text->SetBounds(16, 16, 280, 21);
    PlaceOkCancel(this, BT_OK, BT_Annuler, 48);
}
