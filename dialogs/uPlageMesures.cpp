#include "dialogs/uPlageMesures.h"

#include "dialogs/uBoutonsRadio.h"
#include "shell/DlgMyMsg.h"

TBarRangeForm::TBarRangeForm(TComponent* AOwner, const char* caption, int height)
    : TForm(AOwner), Lab_De(new TLabel(this)), MesDeb(new TEdit(this)), Lab_A(new TLabel(this)),
      MesFin(new TEdit(this)), BT_OK(new TButton(this)), BT_Annuler(new TButton(this))
{
    SetCaption(caption);
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetBounds(0, 0, 260, height);

    Lab_De->SetParent(this);
    Lab_De->SetCaption("From bar");
    Lab_De->SetBounds(16, 20, 60, 13);
    MesDeb->SetParent(this);
    MesDeb->SetBounds(80, 16, 50, 21);
    Lab_A->SetParent(this);
    Lab_A->SetCaption("to");
    Lab_A->SetBounds(140, 20, 20, 13);
    MesFin->SetParent(this);
    MesFin->SetBounds(164, 16, 50, 21);

    BT_OK->SetParent(this);
    BT_OK->SetCaption("OK");
    BT_OK->SetDefault(true);
    BT_OK->SetModalResult(mrOk);
    BT_OK->OnClick = [this](TObject*) { CanCloseFlag = ValidateInput(); };
    BT_Annuler->SetParent(this);
    BT_Annuler->SetCaption("Cancel");
    BT_Annuler->SetCancel(true);
    BT_Annuler->SetModalResult(mrCancel);
    PlaceButtons(height);

    OnActivate = [this](TObject*) {
        CanCloseFlag = 1;
        MesDeb->SetFocus();
        MesDeb->SelectAll();
    };
    OnCloseQuery = [this](TObject*, bool& canClose) {
        canClose = CanCloseFlag != 0;
        CanCloseFlag = 1;
    };
}

void TBarRangeForm::PlaceButtons(int height)
{
    BT_OK->SetBounds(40, height - 66, 75, 25);
    BT_Annuler->SetBounds(130, height - 66, 75, 25);
}

bool TBarRangeForm::ReadRange(int& from, int& to) const
{
    return ReadWholeNumber(MesDeb->Text(), from) && ReadWholeNumber(MesFin->Text(), to) && from >= 1 &&
           from <= to && to <= BarCount;
}

bool TBarRangeForm::ValidateInput()
{
    int from = 0;
    int to = 0;
    if (ReadRange(from, to)) {
        return true;
    }
    ShowInvalidInputMessage();
    MesDeb->SetFocus();
    MesDeb->SelectAll();
    return false;
}
