#pragma once

#include "dialogs/uDialogueValide.h"
#include "dialogs/uSpinEdit.h"

// The help of the bar dialogs: cut, copy, clear and paste.
inline constexpr int BarHelpContext = 27;
inline constexpr int BarHelpTopic = 1216;

// What the cut and copy dialogs share: the first and last bar of a range, with spin buttons that keep
// them within 1 and the score's bar count, an OK that refuses a range outside it, the choice between
// every track and the cursor track, and the help.
class TBarRangeForm : public TOkCancelForm
{
public:
    TLabel* Lab_Mesure;
    TEdit* MesDeb;
    TSpeedButton* MesDebUp;
    TSpeedButton* MesDebDown;
    TTimer* Timer1;
    TLabel* Lab_a;
    TEdit* MesFin;
    TSpeedButton* MesFinUp;
    TSpeedButton* MesFinDown;
    TTimer* Timer2;
    TRadioButton* ToutesPistes;
    TRadioButton* PisteEnCours;
    TImage* BT_Aide;

    // The upper limit of the bar numbers, set by the opener.
    int BarCount = 0;
    // The spin buttons of the two edits, each with its own repeat timer.
    TSpinEdit FromSpin;
    TSpinEdit ToSpin;

    TBarRangeForm(TComponent* AOwner, const char* caption, int height);

    // The numbers in MesDeb and MesFin; false unless both are integers with 1 <= from <= to <= BarCount.
    bool ReadRange(int& from, int& to) const;
    // True when the range is one of the score; otherwise reports the refusal and refocuses MesDeb.
    bool ValidateInput() override;

protected:
    TEdit* FirstEdit() const override { return MesDeb; }
};
