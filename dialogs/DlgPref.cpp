#include "dialogs/DlgPref.h"

#include "dialogs/uDialogueValide.h"
#include "score/Variables.h"
#include "shell/uConfig.h"

TFPref::TFPref(TComponent* AOwner) : TForm(AOwner), BT_OK(new TButton(this)), BT_Annuler(new TButton(this))
{
    ShapeDialog(this, "Preferences", 400, 300);
    PlaceOkCancel(this, BT_OK, BT_Annuler, 260);
    Config->PreferencesOpen = true;
}

TFPref::~TFPref()
{
    Config->PreferencesOpen = false;
}
