// The voicing search runs at every click in the chord editor: any chord of the builder on a six- or
// seven-string guitar, and the worst case of seven strings tuned alike with six pitch classes.
#include "score/Variables.h"
#include "score/uPiste.h"
#include "shell/uConfig.h"
#include "tests/score/ChordFixture.h"
#include "tools/uChordBuilder.h"
#include "tools/uVoicingSearch.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>

namespace {

const std::vector<int> SevenAlike = {40, 40, 40, 40, 40, 40, 40};

// Every root, type, extension and "add" of the builder.
std::vector<TChordBuilder> BuilderChords(TVoicingLevel level)
{
    std::vector<TChordBuilder> chords;
    for (int root = 0; root < 12; ++root) {
        for (int type = ctMajor; type <= ctPower; ++type) {
            for (int extension = 0; extension <= 3; ++extension) {
                for (bool add : {false, true}) {
                    chords.push_back(BuilderChord(root, type, level, extension, add));
                }
            }
        }
    }
    return chords;
}

std::string NameOf(const TChordBuilder& b)
{
    // Names read the setting that writes the bass; the defaults serve.
    static cConfig defaults;
    if (!Config) {
        Config = &defaults;
    }
    return b.BuildChordName(b.Fondamentale, b.Typ, b.NeufOnzeTreize, b.DimAug, b.Quinte, b.Neuf, b.Onze,
                            b.Add, 0, b.Basse, false, false, false, false, false, false, false, false);
}

// The chord among the candidates whose search takes longest, timed once each.
TChordBuilder Slowest(const std::vector<TChordBuilder>& chords, const cPiste& track)
{
    TChordBuilder slowest = chords.front();
    auto longest = std::chrono::steady_clock::duration::zero();
    for (TChordBuilder chord : chords) {
        const auto start = std::chrono::steady_clock::now();
        SearchFingerings(chord, track);
        const auto took = std::chrono::steady_clock::now() - start;
        if (took > longest) {
            longest = took;
            slowest = chord;
        }
    }
    return slowest;
}

void RunSearch(benchmark::State& state, TChordBuilder chord, const cPiste& track)
{
    state.SetLabel(NameOf(chord));
    for (auto _ : state) {
        SearchFingerings(chord, track);
        benchmark::DoNotOptimize(FingeringSolutionCount);
    }
    state.counters["voicings"] = FingeringSolutionCount;
}

// The slowest builder chord on a standard guitar. Arguments: strings (6 or 7), level (0 simple,
// 1 medium, 2 all).
void SlowestBuilderChord(benchmark::State& state)
{
    const cPiste track = TrackTunedTo(state.range(0) == 7 ? SevenStringTuning : StandardTuning);
    const auto level = TVoicingLevel(state.range(1));
    RunSearch(state, Slowest(BuilderChords(level), track), track);
}
BENCHMARK(SlowestBuilderChord)->ArgsProduct({{6, 7}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

// Seven strings tuned alike at level All: every string offers the same candidates. The chord is the
// one with the most combinations on this tuning among every choice of the builder's lists (six pitch
// classes, three of them in most windows): E7M13+/5+/9-/11-.
void SevenStringsTunedAlike(benchmark::State& state)
{
    TChordBuilder chord;
    chord.Fondamentale = 4;
    chord.Typ = ctMajorSeventh;
    chord.NeufOnzeTreize = 3;
    chord.DimAug = 2;
    chord.Quinte = 2;
    chord.Neuf = 1;
    chord.Onze = 1;
    chord.Basse = 4;
    chord.Level = TVoicingLevel::All;
    chord.BuildChordDegrees();
    RunSearch(state, chord, TrackTunedTo(SevenAlike));
}
BENCHMARK(SevenStringsTunedAlike)->Unit(benchmark::kMillisecond);

} // namespace
