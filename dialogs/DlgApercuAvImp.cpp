#include "dialogs/DlgApercuAvImp.h"

#include "dialogs/uDialogueValide.h"
#include "score/Variables.h"
#include "shell/uConfig.h"

TFApercuAvImp::TFApercuAvImp(TComponent* AOwner) : TForm(AOwner), BT_OK(new TButton(this))
{
    ShapeDialog(this, "Print Preview", 500, 400);
    BT_OK->SetParent(this);
    BT_OK->SetCaption("&Close");
    BT_OK->SetCancel(true);
    BT_OK->SetModalResult(mrOk);
    BT_OK->SetBounds(8, 8, 75, 25);
    Config->PrintPreviewOpen = true;
}

TFApercuAvImp::~TFApercuAvImp()
{
    Config->PrintPreviewOpen = false;
}
