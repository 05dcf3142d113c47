#pragma once

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <array>

// The trill period last chosen in this run of the program (1..3), offered when the dialog next opens.
extern int LastTrillPeriod;

// The trill dialog: the fret the note trills with and the period of the trill.
class TFEffetTrill : public TForm
{
public:
    TGroupBox* GBNote;
    TLabel* Lab_Fret;
    TEdit* NbFrets;
    // Periods 3, 2 and 1: a cycle of a thirty-second, a sixteenth or an eighth note.
    TGroupBox* GBDuration;
    TRadioButton* CDuration1;
    TRadioButton* CDuration2;
    TRadioButton* CDuration3;
    TButton* BT_OK;
    TButton* BT_Annuler;

    // The highest trill fret accepted: the track's fret count, set by the opener.
    int FretCount = 24;

    explicit TFEffetTrill(TComponent* AOwner);

    // Checks the radio button of the period.
    void ShowPeriod(int period);
    // The period of the checked radio button (1 when none is).
    int Period() const;
    // The fret in NbFrets; false unless it is a whole number within 0..FretCount.
    bool ReadTrillFret(int& fret) const;

private:
    std::array<TRadioButton*, 3> periods() const { return {CDuration3, CDuration2, CDuration1}; }
};
