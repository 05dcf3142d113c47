// The cost of starting the program: the whole process from its start to a main window that takes the
// user's input, and the settings file read and written in one go.
#include "platform/os/Paths.h"
#include "platform/ui/FirstFrame.h"
#include "score/Variables.h"
#include "shell/uConfig.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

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

// The processor time a running process has had: all its threads, and its first thread alone, the one
// that runs the windows. Read from /proc at the moment the window is up, since the threads that keep
// working after that (the built-in synthesizer reading its sound font) are no part of start-up.
struct ProcessorTime
{
    double AllThreads = 0;
    double WindowThread = 0;
};

ProcessorTime ProcessorTimeOf(pid_t process)
{
    ProcessorTime time;
    const std::string folder = "/proc/" + std::to_string(process);
    // The fields after the command's name, which ends at the last ')': utime and stime are its 12th
    // and 13th, in clock ticks.
    std::ifstream statFile(folder + "/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    const std::size_t nameEnd = stat.rfind(')');
    if (nameEnd != std::string::npos) {
        std::istringstream fields(stat.substr(nameEnd + 2));
        std::string field;
        double ticks = 0;
        for (int i = 1; i <= 13 && fields >> field; ++i) {
            if (i >= 12) {
                ticks += std::stod(field);
            }
        }
        time.AllThreads = ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
    }
    // The first thread's time on the processor, in nanoseconds.
    std::ifstream schedstat(folder + "/schedstat");
    double nanoseconds = 0;
    if (schedstat >> nanoseconds) {
        time.WindowThread = nanoseconds / 1e9;
    }
    return time;
}

// From the start of the process to the first frame of the main window on the screen at its final,
// maximised size, with the score painted in it: the program writes the file named by its first-frame
// variable then. That comes after the first activation (which also sets the running marker, waited
// for as well) and the paints of the window at the sizes it passes through. The process is then
// killed: what it does after that is not start-up.
void StartToInteractiveWindow(benchmark::State& state)
{
    const ProgramCopy program;
    const std::string executable = (program.folder / "fretscript").string();
    const fs::path firstFrame = program.folder / "first-frame";
    char* const argv[] = {const_cast<char*>(executable.c_str()), nullptr};
    // The benchmark's own environment, with the variable that asks for the first frame's file.
    std::string frameVariable = std::string(FirstFrameVariable) + "=" + firstFrame.string();
    std::vector<char*> environment;
    for (char** variable = environ; *variable; ++variable) {
        environment.push_back(*variable);
    }
    environment.push_back(frameVariable.data());
    environment.push_back(nullptr);
    bool failed = false;
    ProcessorTime spent;
    for (auto _ : state) {
        program.PlantSettings();
        fs::remove(firstFrame);
        const auto start = std::chrono::steady_clock::now();
        pid_t child = 0;
        if (::posix_spawn(&child, executable.c_str(), nullptr, nullptr, argv, environment.data()) != 0) {
            failed = true;
            break;
        }
        while (!fs::exists(firstFrame) || !program.MarkerSet()) {
            int status = 0;
            if (::waitpid(child, &status, WNOHANG) == child) {
                failed = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        const auto end = std::chrono::steady_clock::now();
        if (!failed) {
            const ProcessorTime time = ProcessorTimeOf(child);
            spent.AllThreads += time.AllThreads;
            spent.WindowThread += time.WindowThread;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        if (failed) {
            break;
        }
    }
    if (failed) {
        state.SkipWithError("the program did not reach its main window");
        return;
    }
    // In seconds a run, averaged over the runs.
    state.counters["ProgramCPU"] = benchmark::Counter(spent.AllThreads, benchmark::Counter::kAvgIterations);
    state.counters["WindowThreadCPU"] =
        benchmark::Counter(spent.WindowThread, benchmark::Counter::kAvgIterations);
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
