#include "dialogs/DlgWaveExportSetup.h"

#include "dialogs/uDialogueValide.h"

TFWaveExportSetup::TFWaveExportSetup(TComponent* AOwner)
    : TForm(AOwner), BT_OK(new TButton(this)), BT_Annuler(new TButton(this))
{
    ShapeDialog(this, "WAVE Export Setup", 360, 200);
    PlaceOkCancel(this, BT_OK, BT_Annuler, 130);
}
