// The toolbar kit's share of the program's start: making a main window's item tree (a menu bar of
// eleven menus of 24 commands, thirteen toolbars of ten image buttons), its fourteen toolbars on
// five docks, and restoring where they stand from the settings file.
#include "platform/ui/Forms.h"
#include "toolbars/TB2Dock.h"
#include "toolbars/TB2DockPositions.h"
#include "toolbars/TB2ImageList.h"
#include "toolbars/TB2Item.h"
#include "toolbars/TB2Toolbar.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int MenuCount = 11;
constexpr int CommandsPerMenu = 24;
constexpr int ToolbarCount = 13;
constexpr int ButtonsPerToolbar = 10;

// The form is the owner passed to every dock, toolbar and item made here; docks holds plain
// pointers that must not be used once form is reset.
struct MainWindow
{
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    std::vector<TTBDock*> docks;

    explicit MainWindow(const TBitmap& pictures)
    {
        form->SetBounds(0, 0, 1280, 960);
        auto* images = new TTBImageList(form.get());
        images->SetImagesBitmap(pictures);
        for (const TTBDockPosition position : {dpTop, dpBottom, dpLeft, dpRight, dpBottom}) {
            auto* dock = new TTBDock(form.get());
            // The name takes the count before the push, so the docks are TBDock_0 to TBDock_4 both
            // in the window that saves the positions and in those that load them.
            dock->SetName("TBDock_" + std::to_string(docks.size()));
            dock->SetParent(form.get());
            dock->SetPosition(position);
            docks.push_back(dock);
        }
        // Every dock is held in an update while the toolbars and items go in; each BeginUpdate has
        // its EndUpdate in the loop at the end.
        for (TTBDock* dock : docks)
            dock->BeginUpdate();
        auto* menuBar = NewToolbar("TBToolbar_MainMenu", 0, images);
        menuBar->SetMenuBar(true);
        for (int m = 0; m < MenuCount; ++m) {
            auto* menu = new TTBSubmenuItem(form.get());
            menu->SetCaption("&Menu " + std::to_string(m));
            for (int c = 0; c < CommandsPerMenu; ++c)
                menu->Add(NewItem("&Command " + std::to_string(c) + "\tCtrl+" + std::to_string(c % 10), c));
            menuBar->Items()->Add(menu);
        }
        for (int t = 0; t < ToolbarCount; ++t) {
            // Five toolbars share a row, 250 apart, after row 0 of the menu bar: toolbar 7 gets
            // row 1 + 7 / 5 = 2 and position 2 * 250 = 500.
            auto* toolbar = NewToolbar("TBToolbar_" + std::to_string(t), 1 + t / 5, images);
            toolbar->SetDockPos((t % 5) * 250);
            for (int b = 0; b < ButtonsPerToolbar; ++b)
                toolbar->Items()->Add(NewItem("Button " + std::to_string(b), t * ButtonsPerToolbar + b));
        }
        for (TTBDock* dock : docks)
            dock->EndUpdate();
    }

    TTBToolbar* NewToolbar(const std::string& name, int row, TTBImageList* images)
    {
        auto* toolbar = new TTBToolbar(form.get());
        toolbar->SetName(name);
        toolbar->SetImages(images);
        toolbar->SetDockRow(row);
        // Every toolbar starts on the first dock, the top one, so docks must be filled before the
        // first call.
        toolbar->SetCurrentDock(docks[0]);
        return toolbar;
    }

    TTBItem* NewItem(const std::string& caption, int image)
    {
        auto* item = new TTBItem(form.get());
        item->SetCaption(caption);
        // The strip holds 100 pictures, while the buttons count up to 12 * 10 + 9 = 129, which
        // wraps to picture 29.
        item->SetImageIndex(image % 100);
        return item;
    }
};

void BM_CreateToolbarsAndLoadPositions(benchmark::State& state)
{
    TBitmap pictures;
    pictures.Canvas().Brush().SetColor(clTeal);
    pictures.SetSize(16 * 100, 16);
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("bench_ToolbarStartup_" + std::to_string(::getpid()) + ".ini"))
                                 .string();
    // A temporary window writes the file once, before the timed rounds read it, and is gone at the
    // end of this statement.
    SaveToolbarPositionsToIni(*MainWindow(pictures).form, path, "ToolBars");
    for (auto _ : state) {
        MainWindow window(pictures);
        LoadToolbarPositionsFromIni(*window.form, path, "ToolBars");
        state.PauseTiming();
        // The form is destroyed with the clock stopped; left to the end of the round, its
        // destruction would count as start-up time.
        window.form.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_CreateToolbarsAndLoadPositions)->Unit(benchmark::kMillisecond);

} // namespace
