#pragma once

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "widgets/RzCmboBx.h"

class cPiste;

// The drum-track properties: name and colour. A colour chosen is shown on the track at once; the
// opener applies the name and puts the colour back on Cancel. Adding a percussion track opens it
// without a track, in add mode.
class TFPisteProprietesBat : public TForm
{
public:
    TEdit* Name;
    TRzColorComboBox* Couleur;
    TButton* BT_OK;
    TButton* BT_Annuler;

    cPiste* EditedTrack = nullptr; // none in add mode
    bool NewTrack = false;

    explicit TFPisteProprietesBat(TComponent* AOwner);
};
