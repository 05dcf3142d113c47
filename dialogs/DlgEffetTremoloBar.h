#pragma once

#include "dialogs/DlgEffetCourbe.h"

// The tremolo-bar editor. Values count hundredths of a whole tone ("± 1" = 100, "± ½" = 50) and go
// below 0 when the bar dives, so a position without a point holds -1000.
class TFEffetTremoloBar : public TFEffetCourbe
{
public:
    TSpeedButton* Model_Dip;
    TSpeedButton* Model_Dive;
    TSpeedButton* Model_ReleaseUp;
    TSpeedButton* Model_InvertedDip;
    TSpeedButton* Model_Return;
    TSpeedButton* Model_ReleaseDown;

    explicit TFEffetTremoloBar(TComponent* AOwner);

    void TranslateCaptions();
};
