#pragma once

#include "platform/vcl/Buttons.h"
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
    // Speeds 1..6.
    TGroupBox* GBDuration;
    TRadioButton* CDuration1;
    TRadioButton* CDuration2;
    TRadioButton* CDuration3;
    TRadioButton* CDuration4;
    TRadioButton* CDuration5;
    TRadioButton* CDuration6;
    TCheckBox* CB_Rasgueado;
    TSpeedButton* Ecouter; // the listen toggle
    TButton* BT_OK;
    TButton* BT_Annuler;

    int Speed = 3;
    int Direction = 1; // 1 stroke down, 0 stroke up

    explicit TFEffetBrush(TComponent* AOwner);

private:
    std::array<TRadioButton*, 6> speeds() const
    {
        return {CDuration1, CDuration2, CDuration3, CDuration4, CDuration5, CDuration6};
    }
    void WriteToBeat() const;

    bool filling = true; // until shown: the opener sets the controls, which writes nothing
};
