#pragma once

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

// The WAV export set-up: the recording source of the system mixer. Only OK lets an export go on.
class TFWaveExportSetup : public TForm
{
public:
    TButton* BT_OK;
    TButton* BT_Annuler;

    explicit TFWaveExportSetup(TComponent* AOwner);
};
