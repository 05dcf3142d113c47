#pragma once

#include "dialogs/uPlageMesures.h"

#include <cstdint>

// The copy dialog, which also serves to clear bars: the range, and whether it takes the cursor track
// (the default) or every track.
class TFMesureCopier : public TBarRangeForm
{
public:
    // 0 copy, 1 clear; set by the opener before TranslateCaptions.
    uint8_t CopyMode = 0;

    explicit TFMesureCopier(TComponent* AOwner);

    // The texts of the patch, the caption after the mode.
    void TranslateCaptions();
};
