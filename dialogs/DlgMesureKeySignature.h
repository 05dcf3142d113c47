#pragma once

#include "dialogs/uDialogueValide.h"

// The key-signature dialog: one of fifteen keys, named for the mode chosen, and whether they apply to
// every bar up to the end of the score (the opener checks "Until the end"). A small staff shows the
// clef of the cursor track and the key's sharps or flats.
class TFMesureKeySignature : public TOkCancelForm
{
public:
    TImage* ImgCle;               // the preview
    TImage* ImgCleModele;         // the empty staff the preview starts from, out of sight
    TComboBox* Ed_Tonalite;       // seven flats first, "C" in the middle, seven sharps last: item = key + 7
    TRadioGroup* Ed_TonaliteMode; // 0 major, 1 minor
    TCheckBox* ApplyAll;

    // The cursor track's notation octave, set by the opener: above 0 the preview shows the bass clef.
    int NotationOctave = 0;

    explicit TFMesureKeySignature(TComponent* AOwner);

    void TranslateCaptions();
    // Fills the key list with the names of the chosen mode, keeping the chosen key.
    void RebuildKeyList();
    // Draws the clef and the chosen key's accidentals on the preview.
    void DrawPreview();
    // The chosen key (-7..7) and mode; false when no key is chosen.
    bool ReadKey(int& key, int& mode) const;
    // Any choice is taken.
    bool ValidateInput() override { return true; }
};
