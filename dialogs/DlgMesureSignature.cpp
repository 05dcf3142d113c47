/*
 * Takes a time signature typed or picked in two combo boxes. ReadSignature holds the rule for what
 * is accepted; ValidateInput applies it on OK and, after a failure, reads the numerator again to
 * word the message.
 */
#include "dialogs/DlgMesureSignature.h"

#include "dialogs/uBoutonsRadio.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

constexpr int MaxNumerator = 32;
// One table serves the list, the check and the refusal message, so a value added here reaches all
// three.
constexpr std::array Denominators{1, 2, 4, 8, 16, 32};

constexpr int SignatureHelpTopic = 1040;

// The numerator in the text, when it is one the dialog takes.
bool ReadNumerator(const std::string& text, int& numerator)
{
    // The range is tested after the parse, so numerator may already hold a refused number such as
    // 33; callers use it only after true.
    return ReadWholeNumber(text, numerator) && numerator >= 1 && numerator <= MaxNumerator;
}

TComboBox* SignatureEdit(TForm* form, int left)
{
    auto* edit = new TComboBox(form);
    edit->SetParent(form);
    // This style lets the user type as well as pick, which is why the texts are checked and not
    // the list positions.
    edit->SetStyle(csDropDown);
    edit->SetBounds(left, 16, 60, 21);
    return edit;
}

} // namespace

TFMesureSignature::TFMesureSignature(TComponent* AOwner)
    : TOkCancelForm(AOwner, "Time signature", 230, 150), SignNum(SignatureEdit(this, 40)),
      SignDen(SignatureEdit(this, 120)), ApplyAll(new TCheckBox(this)),
      BT_Aide(MakeHelpButton(this, 206, 88, 0, SignatureHelpTopic))
{
    for (int n = 1; n <= MaxNumerator; ++n)
        SignNum->AddItem(std::to_string(n));
    for (int d : Denominators)
        SignDen->AddItem(std::to_string(d));
    ApplyAll->SetParent(this);
    ApplyAll->SetCaption("Until the end");
    ApplyAll->SetBounds(40, 50, 170, 17);
    FocusOnActivate(SignNum);
    // The numerator's text is selected too, so that typing replaces it.
    const TNotifyEvent focus = OnActivate;
    // The earlier handler is held by value, since this assignment replaces it, and it moves the
    // focus before the text is selected.
    OnActivate = [this, focus](TObject* sender) {
        focus(sender);
        SignNum->SelectAll();
    };
    TranslateCaptions();
}

void TFMesureSignature::TranslateCaptions()
{
    TranslateOwnSection("DLG_TIMES_000", BT_Aide, ApplyAll, true);
}

void TFMesureSignature::ShowSignature(int numerator, int denominator)
{
    SignNum->SetText(std::to_string(numerator));
    SignDen->SetText(std::to_string(denominator));
}

bool TFMesureSignature::ReadSignature(int& numerator, int& denominator) const
{
    // The denominator is parsed only after a good numerator. With 4 and 6 both texts are whole
    // numbers, but 6 is not in the table and the signature is refused.
    return ReadNumerator(SignNum->Text(), numerator) && ReadWholeNumber(SignDen->Text(), denominator) &&
           std::ranges::find(Denominators, denominator) != Denominators.end();
}

bool TFMesureSignature::ValidateInput()
{
    // With 7 over 5 the numerator reads well, so the message lists the denominators; with 40 over
    // 5 both are wrong and the message gives the range 1 to 32.
    int numerator = 0;
    int denominator = 0;
    if (ReadSignature(numerator, denominator))
        return true;
    // The numerator takes the focus whichever number was wrong; the message says which.
    Refuse(SignNum, ReadNumerator(SignNum->Text(), numerator) ? NumberChoiceText(Denominators)
                                                              : NumberRangeText(1, MaxNumerator));
    SignNum->SelectAll();
    return false;
}
