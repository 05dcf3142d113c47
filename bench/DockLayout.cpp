// Docks at work: laying out the rows of a main window's five docks holding fourteen windows, as a
// resize of the window does: eight in three rows of the top dock (two of them squeezed behind
// their chevrons), the others on the bottom, side and middle docks. And restoring where those
// windows stand from a settings file, as the start of the program does.
#include "platform/ui/Forms.h"
#include "toolbars/TB2Dock.h"
#include "toolbars/TB2DockPositions.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A window of a fixed content size, squeezed by a chevron down to a quarter of its length.
class Window : public TTBCustomDockableWindow
{
public:
    Window(TComponent* owner, TSize content, TTBShrinkMode mode)
        : TTBCustomDockableWindow(owner), content(content), mode(mode)
    {
    }

    TSize GetBaseSize() override { return content; }
    TSize CalcContentSize(bool, TTBDockType, bool, TTBDock*) override { return content; }
    int GetMinShrinkSize() override { return content.cx / 4; }
    TTBShrinkMode GetShrinkMode() override { return mode; }

private:
    TSize content;
    TTBShrinkMode mode;
};

struct Place
{
    TTBDockPosition dock;
    int row;
    int pos;
    TSize content;
    TTBShrinkMode mode;
};

// The main window's docks and windows, named as a form's components are.
struct MainDocks
{
    TForm form{nullptr};
    std::vector<TTBDock*> docks;

    MainDocks()
    {
        form.SetBounds(0, 0, 1024, 768);
        for (TTBDockPosition position : {dpTop, dpBottom, dpLeft, dpRight, dpBottom}) {
            auto* dock = new TTBDock(&form);
            dock->SetName("Dock" + std::to_string(docks.size()));
            dock->SetParent(&form);
            dock->SetPosition(position);
            docks.push_back(dock);
        }
        const Place places[] = {
            {dpTop, 0, 0, {1000, 22}, smNone},     {dpTop, 1, 0, {300, 22}, smChevron},
            {dpTop, 1, 300, {400, 22}, smChevron}, {dpTop, 1, 700, {350, 22}, smChevron},
            {dpTop, 2, 0, {200, 22}, smNone},      {dpTop, 2, 250, {180, 22}, smNone},
            {dpTop, 2, 500, {160, 22}, smNone},    {dpTop, 2, 700, {120, 22}, smNone},
            {dpBottom, 0, 0, {624, 90}, smNone},   {dpBottom, 0, 700, {200, 22}, smNone},
            {dpLeft, 0, 0, {23, 300}, smNone},     {dpLeft, 1, 0, {23, 200}, smChevron},
            {dpRight, 0, 0, {23, 250}, smNone},    {dpBottom, 0, 0, {589, 60}, smNone},
        };
        for (size_t i = 0; i < std::size(places); ++i) {
            const Place& place = places[i];
            // The last one goes to the middle dock, the second bottom one.
            TTBDock* dock = i + 1 == std::size(places) ? docks[4] : docks[static_cast<size_t>(place.dock)];
            auto* window = new Window(&form, place.content, place.mode);
            window->SetName("Window" + std::to_string(i));
            window->SetDockRow(place.row);
            window->SetDockPos(place.pos);
            window->SetCurrentDock(dock);
        }
    }
};

void BM_DockLayOutRows(benchmark::State& state)
{
    MainDocks main;
    for (auto _ : state)
        for (TTBDock* dock : main.docks)
            dock->LayOutRows();
}
BENCHMARK(BM_DockLayOutRows)->Unit(benchmark::kMicrosecond);

// Reading the fourteen windows' sections from the settings file and placing them, each dock laid
// out once.
void BM_LoadToolbarPositions(benchmark::State& state)
{
    MainDocks main;
    const std::string path =
        (std::filesystem::temp_directory_path() / ("bench_DockLayout_" + std::to_string(::getpid()) + ".ini"))
            .string();
    SaveToolbarPositionsToIni(main.form, path, "ToolBars");
    for (auto _ : state)
        LoadToolbarPositionsFromIni(main.form, path, "ToolBars");
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadToolbarPositions)->Unit(benchmark::kMicrosecond);

} // namespace
