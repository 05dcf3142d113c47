#pragma once

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <array>

class cEffet_Appogiature;

// The grace-note dialog. It edits the grace note the opener gives it in place: once the opener has
// filled the controls and switched WriteThrough on, every change of a control is written into the
// grace note at once. Clear closes it with Cancel and sets ClearFlag.
class TFEffetGraceNote : public TForm
{
public:
    // A dead grace note, or one at the fret in NbFrets.
    TGroupBox* GBNote;
    TRadioButton* Radio1;
    TRadioButton* Radio2;
    TEdit* NbFrets;
    TRadioGroup* CTransition; // 0 none, 1 slide, 2 bend, 3 hammer
    // Durations 1..3.
    TGroupBox* GBDuration;
    TRadioButton* CDuration1;
    TRadioButton* CDuration2;
    TRadioButton* CDuration3;
    // Grouped buttons, dynamics 1 (ppp) .. 8 (fff); one of them is down.
    TGroupBox* GDyna;
    std::array<TSpeedButton*, 8> BT_DynaNote;
    TButton* BT_Clear;
    TButton* BT_OK;
    TButton* BT_Annuler;

    int Dynamic = 6;
    bool ClearFlag = false;
    cEffet_Appogiature* GraceNote = nullptr;
    bool WriteThrough = false;

    explicit TFEffetGraceNote(TComponent* AOwner);

    // Puts the dynamic's button down.
    void ShowDynamic(int dynamic);

private:
    std::array<TRadioButton*, 3> durations() const { return {CDuration1, CDuration2, CDuration3}; }
    void WriteGraceNote() const;
};
