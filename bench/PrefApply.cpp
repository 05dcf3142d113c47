// The preferences' OK after a change of the Display page: the cursor's track is laid out twice and the
// whole multitrack overview is redrawn.
#include "bench/support/BenchScoreView.h"
#include "bench/support/BenchScores.h"
#include "dialogs/DlgPref.h"
#include "render/uAffichage.h"
#include "score/Variables.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

void PrefOkAfterDisplayChange(benchmark::State& state)
{
    UseWorld(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const BenchScoreView view(1200, 800, false);
    Affichage->CountVisibleTracks();
    TFPref dialog(nullptr);
    dialog.FormActivate();
    // The staff spacing alternates, so that every OK finds the page changed and lays the score out.
    int spacing = 100;
    for (auto _ : state) {
        spacing = spacing == 100 ? 101 : 100;
        dialog.EspPortees->SetText(std::to_string(spacing));
        dialog.BT_OKClick();
    }
}
BENCHMARK(PrefOkAfterDisplayChange)->Args({2048, 16})->Unit(benchmark::kMillisecond);

} // namespace
