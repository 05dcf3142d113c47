#pragma once

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "score/uMesure.h"
#include "widgets/RzCmboBx.h"

#include <cstdint>
#include <string>

// The marker dialog: the bar, name and colour of a marker. It only collects them; its opener fills
// the controls first and applies the result on OK.
class TFMesureMarker : public TForm
{
public:
    TLabel* Lab_Mesure;
    TEdit* MesDeb; // the bar number
    TButton* MesDebUp;
    TButton* MesDebDown;
    TLabel* Lab_Couleur;
    TRzColorComboBox* Couleur;
    TLabel* Lab_Nom;
    TEdit* NameMarker;
    TButton* BT_OK;
    TButton* BT_Annuler;

    // From the language patch, for the openers: the window caption for inserting a marker and for
    // editing one, and the first word of a new marker's name.
    std::string InsertCaption;
    std::string EditCaption;
    std::string DefaultNamePrefix;

    // Whether the next close request may succeed: a refused bar number refuses one close only.
    uint8_t CanCloseFlag = 1;
    // The highest bar number accepted while the bar can be chosen, set by the opener.
    int BarCount = 0;

    explicit TFMesureMarker(TComponent* AOwner);

    // Shows the bar's marker for editing, or, without one, proposes a new red marker named after the
    // markers the score already counts.
    void ShowMarker(int barNumber, const cMarker* marker, int markerCount);
    // Disables the bar number and its arrows, for an opener that edits the marker of a given bar.
    void LockBar();
};
