// Opening a score file the way the open command does: reading it into a new score, which then replaces
// the current one and is laid out and shown.
#include "bench/support/BenchScoreView.h"
#include "bench/support/BenchScores.h"
#include "bench/support/ProcessMemory.h"
#include "bench/support/WindowThreadMeter.h"
#include "platform/midi/BuiltInSynth.h"
#include "platform/midi/SoundFontSource.h"
#include "platform/os/FileBytes.h"
#include "platform/os/Paths.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "render/uAffichage.h"
#include "score/Variables.h"
#include "score/uAccord.h"
#include "score/uFichierFST.h"
#include "score/uMainFormLink.h"
#include "score/uNote.h"
#include "score/uPartition.h"
#include "score/uUndoRedo.h"
#include "shell/Main.h"
#include "shell/uConfig.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <utility>

namespace {

std::string BenchFilePath()
{
    return (std::filesystem::temp_directory_path() /
            ("bench_OpenScore_" + std::to_string(::getpid()) + ".fs4"))
        .string();
}

// As File > Open does, the undo ring starting from the score opened.
bool OpenAndShow(const std::string& path)
{
    if (!OpenScoreFile(path)) {
        return false;
    }
    CurrentScore->ResetCursor();
    CurrentScore->AfterLoad();
    UndoRedo->Restart();
    return true;
}

// The 2048 x 16 benchmark score, as the program writes it, written by a child process; empty when it
// could not be written.
std::string WriteBenchScore()
{
    const std::string path = BenchFilePath();
    const bool written = WrittenByChild(path, [](const std::string& file) {
        UseWorld(2048, 16);
        return WriteFileBytes(file, ScoreFileBytes(*CurrentScore, Version406));
    });
    return written ? path : std::string();
}

// The peak memory of opening the 2048 x 16 benchmark score in a process that never held it (the note and
// beat pools keep their memory once grown). Runs first in its program for the same reason.
void OpenPeakMemory(benchmark::State& state)
{
    const std::string path = WriteBenchScore();
    if (path.empty()) {
        state.SkipWithError("the file could not be written");
        return;
    }
    UseWorld(1, 1);
    const double before = ResidentMB();
    for (auto _ : state) {
        if (!OpenAndShow(path)) {
            state.SkipWithError("the file was refused");
        }
    }
    const double peak = PeakResidentMB();
    state.counters["BeforeMB"] = before;
    state.counters["PeakMB"] = peak;
    state.counters["OpenMB"] = peak - before;
    state.counters["FileMB"] = static_cast<double>(std::filesystem::file_size(path)) / (1 << 20);
    // What a beat of a six-string track costs, each object in a pool slot of its own size.
    state.counters["AccordBytes"] = sizeof(cAccord);
    state.counters["NoteBytes"] = sizeof(cNote);
    ::unlink(path.c_str());
    DropWorld();
}
BENCHMARK(OpenPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// An empty grid of 2048 bars and 256 tracks, in single-track view (0) and in the multitrack view with
// every track shown (1).
void OpenGrid(benchmark::State& state)
{
    const std::string path = BenchFilePath();
    {
        UseWorld(1, 1);
        cPartition grid;
        grid.Reset();
        GrowGrid(grid, 2048, 256);
        WriteFileBytes(path, ScoreFileBytes(grid, Version406));
    }
    const BenchScoreView view;
    Affichage->MultitrackView = static_cast<uint8_t>(state.range(0));
    for (auto _ : state) {
        if (!OpenAndShow(path)) {
            state.SkipWithError("the file was refused");
            break;
        }
        state.PauseTiming(); // the next open starts from a new score, as after closing this one
        delete CurrentScore;
        CurrentScore = new cPartition;
        CurrentScore->NewScore();
        state.ResumeTiming();
    }
    state.counters["FileMB"] = static_cast<double>(std::filesystem::file_size(path)) / (1 << 20);
    ::unlink(path.c_str());
}
BENCHMARK(OpenGrid)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The real main window, 1600 x 1000 and shown, in a program folder of its own: the built program's
// language patch, data and patch lists, with the settings of a user who has run the program before.
// Every question the window asks is answered No, and File > Open is given the file that Open names.
// The score view is in the single-track view a first run starts in, or in the multitrack view.
class BenchMainWindow
{
public:
    explicit BenchMainWindow(bool multitrack)
    {
        namespace fs = std::filesystem;
        const fs::path built = FRETSCRIPT_PROGRAM_DIR;
        folder = fs::temp_directory_path() / ("bench_OpenScore_window_" + std::to_string(::getpid()));
        for (const char* entry : {"data", "fsl", "fsp", "tmp"}) {
            fs::create_directories(folder / entry);
            fs::copy(built / entry, folder / entry, fs::copy_options::recursive);
        }
        std::ofstream(folder / "data" / "Frsc400.ini", std::ios::binary)
            << "[General]\r\nSoftIsOpen=0\r\n[Config]\r\nPatcheLangue=English\r\nPremMidiSetup=0\r\n";
        savedFolder = ProgramFolder();
        SetProgramFolder(folder.string());
        DropWorld();
        LoadSettings();
        // As the program does once its window is up, with these settings' output on the built-in
        // synthesizer: its sound font is read. A user's first key comes after; the reading's threads,
        // seconds of processor time, would otherwise count in the keys measured.
        PrepareBuiltInSynth();
        BuiltInSoundFonts().WaitForFont();
        SetModalResponder([](TForm&) { return mrNo; });
        SetOpenDialogResponder([this](TOpenDialog& dialog) {
            dialog.FileName = chosen;
            return true;
        });
        MainForm = new TMainForm(nullptr);
        MainForm->SetBounds(0, 0, 1600, 1000);
        MainForm->Show();
        Application->ProcessMessages();
        if (multitrack) {
            Run(TMainAction::Affichage_Vue_Multipiste);
        }
    }
    ~BenchMainWindow()
    {
        delete MainForm;
        MainForm = nullptr;
        SetOpenDialogResponder(nullptr);
        SetModalResponder(nullptr);
        delete Config;
        Config = nullptr;
        SetProgramFolder(savedFolder);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    BenchMainWindow(const BenchMainWindow&) = delete;
    BenchMainWindow& operator=(const BenchMainWindow&) = delete;

    static void Run(TMainAction action)
    {
        MainFormLink.ExecuteAction(action);
        Application->ProcessMessages();
    }
    // File > New and the window painted with it: what the window shows before each open.
    static void New() { Run(TMainAction::Fichier_Nouveau); }
    // What File > Open does once the file is read, up to the window painted with the score.
    static void ShowOpened()
    {
        CurrentScore->ResetCursor();
        CurrentScore->AfterLoad();
        Application->ProcessMessages();
    }
    // File > Open of the file, up to the window painted with it.
    void Open(const std::string& path)
    {
        chosen = path;
        Run(TMainAction::Fichier_Ouvrir);
    }
    // A key typed into the score view, up to the window painted after it.
    static void Type(WORD key)
    {
        MainForm->OnKeyDown(MainForm, key, 0);
        Application->ProcessMessages();
    }
    // Track > Remove of the cursor's track, its question answered Yes.
    static void RemoveTrack()
    {
        SetModalResponder([](TForm&) { return mrYes; });
        Run(TMainAction::Track_Remove);
        SetModalResponder([](TForm&) { return mrNo; });
    }

private:
    std::filesystem::path folder;
    std::string savedFolder;
    std::string chosen;
};

// A score file of 2048 bars x tracks with beats quarter beats of the status in every cell, as the
// program writes it, written by a child process; empty when it could not be written.
std::string WriteGrid(int tracks, int beats, TBeatStatus status)
{
    const std::string path = BenchFilePath();
    return WriteGridByChild(path, tracks, beats, status) ? path : std::string();
}

// The file's size, and what the parts of one more open from a new score cost in processor time:
// reading the file, showing the score it gives (the window's own share: layout, mixer, overview, track
// panel and the paint) and the undo ring's first copy of the whole score.
void ReportOpenParts(benchmark::State& state, const std::string& path)
{
    state.counters["FileMB"] = static_cast<double>(std::filesystem::file_size(path)) / (1 << 20);
    BenchMainWindow::New();
    double start = ProcessCpuSeconds();
    const auto milliseconds = [&start] {
        const double now = ProcessCpuSeconds();
        return (now - std::exchange(start, now)) * 1000;
    };
    OpenScoreFile(path);
    state.counters["ReadMs"] = milliseconds();
    BenchMainWindow::ShowOpened();
    state.counters["ShowMs"] = milliseconds();
    UndoRedo->Restart();
    state.counters["UndoCopyMs"] = milliseconds();
    ::unlink(path.c_str());
}

// The grids of the window's benchmarks, of 2048 bars x tracks with beats in each cell (quarters of one
// note, or quarter rests), each in the single-track view a first run starts in and in the multitrack
// view with every track shown.
void GridCases(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"tracks", "beats", "rests", "multitrack"});
    for (const int multitrack : {0, 1}) {
        benchmark->Args({256, 4, 0, multitrack});
        benchmark->Args({32, 100, 1, multitrack});
    }
}

std::string WriteGridCase(const benchmark::State& state)
{
    return WriteGrid(int(state.range(0)), int(state.range(1)), state.range(2) ? btRest : btNotes);
}

// File > Open in the main window, from a new score to the window painted with the opened one.
void OpenGridInWindow(benchmark::State& state)
{
    const std::string path = WriteGridCase(state);
    BenchMainWindow window(state.range(3) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        BenchMainWindow::New();
        state.ResumeTiming();
        window.Open(path);
    }
    ReportOpenParts(state, path);
}
BENCHMARK(OpenGridInWindow)
    ->Apply(GridCases)
    ->Iterations(3)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The window's own share of File > Open, from a new score: showing the grid once it is read (layout,
// mixer, overview, track panel and the paint).
void ShowGridInWindow(benchmark::State& state)
{
    const std::string path = WriteGridCase(state);
    BenchMainWindow window(state.range(3) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        BenchMainWindow::New();
        OpenScoreFile(path);
        state.ResumeTiming();
        BenchMainWindow::ShowOpened();
    }
    ::unlink(path.c_str());
}
BENCHMARK(ShowGridInWindow)
    ->Apply(GridCases)
    ->Iterations(5)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The first key after File > Open of the 2048 x 256 grid of single notes: a fret typed on the first
// beat, up to the window repainted.
void FirstKeyInWindow(benchmark::State& state)
{
    const std::string path = WriteGrid(256, 4, btNotes);
    BenchMainWindow window(state.range(0) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        BenchMainWindow::New();
        window.Open(path);
        state.ResumeTiming();
        BenchMainWindow::Type('1');
    }
    ReportOpenParts(state, path);
}
BENCHMARK(FirstKeyInWindow)
    ->ArgName("multitrack")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The first ten keys after File > Open of the 2048 x 256 grid of single notes, frets typed on the
// first beat, each up to the window repainted: the time shown is their sum; WorstKeyMs is the slowest
// key, MBPerKey the memory each key kept.
void FirstTenKeysInWindow(benchmark::State& state)
{
    constexpr int Keys = 10;
    const std::string path = WriteGrid(256, 4, btNotes);
    BenchMainWindow window(state.range(0) != 0);
    double worst = 0;
    double growth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BenchMainWindow::New();
        window.Open(path);
        const double before = ResidentMB();
        state.ResumeTiming();
        for (int key = 0; key < Keys; ++key) {
            const double start = ProcessCpuSeconds();
            BenchMainWindow::Type('1');
            worst = std::max(worst, ProcessCpuSeconds() - start);
        }
        growth = std::max(growth, (ResidentMB() - before) / Keys);
    }
    state.counters["WorstKeyMs"] = worst * 1000;
    state.counters["MBPerKey"] = growth;
    ::unlink(path.c_str());
}
BENCHMARK(FirstTenKeysInWindow)
    ->ArgName("multitrack")
    ->Arg(0)
    ->Iterations(3)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// Twenty keys after File > Open, frets typed from the first beat on, each up to the window repainted,
