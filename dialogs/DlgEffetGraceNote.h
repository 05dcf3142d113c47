#pragma once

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
    TEdit* NbFrets;
    // Radio buttons: a dead grace note, or one at the fret in NbFrets.
    TCheckBox* Radio1;
    TCheckBox* Radio2;
    TListBox* CTransition; // 0 none, 1 slide, 2 bend, 3 hammer
    // Radio buttons, durations 1..3.
    TCheckBox* CDuration1;
    TCheckBox* CDuration2;
    TCheckBox* CDuration3;
    // Buttons that stay down, dynamics 1 (ppp) .. 8 (fff); one of them is down.
    std::array<TCheckBox*, 8> BT_DynaNote;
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
    std::array<TCheckBox*, 2> kinds() const { return {Radio1, Radio2}; }
    std::array<TCheckBox*, 3> durations() const { return {CDuration1, CDuration2, CDuration3}; }
    void WriteGraceNote() const;
};
