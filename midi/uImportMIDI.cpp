#include "midi/uImportMIDI.h"

#include "score/uMesurePiste.h"
#include "score/uPiste.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

bool NoBeatPlacedYet = false;

namespace {

constexpr int HighestPitch = 127;
// The starts of the lowest fretted and highest offsets, beyond any offset.
constexpr int NoLowest = 5000;
constexpr int NoHighest = -5000;
// The earlier beats' weights by distance, in tenths so that equal costs stay equal whatever order
// their terms are added in.
constexpr std::array<int, 3> EarlierWeights{70, 30, 0};
constexpr int OpenStringWeight = 7;

// A span of d frets costs d^(d/2): a stretch grows much faster than the frets it covers.
const std::array<double, HighestFret + 1> StretchCost = [] {
    std::array<double, HighestFret + 1> cost{};
    for (int span = 0; span <= HighestFret; ++span) {
        cost[span] = std::pow(span, span * 0.5);
    }
    return cost;
}();

// The fret a pitch is written at on a string: the banjo's short fifth string starts at the fifth fret.
int WrittenFret(const cPiste& track, int pitch, int string)
{
    const int offset = pitch - track.Tuning[string];
    return track.Banjo5 && string == 5 && offset > 0 ? offset + 5 : offset;
}

bool IsPitch(int pitch)
{
    return pitch >= 0 && pitch <= HighestPitch;
}

// Whether a string plays a pitch: the banjo's fifth string counts from its own nut here.
bool Plays(const cPiste& track, int pitch, int string)
{
    const int offset = pitch - track.Tuning[string];
    return IsPitch(pitch) && offset >= 0 && offset <= HighestFret;
}

// The beats before and after one along its track, across cell boundaries; nil past either end.
cAccord* BeatAfter(cMesurePiste*& cell, cAccord* beat)
{
    while (!beat->Next) {
        cell = cell->NextInTrack;
        if (!cell) {
            return nullptr;
        }
        if (cell->FirstBeat) {
            return cell->FirstBeat;
        }
    }
    return beat->Next;
}

cAccord* BeatBefore(cMesurePiste*& cell, cAccord* beat)
{
    while (!beat->Previous) {
        cell = cell->PreviousInTrack;
        if (!cell) {
            return nullptr;
        }
        if (cell->LastBeat()) {
            return cell->LastBeat();
        }
    }
    return beat->Previous;
}

// The fret that the first beat's fingering aims at: the highest of the lowest frets that the next
// sounding beat's pitches need, 0 when it plays none.
int LookAheadFret(cMesurePiste* cell, cAccord* beat)
{
    const cPiste& track = *cell->Track;
    do {
        beat = BeatAfter(cell, beat);
    } while (beat && beat->Status == btRest);
    if (!beat) {
        return 0;
    }
    const TPlacementArea area = beat->Placement() ? *beat->Placement() : PlacementAreaOfNotes(track, *beat);
    int reference = 0;
    for (int k = 1; k <= area.PitchCount; ++k) {
        int lowest = HighestFret + 1;
        for (int s = 1; s <= track.StringCount; ++s) {
            const int fret = WrittenFret(track, area.Pitch[k], s);
            if (IsPitch(area.Pitch[k]) && fret >= 0 && fret < lowest) {
                lowest = fret;
            }
        }
        if (lowest <= HighestFret) {
            reference = std::max(reference, lowest);
        }
    }
    return reference;
}

// What the normal notes of the three sounding beats before one add for a pitch at each fret 0..30:
// the distance sum, in tenths, and the count it is divided by. Tabled by fret once per beat, as the
// pitches of a chord on the strings of a track reach many frets of the same few earlier notes.
struct TEarlierTerm
{
    int Sum = 0;
    int Count = 0;
};
using TEarlierTerms = std::array<TEarlierTerm, HighestFret + 1>;

TEarlierTerms EarlierTerms(cMesurePiste* cell, cAccord* beat)
{
    // The weights of the fretted notes by fret, those below fret 1 at 1 and those above 30 at 31: one
    // fret up, a pitch moves away from every note at or below its fret and towards every other.
    std::array<int, HighestFret + 2> weightAt{};
    int weights = 0;
    int fretted = 0;
    int open = 0;
    int fretSum = 0;
    int distance = 0; // to the fretted notes from fret 1
    for (const int weight : EarlierWeights) {
        do {
            beat = BeatBefore(cell, beat);
        } while (beat && beat->Status == btRest);
        if (!beat) {
            break;
        }
        for (const cNote* n = beat->FirstNote; n; n = n->Next) {
            if (n->Kind != nkNormal) {
                continue;
            }
            fretSum += n->Fret;
            if (n->Fret == 0) {
                ++open;
                continue;
            }
            ++fretted;
            weightAt[std::clamp<int>(n->Fret, 1, HighestFret + 1)] += weight;
            weights += weight;
            distance += weight * std::abs(1 - n->Fret);
        }
    }
    TEarlierTerms terms;
    // An open pitch weighs 0.7 of each note's fret, once per note; against an open note, once more.
    terms[0] = {OpenStringWeight * fretSum, fretted + 2 * open};
    int below = 0;
    for (int fret = 1; fret <= HighestFret; ++fret) {
        terms[fret] = {distance + OpenStringWeight * fret * open, 2 * fretted + open};
        below += weightAt[fret];
        distance += below - (weights - below);
    }
    return terms;
}

// The cost terms of an assignment, summed pitch by pitch. Every pitch on every string has its terms
// tabled once per beat, so that each of the hundreds of assignments of a chord costs a few additions.
struct TTerms
{
    int Played = 0;
    int Lowest = NoLowest;   // the lowest fretted offset
    int Highest = NoHighest; // the highest offset up to fret 30
    int Beyond = 0;          // frets past the instrument's, times 1000
    int AheadSum = 0;        // distances to the look-ahead fret
    int AheadCount = 0;
    int EarlierSum = 0; // tenths
    int EarlierCount = 0;

