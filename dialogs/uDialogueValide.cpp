#include "dialogs/uDialogueValide.h"

#include "shell/DlgMyMsg.h"

TValidatedForm::TValidatedForm(TComponent* AOwner, const char* caption, int width, int height)
    : TForm(AOwner), BT_OK(new TButton(this)), BT_Annuler(new TButton(this))
{
    SetCaption(caption);
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetBounds(0, 0, width, height);

    BT_OK->SetParent(this);
    BT_OK->SetCaption("OK");
    BT_OK->SetDefault(true);
    BT_OK->SetModalResult(mrOk);
    BT_OK->SetBounds(width / 2 - 85, height - 66, 75, 25);
    BT_OK->OnClick = [this](TObject*) { CanCloseFlag = ValidateInput(); };
    BT_Annuler->SetParent(this);
    BT_Annuler->SetCaption("Cancel");
    BT_Annuler->SetCancel(true);
    BT_Annuler->SetModalResult(mrCancel);
    BT_Annuler->SetBounds(width / 2 + 10, height - 66, 75, 25);

    OnCloseQuery = [this](TObject*, bool& canClose) {
        canClose = CanCloseFlag != 0;
        CanCloseFlag = 1;
    };
}

bool TValidatedForm::Refuse(TWinControl* field)
{
    ShowInvalidInputMessage();
    field->SetFocus();
    return false;
}

void TValidatedForm::PlaceLabelledEdit(TLabel* label, const char* caption, TEdit* edit, int top)
{
    label->SetParent(this);
    label->SetCaption(caption);
    label->SetBounds(16, top + 4, 120, 13);
    edit->SetParent(this);
    edit->SetBounds(140, top, 60, 21);
}
