#include "dialogs/DlgMesureAllerA.h"

#include "dialogs/uBoutonsDialogue.h"
#include "dialogs/uBoutonsRadio.h"

TFMesureAllerA::TFMesureAllerA(TComponent* AOwner)
    : TForm(AOwner), Label1(new TLabel(this)), NumBar(new TEdit(this)), Button1(new TButton(this)),
      Button2(new TButton(this))
{
    SetCaption("Go to bar...");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetBounds(0, 0, 200, 110);

    Label1->SetParent(this);
    Label1->SetCaption("Bar");
    Label1->SetBounds(16, 20, 40, 13);
    NumBar->SetParent(this);
    NumBar->SetBounds(64, 16, 110, 21);

    Button1->SetParent(this);
    Button1->SetCaption("OK");
    Button1->SetDefault(true);
    Button1->SetModalResult(mrOk);
    Button1->SetBounds(16, 52, 75, 25);
    Button1->OnClick = [this](TObject*) { CanCloseFlag = ValidateInput(); };
    Button2->SetParent(this);
    Button2->SetCaption("Cancel");
    Button2->SetCancel(true);
    Button2->SetModalResult(mrCancel);
    Button2->SetBounds(100, 52, 75, 25);

    OnActivate = [this](TObject*) {
        CanCloseFlag = 1;
        NumBar->SetFocus();
        NumBar->SelectAll();
    };
    OnCloseQuery = [this](TObject*, bool& canClose) {
        canClose = CanCloseFlag != 0;
        CanCloseFlag = 1;
    };
}

bool TFMesureAllerA::ReadBarNumber(int& n) const
{
    return ReadWholeNumber(NumBar->Text(), n);
}

bool TFMesureAllerA::ValidateInput()
{
    return ValidateBarNumber(*NumBar, BarCount);
}