    TTerms operator+(const TTerms& o) const
    {
        return {Played + o.Played,         std::min(Lowest, o.Lowest),   std::max(Highest, o.Highest),
                Beyond + o.Beyond,         AheadSum + o.AheadSum,        AheadCount + o.AheadCount,
                EarlierSum + o.EarlierSum, EarlierCount + o.EarlierCount};
    }
};

class TBeatPlacement
{
public:
    TBeatPlacement(cMesurePiste& cell, int beatIndex)
        : cell(cell), track(*cell.Track), beat(*cell.Beats[beatIndex]), area(*beat.Placement()),
          count(area.PitchCount), lookAhead(NoBeatPlacedYet)
    {
        const int reference = lookAhead ? LookAheadFret(&cell, &beat) : 0;
        const TEarlierTerms earlier = EarlierTerms(&cell, &beat);
        restLowest[count + 1] = NoLowest;
        for (int k = count; k >= 1; --k) {
            restLowest[k] = restLowest[k + 1];
            for (int s = 1; s <= track.StringCount; ++s) {
                terms[k][s] = PitchTerms(area.Pitch[k], s, reference, earlier);
                restLowest[k] = std::min(restLowest[k], terms[k][s].Lowest);
            }
        }
    }

    double Cost(const std::array<int, MaxStrings + 1>& strings) const
    {
        TTerms sum;
        for (int k = 1; k <= count; ++k) {
            sum = sum + terms[k][strings[k]];
        }
        return Total(sum);
    }

    bool Place()
    {
        if (count > track.StringCount) {
            return false;
        }
        most = MostPlayed();
        KeepSourceNotes();
        Search(1, TTerms{}, HeldMask());
        return most > 0;
    }

private:
    TTerms PitchTerms(int pitch, int string, int reference, const TEarlierTerms& earlier) const
    {
        TTerms t;
        t.Played = Plays(track, pitch, string) ? 1 : 0;
        if (!IsPitch(pitch)) {
            return t;
        }
        const int fret = WrittenFret(track, pitch, string);
        if (fret > 0) {
            t.Lowest = fret;
        }
        if (fret > HighestFret) {
            return t;
        }
        t.Highest = fret;
        if (fret < 0) {
            return t;
        }
        if (fret > track.FretCount && fret > 0) {
            t.Beyond = 1000 * (fret - track.FretCount);
        }
        t.AheadSum = std::abs(fret - reference);
        t.AheadCount = 1;
        t.EarlierSum = earlier[fret].Sum;
        t.EarlierCount = earlier[fret].Count;
        return t;
    }

