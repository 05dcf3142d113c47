#pragma once

#include "dialogs/uDialogueValide.h"
#include "dialogs/uSpinEdit.h"
#include "score/uMesure.h"
#include "widgets/RzCmboBx.h"

#include <string>

// The help of the marker dialogs: the marker and the marker list.
inline constexpr int MarkerHelpContext = 12;
inline constexpr int MarkerHelpTopic = 1000;

// The marker dialog: the bar, name and colour of a marker. It only collects them; its opener fills
// the controls first and applies the result on OK.
class TFMesureMarker : public TOkCancelForm
{
public:
    TLabel* Lab_Mesure;
    TEdit* MesDeb; // the bar number
    TSpeedButton* MesDebUp;
    TSpeedButton* MesDebDown;
    TTimer* Timer1;
    TLabel* Lab_Couleur;
    TRzColorComboBox* Couleur;
    TLabel* Lab_Nom;
    TEdit* NameMarker;
    TImage* BT_Aide;

    // From the language patch, for the openers: the window caption for inserting a marker and for
    // editing one, and the first word of a new marker's name.
    std::string InsertCaption;
    std::string EditCaption;
    std::string DefaultNamePrefix;

    // The highest bar number accepted while the bar can be chosen, set by the opener.
    int BarCount = 0;
    // The arrows of the bar number, with Timer1 repeating a held one.
    TSpinEdit BarSpin;

    explicit TFMesureMarker(TComponent* AOwner);

    // Shows the bar's marker for editing, or, without one, proposes a new red marker named after the
    // markers the score already counts.
    void ShowMarker(int barNumber, const cMarker* marker, int markerCount);
    // Disables the bar number and its arrows, for an opener that edits the marker of a given bar.
    void LockBar();

    // A bar number of the score, unless the bar is locked: its opener chose it.
    bool ValidateInput() override;

protected:
    // The bar number, or the name when the bar is locked; none while the form cannot take the focus.
    TEdit* FirstEdit() const override;

private:
    void TranslateCaptions();
};
