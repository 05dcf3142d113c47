#pragma once

#include "dialogs/DlgEffetCourbe.h"

// The bend editor. Values count hundredths of a whole tone ("Full" = 100, "¼" = 25) and never go
// below 0, so a position without a point holds -1.
class TFEffetBend : public TFEffetCourbe
{
public:
    TSpeedButton* Model_Bend;
    TSpeedButton* Model_BendRelease;
    TSpeedButton* Model_BendReleaseBend;
    TSpeedButton* Model_PreBend;
    TSpeedButton* Model_PreBendRelease;

    explicit TFEffetBend(TComponent* AOwner);

    void TranslateCaptions();
};
