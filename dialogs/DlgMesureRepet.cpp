/*
 * Asks for the last pass an alternate ending is played on, next to a first pass fixed at "1". The
 * arrows and the keyboard fill the same edit, and ReadLastPass reads it for ValidateInput.
 */
#include "dialogs/DlgMesureRepet.h"

#include "dialogs/uBoutonsRadio.h"

namespace {

constexpr int EndingHelpContext = 17;
constexpr int EndingHelpTopic = 1040;
constexpr int MaxPass = 99;

} // namespace

// PassSpin is built from the edit, the arrows and the timer, so it must stay declared after them.
TFMesureRepet::TFMesureRepet(TComponent* AOwner)
    : TOkCancelForm(AOwner, "R\u00E9p\u00E9titions", 240, 120), Ed_De(MakeNumberEdit(this, 40, 16, 0)),
      Lab_a(new TLabel(this)), Ed_NbRepet(MakeNumberEdit(this, 120, 16, 2)),
      RepetUp(MakeSpinButton(this, 1, 161, 16)), RepetDown(MakeSpinButton(this, -1, 161, 27)),
      Timer1(new TTimer(this)), BT_Aide(MakeHelpButton(this, 216, 58, EndingHelpContext, EndingHelpTopic)),
      PassSpin(
          Ed_NbRepet, RepetUp, RepetDown, Timer1, [] { return MaxPass; }, TSpinPace::Accelerating)
{
    Ed_De->SetReadOnly(true);
    Ed_De->SetText("1");
    Lab_a->SetParent(this);
    Lab_a->SetCaption("\u00E0");
    // With the automatic size off, the label keeps its 32 pixels between the two edits, whatever
    // the length of the translated word.
    Lab_a->SetAutoSize(false);
    Lab_a->SetAlignment(taCenter);
    Lab_a->SetBounds(84, 20, 32, 13);
    TranslateCaptions();
}

void TFMesureRepet::TranslateCaptions()
{
    TranslateOwnSection("DLG_DIFE_000", BT_Aide, Lab_a, false);
}

bool TFMesureRepet::ReadLastPass(int& pass) const
{
    // Passes count from 1, so a 0 is refused here.
    return ReadWholeNumber(Ed_NbRepet->Text(), pass) && pass > 0;
}

bool TFMesureRepet::ValidateInput()
{
    int pass = 0;
    return ReadLastPass(pass) || RefuseSelected(Ed_NbRepet, NumberRangeText(1, MaxPass));
}
