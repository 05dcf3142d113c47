#include "fuzz/support/FuzzProgram.h"

#include "midi/uMidi.h"
#include "platform/midi/MidiLibrary.h"
#include "platform/os/Paths.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Toolkit.h"
#include "render/uAffichage.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "score/uUndoRedo.h"
#include "shell/uConfig.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

std::string& FolderOfRun()
{
    static std::string folder;
    return folder;
}

std::vector<std::string>& MadeFolders()
{
    static auto* const folders = new std::vector<std::string>;
    return *folders;
}

void RemoveMadeFolders()
{
    std::error_code ignored;
    for (const std::string& folder : MadeFolders())
        std::filesystem::remove_all(folder, ignored);
}

std::vector<TComponent*>& KeptWindows()
{
    static auto* const windows = new std::vector<TComponent*>;
    return *windows;
}

void FreeKeptWindows()
{
    while (!KeptWindows().empty()) {
        delete KeptWindows().back();
        KeptWindows().pop_back();
    }
}

} // namespace

// The toolkit and the font libraries under it keep caches for the life of the process, which the
// end of a run reports as leaks. Third-party libraries only, as for the tests: a fuzz run takes no
// suppression file from its caller.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n"
           "leak:libfluidsynth\n"
           "leak:libdbus-1\n"
           "leak:libQt6Gui\n"
           "leak:libfreetype\n"
           "leak:libharfbuzz\n";
}

void PrepareFuzzProgram(const std::function<void()>& firstUse)
{
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    InitializeToolkit(argc, argv);
    FolderOfRun() = MakeFolderOfRun("fretscript-fuzz");
    SetProgramFolder(FolderOfRun());
    for (const char* folder : {"data", "fsl", "fsp", "tmp"})
        std::filesystem::create_directories(FolderOfRun() + folder);
    // The program starts only with a language patch installed: a minimal one.
    WriteProgramFile("fsl/English.fsl", "### PATCH CONFIGURATION ###\r\n\"Fuzz\"\r\n");
    SetModalResponder([](TForm&) { return mrNo; });
    SetMessageDlgResponder([](const std::string&, TMsgDlgType) {});
    SetOpenDialogResponder([](TOpenDialog&) { return false; });
    SetSaveDialogResponder([](TSaveDialog&) { return false; });
    SetColorDialogResponder([](TColorDialog&) { return false; });
    SetFontDialogResponder([](TFontDialog&) { return false; });
    // The engine and the program's start never reach a device of the machine.
    SetMidiDevices({});
    // Every target draws or measures text: the toolkit's font caches are among the statics made at
    // first use.
    TCanvas().TextWidth("0");
    if (firstUse)
        firstUse();
    // The toolkit cannot be torn down by the static destructors: it goes first when the run ends.
    std::atexit(FinalizeToolkit);
}

void PrepareFuzzScore()
{
    PrepareFuzzProgram();
    if (!Config)
        Config = new cConfig;
    if (!Affichage)
        Affichage = new cAffichage;
    if (!CurrentScore) {
        CurrentScore = new cPartition;
        CurrentScore->Reset();
    }
}

void PrepareFuzzEngine()
{
    PrepareFuzzScore();
    if (Midi)
        return;
    Midi = new cMidi;
    UndoRedo = new cUndoRedo;
}

std::string MakeFolderOfRun(std::string_view name)
{
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / (std::string(name) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        std::abort();
    if (MadeFolders().empty())
        std::atexit(RemoveMadeFolders);
    MadeFolders().push_back(pattern);
    return pattern + "/";
}

std::string WriteProgramFile(std::string_view relative, std::string_view bytes)
{
    const std::string path = ProgramFolder() + std::string(relative);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    return path;
}

void KeepUntilExit(TComponent* window)
{
    KeptWindows().push_back(window);
    // Registered after the window made the statics it uses, so that it goes before they do.
    std::atexit(FreeKeptWindows);
}
