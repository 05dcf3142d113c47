// The keyboard view as the score painter updates it at every cursor move in the bar mode: the beat under
// the cursor, and the bar, collected again since the move reached another cell, all marked on the keys.
#include "bench/support/BenchScores.h"
#include "platform/ui/ExtCtrls.h"
#include "score/Variables.h"
#include "score/uAccord.h"
#include "score/uMesurePiste.h"
#include "score/uNote.h"
#include "score/uPartition.h"
#include "shell/uConfig.h"
#include "tools/uKeyBoard.h"

#include <benchmark/benchmark.h>

namespace {

// The most beats a bar holds.
constexpr int BeatCount = 127;

// Fills the cursor cell with beats of six notes up to the fullest bar.
void FillCursorCell()
{
    cMesurePiste& cell = *CurrentScore->CursorCell;
    int beats = 0;
    for (const cAccord* beat = cell.FirstBeat; beat; beat = beat->Next) {
        ++beats;
    }
    for (; beats < BeatCount; ++beats) {
        cAccord* beat = cell.InsertBeatAfter(cell.LastBeat());
        cell.ResetBeat(beat, cell.Track->StringCount);
        beat->Status = btNotes;
        for (int s = 1; s <= 6; ++s) {
            cNote& note = beat->NoteAt(s);
            note.Kind = nkNormal;
            note.Fret = static_cast<int8_t>((beats + s) % 13);
        }
    }
}

// One update of the view in the bar mode: its beat and its bar collected, and everything redrawn.
void CollectAndRedrawFullBar(benchmark::State& state)
{
    UseWorld(1, 1);
    FillCursorCell();
    Config->KeyBoard_DisplayMode = 2;
    TPanel toolbar(nullptr);
    TFKeyBoard view(nullptr);
    view.SetParent(&toolbar);
    view.PrepareView();
    for (auto _ : state) {
        view.ShownCell = nullptr;
        view.CollectBeatNotes();
        view.Redraw();
    }
    state.counters["marks"] = double(view.BarNotes().size() + view.BeatNotes().size());
}
BENCHMARK(CollectAndRedrawFullBar)->Unit(benchmark::kMicrosecond);

} // namespace
