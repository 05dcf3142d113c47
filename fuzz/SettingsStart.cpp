// Feeds arbitrary bytes, as the settings file, to the program's start: the settings are read, the main
// window made (its toolbars placed where the file says), activated, closed and freed, which writes the
// settings again. Whatever the file holds, the start must end with the settings written.
#include "fuzz/support/FuzzProgram.h"
#include "fuzz/support/FuzzScores.h"
#include "platform/os/Paths.h"
#include "platform/ui/Forms.h"
#include "score/Variables.h"
#include "shell/Main.h"
#include "shell/uConfig.h"

#include <cstdint>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path startFolder = [] {
        PrepareFuzzProgram();
        return std::filesystem::current_path();
    }();
    const std::string path = WriteProgramFile("data/Frsc400.ini", FuzzBytes(data, size));
    FuzzCheck(LoadSettings());
    FirstActivation = true;
    MainForm = new TMainForm(nullptr);
    MainForm->FormActivate();
    MainForm->FormClose();
    // The close wrote the toolbars; what the window writes as it goes is checked alone.
    std::filesystem::remove(path);
    delete MainForm;
    // What the window system queued for the window (its showing, its state) is handled, as the
    // program's event loop would: left waiting, it would pile up from one input to the next.
    Application->ProcessMessages();
    // The start goes to the folder the settings name: the run's own files stay where they were.
    std::filesystem::current_path(startFolder);
    FuzzCheck(FileExists(path));
    return 0;
}
