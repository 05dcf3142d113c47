#pragma once

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

// The print preview window. While it exists the settings say so (PrintPreviewOpen), which the
// preferences dialog looks at before opening a second preview.
class TFApercuAvImp : public TForm
{
public:
    TButton* BT_OK;

    explicit TFApercuAvImp(TComponent* AOwner);
    ~TFApercuAvImp() override;
};
