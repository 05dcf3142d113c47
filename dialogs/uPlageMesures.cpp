#include "dialogs/uPlageMesures.h"

#include "dialogs/uBoutonsRadio.h"

namespace {

TRadioButton* TrackChoice(TForm* form, const char* caption, int top)
{
    return AddControl<TRadioButton>(form, caption, 16, top, 230, 17);
}

} // namespace

TBarRangeForm::TBarRangeForm(TComponent* AOwner, const char* caption, int height)
    : TOkCancelForm(AOwner, caption, 270, height), Lab_Mesure(new TLabel(this)), MesDeb(new TEdit(this)),
      MesDebUp(MakeSpinButton(this, 1, 141, 16)), MesDebDown(MakeSpinButton(this, -1, 141, 27)),
      Timer1(new TTimer(this)), Lab_a(new TLabel(this)), MesFin(new TEdit(this)),
      MesFinUp(MakeSpinButton(this, 1, 225, 16)), MesFinDown(MakeSpinButton(this, -1, 225, 27)),
      Timer2(new TTimer(this)), ToutesPistes(TrackChoice(this, "All tracks", 52)),
      PisteEnCours(TrackChoice(this, "Current track", 76)),
      BT_Aide(MakeHelpButton(this, 246, height - 62, BarHelpContext, BarHelpTopic)),
      FromSpin(
          MesDeb, MesDebUp, MesDebDown, Timer1, [this] { return BarCount; }, TSpinPace::Accelerating),
      ToSpin(
          MesFin, MesFinUp, MesFinDown, Timer2, [this] { return BarCount; }, TSpinPace::Accelerating)
{
    BT_OK->SetCaption("&OK");
    BT_Annuler->SetCaption("&Annuler");
    Lab_Mesure->SetParent(this);
    Lab_Mesure->SetCaption("&Mesures :");
    Lab_Mesure->SetFocusControl(MesDeb);
    Lab_Mesure->SetBounds(16, 20, 70, 13);
    MesDeb->SetParent(this);
    MesDeb->SetBounds(90, 16, 50, 21);
    // Four digits: a score reaches bar 2048, which three would leave out of reach.
    MesDeb->SetMaxLength(4);
    Lab_a->SetParent(this);
    Lab_a->SetCaption("\u00E0");
    Lab_a->SetBounds(158, 20, 14, 13);
    Lab_a->SetAlignment(taCenter);
    Lab_a->SetAutoSize(false);
    MesFin->SetParent(this);
    MesFin->SetBounds(174, 16, 50, 21);
    MesFin->SetMaxLength(4);
    ToutesPistes->SetChecked(true);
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
