// The notation, rhythm and effect painters at work: a full repaint of a large view with the rhythm,
// effects, texts and chord diagrams shown, with and without the notation staff.
#include "bench/support/BenchScoreView.h"
#include "bench/support/BenchScores.h"
#include "render/uAffichage.h"
#include "score/Variables.h"
#include "score/uPartition.h"

#include <benchmark/benchmark.h>

namespace {

// Adds to the benchmark score the effects whose painters the shared score does not reach: bends,
// hammer-ons, slides, palm mute, fingering, lyrics and chord diagrams, spread over the beats.
void AddEffects(cPartition& score)
{
    int n = 0;
    for (cPiste* track = score.FirstTrack; track; track = track->Next) {
        for (cMesurePiste* cell = track->FirstCell; cell; cell = cell->NextInTrack) {
            for (cAccord* beat = cell->FirstBeat; beat; beat = beat->Next) {
                cNote* note = &beat->NoteAt(2);
                NoteEffects(*note);
                switch (++n % 6) {
                case 0:
                    note->Effects->Bend = std::make_unique<cEffet_Bend>();
                    note->Effects->Bend->Type = 1;
                    note->Effects->Bend->Value = 100;
                    break;
                case 1:
                    note->Effects->HammerOn = 1;
                    break;
                case 2:
                    note->Effects->Slide = 1;
                    break;
                case 3:
                    note->Effects->PalmMute = 1;
                    note->LeftFinger = 2;
                    break;
                case 4:
                    beat->SetLyric(1, "la");
                    break;
                default:
                    beat->Diagram() = std::make_unique<cDiagramme>();
                    beat->Diagram()->Chord.Name = "Am";
                    beat->Diagram()->Chord.Frets = {0, 0, 1, 2, 2, 0, -1, -1};
                    break;
                }
            }
        }
    }
}

void RepaintWithNotationAndEffects(benchmark::State& state)
{
    UseWorld(300, 8);
    AddEffects(*CurrentScore);
    {
        BenchScoreView view(state.range(0) != 0);
        for (auto _ : state) {
            Affichage->RedrawAll = 1;
            Affichage->DrawPage();
        }
    }
    // The world is shared with other sizes: give the next benchmark a score without the added effects.
    DropWorld();
}
// Argument: the notation staff shown (1) or not (0), to tell its share.
BENCHMARK(RepaintWithNotationAndEffects)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
