// Screen drawing: a full repaint of a large view, and the path from a typed fret digit to the
// repainted view (the undo copy of the whole score included).
#include "bench/support/BenchScores.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "render/uAffichage.h"
#include "score/Variables.h"
#include "score/uPartition.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A 1600 x 1000 score view with its scroll bars, linked to the display state while a benchmark runs,
// in multitrack page view with the cursor's bar kept in sight.
class ScoreView
{
public:
    ScoreView()
        : paintBox(std::make_unique<TPaintBox>(nullptr)), scrollV(std::make_unique<TScrollBar>(nullptr)),
          scrollH(std::make_unique<TScrollBar>(nullptr))
    {
        paintBox->SetBounds(0, 0, 1600, 1000);
        scrollV->SetKind(sbVertical);
        Affichage->PaintBox_Partition = paintBox.get();
        Affichage->ScrollBar_TablatureV = scrollV.get();
        Affichage->ScrollBar_TablatureH = scrollH.get();
        Affichage->KeepCurrentBarVisible = true;
        Affichage->PageView = 1;
        Affichage->MultitrackView = 1;
        Affichage->CountVisibleTracks();
        Affichage->RelayoutTrack(CurrentScore->FirstTrack);
    }
    ~ScoreView()
    {
        Affichage->PaintBox_Partition = nullptr;
        Affichage->ScrollBar_TablatureV = nullptr;
        Affichage->ScrollBar_TablatureH = nullptr;
        Affichage->KeepCurrentBarVisible = false;
        Affichage->MultitrackView = 0;
    }
    ScoreView(const ScoreView&) = delete;
    ScoreView& operator=(const ScoreView&) = delete;

private:
    std::unique_ptr<TPaintBox> paintBox;
    std::unique_ptr<TScrollBar> scrollV;
    std::unique_ptr<TScrollBar> scrollH;
};

// Every line and row on screen painted again, as after the view was uncovered.
void FullRepaint(benchmark::State& state)
{
    UseWorld(300, 8);
    ScoreView view;
    for (auto _ : state) {
        Affichage->RedrawAll = 1;
        Affichage->DrawPage();
    }
}
BENCHMARK(FullRepaint)->Unit(benchmark::kMillisecond);

// A fret typed in the middle of the score: store the cursor, set the note, re-lay out the bar,
// repaint its line and push a whole-score undo copy. Arguments: bars, tracks.
void FretDigitToRepaint(benchmark::State& state)
{
    const int bars = static_cast<int>(state.range(0));
    UseWorld(bars, static_cast<int>(state.range(1)));
    cPartition& score = *CurrentScore;
    score.SetCursorTrack(2);
    score.SetCursorBar(bars / 2);
    score.SetCursorBeat(3);
    score.SetCursorString(2);
    ScoreView view;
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