    double Total(const TTerms& t) const
    {
        double cost = 0;
        if (lookAhead && t.AheadCount > 0) {
            cost = 4.0 * t.AheadSum / t.AheadCount;
        }
        int lowest = t.Lowest;
        int highest = t.Highest;
        if (lowest > highest) {
            lowest = highest = 0;
        } else if (lowest != highest) {
            cost += StretchCost[highest - lowest];
        }
        cost += 0.35 * (lowest + highest) / 2;
        cost += t.Beyond;
        if (t.EarlierCount > 0) {
            cost += t.EarlierSum / 10.0 / t.EarlierCount;
        }
        return cost;
    }

    // No assignment that gives pitches 1..k-1 the strings summed in partial costs less than this. The
    // span and the frets past the neck only grow as pitches are added, the lowest fretted offset cannot
    // drop below what the remaining pitches reach, and the look-ahead and earlier terms are at least 0.
    // The terms are added in the order Total adds them, each no larger, so the rounding cannot lift the
    // bound above the cost.
    double LeastTotal(const TTerms& partial, int k) const
    {
        double cost = 0;
        if (partial.Lowest <= partial.Highest) {
            if (partial.Lowest != partial.Highest) {
                cost += StretchCost[partial.Highest - partial.Lowest];
            }
            cost += 0.35 * (std::min(partial.Lowest, restLowest[k]) + partial.Highest) / 2;
        }
        cost += partial.Beyond;
        return cost;
    }

    unsigned HeldMask() const
    {
        unsigned held = 0;
        for (int s = 1; s <= track.StringCount; ++s) {
            if (area.Held[s]) {
                held |= 1U << s;
            }
        }
        return held;
    }

    // The most pitches any assignment plays, held strings included: the largest matching of pitches to
    // strings that play them, grown one pitch at a time along augmenting paths. There are no more
    // pitches than strings, so the unmatched pitches take the strings left over.
    int MostPlayed() const
    {
        std::array<int, MaxStrings + 1> pitchOn{}; // 0: no pitch matched to the string
        int most = 0;
        for (int k = 1; k <= count; ++k) {
            unsigned tried = 0;
            most += Augment(k, tried, pitchOn) ? 1 : 0;
        }
        return most;
    }

    // Matches pitch k to a string not yet tried, moving the pitch already on it elsewhere if it can go.
    bool Augment(int k, unsigned& tried, std::array<int, MaxStrings + 1>& pitchOn) const
    {
        for (int s = 1; s <= track.StringCount; ++s) {
            if (terms[k][s].Played && !(tried & (1U << s))) {
                tried |= 1U << s;
                if (pitchOn[s] == 0 || Augment(pitchOn[s], tried, pitchOn)) {
                    pitchOn[s] = k;
                    return true;
                }
            }
        }
        return false;
    }

    // Walks the assignments of pitches k.. to the unused strings in string order, keeping the first
    // of the cheapest that play the most pitches.
    void Search(int k, const TTerms& sum, unsigned used)
    {
        if (sum.Played + (count - k + 1) < most) {
            return;
        }
        // Only a strictly cheaper assignment replaces the one written.
        if (!first && LeastTotal(sum, k) >= bestCost) {
            return;
        }
        if (k > count) {
            const double cost = Total(sum);
            if (first || cost < bestCost) {
                first = false;
                bestCost = cost;
                Write();
            }
            return;
        }
        for (int s = 1; s <= track.StringCount; ++s) {
            if (!(used & (1U << s))) {
                current[k] = s;
                Search(k + 1, sum + terms[k][s], used | (1U << s));
            }
        }
    }

    // The note that holds each pitch before any assignment is written. An assignment that leaves a
    // pitch unplayed resets its note, so a cheaper one found later that plays it takes it from here.
    void KeepSourceNotes()
    {
        for (int k = 1; k <= count; ++k) {
            const int source = area.SourceString[k];
            const cNote* note = source >= 1 && source <= MaxStrings ? beat.Strings[source] : nullptr;
            if (note) {
                cAccord::CopyNote(*note, sourceNotes[k]);
            } else {
                cAccord::CopyNote(beat.EmptyNote(), sourceNotes[k]);
            }
        }
    }

