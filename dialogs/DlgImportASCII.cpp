#include "dialogs/DlgImportASCII.h"

#include "dialogs/uDialogueValide.h"

TFImportASCII::TFImportASCII(TComponent* AOwner)
    : TForm(AOwner), BT_OK(new TButton(this)), BT_Annuler(new TButton(this))
{
    ShapeDialog(this, "ASCII Import", 400, 300);
    PlaceOkCancel(this, BT_OK, BT_Annuler, 260);
}

void TFImportASCII::ImportTablature() {}
