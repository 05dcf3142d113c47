#include "dialogs/DlgMesureSignature.h"

#include <array>
#include <string>

namespace {

constexpr int MaxNumerator = 32;
constexpr std::array Denominators{1, 2, 4, 8, 16, 32};

// The index of the denominator in its list, -1 for a value it lacks.
int DenominatorIndex(int denominator)
{
    for (std::size_t i = 0; i < Denominators.size(); ++i) {
        if (Denominators[i] == denominator) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

TFMesureSignature::TFMesureSignature(TComponent* AOwner)
    : TOkCancelForm(AOwner, "Time signature", 240, 240), SignNum(new TListBox(this)),
      SignDen(new TListBox(this)), ApplyAll(new TCheckBox(this))
{
    SignNum->SetParent(this);
    SignNum->SetBounds(16, 16, 90, 110);
    for (int n = 1; n <= MaxNumerator; ++n) {
        SignNum->AddItem(std::to_string(n));
    }
    SignDen->SetParent(this);
    SignDen->SetBounds(124, 16, 90, 110);
    for (int d : Denominators) {
        SignDen->AddItem(std::to_string(d));
    }
    ApplyAll->SetParent(this);
    ApplyAll->SetCaption("Until the end");
    ApplyAll->SetBounds(16, 140, 200, 17);
}

void TFMesureSignature::ShowSignature(int numerator, int denominator)
{
    SignNum->SetItemIndex(numerator >= 1 && numerator <= MaxNumerator ? numerator - 1 : -1);
    SignDen->SetItemIndex(DenominatorIndex(denominator));
}

bool TFMesureSignature::ReadSignature(int& numerator, int& denominator) const
{
    const int num = SignNum->ItemIndex();
    const int den = SignDen->ItemIndex();
    if (num < 0 || den < 0) {
        return false;
    }
    numerator = num + 1;
    denominator = Denominators[static_cast<std::size_t>(den)];
    return true;
}

bool TFMesureSignature::ValidateInput()
{
    int numerator = 0;
    int denominator = 0;
    return ReadSignature(numerator, denominator) || Refuse(SignNum->ItemIndex() < 0 ? SignNum : SignDen);
}
