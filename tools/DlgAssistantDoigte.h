#pragma once

#include "dialogs/uPlageMesures.h"

// Picks the range of bars of the cursor's track whose notes the automatic finger placement places on
// strings again; its launcher runs the placement.
class TFAssistantDoigte : public TBarSpanForm
{
public:
    explicit TFAssistantDoigte(TComponent* AOwner);

    void TranslateCaptions();
};
