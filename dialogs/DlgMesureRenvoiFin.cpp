/*
 * Asks for a repeat count, typed or stepped with the arrows, in one edit. ReadRepeatCount turns
 * the text into the number, and ValidateInput relies on it to decide whether OK goes through.
 */
#include "dialogs/DlgMesureRenvoiFin.h"

#include "dialogs/uBoutonsRadio.h"

namespace {

constexpr int RepeatHelpContext = 17;
constexpr int RepeatHelpTopic = 1040;
constexpr int MaxRepeats = 99;

} // namespace

// CountSpin is built from the edit, the arrows and the timer, so it must stay declared after them.
TFMesureRenvoiFin::TFMesureRenvoiFin(TComponent* AOwner)
    : TOkCancelForm(AOwner, "Repeat close", 240, 120), NbRenv(new TLabel(this)),
      Ed_NbRenv(MakeNumberEdit(this, 140, 16, 2)), RenvUp(MakeSpinButton(this, 1, 181, 16)),
      RenvDown(MakeSpinButton(this, -1, 181, 27)), Timer1(new TTimer(this)),
      BT_Aide(MakeHelpButton(this, 216, 58, RepeatHelpContext, RepeatHelpTopic)),
      CountSpin(
          Ed_NbRenv, RenvUp, RenvDown, Timer1, [] { return MaxRepeats; }, TSpinPace::Accelerating)
{
    NbRenv->SetParent(this);
    NbRenv->SetCaption("&Nombre de renvois");
    NbRenv->SetBounds(16, 20, 120, 13);
    NbRenv->SetFocusControl(Ed_NbRenv);
    Ed_NbRenv->SetText("1");
    TranslateCaptions();
}

void TFMesureRenvoiFin::TranslateCaptions()
{
    TranslateOwnSection("DLG_REPE_000", BT_Aide, NbRenv, true);
}

bool TFMesureRenvoiFin::ReadRepeatCount(int& count) const
{
    // The text is parsed first, since count has a meaning only once it was a whole number: "abc"
    // fails there, and a negative number fails the second test.
    return ReadWholeNumber(Ed_NbRenv->Text(), count) && count >= 0;
}

bool TFMesureRenvoiFin::ValidateInput()
{
    int count = 0;
    return ReadRepeatCount(count) || Refuse(Ed_NbRenv, NumberRangeText(0, MaxRepeats));
}
