// Whole-score copies: the undo ring takes one after every edit, so they bound the cost of an edit.
#include "midi/uMidi.h"
#include "render/uAffichage.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "score/uUndoRedo.h"
#include "shell/uConfig.h"

#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <sys/resource.h>
#include <utility>

namespace {

constexpr int BeatsPerCell = 8;
constexpr int NotesPerBeat = 6;

// The singletons around one current score of the given size: bars x tracks, every cell holding eight
// beats of six notes, some of them with note or beat effects, and a full undo ring.
class ScoreWorld
{
public:
    ScoreWorld(int bars, int tracks)
    {
        Config = new cConfig;
        Config->AutoBackup = false;
        Affichage = new cAffichage;
        UndoRedo = new cUndoRedo;
        CurrentScore = new cPartition;
        CurrentScore->Reset();
        Fill(*CurrentScore, bars, tracks);
        UndoRedo->Clear();
        for (int i = 0; i < UndoSlotCount; ++i) {
            UndoRedo->PushSnapshot(true);
        }
        Midi = new cMidi;
    }

    ~ScoreWorld()
    {
        delete Midi;
        delete CurrentScore;
        delete UndoRedo;
        delete Affichage;
        delete Config;
        Midi = nullptr;
        CurrentScore = nullptr;
        UndoRedo = nullptr;
        Affichage = nullptr;
        Config = nullptr;
    }

    ScoreWorld(const ScoreWorld&) = delete;
    ScoreWorld& operator=(const ScoreWorld&) = delete;

    // One edit under the command protocol.
    static void Edit(int tempo)
    {
        UndoRedo->StoreCursor();
        CurrentScore->Tempo = tempo;
        CurrentScore->Refresh();
        CurrentScore->SetModified(false);
        UndoRedo->PushSnapshot(false);
    }

private:
    static void Fill(cPartition& score, int bars, int tracks)
    {
        score.BulkLoad = 1;
        for (int t = 1; t < tracks; ++t) {
            score.InsertTrackAfter(score.LastTrack());
        }
        for (int b = 1; b < bars; ++b) {
            score.InsertBarAfter(score.FirstBar);
        }
        score.BulkLoad = 0;
        score.RebuildBarTable();
        score.RebuildTrackTable();
        score.InitAllTracks();
        score.InitAllBars();
        int n = 0;
        for (cPiste* track = score.FirstTrack; track; track = track->Next) {
            for (cMesurePiste* cell = track->FirstCell; cell; cell = cell->NextInTrack) {
                cell->DeleteAllBeats();
                for (int i = 0; i < BeatsPerCell; ++i) {
                    cAccord* beat = cell->InsertBeatAfter(cell->LastBeat());
                    cell->ResetBeat(beat, NotesPerBeat);
                    beat->Duration = 1;
                    beat->ComputeTicks();
                    beat->PropagateDuration();
                    beat->Status = 1;
                    for (cNote* note = beat->FirstNote; note; note = note->Next) {
                        note->Kind = 1;
                        note->Fret = static_cast<int8_t>(++n % 13);
                    }
                    if (n % 5 == 0) {
                        beat->FirstNote->Effects = std::make_unique<cEffets_Note>();
                        beat->FirstNote->Effects->Vibrato = 1;
                    }
                    if (n % 31 == 0) {
                        beat->Effects = std::make_unique<cEffets_Accord>();
                        beat->Effects->StrokeDown = 2;
                    }
                    if (n % 97 == 0) {
                        beat->Text = std::make_unique<cTexte>(cTexte{"text"});
                    }
                }
                cell->UpdateCompleteness();
            }
        }
    }
};

std::unique_ptr<ScoreWorld> World;
std::pair<int, int> WorldSize;

// The singletons hold one world at a time; a benchmark of another size replaces it.
void UseWorld(int bars, int tracks)
{
    if (!World || WorldSize != std::pair{bars, tracks}) {
        World.reset();
        World = std::make_unique<ScoreWorld>(bars, tracks);
        WorldSize = {bars, tracks};
    }
}

void CopyFrom(benchmark::State& state)
{
    UseWorld(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // The first copy into an empty target also grows the heap; the ones after it are what an edit costs.
    cPartition target;
    cPartition::CopyFrom(*CurrentScore, target);
    for (auto _ : state) {
        cPartition::CopyFrom(*CurrentScore, target);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(CopyFrom)->Args({300, 8})->Args({2048, 16})->Unit(benchmark::kMillisecond);

void UndoPush(benchmark::State& state)
{
    UseWorld(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        UndoRedo->PushSnapshot(false);
    }
}
BENCHMARK(UndoPush)->Args({300, 8})->Args({2048, 16})->Unit(benchmark::kMillisecond);

// An edit right after undoing a number of steps: it drops the redo states and pushes once.
void EditAfterUndoSteps(benchmark::State& state)
{
    UseWorld(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const int steps = static_cast<int>(state.range(2));
    int tempo = 60;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < steps; ++i) {
            UndoRedo->Undo();
        }
        state.ResumeTiming();
        ScoreWorld::Edit(++tempo % 200 + 40);
        state.PauseTiming();
        // Refill the ring so that every round starts from five copies.
        while (UndoRedo->Count < UndoSlotCount) {
            ScoreWorld::Edit(++tempo % 200 + 40);
        }
        state.ResumeTiming();
    }
}
BENCHMARK(EditAfterUndoSteps)
    ->ArgsProduct({{300}, {8}, {0, 1, 2, 4}})
    ->ArgsProduct({{2048}, {16}, {0, 4}})
    ->Unit(benchmark::kMillisecond);

// The process's peak memory with the largest score and its full undo ring.
void PeakMemory(benchmark::State& state)
{
    UseWorld(2048, 16);
    for (auto _ : state) {
        UndoRedo->PushSnapshot(false);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["MaxRSS_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
    World.reset();
}
BENCHMARK(PeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
