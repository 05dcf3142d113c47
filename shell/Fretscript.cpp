// The program block: reads the settings, starts the application and runs its message loop.

#include "midi/DlgEvtRecipient.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Toolkit.h"
#include "score/Variables.h"
#include "shell/Main.h"
#include "shell/uConfig.h"

int main(int argc, char** argv)
{
    Application->Initialize(argc, argv);
    Application->SetTitle("Fretscript");
    // Without a language patch the user has been told, and no window opens.
    const bool startAllowed = LoadSettings();
    // The main window's first activation opens the command-line score, once.
    FirstActivation = true;
    if (startAllowed) {
        Application->CreateForm(MainForm);
        // The hidden window that takes the MIDI library's notices for every port the engine opens.
        Application->CreateForm(FEvtRecipient);
    } else {
        Application->Terminate();
    }
    Application->Run();
    // The forms go while the toolkit they sit on still exists; the main window writes the settings.
    Application->DestroyComponents();
    MainForm = nullptr;
    // A start that never had a main window leaves the settings unwritten.
    delete Config;
    Config = nullptr;
    FinalizeToolkit();
    return 0;
}
