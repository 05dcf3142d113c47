#pragma once

#include "dialogs/uDialogueValide.h"

#include <array>

// The key-signature dialog: one of fifteen keys, major or minor, and whether they apply to every bar
// up to the end of the score (the opener checks "Until the end").
class TFMesureKeySignature : public TOkCancelForm
{
public:
    TListBox* Ed_Tonalite; // seven flats first, "C" in the middle, seven sharps last: item = key + 7
    std::array<TCheckBox*, 2> Ed_TonaliteMode; // radio group: 0 major, 1 minor
    TCheckBox* ApplyAll;

    explicit TFMesureKeySignature(TComponent* AOwner);

    // Selects the key (-7..7) and the mode (0 major, 1 minor).
    void ShowKey(int key, int mode);
    // The chosen key and mode; false unless a key is selected.
    bool ReadKey(int& key, int& mode) const;
    bool ValidateInput() override;
};
