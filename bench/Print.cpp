// Printing: a page is laid out from bar 1 every time it is shown, so the last page of a long score
// costs the most.
#include "bench/support/BenchScores.h"
#include "platform/ui/Graphics.h"
#include "render/uAffichage.h"
#include "render/uImpression.h"
#include "render/uImpressionPage.h"
#include "score/Variables.h"

#include <benchmark/benchmark.h>

namespace {

// The last page of the score in the preview's picture at zoom 1, the cursor's track alone or every
// track. Arguments: bars, tracks, multitrack view.
void RenderLastPage(benchmark::State& state)
{
    UseWorld(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Affichage->MultitrackView = static_cast<uint8_t>(state.range(2));
    ParamImp.ScreenRendering = true;
    ResetPrintLayout();
    TBitmap page;
    page.SetSize(752, 1080);
    const auto clear = [&] {
        page.Canvas().Brush().SetStyle(bsSolid);
        page.Canvas().Brush().SetColor(clWhite);
        page.Canvas().FillRect(TRect{0, 0, 752, 1080});
    };
    const int lastPage =
        RenderPrintPage(page.Canvas(), 752, 1080, {752 * 25.4 / 96, 1080 * 25.4 / 96}, 100000, clear);
    for (auto _ : state)
        RenderPrintPage(page.Canvas(), 752, 1080, {752 * 25.4 / 96, 1080 * 25.4 / 96}, lastPage, clear);
    state.counters["pages"] = lastPage;
    Affichage->MultitrackView = 0;
}
BENCHMARK(RenderLastPage)->Args({2048, 16, 0})->Args({2048, 16, 1})->Unit(benchmark::kMillisecond);

} // namespace
