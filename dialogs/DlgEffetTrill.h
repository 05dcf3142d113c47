#pragma once

#include "dialogs/uEffetsDialogue.h"

#include <array>

// The trill period last chosen in this run of the program (1..3), offered when the dialog next opens.
extern int LastTrillPeriod;

// The trill dialog: the fret the note trills with and the period of the trill. It only returns
// values; the opener writes them.
class TFEffetTrill : public TFretEffectForm
{
public:
    TLabel* Lab_Fret;
    // Periods 3, 2 and 1, left to right: a cycle of a thirty-second, a sixteenth or an eighth note,
    // with their pictures.
    TRadioButton* CDuration1;
    TRadioButton* CDuration2;
    TRadioButton* CDuration3;
    TImage* Image4;
    TImage* Image5;
    TImage* Image6;

    explicit TFEffetTrill(TComponent* AOwner);

    // Checks the radio button of the period.
    void ShowPeriod(int period);
    // The period of the checked radio button (1 when none is).
    int Period() const;
    void TranslateCaptions();

private:
    std::array<TRadioButton*, 3> periods() const { return {CDuration3, CDuration2, CDuration1}; }
};
