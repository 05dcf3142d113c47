#pragma once

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "score/Constantes.h"
#include "widgets/RzCmboBx.h"

#include <array>
#include <string>

class cPiste;

// The properties of an instrument track: name, strings and tuning, frets, capo, twelve-string and
// fifth-string-banjo flags, colour. It only collects them in its controls and its copy of the string
// count and tuning; its opener applies them. Adding an instrument track opens it without a track, in
// add mode.
class TFPisteProprietes : public TForm
{
public:
    TEdit* Name;
    TListBox* NbCordes; // items 4, 5, 6 and 7 strings
    TEdit* NbFrets;
    TEdit* Capo;
    TCheckBox* DouzeStrings;
    TCheckBox* Banjo5Cordes;
    TRzColorComboBox* Couleur;
    TListBox* ModeleList; // the tuning library; item 0 the standard tuning
    TButton* BT_OK;
    TButton* BT_Annuler;

    cPiste* EditedTrack = nullptr; // none in add mode
    bool NewTrack = false;
    // The string count and the tuning of strings 1..7 as edited; entry 0 unused.
    int StringCount = 6;
    std::array<int, MaxStrings + 1> Tuning{0, 64, 59, 55, 50, 45, 40, -1};
    // Asked by the opener before it refrets the notes of a track whose strings changed.
    std::string RefretQuestion;

    explicit TFPisteProprietes(TComponent* AOwner);

    // Takes the string count from NbCordes: only a six-string track can be a twelve-string, only a
    // five-string one a banjo.
    void ApplyStringCount();
};
