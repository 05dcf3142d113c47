#include "dialogs/DlgExportASCII.h"

#include "dialogs/uDialogueValide.h"

TFExportASCII::TFExportASCII(TComponent* AOwner)
    : TForm(AOwner), BT_OK(new TButton(this)), BT_Annuler(new TButton(this))
{
    ShapeDialog(this, "ASCII Export", 400, 300);
    PlaceOkCancel(this, BT_OK, BT_Annuler, 260);
}

void TFExportASCII::SetStringCount(int count)
{
    FStringCount = count;
}

int TFExportASCII::StringCount() const
{
    return FStringCount;
}

void TFExportASCII::RenderTablature() {}
