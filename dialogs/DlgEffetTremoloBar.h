#pragma once

#include "dialogs/DlgEffetCourbe.h"

// The tremolo-bar dialog. Values count hundredths of a whole tone ("± 1" = 100, "± ½" = 50) and go below
// 0 when the bar dives, so a position without a point holds -1000.
class TFEffetTremoloBar : public TFEffetCourbe
{
public:
    explicit TFEffetTremoloBar(TComponent* AOwner);
};
