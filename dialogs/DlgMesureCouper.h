#pragma once

#include "dialogs/uPlageMesures.h"

// The cut dialog: the range of bars to cut. A cut always takes every track: the track choice is
// there, disabled and out of sight.
class TFMesureCouper : public TBarRangeForm
{
public:
    TLabel* Texte;

    explicit TFMesureCouper(TComponent* AOwner);

    void TranslateCaptions();
};
