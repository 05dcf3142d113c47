/*
 * Builds small scores and turns the events generated for them into plain values to compare. Beats
 * go in through AddBeat, Generate or GenerateBar rebuilds the track lists of port 1 and fills
 * them, and Take empties the first one into a vector that OfKind can filter.
 */
#include "tests/midi/EventsFixture.h"

#include "midi/uEvenementsNotes.h"
#include "score/Variables.h"

void PrintTo(const TEvent& event, std::ostream* out)
{
    *out << "{" << event.Time << ", 0x" << std::hex << event.Status << std::dec << ", " << event.Data1 << ", "
         << event.Data2 << "}";
}

void EventsFixture::SetUp()
{
    MidiFixture::SetUp();
    CreateEngine();
    Track().Port = 1;
    Track().Channel = 1;
    Track().EffectChannel = 2;
    // Removes the beats the bar starts with, so that AddBeat fills an empty cell.
    Cell().DeleteAllBeats();
}

void EventsFixture::AddBar()
{
    cMesure* bar = CurrentScore->InsertBarAfter(CurrentScore->LastBar());
    CurrentScore->InitBarHeader(bar);
    Cell(bar->Number).DeleteAllBeats();
}

cAccord* EventsFixture::AddBeat(int code, int bar, int track)
{
    cMesurePiste& cell = *CurrentScore->CellAt(bar, track);
    cAccord* beat = cell.InsertBeatAfter(cell.LastBeat());
    cell.ResetBeat(beat, cell.Track->StringCount);
    beat->Duration = int8_t(code);
    beat->Dotted = 0;
    beat->Tuplet = 1;
    // Comes after the duration, dot and tuplet are set, as they decide the ticks.
    beat->ComputeTicks();
    beat->PropagateDuration();
    beat->Status = 1;
    return beat;
}

cEffets_Note& EventsFixture::Effects(cNote* note)
{
    return NoteEffects(*note);
}

cEffets_Accord& EventsFixture::Effects(cAccord* beat)
{
    return BeatEffects(*beat);
}

TEvents EventsFixture::Generate(cAccord* beat, double time, int bar)
{
    // Fresh lists on each call let a case generate the same beat twice.
    Queue().BuildTrackLists(1, false);
    GenerateBeatEvents(Queue(), *beat, false, *Queue().First, time, Cell(bar));
    return Take(*Queue().First);
}

TEvents EventsFixture::GenerateBar(int bar)
{
    Queue().BuildTrackLists(1, false);
    const cMesure& header = *CurrentScore->BarByNumber(bar);
    GenerateBarEvents(Queue(), header, false, false, header.Length, 0, 1);
    return Take(*Queue().First);
}

TEvents EventsFixture::Take(cBasePile& list)
{
    TEvents events;
    // PopFirst hands the event over, so it is deleted here once copied.
    while (cEvtPile* event = list.PopFirst()) {
        events.push_back({event->Time, event->Status, event->Data1, event->Data2});
        delete event;
    }
    return events;
}

TEvents EventsFixture::OfKind(const TEvents& events, int kind)
{
    TEvents found;
    for (const TEvent& event : events)
        if ((event.Status & 0xF0) == kind)
            found.push_back(event);
    return found;
}
