#pragma once

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

// The about box: the program's version, its rights and the author of the loaded language patch.
class TFApropos : public TForm
{
public:
    explicit TFApropos(TComponent* AOwner);

    TPanel* Panel3;
    TImage* Image2;
    TLabel* Version;
    TLabel* SousVersion;
    TLabel* Droits;
    TLabel* PatcheAuteur;
    TButton* BT_OK;

private:
    TLabel* MakeLabel(int top, const char* caption);
    void DrawPicture();
    void TranslateCaptions();
};

// Shows the about box until the user closes it.
void ShowAboutBox();
