#include "dialogs/DlgEffetCourbe.h"

TFEffetCourbe::TFEffetCourbe(TComponent* AOwner, const std::string& caption,
                             const std::vector<std::string>& values, int emptyValue)
    : TForm(AOwner), LibNoteDuration(new TLabel(this)), ValueList(new TListBox(this)),
      BT_OK(new TButton(this)), BT_Annuler(new TButton(this)), EmptyValue(emptyValue)
{
    SetCaption(caption);
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetBounds(0, 0, 420, 300);

    LibNoteDuration->SetParent(this);
    LibNoteDuration->SetCaption("Duration :");
    LibNoteDuration->SetBounds(16, 16, 200, 13);
    ValueList->SetParent(this);
    ValueList->SetBounds(320, 16, 80, 200);
    for (const std::string& value : values) {
        ValueList->AddItem(value);
    }

    BT_OK->SetParent(this);
    BT_OK->SetCaption("OK");
    BT_OK->SetDefault(true);
    BT_OK->SetModalResult(mrOk);
    BT_OK->SetBounds(232, 236, 75, 25);
    BT_Annuler->SetParent(this);
    BT_Annuler->SetCaption("Cancel");
    BT_Annuler->SetCancel(true);
    BT_Annuler->SetModalResult(mrCancel);
    BT_Annuler->SetBounds(320, 236, 75, 25);
    ClearPoints();
}

void TFEffetCourbe::ClearPoints()
{
    PointValues.fill(EmptyValue);
    PointVibratos.fill(0);
}
