#include "midi/uCanauxMidi.h"
#include "midi/uMidi.h"
#include "midi/uMxMidiDef.h"
#include "score/Variables.h"
#include "score/uPartition.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Links the element in after every element whose time is not greater than its own, so equal times
// keep the order of insertion. The place is searched back from the last element, where the events of
// a beat mostly go, and the element is linked in once there.
template <class Node> void InsertInTimeOrder(Node*& first, Node*& last, Node* node)
{
    Node* before = last;
    while (before && before->Time > node->Time)
        before = before->Previous;
    Node* after = before ? before->Next : first;
    node->Previous = before;
    node->Next = after;
    (before ? before->Next : first) = node;
    (after ? after->Previous : last) = node;
}

// A list taking part in a merge, with the time of its first event.
struct TMergeHead
{
    double Time;
    cBasePile* List;
};

// The earliest head and the one that would follow it (the number of heads when there is none), by
// time and then by the order of the lists: among equal times, the list that comes first goes first.
std::pair<std::size_t, std::size_t> EarliestTwo(const std::vector<TMergeHead>& heads)
{
    std::size_t earliest = 0;
    std::size_t runnerUp = heads.size();
    for (std::size_t k = 1; k < heads.size(); ++k) {
        if (heads[k].Time < heads[earliest].Time) {
            runnerUp = earliest;
            earliest = k;
        } else if (runnerUp == heads.size() || heads[k].Time < heads[runnerUp].Time) {
            runnerUp = k;
        }
    }
    return {earliest, runnerUp};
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
    // The lists taking part, in their order, each with the time of its first event beside it so that
    // the search for the earliest reads one small array. A list's time is read again whenever it gives
    // up events; nothing else changes the lists while they merge.
    std::vector<TMergeHead> heads;
    for (cBasePile* list = First; list; list = list->Next)
        if ((!track || list->Track == track) && list->First)
            heads.push_back({list->First->Time, list});
    int moved = 0;
    while (!heads.empty()) {
        const auto [earliest, runnerUp] = EarliestTwo(heads);
        // The earliest list gives up its events while they come before the runner-up's: earlier, or
        // at the same time when the list comes first.
        cBasePile& list = *heads[earliest].List;
        const double limit =
            runnerUp < heads.size() ? heads[runnerUp].Time : std::numeric_limits<double>::infinity();
        const bool winsTies = earliest < runnerUp;
        do {
            cEvtPile* event = list.PopFirst();
            Output.Insert(new cMyEvtMidiOut{list.Track, event->Time, event->Status, event->Data1,
                                            event->Data2, event->Data3});
            delete event;
            ++moved;
        } while (list.First && (list.First->Time < limit || (winsTies && list.First->Time == limit)));
        if (list.First)
            heads[earliest].Time = list.First->Time;
        else
            heads.erase(heads.begin() + std::ptrdiff_t(earliest));
    }
    return moved;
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
