// A window to look at: the kit's folder tree beside a file list that follows it, folders listed
// first, each entry with the icon theme's picture before its name. The tree starts at the folder
// given as the argument (the current folder without one) and may rename folders; a double click on
// a folder in the list enters it, and the tree follows. It stands at (100, 80) until it is closed.

#include "platform/ui/Forms.h"
#include "platform/ui/Toolkit.h"
#include "widgets/RzFilSys.h"

#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    Application->Initialize(argc, argv);
    TForm* form = nullptr;
    Application->CreateForm(form);
    form->SetBounds(100, 80, 560, 360);
    auto* tree = new TRzDirectoryTree(form);
    tree->SetParent(form);
    tree->SetBounds(0, 0, 260, 360);
    tree->SetReadOnly(false);
    auto* list = new TRzFileListBox(form);
    list->SetParent(form);
    list->SetBounds(264, 0, 296, 360);
    list->SetFileType(ftNormal | ftDirectory);
    list->SetFrameVisible(true);
    tree->SetFileList(list);
    tree->SetDirectory(argc > 1 ? std::string(argv[1]) : std::filesystem::current_path().string());
    form->Show();
    Application->Run();
    Application->DestroyComponents();
    FinalizeToolkit();
    return 0;
}
