#include "shell/Main.h"

#include "shell/uConfig.h"

TMainForm* MainForm = nullptr;

TMainForm::TMainForm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("MainForm");
    SetCaption("Fretscript");
    SetBounds(0, 0, 800, 600);
    SetPosition(poScreenCenter);

    Panel_FontHolders = new TPanel(this);
    Panel_FontHolders->SetName("Panel_FontHolders");
    Panel_FontHolders->SetParent(this);
    Panel_FontHolders->SetBounds(-500, 0, 100, 100);
    for (const std::string& name : FontHolderNames()) {
        TLabel* label = new TLabel(this);
        label->SetName(name);
        label->SetVisible(false);
        label->SetParent(Panel_FontHolders);
        TFont& font = label->Font();
        font.SetName("Small Fonts");
        font.SetHeight(-9);
        font.SetColor(clBlack);
        font.SetStyle(0);
        FontHolderLabels[name] = label;
    }
    ApplyFontSettings(*this);
}

TMainForm::~TMainForm()
{
    SaveSettings();
    ChordLibrary.clear();
}
