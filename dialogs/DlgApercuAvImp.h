#pragma once

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

// The print preview window: one printed page as a picture. While it exists the settings say so
// (PrintPreviewOpen), which the preferences dialog looks at before opening a second preview.
class TFApercuAvImp : public TForm
{
public:
    TButton* BT_OK;
    TImage* Image; // the page, at the print record's zoom

    int CurrentPage = 1;
    int LastPage = 0; // 0 while unknown
    // The page in picture pixels at zoom 1.
    int PageWidth = 752;
    int PageHeight = 1080;

    explicit TFApercuAvImp(TComponent* AOwner);
    ~TFApercuAvImp() override;

    // Draws page CurrentPage into the picture; learns LastPage when the score ends on it.
    void RenderPage();
    // A white page inside a black border.
    void ClearPage();
};
