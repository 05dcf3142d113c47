#pragma once

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "widgets/RzCmboBx.h"

class cPiste;

// The drum-track properties: name and colour. A colour chosen is shown on the track at once; the
// opener applies the name and puts the colour back on Cancel. Adding a percussion track opens it
// without a track.
class TFPisteProprietesBat : public TForm
{
public:
    TLabel* Lab_NomPiste;
    TEdit* Name;
    TLabel* Lab_Couleur;
    TRzColorComboBox* Couleur;
    TButton* BT_OK;
    TButton* BT_Annuler;
    TImage* BT_Aide; // hidden

    cPiste* EditedTrack = nullptr; // none for a new track

    explicit TFPisteProprietesBat(TComponent* AOwner);
    ~TFPisteProprietesBat() override;
};
