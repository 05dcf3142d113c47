#pragma once

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

// The WAV export form; the export command uses only its file chooser, whose file type follows the
// language patch.
class TFExportWAVE : public TForm
{
public:
    TLabel* Label_Quality;
    TButton* BT_OK;
    TButton* BT_Annuler;
    TImage* BT_Aide;
    TSaveDialog* SaveDialog1;

    explicit TFExportWAVE(TComponent* AOwner);

    void ApplyLanguage();
};
