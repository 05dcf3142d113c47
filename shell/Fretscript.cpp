// The program block: starts the application and runs its message loop.

#include "platform/vcl/Forms.h"
#include "platform/vcl/Toolkit.h"
#include "shell/Main.h"

int main(int argc, char** argv)
{
    Application->Initialize(argc, argv);
    Application->SetTitle("Fretscript");
    Application->CreateForm(MainForm);
    Application->Run();
    // The forms go while the toolkit they sit on still exists.
    Application->DestroyComponents();
    MainForm = nullptr;
    FinalizeToolkit();
    return 0;
}
