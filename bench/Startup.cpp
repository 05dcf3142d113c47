// The cost of starting the program: the whole process from its start to a main window that takes the
// user's input, and the settings file read and written in one go.
#include "platform/os/Paths.h"
#include "score/Variables.h"
#include "shell/uConfig.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A program folder of the benchmark's own beside the built one: the executable, the language patch, the
// fonts and the data, and a settings file of a program that has run before.
class ProgramCopy
{
public:
    ProgramCopy()
    {
        const fs::path built = FRETSCRIPT_PROGRAM_DIR;
        folder = fs::temp_directory_path() / ("bench_Startup_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        for (const char* entry : {"fretscript", "fsl", "fsp", "fonts", "data", "Help"}) {
            fs::copy(built / entry, folder / entry,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        fs::create_directories(folder / "tmp");
    }
    ~ProgramCopy()
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    std::string SettingsPath() const { return (folder / "data" / "Frsc400.ini").string(); }

    // The settings of a user who has run the program before and closed it cleanly.
    void PlantSettings() const
    {
        std::ofstream(SettingsPath(), std::ios::binary | std::ios::trunc)
            << "[General]\r\nSoftIsOpen=0\r\n[Config]\r\nPatcheLangue=English\r\nPremMidiSetup=0\r\n";
    }

    bool MarkerSet() const
    {
        std::ifstream file(SettingsPath(), std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str().find("SoftIsOpen=1") != std::string::npos;
    }

    fs::path folder;
};

// From the start of the process to the end of the main window's first activation, which sets the running
// marker in the settings file as its last step before the window takes input. The process is then killed:
// what it does after that is not start-up.
void StartToInteractiveWindow(benchmark::State& state)
{
    const ProgramCopy program;
    const std::string executable = (program.folder / "fretscript").string();
    char* const argv[] = {const_cast<char*>(executable.c_str()), nullptr};
    bool failed = false;
    for (auto _ : state) {
        program.PlantSettings();
        const auto start = std::chrono::steady_clock::now();
        pid_t child = 0;
        if (::posix_spawn(&child, executable.c_str(), nullptr, nullptr, argv, environ) != 0) {
            failed = true;
            break;
        }
        while (!program.MarkerSet()) {
            int status = 0;
            if (::waitpid(child, &status, WNOHANG) == child) {
                failed = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        if (failed) {
            break;
        }
    }
    if (failed) {
        state.SkipWithError("the program did not reach its main window");
    }
}
// Warm: the first runs fill the caches of the file system and the fonts.
BENCHMARK(StartToInteractiveWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// A settings file as the program writes it, with every key.
class SettingsFolder
{
public:
    SettingsFolder() : program()
    {
        saved = ProgramFolder();
        SetProgramFolder(program.folder.string());
        program.PlantSettings();
        LoadSettings();
        SaveSettings();
    }
    ~SettingsFolder() { SetProgramFolder(saved); }

    ProgramCopy program;
    std::string saved;
};

void LoadTheSettings(benchmark::State& state)
{
    const SettingsFolder folder;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LoadSettings());
        state.PauseTiming();
        delete Config;
        Config = nullptr;
        state.ResumeTiming();
    }
}
BENCHMARK(LoadTheSettings)->Unit(benchmark::kMillisecond);

void SaveTheSettings(benchmark::State& state)
{
    const SettingsFolder folder;
    for (auto _ : state) {
        state.PauseTiming();
        LoadSettings();
        state.ResumeTiming();
        SaveSettings();
    }
}
BENCHMARK(SaveTheSettings)->Unit(benchmark::kMillisecond);

} // namespace
