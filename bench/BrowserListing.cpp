// The score browser listing a folder of 10,000 score files: each row is read, shown and put in its
// place in the list as it comes.
#include "bench/support/BenchScores.h"
#include "tools/DlgBrowser.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

namespace {

// A temporary folder of empty score files whose names come in no order.
class ScoreFolder
{
public:
    explicit ScoreFolder(int count)
        : path(std::filesystem::temp_directory_path() / ("fretscript-bench-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(path);
        std::mt19937 random(7);
        for (int i = 0; i < count; ++i) {
            const std::string name = std::to_string(random()) + "-" + std::to_string(i) + ".fs4";
            std::FILE* file = std::fopen((path / name).c_str(), "w");
            std::fclose(file);
        }
    }
    ~ScoreFolder() { std::filesystem::remove_all(path); }
    std::string Path() const { return path.string(); }

private:
    std::filesystem::path path;
};

void ListFolderOfScores(benchmark::State& state)
{
    UseWorld(1, 1);
    const ScoreFolder folder(int(state.range(0)));
    TFBrowser browser(nullptr);
    browser.SystemTreeView1->SetDirectory(folder.Path());
    for (auto _ : state) {
        browser.SystemTreeView1Change(&browser);
        if (browser.ListView1->ItemCount() != state.range(0))
            state.SkipWithError("the folder was not listed whole");
    }
}
BENCHMARK(ListFolderOfScores)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
