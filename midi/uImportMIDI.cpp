#include "midi/uImportMIDI.h"

#include "score/uMesurePiste.h"
#include "score/uPiste.h"

#include <algorithm>
#include <array>
#include <climits>

namespace {

constexpr int HighestFret = 30;

// The search over every assignment of the captured pitches to free strings. A pitch may also stay
// unplaced, so that a chord with more pitches than strings, or with a pitch no string reaches, still
// places what it can.
class TPlacement
{
public:
    TPlacement(const cPiste& track, const cAccord& beat) : track(track), count(beat.Capture->Count)
    {
        count = std::min(count, MaxStrings);
        for (int i = 0; i < count; ++i) {
            pitches[i] = beat.Capture->Pitch[i];
        }
        for (int s = 1; s <= track.StringCount; ++s) {
            const cNote* note = beat.Strings[s];
            held[s] = note && (note->Kind == nkTied || note->Kind == nkDead);
        }
    }

    // The best assignment: for each string, the index of its pitch, or -1.
    std::array<int, MaxStrings + 1> Find()
    {
        current.fill(-1);
        best.fill(-1);
        Search(0, 0);
        return best;
    }

private:
    void Search(int pitch, int placed)
    {
        if (pitch == count) {
            const int cost = Cost();
            if (placed > bestPlaced || (placed == bestPlaced && cost < bestCost)) {
                bestPlaced = placed;
                bestCost = cost;
                best = current;
            }
            return;
        }
        for (int s = 1; s <= track.StringCount; ++s) {
            const int fret = pitches[pitch] - track.Tuning[s];
            if (current[s] >= 0 || held[s] || fret < 0 || fret > HighestFret) {
                continue;
            }
            current[s] = pitch;
            Search(pitch + 1, placed + 1);
            current[s] = -1;
        }
        Search(pitch + 1, placed);
    }

    // The hand's stretch over the fretted notes weighs most, then the position on the neck; frets the
    // instrument does not have cost dearly.
    int Cost() const
    {
        int lowest = INT_MAX;
        int highest = 0;
        int total = 0;
        for (int s = 1; s <= track.StringCount; ++s) {
            if (current[s] < 0) {
                continue;
            }
            const int fret = pitches[current[s]] - track.Tuning[s];
            total += fret > track.FretCount ? 100 : fret;
            if (fret > 0) {
                lowest = std::min(lowest, fret);
                highest = std::max(highest, fret);
            }
        }
        const int stretch = highest > 0 ? highest - lowest : 0;
        return stretch * 10 + total;
    }

    const cPiste& track;
    int count;
    std::array<int, MaxStrings> pitches{};
    std::array<bool, MaxStrings + 1> held{};
    std::array<int, MaxStrings + 1> current{};
    std::array<int, MaxStrings + 1> best{};
    int bestPlaced = 0;
    int bestCost = INT_MAX;
};

} // namespace

bool PlaceNotesOnStrings(cMesurePiste* cell, int /*barNumber*/, int beatIndex)
{
    cAccord& beat = *cell->Beats[beatIndex];
    const cPiste& track = *cell->Track;
    TPlacement placement(track, beat);
    const std::array<int, MaxStrings + 1> assignment = placement.Find();

    bool placed = false;
    for (int s = 1; s <= std::min(track.StringCount, beat.NoteCount); ++s) {
        if (assignment[s] < 0) {
            cNote* note = beat.Strings[s];
            if (note && note->Kind == nkNormal) {
                beat.ResetNote(note);
            }
            continue;
        }
        int fret = beat.Capture->Pitch[assignment[s]] - track.Tuning[s];
        // The banjo's short fifth string starts at the fifth fret.
        if (track.Banjo5 && s == 5 && fret > 0) {
            fret += 5;
        }
        cNote& note = beat.NoteAt(s);
        note.Kind = nkNormal;
        note.Fret = static_cast<int8_t>(fret);
        beat.Capture->Flag[assignment[s]] = 1;
        placed = true;
    }
    return placed;
}
