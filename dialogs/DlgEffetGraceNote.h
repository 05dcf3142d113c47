#pragma once

#include "dialogs/uEffetsDialogue.h"

#include <array>

class cEffet_Appogiature;

// The grace-note dialog. It edits in place the grace note the opener attached to the cursor note:
// once the opener has filled the controls and cleared Filling, every change of a control is written
// into the grace note at once, and the cursor beat sounds after it while the listen toggle is down.
// Clear closes it as cancelled with ClearRequested set.
class TFEffetGraceNote : public TFretEffectForm
{
public:
    // A dead grace note, or one at the fret in NbFrets.
    TRadioButton* Radio1;
    TRadioButton* Radio2;
    // Durations 1..3, left to right: a sixty-fourth, a thirty-second or a sixteenth note before the
    // beat, with their pictures.
    TRadioButton* CDuration1;
    TRadioButton* CDuration2;
    TRadioButton* CDuration3;
    TImage* Image4;
    TImage* Image5;
    TImage* Image6;
    // Grouped buttons, dynamics 1 (ppp) .. 8 (fff); one of them is down.
    TGroupBox* GDyna;
    std::array<TSpeedButton*, 8> BT_DynaNote;
    TRadioGroup* CTransition; // 0 none, 1 slide, 2 bend, 3 hammer
    TButton* BT_Clear;
    TSpeedButton* Ecouter;

    // The dynamic whose button goes down when the dialog shows.
    int PresetDynamic = 6;
    bool ClearRequested = false;
    cEffet_Appogiature* GraceNote = nullptr;
    // While the opener fills the controls nothing is written into the grace note.
    bool Filling = true;

    explicit TFEffetGraceNote(TComponent* AOwner);

    // Shows the grace note in the controls. A file may hold a dynamic, duration or transition out
    // of range: forte, a thirty-second and no transition are shown instead.
    void ShowGraceNote(const cEffet_Appogiature& grace);
    // Writes the controls into GraceNote and sounds the beat while listening; nothing while Filling.
    void ApplyToGraceNote();
    // A dead note needs no fret; otherwise the fret is checked.
    bool ValidateInput() override;
    void TranslateCaptions();

protected:
    TEdit* FirstEdit() const override;

private:
    std::array<TRadioButton*, 3> durations() const { return {CDuration1, CDuration2, CDuration3}; }
};
