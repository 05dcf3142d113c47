#pragma once

#include "platform/vcl/Forms.h"

// The main window.
class TMainForm : public TForm
{
public:
    explicit TMainForm(TComponent* AOwner);
};

extern TMainForm* MainForm;
