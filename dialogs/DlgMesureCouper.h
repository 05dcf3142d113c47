#pragma once

#include "dialogs/uPlageMesures.h"

// The cut dialog: the range of bars to cut; a cut always takes every track.
class TFMesureCouper : public TBarRangeForm
{
public:
    explicit TFMesureCouper(TComponent* AOwner) : TBarRangeForm(AOwner, "Cut bars", 130) {}
};
