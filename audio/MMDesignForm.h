#pragma once

// The designer's settings window: whether it draws, redraws every second and beeps, and which
// groups of links it shows.

#include "audio/MMDesign.h"
#include "audio/MMPanel.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TMMDesignerForm : public TForm
{
public:
    explicit TMMDesignerForm(TMMDesigner& Designer);

    TMMPanel* Panel;
    TCheckBox* ckbActive;
    TCheckBox* ckbAuto;
    TCheckBox* ckbSound;
    TLabel* GroupLabel;
    // Every registered group, chosen where the designer shows it.
    TListBox* GroupBox;
    TButton* btnAll;
    TButton* btnNone;
    TButton* btnHeight;
    TButton* btnClose;

    // The window was closed to set the designed form's height, which the form designer does.
    bool HeightRequested() const { return heightRequested; }

private:
    void FormShow();
    // The groups left unchosen are hidden as the window closes.
    void FormHide();
    void CheckBoxClick(TCheckBox& Box);
    void SelectAll(bool Value);
    void btnHeightClick();

    TMMDesigner& designer;
    // The boxes are being filled from the designer, not clicked.
    bool showing = false;
    bool heightRequested = false;
};
