#pragma once

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"

// The WAV export form; the export command uses only its file chooser.
class TFExportWAVE : public TForm
{
public:
    TSaveDialog* SaveDialog1;

    explicit TFExportWAVE(TComponent* AOwner);
};
