#pragma once

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>

// A dialog with OK and Cancel whose OK closes it only when its entry is valid: a refused entry is
// reported, its field gets the focus back, and the dialog stays open.
class TValidatedForm : public TForm
{
public:
    TButton* BT_OK;
    TButton* BT_Annuler;

    // Whether the next close request may succeed: a refused entry refuses one close only.
    uint8_t CanCloseFlag = 1;

    TValidatedForm(TComponent* AOwner, const char* caption, int width, int height);

    // True when the dialog's entry can be taken; otherwise reports the refusal.
    virtual bool ValidateInput() = 0;

protected:
    // Reports a refused entry and gives the focus back to its field; always false.
    static bool Refuse(TWinControl* field);
    // Places a label and its edit on one row of the form.
    void PlaceLabelledEdit(TLabel* label, const char* caption, TEdit* edit, int top);
};
