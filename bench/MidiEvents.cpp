// Event generation for playback: one bar of sixteen dense tracks is what the display tick generates
// when a bar begins, and must stay far below a bar's duration; the whole play order is what a MIDI
// export generates.
#include "bench/support/BenchScores.h"
#include "midi/uMidi.h"
#include "score/Variables.h"
#include "score/uPartition.h"

#include <benchmark/benchmark.h>

namespace {

// Generates one bar of port 1 and merges it into the output list, as scheduling does.
int GenerateAndMerge(cPile& queue, const cMesure& bar)
{
    GenerateBarEvents(queue, bar, false, false, bar.Length, 0, 1);
    const int events = queue.MergeTrackQueues(nullptr);
    queue.Output.Clear(); // sent, in play
    return events;
}

void OneBarSixteenTracks(benchmark::State& state)
{
    UseWorld(2048, 16);
    cPile& queue = *Midi->Piles[1];
    queue.BuildTrackLists(1, false);
    const cMesure& bar = *CurrentScore->BarByNumber(1024);
    int events = 0;
    for (auto _ : state)
        events = GenerateAndMerge(queue, bar);
    state.counters["events"] = events;
    queue.Clear();
}
BENCHMARK(OneBarSixteenTracks)->Unit(benchmark::kMicrosecond);

void WholePlayOrder(benchmark::State& state)
{
    UseWorld(2048, 16);
    cPile& queue = *Midi->Piles[1];
    queue.BuildTrackLists(1, false);
    long events = 0;
    for (auto _ : state) {
        Midi->BuildPlayOrder(true);
        events = 0;
        for (int k = 1; k <= Midi->PlayOrder.Count; ++k)
            events +=
                GenerateAndMerge(queue, *CurrentScore->BarByNumber(Midi->PlayOrder.Bars[std::size_t(k)]));
    }
    state.counters["bars"] = Midi->PlayOrder.Count;
    state.counters["events"] = double(events);
    queue.Clear();
}
BENCHMARK(WholePlayOrder)->Unit(benchmark::kMillisecond);

} // namespace