// with the automatic backup on as a user has it: the tenth and the twentieth key each ask for one,
// whose state is taken on the window's thread and written on a thread of its own. Key10Ms and Key20Ms
// are those keys' processor time on the window's thread (KeyNNMs each key's, KeyNNFaults its page faults
// there: the memory it touched for the first time), WorstKeyMs the slowest key's there, and
// WorstKeyAllThreadsMs the same key's in every thread (the sounding of the typed beat and the backup's
// writer among them); BackupMs is what the last backup took on its own thread. WorstKeyMB is the most
// resident memory one key added while the keys went on, MBPerKey what the twenty keys kept, a key, once
// their backups were written. Arguments: the score, 0 the 2048 x 16 benchmark score, 1 the 2048 x 256
// grid of single notes, four a cell, whose cells stay in the opened file's bytes until an edit needs
// them; and what comes with the keys, 0 nothing, 1 Edit > Undo as the fifth and the fourteenth key
// (the undo reads the cells it gives back from the file's bytes), 2 Track > Remove of the first track
// before the first key, which leaves every bar's cells in the file's bytes but for that track's, and
// makes the keys' backups come on the ninth and the nineteenth key.
void TwentyKeysWithBackupInWindow(benchmark::State& state)
{
    constexpr int Keys = 20;
    const std::string path = state.range(0) == 0 ? WriteBenchScore() : WriteGrid(256, 4, btNotes);
    if (path.empty()) {
        state.SkipWithError("the file could not be written");
        return;
    }
    const int with = int(state.range(1));
    BenchMainWindow window(false);
    std::array<double, Keys> keyMs{};
    std::array<long, Keys> keyFaults{};
    double worstAll = 0;
    double worstMB = 0;
    double keptMB = 0;
    double backup = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BenchMainWindow::New();
        window.Open(path);
        if (with == 2) {
            BenchMainWindow::RemoveTrack();
        }
        UndoRedo->FinishBackup();
        Application->ProcessMessages();
        const double before = ResidentMB();
        state.ResumeTiming();
        for (int key = 0; key < Keys; ++key) {
            const double start = ThreadCpuSeconds();
            const long startFaults = ThreadPageFaults();
            const double startAll = ProcessCpuSeconds();
            const double startMB = ResidentMB();
            if (with == 1 && (key == 4 || key == 13)) {
                BenchMainWindow::Run(TMainAction::Edition_Annuler);
            } else {
                BenchMainWindow::Type('1');
            }
            keyMs[std::size_t(key)] = std::max(keyMs[std::size_t(key)], (ThreadCpuSeconds() - start) * 1000);
            keyFaults[std::size_t(key)] =
                std::max(keyFaults[std::size_t(key)], ThreadPageFaults() - startFaults);
            worstAll = std::max(worstAll, (ProcessCpuSeconds() - startAll) * 1000);
            worstMB = std::max(worstMB, ResidentMB() - startMB);
        }
        UndoRedo->FinishBackup();
        // The writer's message that its last write ended.
        Application->ProcessMessages();
        keptMB = std::max(keptMB, (ResidentMB() - before) / Keys);
        backup = std::max(backup, UndoRedo->Backup.LastWriteCpuSeconds());
    }
    for (std::size_t key = 0; key < Keys; ++key) {
        const std::string name = "Key" + std::string(key < 9 ? "0" : "") + std::to_string(key + 1);
        state.counters[name + "Ms"] = keyMs[key];
        state.counters[name + "Faults"] = double(keyFaults[key]);
    }
    state.counters["WorstKeyMs"] = *std::max_element(keyMs.begin(), keyMs.end());
    state.counters["WorstKeyAllThreadsMs"] = worstAll;
    state.counters["BackupMs"] = backup * 1000;
    state.counters["WorstKeyMB"] = worstMB;
    state.counters["MBPerKey"] = keptMB;
    ::unlink(path.c_str());
}
BENCHMARK(TwentyKeysWithBackupInWindow)
    ->ArgNames({"grid", "with"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({1, 2})
    ->Iterations(3)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// Edit > Undo of Track > Remove of the first track, the first undo after File > Open of the 2048 x 16
// benchmark score, up to the window repainted: the track's cells are still in the file's bytes as the
// track goes. The time is every thread's; window_ms the window's thread's. Argument: the multitrack
// view.
void UndoOfATrackRemovedAfterTheOpenInWindow(benchmark::State& state)
{
    const std::string path = WriteBenchScore();
    if (path.empty()) {
        state.SkipWithError("the file could not be written");
        return;
    }
    BenchMainWindow window(state.range(0) != 0);
    TWindowThreadMeter meter;
    for (auto _ : state) {
        state.PauseTiming();
        BenchMainWindow::New();
        window.Open(path);
        BenchMainWindow::RemoveTrack();
        UndoRedo->FinishBackup();
        Application->ProcessMessages();
        meter.Start();
        state.ResumeTiming();
        BenchMainWindow::Run(TMainAction::Edition_Annuler);
        state.PauseTiming();
        meter.Stop();
        state.ResumeTiming();
    }
    meter.Report(state);
    ::unlink(path.c_str());
}
BENCHMARK(UndoOfATrackRemovedAfterTheOpenInWindow)
    ->ArgName("multitrack")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
