#include "shell/Main.h"

TMainForm* MainForm = nullptr;

TMainForm::TMainForm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("MainForm");
    SetCaption("Fretscript");
    SetBounds(0, 0, 800, 600);
    SetPosition(poScreenCenter);
}
