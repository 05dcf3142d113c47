// The folder tree opening a folder of 5,000 subfolders, each of which it probes for a subfolder
// of its own, and selecting a folder 12 levels down in a fresh tree.
#include "platform/ui/Forms.h"
#include "widgets/RzFilSys.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A temporary folder, removed with everything in it when the object goes.
class BenchFolder
{
public:
    BenchFolder() : path(fs::temp_directory_path() / ("fretscript-tree-" + std::to_string(getpid())))
    {
        fs::create_directories(path);
    }
    ~BenchFolder() { fs::remove_all(path); }
    std::string Path() const { return fs::canonical(path).string(); }

private:
    fs::path path;
};

// The node of the selected folder's child named name.
TTreeNode* ChildNamed(TTreeNode* node, const std::string& name)
{
    for (int i = 0; i < node->Count(); ++i) {
        if (node->Item(i)->Text() == name)
            return node->Item(i);
    }
    return nullptr;
}

void ExpandFolderOfSubfolders(benchmark::State& state)
{
    const BenchFolder folder;
    const std::string wide = folder.Path() + "/Wide";
    // Each subfolder has one of its own, so that each probe finds it and the node gets its button.
    for (int i = 0; i < state.range(0); ++i)
        fs::create_directories(wide + "/" + std::to_string(i) + "/inner");
    for (auto _ : state) {
        state.PauseTiming();
        TForm form(nullptr);
        TRzDirectoryTree tree(&form);
        tree.SetParent(&form);
        tree.SetDirectory(folder.Path());
        TTreeNode* node = ChildNamed(tree.Selected(), "Wide");
        state.ResumeTiming();
        node->SetExpanded(true);
        if (node->Count() != state.range(0))
            state.SkipWithError("the folder was not read whole");
    }
}
BENCHMARK(ExpandFolderOfSubfolders)->Arg(5000)->Unit(benchmark::kMillisecond);

void SelectDeepFolder(benchmark::State& state)
{
    const BenchFolder folder;
    std::string deep = folder.Path();
    for (int level = 0; level < state.range(0); ++level) {
        // A few siblings at each level, as a real tree has.
        for (const char* sibling : {"Alpha", "beta", "Gamma"})
            fs::create_directories(deep + "/" + sibling);
        deep += "/Level" + std::to_string(level);
    }
    fs::create_directories(deep);
    for (auto _ : state) {
        state.PauseTiming();
        TForm form(nullptr);
        TRzDirectoryTree tree(&form);
        tree.SetParent(&form);
        state.ResumeTiming();
        tree.SetDirectory(deep);
        if (tree.GetDirectory() != deep)
            state.SkipWithError("the folder was not selected");
    }
}
BENCHMARK(SelectDeepFolder)->Arg(12)->Unit(benchmark::kMillisecond);

} // namespace
