#pragma once

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <array>

// The stroke dialog: the speed of a stroke down or up across the cursor beat (1 fastest .. 6) and
// rasgueado. While it is open every choice is written into the cursor beat at once, and the beat
// sounds after each choice while the listen button is down. The opener gives the beat its effects
// object and takes back what it wrote when the dialog is cancelled.
class TFEffetBrush : public TForm
{
public:
    TCheckBox* CB_Rasgueado;
    // Radio buttons, speeds 1..6.
    TCheckBox* CDuration1;
    TCheckBox* CDuration2;
    TCheckBox* CDuration3;
    TCheckBox* CDuration4;
    TCheckBox* CDuration5;
    TCheckBox* CDuration6;
    TCheckBox* Ecouter; // the listen button, down while checked
    TButton* BT_OK;
    TButton* BT_Annuler;

    int Speed = 3;
    int Direction = 1; // 1 stroke down, 0 stroke up

    explicit TFEffetBrush(TComponent* AOwner);

private:
    std::array<TCheckBox*, 6> speeds() const
    {
        return {CDuration1, CDuration2, CDuration3, CDuration4, CDuration5, CDuration6};
    }
    void WriteToBeat() const;

    bool filling = true; // until shown: the opener sets the controls, which writes nothing
};
