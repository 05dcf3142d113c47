#pragma once

#include "dialogs/DlgEffetCourbe.h"

// The bend dialog. Values count hundredths of a whole tone ("Full" = 100, "¼" = 25); a position without
// a point holds -1.
class TFEffetBend : public TFEffetCourbe
{
public:
    explicit TFEffetBend(TComponent* AOwner);
};
