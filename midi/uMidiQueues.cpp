#include "midi/uCanauxMidi.h"
#include "midi/uMidi.h"
#include "midi/uMxMidiDef.h"
#include "score/Variables.h"
#include "score/uPartition.h"

#include <cmath>

namespace {

// Appends the element after the last, then moves it back past every neighbour with a strictly
// greater time, so equal times keep the order of insertion.
template <class Node> void InsertInTimeOrder(Node*& first, Node*& last, Node* node)
{
    node->Next = nullptr;
    node->Previous = last;
    if (last)
        last->Next = node;
    else
        first = node;
    last = node;
    while (node->Previous && node->Previous->Time > node->Time) {
        Node* before = node->Previous;
        // Swap node and before: ... a, before, node, b ... becomes ... a, node, before, b ...
        Node* a = before->Previous;
        Node* b = node->Next;
        node->Previous = a;
        node->Next = before;
        before->Previous = node;
        before->Next = b;
        (a ? a->Next : first) = node;
        (b ? b->Previous : last) = before;
    }
}

} // namespace

cBasePile::~cBasePile()
{
    while (cEvtPile* event = PopFirst())
        delete event;
}

void cBasePile::AddEvent(uint8_t status, uint8_t data1, uint8_t data2, uint8_t data3, double time)
{
    InsertSorted(new cEvtPile{time, status, data1, data2, data3});
}

void cBasePile::InsertSorted(cEvtPile* event)
{
    InsertInTimeOrder(First, Last, event);
}

cEvtPile* cBasePile::PopFirst()
{
    cEvtPile* event = First;
    if (!event)
        return nullptr;
    First = event->Next;
    (First ? First->Previous : Last) = nullptr;
    event->Next = nullptr;
    return event;
}

void cBasePile::ResetStringFlags()
{
    Legato.fill(0);
    Skip.fill(0);
    PendingBend = 0;
}

void cBasePile::LoadLevels(const cPartition& score)
{
    const TChannelEntry* entry = Track ? ChannelEntry(score, Track->Port, Track->Channel) : nullptr;
    if (entry)
        Levels = EntryLevels(*entry);
}

cMyHMidiOut::~cMyHMidiOut()
{
    Clear();
}

void cMyHMidiOut::Insert(cMyEvtMidiOut* node)
{
    InsertInTimeOrder(First, Last, node);
}

void cMyHMidiOut::DropFirst()
{
    cMyEvtMidiOut* node = First;
    if (!node)
        return;
    First = node->Next;
    (First ? First->Previous : Last) = nullptr;
    delete node;
}

void cMyHMidiOut::Clear()
{
    while (First)
        DropFirst();
    LastTickSent = 0;
}

cPile::~cPile()
{
    Clear();
}

cBasePile* cPile::AddTrackList(cPiste* track)
{
    auto* list = new cBasePile;
    list->Track = track;
    (Last ? Last->Next : First) = list;
    Last = list;
    return list;
}

void cPile::Clear()
{
    Output.Clear();
    while (cBasePile* list = First) {
        First = list->Next;
        delete list;
    }
    Last = nullptr;
}

void cPile::BuildTrackLists(int port, bool onlyFirst)
{
    Clear();
    for (cPiste* track = CurrentScore->FirstTrack; track; track = track->Next) {
        if (track->Port != port)
            continue;
        cBasePile* list = AddTrackList(track);
        list->ResetStringFlags();
        list->LoadLevels(*CurrentScore);
        if (onlyFirst)
            return;
    }
    // The metronome's events always lie in the last list of port 1.
    if (port == 1) {
        Midi->MetronomeTrack.Port = 1;
        cBasePile* list = AddTrackList(&Midi->MetronomeTrack);
        list->Levels = {16, 0, 0, 0, 0, 0};
    }
}

int cPile::MergeTrackQueues(const cPiste* track)
{
    int moved = 0;
    for (;;) {
        cBasePile* earliest = nullptr;
        for (cBasePile* list = First; list; list = list->Next) {
            if ((track && list->Track != track) || !list->First)
                continue;
            if (!earliest || list->First->Time < earliest->First->Time)
                earliest = list;
        }
        if (!earliest)
            return moved;
        cEvtPile* event = earliest->PopFirst();
        Output.Insert(new cMyEvtMidiOut{earliest->Track, event->Time, event->Status, event->Data1,
                                        event->Data2, event->Data3});
        delete event;
        ++moved;
    }
}

void cPile::Send(const cMyEvtMidiOut& node, const cPiste* silencedWith)
{
    const int64_t tick = RoundEven<int64_t>(node.Time);
    const TMidiEvent record{int32_t(std::max<int64_t>(tick - Output.LastTickSent, 0)), node.Status,
                            node.Data1, node.Data2, node.Data3};
    PutMidiOut(Handle, &record, silencedWith);
    Output.LastTickSent = tick;
}

void cPile::SendDueEvents(double position)
{
    while (Output.First && Output.First->Time <= position + 480) {
        const cMyEvtMidiOut& node = *Output.First;
        // The count-down clicks sound through a muted metronome: they go untagged.
        const bool countDownClick = node.Track == &Midi->MetronomeTrack && Midi->CountDownThisRun &&
                                    node.Time < Midi->CountDownLength;
        Send(node, countDownClick ? nullptr : node.Track);
        Output.DropFirst();
    }
}

void cPile::SendAllEvents()
{
    Output.LastTickSent = 0;
    while (Output.First) {
        Send(*Output.First, nullptr);
        Output.DropFirst();
    }
}

void cPile::SendEvents(int n)
{
    for (int i = 0; i < n && Output.First; ++i) {
        Send(*Output.First, nullptr);
        Output.DropFirst();
    }
}
