#pragma once

#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

// The progress window of a long operation: a borderless window on top of the others, in the middle
// of the screen, with a status line and a bar. The operation creates it, sets the status, shows it
// (not modally), advances it and frees it at the end.
class TFAttenteJauge : public TForm
{
public:
    explicit TFAttenteJauge(TComponent* AOwner);

    TLabel* Etat;
    TProgressBar* ProgressBar1;

    // Sets the bar to the part done of total; nothing is done yet while total is not above 0.
    void SetProgress(int done, int total);
};
