#pragma once

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

// The ASCII tablature import dialog. On OK its opener has it refill the cursor track.
class TFImportASCII : public TForm
{
public:
    TButton* BT_OK;
    TButton* BT_Annuler;

    explicit TFImportASCII(TComponent* AOwner);
    void ImportTablature();
};
