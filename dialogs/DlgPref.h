#pragma once

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

// The preferences dialog. While it exists the settings say so (PreferencesOpen), which the print
// preview and the commands that would open it again look at.
class TFPref : public TForm
{
public:
    TButton* BT_OK;
    TButton* BT_Annuler;
    // Its pages; the print preview opens it on the printing page.
    TPageControl* PageControle;
    TTabSheet* Printing;

    explicit TFPref(TComponent* AOwner);
    ~TFPref() override;
};
