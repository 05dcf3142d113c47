#pragma once

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <array>

// The add-a-track dialog: the kind of track and where it goes. It only collects them; its opener adds
// the track.
class TFPisteInserer : public TForm
{
public:
    // 0 instrument, 1 percussion; instrument checked at start.
    std::array<TCheckBox*, 2> TypeI;
    // 0 first, 1 last, 2 before the cursor track, 3 after it; last checked at start.
    std::array<TCheckBox*, 4> Position;
    TButton* BT_OK;
    TButton* BT_Annuler;

    explicit TFPisteInserer(TComponent* AOwner);
};
