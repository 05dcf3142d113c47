#pragma once

#include "dialogs/uDialogueValide.h"
#include "dialogs/uSpinEdit.h"

#include <functional>

// The help of the bar dialogs: cut, copy, clear and paste.
inline constexpr int BarHelpContext = 27;
inline constexpr int BarHelpTopic = 1216;

// A dialog that takes a range of bars: the first and the last bar, on one row at rowTop, with spin
// buttons that keep them within 1 and the bar count the function gives, each button accelerating
// its own edit; and the help picture near the bottom right corner.
class TBarSpanForm : public TOkCancelForm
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
    TImage* BT_Aide;

    // The spin buttons of the two edits, each with its own repeat timer.
    TSpinEdit FromSpin;
    TSpinEdit ToSpin;

protected:
    TBarSpanForm(TComponent* AOwner, const char* caption, int width, int height, int rowTop, int helpContext,
                 int helpTopic, const std::function<int()>& barCount);

public:
    // The numbers in MesDeb and MesFin; false unless both are integers with 1 <= from <= to <= the bar
    // count.
    bool ReadRange(int& from, int& to) const;
    // What is wrong with a range that ReadRange refuses, for the message that refuses it.
    std::string RangeFault() const;
    // True when both edits hold bar numbers up to the bar count and the last is not before the first;
    // otherwise reports the refusal and refocuses the edit at fault, its text selected.
    bool ValidateInput() override;

private:
    std::function<int()> barCount;
};

// What the cut and copy dialogs share: the bar range, an OK that refuses a range outside the score,
// and the choice between every track and the cursor track.
class TBarRangeForm : public TBarSpanForm
{
public:
    TRadioButton* ToutesPistes;
    TRadioButton* PisteEnCours;

    // The upper limit of the bar numbers, set by the opener.
    int BarCount = 0;

    TBarRangeForm(TComponent* AOwner, const char* caption, int height);

    // True when the range is one of the score; otherwise reports the refusal and refocuses MesDeb.
    bool ValidateInput() override;

protected:
    TEdit* FirstEdit() const override { return MesDeb; }
};
