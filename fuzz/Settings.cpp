// Feeds arbitrary bytes, as the settings file, to the program's start: the settings are read, the main
// window made (its toolbars placed where the file says) and activated, then closed and freed, which
// writes the settings again. What it writes must be what it reads back: a second start from the written file
// must write the same bytes.
#include "fuzz/support/FuzzProgram.h"
#include "fuzz/support/FuzzScores.h"
#include "platform/os/FileBytes.h"
#include "score/Variables.h"
#include "shell/Main.h"
#include "shell/uConfig.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr std::string_view SettingsFile = "data/Frsc400.ini";
// The settings file never grows past this; what does is no settings file.
constexpr std::size_t MaxSettingsBytes = std::size_t(1) << 20;

// Starts the program on the settings bytes and closes it again; returns what the close wrote.
std::string StartAndClose(std::string_view settings)
{
    WriteProgramFile(SettingsFile, settings);
    if (!LoadSettings())
        std::abort();
    FirstActivation = true;
    MainForm = new TMainForm(nullptr);
    MainForm->FormActivate();
    MainForm->FormClose();
    delete MainForm;
    std::string written;
    ReadFileBytes(SettingsFilePath(), written, MaxSettingsBytes);
    return written;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path startFolder = [] {
        PrepareFuzzProgram();
        WriteProgramFile("fsl/English.fsl", "### PATCH CONFIGURATION ###\r\n\"Fuzz\"\r\n");
        return std::filesystem::current_path();
    }();
    const std::string first = StartAndClose(FuzzBytes(data, size));
    const std::string second = StartAndClose(first);
    // The start goes to the folder the settings name: the run's own files stay where they were.
    std::filesystem::current_path(startFolder);
    if (second != first)
        std::abort();
    return 0;
}
