/*
 * Asks for a bar number and ties OK to a check against BarCount, which starts at 0 and must be set
 * before the dialog is shown; ReadBarNumber only parses the text, without testing its range.
 */
#include "dialogs/DlgMesureAllerA.h"

#include "dialogs/uBoutonsRadio.h"

TFMesureAllerA::TFMesureAllerA(TComponent* AOwner)
    : TValidatedForm(AOwner, "Go to bar...", 200, 110), Label1(new TLabel(this)), NumBar(new TEdit(this)),
      Button1(new TButton(this)), Button2(new TButton(this))
{
    Label1->SetParent(this);
    Label1->SetCaption("Bar");
    Label1->SetBounds(16, 20, 40, 13);
    NumBar->SetParent(this);
    NumBar->SetBounds(64, 16, 110, 21);

    PlaceOkCancel(this, Button1, Button2, 52);
    ValidateOn(Button1);
}

bool TFMesureAllerA::ReadBarNumber(int& n) const
{
    return ReadWholeNumber(NumBar->Text(), n);
}

bool TFMesureAllerA::ValidateInput()
{
    return ValidateBarNumber(NumBar, BarCount);
}
