#pragma once

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

// The ASCII tablature export dialog. Its opener gives it the cursor track's string count and has it
// render the tablature before showing it.
class TFExportASCII : public TForm
{
public:
    TButton* BT_OK;
    TButton* BT_Annuler;

    explicit TFExportASCII(TComponent* AOwner);
    void SetStringCount(int count);
    int StringCount() const;
    void RenderTablature();

private:
    int FStringCount = 0;
};
