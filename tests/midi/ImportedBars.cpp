/*
 * Walks a track's cells and their linked beats, adding up ticks and cutting each bar into runs of
 * one tuplet value. Each tuplet run is tested as it closes and each bar's sum at its end, so one
 * bar can give several faults.
 */
#include "tests/midi/ImportedBars.h"

#include "score/Constantes.h"
#include "score/uAccord.h"
#include "score/uMesure.h"
#include "score/uMesurePiste.h"
#include "score/uPiste.h"

#include <cmath>

namespace {

constexpr double Rounding = 1e-6;

// Whether the place is a whole number of the given ticks.
bool OnMultiple(double place, double ticks)
{
    // Distance to the nearest multiple, so 479.9999999 still passes for 480.
    return std::abs(place - std::nearbyint(place / ticks) * ticks) < Rounding;
}

// A run of one tuplet from start to end: its ends where plain values reach (sixty-fourths, 30
// ticks), and within one quarter or over whole quarters.
bool WholeRun(double start, double end)
{
    // Both ends are nudged inward: a run from 480 to 960 lies in quarter 1 alone, not in 1 and 2.
    const bool crossesABeat =
        std::floor((start + Rounding) / TicksPerQuarter) != std::floor((end - Rounding) / TicksPerQuarter);
    const bool fillsItsBeats = OnMultiple(start, TicksPerQuarter) && OnMultiple(end, TicksPerQuarter);
    // Three beats of 160 from 0 end at 480 and pass; two end at 320, no multiple of 30, and fail.
    return OnMultiple(start, 30) && OnMultiple(end, 30) && (!crossesABeat || fillsItsBeats);
}

} // namespace

std::vector<std::string> BarFaults(const cPiste& track)
{
    std::vector<std::string> faults;
    for (const cMesurePiste* cell = track.FirstCell; cell; cell = cell->NextInTrack) {
        const std::string bar = "bar " + std::to_string(cell->Bar->Number) + ": ";
        double place = 0;
        double runStart = 0;
        int runTuplet = tuNone;
        const auto endRun = [&] {
            if (runTuplet != tuNone && !WholeRun(runStart, place))
                faults.push_back(bar + "a group of " + std::to_string(runTuplet) + " from " +
                                 std::to_string(runStart) + " to " + std::to_string(place));
        };
        for (const cAccord* beat = cell->FirstBeat; beat; beat = beat->Next) {
            if (beat->Tuplet != runTuplet) {
                // Must come before the two assignments, since the lambda reads both variables by
                // reference.
                endRun();
                runTuplet = beat->Tuplet;
                runStart = place;
            }
            place += beat->Ticks;
        }
        // No later beat closes the bar's last run.
        endRun();
        if (std::abs(place - cell->Bar->Length) > Rounding)
            faults.push_back(bar + std::to_string(place) + " ticks in a bar of " +
                             std::to_string(cell->Bar->Length));
    }
    return faults;
}
