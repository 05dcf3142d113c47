// ASCII tablature import: a 1,000-bar six-string tab loaded from its file's bytes into the dialog's
// memo, read and filled into the cursor track, and the same with the track laid out and the view
// repainted, as the import command does; and the largest file the dialog loads, all on one line.
#include "bench/support/BenchScoreView.h"
#include "bench/support/BenchScores.h"
#include "dialogs/DlgImportASCII.h"
#include "dialogs/uAsciiTabReader.h"
#include "platform/os/Codec1252.h"
#include "platform/ui/StdCtrls.h"
#include "render/uAffichage.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "score/uPiste.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// Systems of four bars, each bar eight eighths of chords, frets, dead notes and effect letters, with
// chord names above every system as tabs on the web have them: 250 systems, 1,000 bars.
std::string ThousandBarTab()
{
    const std::string bar[6] = {"-0-3-5h7-5p3-0-0-|", "-1-1-1-1-1-1-1-1-|", "-0-0-0-0-0-0-0-0-|",
                                "-2-2-2-2-2-2-2-2-|", "-3-x-3-x-3-x-3-x-|", "-----------------|"};
    std::string text;
    for (int system = 0; system < 250; ++system) {
        text += "  C                 Am                F                 G\r\n";
        for (const std::string& string : bar)
            text += "|" + string + string + string + string + "\r\n";
        text += "\r\n";
    }
    return text;
}

void ReadAndFill(const std::string& text)
{
    std::vector<TAsciiBar> bars;
    TAsciiTabFault fault;
    cPiste& track = *CurrentScore->CursorCell->Track;
    ReadAsciiTab(text, track.StringCount, bars, fault);
    FillTrackFromAsciiTab(*CurrentScore, track, bars, admVariable, 4);
}

// The file's bytes decoded into the memo (from an empty one, as the dialog opens), and the text the
// reader then takes from it.
std::string LoadIntoMemo(TMemo& memo, const std::string& bytes)
{
    memo.SetText("");
    memo.SetText(TextFileToUtf8(bytes));
    return memo.Text();
}

void LoadThousandBarFile(benchmark::State& state)
{
    const std::string bytes = ThousandBarTab();
    TMemo memo(nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadIntoMemo(memo, bytes));
}
BENCHMARK(LoadThousandBarFile)->Unit(benchmark::kMillisecond);

void LoadLargestFileOnOneLine(benchmark::State& state)
{
    std::string bytes;
    while (bytes.size() < TFImportASCII::MaxFileBytes)
        bytes += "-0-3-5h7-5p3-0-0-|";
    bytes.resize(TFImportASCII::MaxFileBytes);
    TMemo memo(nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadIntoMemo(memo, bytes));
}
BENCHMARK(LoadLargestFileOnOneLine)->Unit(benchmark::kMillisecond);

// From the file's bytes to the filled track: load, read, fill.
void ImportThousandBarFile(benchmark::State& state)
{
    UseWorld(1000, 1);
    const std::string bytes = ThousandBarTab();
    TMemo memo(nullptr);
    for (auto _ : state)
        ReadAndFill(LoadIntoMemo(memo, bytes));
}
BENCHMARK(ImportThousandBarFile)->Unit(benchmark::kMillisecond);

void ImportThousandBars(benchmark::State& state)
{
    UseWorld(1000, 1);
    const std::string text = ThousandBarTab();
    for (auto _ : state)
        ReadAndFill(text);
}
BENCHMARK(ImportThousandBars)->Unit(benchmark::kMillisecond);

void ImportThousandBarsToRepaint(benchmark::State& state)
{
    UseWorld(1000, 1);
    const std::string text = ThousandBarTab();
    BenchScoreView view;
    for (auto _ : state) {
        ReadAndFill(text);
        Affichage->RelayoutTrack(CurrentScore->CursorCell->Track);
        Affichage->RedrawAll = 1;
        Affichage->DrawPage();
    }
}
BENCHMARK(ImportThousandBarsToRepaint)->Unit(benchmark::kMillisecond);

} // namespace
