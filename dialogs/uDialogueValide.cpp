#include "dialogs/uDialogueValide.h"

#include "dialogs/uBoutonsRadio.h"
#include "shell/DlgMyMsg.h"

void ShapeDialog(TForm* form, const char* caption, int width, int height)
{
    form->SetCaption(caption);
    form->SetBorderStyle(bsDialog);
    form->SetPosition(poScreenCenter);
    form->SetBounds(0, 0, width, height);
}

void PlaceOkCancel(TForm* form, TButton* ok, TButton* cancel, int top)
{
    const int left = form->Width() / 2 - 80;
    ok->SetParent(form);
    ok->SetCaption("OK");
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    ok->SetBounds(left, top, 75, 25);
    cancel->SetParent(form);
    cancel->SetCaption("Cancel");
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    cancel->SetBounds(left + 85, top, 75, 25);
}

TValidatedForm::TValidatedForm(TComponent* AOwner, const char* caption, int width, int height) : TForm(AOwner)
{
    ShapeDialog(this, caption, width, height);
    OnActivate = [this](TObject*) {
        CanCloseFlag = 1;
        if (TEdit* first = FirstEdit()) {
            first->SetFocus();
            first->SelectAll();
        }
    };
    OnCloseQuery = [this](TObject*, bool& canClose) {
        canClose = CanCloseFlag != 0;
        CanCloseFlag = 1;
    };
}

void TValidatedForm::ValidateOn(TButton* ok)
{
    ok->OnClick = [this](TObject*) { CanCloseFlag = ValidateInput(); };
}

bool TValidatedForm::Refuse(TWinControl* field)
{
    ShowInvalidInputMessage();
    field->SetFocus();
    return false;
}

bool TValidatedForm::RefuseSelected(TEdit* edit)
{
    Refuse(edit);
    edit->SelectAll();
    return false;
}

bool TValidatedForm::ValidateBarNumber(TEdit* edit, int barCount)
{
    int n = 0;
    return (ReadWholeNumber(edit->Text(), n) && n >= 1 && n <= barCount) || RefuseSelected(edit);
}

void TValidatedForm::PlaceLabelledEdit(TLabel* label, const char* caption, TEdit* edit, int top)
{
    label->SetParent(this);
    label->SetCaption(caption);
    label->SetBounds(16, top + 4, 120, 13);
    edit->SetParent(this);
    edit->SetBounds(140, top, 60, 21);
}

TOkCancelForm::TOkCancelForm(TComponent* AOwner, const char* caption, int width, int height)
    : TValidatedForm(AOwner, caption, width, height), BT_OK(new TButton(this)), BT_Annuler(new TButton(this))
{
    PlaceOkCancel(this, BT_OK, BT_Annuler, height - 66);
    ValidateOn(BT_OK);
}
