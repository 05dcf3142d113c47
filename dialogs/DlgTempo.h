#pragma once

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

// The tempo dialog: the score's tempo in beats per minute. Its opener fills and reads the edit.
class TFTempo : public TForm
{
public:
    TEdit* Ed_NbRenv;
    TButton* BT_OK;
    TButton* BT_Annuler;

    explicit TFTempo(TComponent* AOwner);
};