    // Writes the current assignment: the strings that are not held lose their notes, and each
    // pitch played goes to its string as the note that held it, with its attributes.
    void Write()
    {
        for (cNote* n = beat.FirstNote; n; n = n->Next) {
            if (!area.Held[n->String]) {
                beat.ResetNote(n);
            }
        }
        for (int k = 1; k <= count; ++k) {
            const int string = current[k];
            if (!Plays(track, area.Pitch[k], string)) {
                continue;
            }
            cNote& note = beat.NoteAt(string);
            cAccord::CopyNote(sourceNotes[k], note);
            note.Fret = static_cast<int8_t>(WrittenFret(track, area.Pitch[k], string));
            beat.Status = btNotes;
            MoveTiedContinuations(area.SourceString[k], string);
            area.SourceString[k] = static_cast<int8_t>(string);
        }
    }

    // The tied notes that continue a note moved off a string follow it; the notes they change places
    // with keep their pitch.
    void MoveTiedContinuations(int source, int string)
    {
        if (source < 1 || source > MaxStrings || source == string) {
            return;
        }
        cMesurePiste* walked = &cell;
        for (cAccord* b = BeatAfter(walked, &beat); b; b = BeatAfter(walked, b)) {
            cAccord& next = *b;
            const cNote* tied = next.Strings[source];
            if (next.Status != btNotes || !tied || tied->Kind != nkTied) {
                return;
            }
            SwapNotes(next, source, string);
            cNote& back = *next.Strings[source];
            if (back.Kind == nkNormal) {
                back.Fret = static_cast<int8_t>(back.Fret + track.Tuning[string] - track.Tuning[source]);
            }
        }
    }

    static void SwapNotes(cAccord& beat, int a, int b)
    {
        cNote& x = beat.NoteAt(a);
        cNote& y = beat.NoteAt(b);
        cNote kept;
        cAccord::CopyNote(x, kept);
        x.Effects.reset();
        cAccord::CopyNote(y, x);
        y.Effects.reset();
        cAccord::CopyNote(kept, y);
    }

    cMesurePiste& cell;
    const cPiste& track;
    cAccord& beat;
    TPlacementArea& area;
    const int count;
    const bool lookAhead;
    std::array<std::array<TTerms, MaxStrings + 1>, MaxStrings + 1> terms{};
    // Entry k: the lowest fretted offset that pitches k.. reach on any string.
    std::array<int, MaxStrings + 2> restLowest{};
    std::array<int, MaxStrings + 1> current{};
    std::array<cNote, MaxStrings + 1> sourceNotes;
    int most = 0;
    bool first = true;
    double bestCost = 0;
};

} // namespace

TPlacementArea PlacementAreaOfNotes(const cPiste& track, const cAccord& beat)
{
    TPlacementArea area;
    for (int s = 1; s <= std::min(track.StringCount, int{beat.NoteCount}); ++s) {
        const cNote* note = beat.Strings[s];
        if (!note) {
            continue;
        }
        if (note->Kind == nkNormal) {
            const int k = ++area.PitchCount;
            const bool shortString = track.Banjo5 && s == 5 && note->Fret > 0;
            area.Pitch[k] = note->Fret + track.Tuning[s] - (shortString ? 5 : 0);
            area.SourceString[k] = static_cast<int8_t>(s);
        } else if (note->Kind == nkTied || note->Kind == nkDead) {
            area.Held[s] = 1;
        }
    }
    return area;
}

bool PlaceNotesOnStrings(cMesurePiste* cell, int /*barNumber*/, int beatIndex)
{
    return TBeatPlacement(*cell, beatIndex).Place();
}

double PlacementCost(cMesurePiste* cell, int /*barNumber*/, int beatIndex, std::span<const int> strings)
{
    std::array<int, MaxStrings + 1> assigned{};
    std::copy(strings.begin(), strings.end(), assigned.begin() + 1);
    return TBeatPlacement(*cell, beatIndex).Cost(assigned);
}
