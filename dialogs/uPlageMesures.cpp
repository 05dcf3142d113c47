#include "dialogs/uPlageMesures.h"

#include "dialogs/uBoutonsRadio.h"

TBarRangeForm::TBarRangeForm(TComponent* AOwner, const char* caption, int height)
    : TOkCancelForm(AOwner, caption, 260, height), Lab_De(new TLabel(this)), MesDeb(new TEdit(this)),
      MesDebUp(MakeSpinButton(this, 1, 131, 16)), MesDebDown(MakeSpinButton(this, -1, 131, 27)),
      Timer1(new TTimer(this)), Lab_A(new TLabel(this)), MesFin(new TEdit(this)),
      MesFinUp(MakeSpinButton(this, 1, 215, 16)), MesFinDown(MakeSpinButton(this, -1, 215, 27)),
      Timer2(new TTimer(this)),
      FromSpin(
          MesDeb, MesDebUp, MesDebDown, Timer1, [this] { return BarCount; }, TSpinPace::Accelerating),
      ToSpin(
          MesFin, MesFinUp, MesFinDown, Timer2, [this] { return BarCount; }, TSpinPace::Accelerating)
{
    Lab_De->SetParent(this);
    Lab_De->SetCaption("From bar");
    Lab_De->SetBounds(16, 20, 60, 13);
    MesDeb->SetParent(this);
    MesDeb->SetBounds(80, 16, 50, 21);
    // Four digits: a score reaches bar 2048, which three would leave out of reach.
    MesDeb->SetMaxLength(4);
    Lab_A->SetParent(this);
    Lab_A->SetCaption("to");
    Lab_A->SetBounds(140, 20, 20, 13);
    MesFin->SetParent(this);
    MesFin->SetBounds(164, 16, 50, 21);
    MesFin->SetMaxLength(4);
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
    return ReadRange(from, to) || RefuseSelected(MesDeb);
}
