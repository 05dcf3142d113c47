#pragma once

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>

// The go-to-bar dialog: asks for a bar number between 1 and the score's bar count. Its captions are
// its own; it has no help.
class TFMesureAllerA : public TForm
{
public:
    TLabel* Label1;
    TEdit* NumBar;
    TButton* Button1; // OK
    TButton* Button2; // Cancel

    // Whether the next close request may succeed: a refused entry refuses one close only.
    uint8_t CanCloseFlag = 1;
    // The upper limit of the bar number, set by the opener.
    int BarCount = 0;

    explicit TFMesureAllerA(TComponent* AOwner);

    // The number in NumBar; false when the text is not an integer.
    bool ReadBarNumber(int& n) const;
    // True when NumBar holds a bar number of the score; otherwise reports the refusal and refocuses it.
    bool ValidateInput();
};
