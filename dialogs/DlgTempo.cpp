#include "dialogs/DlgTempo.h"

#include "dialogs/uBoutonsRadio.h"

namespace {

constexpr int TempoHelpTopic = 1048;
constexpr int MaxTempo = 400;

} // namespace

TFTempo::TFTempo(TComponent* AOwner)
    : TOkCancelForm(AOwner, "Tempo", 220, 120), Image1(new TImage(this)),
      Ed_NbRenv(MakeNumberEdit(this, 80, 16, 3)), RenvUp(MakeSpinButton(this, 1, 121, 16)),
      RenvDown(MakeSpinButton(this, -1, 121, 27)), Timer1(new TTimer(this)),
      BT_Aide(MakeHelpButton(this, 196, 58, 0, TempoHelpTopic)),
      TempoSpin(
          Ed_NbRenv, RenvUp, RenvDown, Timer1, [] { return MaxTempo; }, TSpinPace::Accelerating)
{
    Image1->SetParent(this);
    Image1->SetBounds(56, 18, 16, 16);
    Ed_NbRenv->SetText("1");
    TranslateCaptions();
}

void TFTempo::TranslateCaptions()
{
    // The tempo has no texts of its own: only its buttons follow the patch.
    if (TranslateDialogButtons(BT_OK, BT_Annuler, BT_Aide))
        AddAccelerators({BT_OK, BT_Annuler});
}

bool TFTempo::ReadTempo(int& tempo) const
{
    return ReadWholeNumber(Ed_NbRenv->Text(), tempo) && tempo >= 1 && tempo <= MaxTempo;
}

bool TFTempo::ValidateInput()
{
    int tempo = 0;
    return ReadTempo(tempo) || Refuse(Ed_NbRenv);
}
