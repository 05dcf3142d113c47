#pragma once

#include "dialogs/uEffetsDialogue.h"

#include <array>

// The stroke dialog: the speed of a stroke down or up across the cursor beat (1 fastest .. 6) and
// rasgueado. While it is open every choice is written into the cursor beat at once, and the beat
// sounds after each choice while the listen toggle is down. The opener gives the beat its effects
// object and takes back what it wrote when the dialog is cancelled.
class TFEffetBrush : public TForm
{
public:
    // Speeds 1..6 left to right, each with the picture of the note value the stroke spreads over:
    // a hundred-and-twenty-eighth (Image6) up to a quarter (Image5).
    TGroupBox* GBDuration;
    TRadioButton* CDuration1;
    TRadioButton* CDuration2;
    TRadioButton* CDuration3;
    TRadioButton* CDuration4;
    TRadioButton* CDuration5;
    TRadioButton* CDuration6;
    TImage* Image6;
    TImage* Image1;
    TImage* Image2;
    TImage* Image3;
    TImage* Image4;
    TImage* Image5;
    TCheckBox* CB_Rasgueado;
    TSpeedButton* Ecouter;
    TButton* BT_OK;
    TButton* BT_Annuler;
    TImage* BT_Aide;

    int StrokeSpeed = 4;
    // True: the dialog edits the stroke-down speed; false: the stroke-up speed.
    bool StrokeDown = true;

    explicit TFEffetBrush(TComponent* AOwner);

    // Writes the chosen speed and rasgueado into the cursor beat and sounds it while listening.
    void ApplyToBeat();
    void TranslateCaptions();

private:
    std::array<TRadioButton*, 6> speeds() const
    {
        return {CDuration1, CDuration2, CDuration3, CDuration4, CDuration5, CDuration6};
    }

    bool filling = true; // until shown: the opener sets the controls, which writes nothing
};
