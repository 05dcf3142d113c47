// The chord editor while the user works in it: every cell the mouse paints recomputes barres and
// fingers, redraws the diagram and recognises its names; every search redraws the grid of voicings.
#include "bench/support/BenchScores.h"
#include "platform/ui/Forms.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "shell/uConfig.h"
#include "tools/DlgDiagramme.h"
#include "tools/uVoicingSearch.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

std::unique_ptr<TFDiagramme> OpenEditor()
{
    UseWorld(4, 1);
    Config->EcouterDiagramme = false;
    auto editor = std::make_unique<TFDiagramme>(Application);
    editor->ResetEditor();
    editor->FormActivate();
    return editor;
}

// One change of a drag over the diagram: the held mouse enters the cell of string 3, first fret row,
// and then that of string 4, each entry toggling a fret. Time per change.
void DragOverDiagram(benchmark::State& state)
{
    const std::unique_ptr<TFDiagramme> editor = OpenEditor();
    editor->ImDiagMouseDown({129, 43});
    for (auto _ : state) {
        editor->ImDiagMouseMove({89, 43});
        editor->ImDiagMouseMove({69, 43});
    }
    editor->ImDiagMouseUp();
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(DragOverDiagram)->Unit(benchmark::kMillisecond);

// The grid of a search that filled the table: 300 voicings drawn, the first one shown.
void DrawFullGrid(benchmark::State& state)
{
    const std::unique_ptr<TFDiagramme> editor = OpenEditor();
    editor->Fondamentale->SetItemIndex(0);
    editor->FondamentaleClick();
    const int found = FingeringSolutionCount;
    for (int i = found + 1; i <= MaxFingeringSolutions; ++i) {
        FingeringSolutions[std::size_t(i)] = FingeringSolutions[std::size_t(1 + i % found)];
    }
    FingeringSolutionCount = MaxFingeringSolutions;
    SelectedSolution = 1;
    for (auto _ : state) {
        editor->ShowSolutions();
    }
}
BENCHMARK(DrawFullGrid)->Unit(benchmark::kMillisecond);

} // namespace
