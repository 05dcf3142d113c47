#include "dialogs/DlgPref.h"

#include "dialogs/uDialogueValide.h"
#include "score/Variables.h"
#include "shell/uConfig.h"

TFPref::TFPref(TComponent* AOwner) : TForm(AOwner), BT_OK(new TButton(this)), BT_Annuler(new TButton(this))
{
    ShapeDialog(this, "Preferences", 400, 300);
    PageControle = new TPageControl(this);
    PageControle->SetParent(this);
    PageControle->SetBounds(8, 8, 384, 240);
    Printing = new TTabSheet(this);
    Printing->SetPageControl(PageControle);
    Printing->SetCaption("Printing");
    PlaceOkCancel(this, BT_OK, BT_Annuler, 260);
    Config->PreferencesOpen = true;
}

TFPref::~TFPref()
{
    Config->PreferencesOpen = false;
}
