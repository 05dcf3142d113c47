#include "dialogs/DlgMesureKeySignature.h"

#include "dialogs/uBoutonsRadio.h"

#include <algorithm>

namespace {

// By the number of flats (negative) or sharps.
constexpr const char* KeyNames[] = {"Cb", "Gb", "Db", "Ab", "Eb", "Bb", "F", "C",
                                    "G",  "D",  "A",  "E",  "B",  "F#", "C#"};
constexpr int MaxAccidentals = 7;

} // namespace

TFMesureKeySignature::TFMesureKeySignature(TComponent* AOwner)
    : TOkCancelForm(AOwner, "Key signature", 240, 260),
      Ed_Tonalite(new TListBox(this)), Ed_TonaliteMode{new TCheckBox(this), new TCheckBox(this)},
      ApplyAll(new TCheckBox(this))
{
    Ed_Tonalite->SetParent(this);
    Ed_Tonalite->SetBounds(16, 16, 90, 130);
    for (const char* name : KeyNames) {
        Ed_Tonalite->AddItem(name);
    }
    int y = 16;
    for (auto [box, caption] :
         {std::pair{Ed_TonaliteMode[0], "Major"}, std::pair{Ed_TonaliteMode[1], "Minor"}}) {
        box->SetParent(this);
        box->SetCaption(caption);
        box->SetBounds(124, y, 90, 17);
        y += 24;
    }
    LinkGroup(Ed_TonaliteMode);
    Ed_TonaliteMode[0]->SetChecked(true);
    ApplyAll->SetParent(this);
    ApplyAll->SetCaption("Until the end");
    ApplyAll->SetBounds(16, 160, 200, 17);
}

void TFMesureKeySignature::ShowKey(int key, int mode)
{
    Ed_Tonalite->SetItemIndex(std::clamp(key, -MaxAccidentals, MaxAccidentals) + MaxAccidentals);
    CheckOnly(Ed_TonaliteMode, Ed_TonaliteMode[mode == 1 ? 1 : 0]);
}

bool TFMesureKeySignature::ReadKey(int& key, int& mode) const
{
    const int item = Ed_Tonalite->ItemIndex();
    if (item < 0) {
        return false;
    }
    key = item - MaxAccidentals;
    mode = std::max(0, CheckedIndex(Ed_TonaliteMode));
    return true;
}

bool TFMesureKeySignature::ValidateInput()
{
    int key = 0;
    int mode = 0;
    return ReadKey(key, mode) || Refuse(Ed_Tonalite);
}
