// Screen drawing: a full repaint of a large view, and the path from a typed fret digit to the
// repainted view (the undo copy of the whole score included).
#include "bench/support/BenchScoreView.h"
#include "bench/support/BenchScores.h"
#include "render/uAffichage.h"
#include "score/Variables.h"
#include "score/uPartition.h"

#include <benchmark/benchmark.h>

namespace {

// Every line and row on screen painted again, as after the view was uncovered.
void FullRepaint(benchmark::State& state)
{
    UseWorld(300, 8);
    BenchScoreView view;
    for (auto _ : state) {
        Affichage->RedrawAll = 1;
        Affichage->DrawPage();
    }
}
BENCHMARK(FullRepaint)->Unit(benchmark::kMillisecond);

// A fret typed in the middle of the score: store the cursor, set the note, re-lay out the bar,
// repaint its line and push the undo state. Arguments: bars, tracks.
void FretDigitToRepaint(benchmark::State& state)
{
    const int bars = static_cast<int>(state.range(0));
    UseWorld(bars, static_cast<int>(state.range(1)));
    cPartition& score = *CurrentScore;
    score.SetCursorTrack(2);
    score.SetCursorBar(bars / 2);
    score.SetCursorBeat(3);
    score.SetCursorString(2);
    BenchScoreView view;
    Affichage->RedrawAll = 1;
    Affichage->DrawPage();
    int digit = 0;
    for (auto _ : state) {
        score.EnterFret(digit, true);
        digit = (digit + 1) % 10;
    }
}
BENCHMARK(FretDigitToRepaint)->Args({300, 8})->Args({2048, 16})->Unit(benchmark::kMillisecond);

} // namespace
