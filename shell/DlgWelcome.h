#pragma once

#include "platform/ui/Buttons.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

// The first-start language chooser, shown before any patch is loaded, so its texts are fixed.
// One large button, with its flag, for each of the four main languages whose patch is installed, and a list
// of the other installed languages. Closing it sets CurrentLanguage: the button pressed, else the entry
// chosen in the list, else the first language of LanguageList.
class TFWelcome : public TForm
{
public:
    explicit TFWelcome(TComponent* AOwner);

    TBitBtn* BitBtn1;
    TBitBtn* BitBtn2;
    TBitBtn* BitBtn3;
    TBitBtn* BitBtn4;
    TLabel* Label1;
    TListBox* ListBox1;
    TButton* BT_OK;

private:
    // 1 to 4 for the language buttons, 0 before any was pressed.
    int choice = 0;
};
