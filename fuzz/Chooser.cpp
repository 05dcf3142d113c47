// Feeds arbitrary bytes as what the file chooser is given from outside: the folder the settings
// remember (up to the first NUL byte) and the path the user types into its name box (the rest); the
// first byte chooses the open or the save chooser. Whatever they hold, the chooser opens in a folder
// that exists, and the path it gives on Return is a file that exists for the open chooser, a name in
// a folder that exists for the save one.
#include "fuzz/support/FuzzProgram.h"
#include "fuzz/support/FuzzScores.h"
#include "platform/os/Paths.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/SimulatedInput.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace {

void SetUpScoreChooser(TOpenDialog& dialog, const std::string& initialDir)
{
    dialog.Filter = "Scores (*.fs4;*.fs3)|*.fs4;*.fs3|All files|*.*";
    dialog.DefaultExt = "fs4";
    dialog.InitialDir = initialDir;
}

// A folder with what choosers meet: scores, a subfolder, a hidden file.
const std::string& ChooserFolder()
{
    static std::string folder;
    if (folder.empty())
        PrepareFuzzProgram([] {
            folder = ProgramFolder() + "scores/";
            std::filesystem::create_directories(folder + "older");
            for (const char* name : {"song.fs4", "older/riff.fs3", ".hidden.fs4", "notes.txt"})
                WriteProgramFile(std::string("scores/") + name, "FICHIER");
            // Each chooser once, with its icons and its box's text, before the toolkit's end.
            for (const bool save : {false, true}) {
                TOpenDialog dialog(nullptr);
                SetUpScoreChooser(dialog, folder);
                ChooserPathOnReturn(dialog, save, "song.fs4");
            }
        });
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // Relative names are taken from the scores' folder; the run's own relative paths (the seeds
    // named on its command line) from where it started.
    static const std::filesystem::path startFolder = std::filesystem::current_path();
    std::filesystem::current_path(ChooserFolder());
    const bool save = (data[0] & 1) != 0;
    const std::string_view rest = FuzzBytes(data + 1, size - 1);
    const std::size_t split = rest.find('\0');
    TOpenDialog dialog(nullptr);
    SetUpScoreChooser(dialog, std::string(rest.substr(0, split)));
    const std::string typed(split == std::string_view::npos ? std::string_view() : rest.substr(split + 1));

    FuzzCheck(std::filesystem::is_directory(ChooserStartFolder(dialog.InitialDir)));
    const std::string chosen = ChooserPathOnReturn(dialog, save, typed);
    if (!chosen.empty()) {
        const std::filesystem::path path(chosen);
        FuzzCheck(save ? std::filesystem::is_directory(path.parent_path())
                       : std::filesystem::exists(path) && !std::filesystem::is_directory(path));
    }
    std::filesystem::current_path(startFolder);
    return 0;
}
