#pragma once

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

// The beat text dialog: the text written above a beat. Its opener fills and reads the edit.
class TFText : public TForm
{
public:
    TEdit* Ed_Text;
    TButton* BT_OK;
    TButton* BT_Annuler;

    explicit TFText(TComponent* AOwner);
};
