#pragma once

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <map>
#include <string>

// The main window.
class TMainForm : public TForm
{
public:
    explicit TMainForm(TComponent* AOwner);
    // Writes the settings while the font holders still exist.
    ~TMainForm() override;

    // The hidden labels whose fonts are the live display and print font settings, by label name
    // ("FontNotes", "FontNotes_US1", "FontTitle_Prt_Mem", "FontEff"...), on a panel kept off the
    // window. The painters and the preferences read and change these fonts.
    TPanel* Panel_FontHolders;
    std::map<std::string, TLabel*> FontHolderLabels;
};

extern TMainForm* MainForm;
