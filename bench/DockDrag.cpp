// One step of dragging a toolbar by its outline over a main window's five docks, as each mouse
// move runs it: the outline for every dock and the hit test, the row a drop would go to, and the
// outline moved on the screen. The cursor swings between the top dock's rows and the window's
// middle, so every step both finds a dock and moves the outline.
#include "platform/ui/DragOutline.h"
#include "platform/ui/Forms.h"
#include "toolbars/TB2Dock.h"
#include "toolbars/TB2DockDrag.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

class Window : public TTBCustomDockableWindow
{
public:
    Window(TComponent* owner, TSize content) : TTBCustomDockableWindow(owner), content(content) {}

    TSize GetBaseSize() override { return content; }
    TSize CalcContentSize(bool, TTBDockType, bool, TTBDock*) override { return content; }

private:
    TSize content;
};

void BM_DockDragStep(benchmark::State& state)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 1024, 768);
    form.Show();
    std::vector<TTBDock*> docks;
    for (TTBDockPosition position : {dpTop, dpBottom, dpLeft, dpRight, dpBottom}) {
        auto* dock = new TTBDock(&form);
        dock->SetParent(&form);
        dock->SetPosition(position);
        docks.push_back(dock);
    }
    for (int row = 0; row < 3; ++row)
        for (int pos = 0; pos < 3; ++pos) {
            auto* window = new Window(&form, TSize{200, 22});
            window->SetDockRow(row);
            window->SetDockPos(pos * 250);
            window->SetCurrentDock(docks[0]);
        }
    const TTBDragGrab grab{Point(4, 10), TSize{212, 26}};
    TDragOutline outline;
    const TPoint cursors[] = {docks[0]->ClientToScreen(Point(300, 40)), form.ClientToScreen(Point(500, 400))};
    int step = 0;
    for (auto _ : state) {
        const TPoint cursor = cursors[step++ % 2];
        TRect shown;
        for (TTBDock* dock : docks) {
            const bool vertical = dock->Vertical();
            const TSize size = vertical ? TSize{26, 212} : TSize{212, 26};
            const TRect bounds = dock->BoundsRect();
            const TPoint origin = form.ClientToScreen(Point(bounds.Left, bounds.Top));
            const TRect onScreen =
                Rect(origin.X, origin.Y, origin.X + bounds.Width(), origin.Y + bounds.Height());
            const TRect candidate = DragOutlineAt(cursor, size, grab);
            if (!DockHitTest(onScreen, vertical, cursor, candidate, grab))
                continue;
            std::vector<TTBDragRow> rows;
            for (int row = 0; row <= dock->GetHighestRow(true); ++row)
                rows.push_back({dock->GetRowThickness(row), false});
            const int across = vertical ? (candidate.Left + candidate.Right) / 2 - onScreen.Left
                                        : (candidate.Top + candidate.Bottom) / 2 - onScreen.Top;
            benchmark::DoNotOptimize(RowAtDragOffset(rows, across, false));
            shown = candidate;
            break;
        }
        if (shown.Width() == 0)
            shown = DragOutlineAt(cursor, TSize{220, 46}, grab);
        outline.Move(shown, 1);
    }
}
BENCHMARK(BM_DockDragStep)->Unit(benchmark::kMicrosecond);

} // namespace
