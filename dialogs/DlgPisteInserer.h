#pragma once

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

// The add-a-track dialog: the kind of track and where it goes. It only collects them; its opener adds
// the track.
class TFPisteInserer : public TForm
{
public:
    TRadioGroup* TypeI;    // 0 instrument, 1 percussion; instrument chosen at start
    TRadioGroup* Position; // 0 first, 1 last, 2 before the cursor track, 3 after it; last at start
    TButton* BT_OK;
    TButton* BT_Annuler;
    TImage* BT_Aide;

    explicit TFPisteInserer(TComponent* AOwner);

private:
    void TranslateCaptions();
};
