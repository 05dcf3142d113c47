#include "midi/uOrdreLecture.h"

#include "midi/uEvenementsNotes.h"
#include "midi/uMidi.h"
#include "score/Variables.h"
#include "score/uPartition.h"
#include "shell/uConfig.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr uint8_t MetronomeNote = 37;
constexpr uint8_t MetronomeOn = 0x99; // channel 10
constexpr uint8_t MetronomeOff = 0x89;
constexpr int MetronomeClickTicks = 60;
constexpr int SwingTicks = 80;
constexpr double EighthTicks = 240;

// The beat events of one cell between the offsets start and end of its bar. A start inside a beat
// begins with the next beat.
void GenerateCellEvents(cPile& queue, cMesurePiste& cell, bool mixOnly, cBasePile& list, double end,
                        double start)
{
    double offset = 0;
    cAccord* beat = cell.FirstBeat;
    for (; beat && offset < start; beat = beat->Next)
        offset += beat->Ticks;
    for (; beat && offset - start < end - start; beat = beat->Next) {
        GenerateBeatEvents(queue, *beat, mixOnly, list, offset - start + queue.BarOffset, cell);
        offset += beat->Ticks;
    }
}

// The clicks of the bar from start on, one per beat of its time signature, into the metronome list
// (always the last list of port 1).
void GenerateMetronome(cPile& queue, const cMesure& bar, double start)
{
    cBasePile* list = queue.Last;
    if (!list || list->Track != &Midi->MetronomeTrack || bar.Numerator == 0)
        return;
    const double step = RoundEven(bar.Length / bar.Numerator);
    for (int k = 0; k < bar.Numerator; ++k) {
        const double s = k * step;
        if (s < start)
            continue;
        const int accent = s == 0 && Config->DifferentMetronomeFirstSound ? 127 : 90;
        const int velocity = std::clamp(RoundEven(accent * Config->MetronomeVolume / 16.0), 0, 127);
        const double time = s - start + queue.BarOffset;
        list->AddEvent(MetronomeOn, MetronomeNote, uint8_t(velocity), 0, time);
        list->AddEvent(MetronomeOff, MetronomeNote, 50, 0, time + MetronomeClickTicks);
    }
}

// Single beats and previews play straight.
bool TripletFeelActive(const cMidi& midi)
{
    return CurrentScore && CurrentScore->Informations->TripletFeel && (midi.Playing || midi.Exporting);
}

} // namespace

int TPlayOrder::IndexOf(int bar) const
{
    for (int k = 1; k <= Count; ++k)
        if (Bars[std::size_t(k)] == bar)
            return k;
    return 1;
}

void cMidi::BuildPlayOrder(bool repeats)
{
    const cPartition& score = *CurrentScore;
    TPlayOrder& order = PlayOrder;
    order.Count = 0;
    int pass = 0;    // counts the passes through a section with alternate endings
    int jumps = 0;   // jumps back already made at the current repeat end
    int section = 1; // where a repeat end jumps back to
    bool include = true;
    bool returning = false;
    // Repeat marks read from a file can make the walk circle forever between two repeat ends without
    // appending a bar (after a skipped ending); no real score needs more steps than this.
    const long maxSteps = long(MaxPlayOrder + 1) * (score.BarCount + 1);
    long steps = 0;
    for (int b = 1; b <= score.BarCount && order.Count < MaxPlayOrder && ++steps <= maxSteps;) {
        const cMesure& bar = *score.Bars[std::size_t(b)];
        int next = b + 1;
        if (repeats && bar.RepeatStart) {
            section = b;
            if (!returning)
                pass = 0;
            returning = false;
        }
        if (repeats && bar.AlternateEnding > 0 && !bar.RepeatStart && ++pass > bar.AlternateEnding) {
            --pass;
            include = false;
        }
        if (include)
            order.Bars[std::size_t(++order.Count)] = b;
        if (repeats && bar.RepeatEnd > 0) {
            if (pass == 0) {
                if (++jumps <= bar.RepeatEnd)
                    next = section;
                else
                    jumps = 0;
            } else if (include) {
                next = section;
                returning = true;
            } else {
                include = true;
            }
        }
        b = next;
    }
}

void GenerateBarEvents(cPile& queue, const cMesure& bar, bool mixOnly, bool metronomeOnly, double end,
                       double start, int port)
{
    // The queue's lists were built in track order from the tracks of this port, as the cells come.
    cBasePile* list = queue.First;
    for (cMesurePiste* cell = bar.FirstCell; cell && list && !metronomeOnly; cell = cell->NextInBar) {
        if (cell->Track->Port != port)
            continue;
        GenerateCellEvents(queue, *cell, mixOnly, *list, end, start);
        list = list->Next;
    }
    if (port == 1 && !mixOnly)
        GenerateMetronome(queue, bar, start);
    queue.BarOffset += end - start;
}

int cMidi::TripletFeelDelay(const cAccord& beat) const
{
    if (!TripletFeelActive(*this) || beat.Ticks != EighthTicks || !beat.Previous ||
        beat.Previous->Ticks != EighthTicks)
        return 0;
    const int offset = RoundEven(cPartition::BeatStartTicks(beat));
    return offset % 480 != 0 && offset % 240 == 0 ? SwingTicks : 0;
}

int cMidi::TripletFeelExtension(const cAccord& beat, const cNote& note) const
{
    if (!TripletFeelActive(*this) || beat.Ticks != EighthTicks || note.Ticks != EighthTicks || !beat.Next ||
        beat.Next->Ticks != EighthTicks)
        return 0;
    return RoundEven(cPartition::BeatStartTicks(beat)) % 480 == 0 ? SwingTicks : 0;
}
