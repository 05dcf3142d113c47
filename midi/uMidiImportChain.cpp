#include "midi/uMidiImportChain.h"

#include "midi/uCanauxMidi.h"
#include "midi/uMxMidiDef.h"
#include "score/uPartition.h"
#include "score/uPiste.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int KeyCount = 128;

// The fields of a channel entry and of a mix change that hold each level, in TMixLevel order.
struct TLevelFields
{
    uint8_t TChannelEntry::*Entry;
    int8_t cTableMixEvent::*Change;
};
constexpr std::array<TLevelFields, mlCount> LevelFields = {{
    {&TChannelEntry::Volume, &cTableMixEvent::Volume},
    {&TChannelEntry::Pan, &cTableMixEvent::Pan},
    {&TChannelEntry::Chorus, &cTableMixEvent::Chorus},
    {&TChannelEntry::Reverb, &cTableMixEvent::Reverb},
    {&TChannelEntry::Phaser, &cTableMixEvent::Phaser},
    {&TChannelEntry::Tremolo, &cTableMixEvent::Tremolo},
}};

// A controller value 0..127 as a level 0..16.
int LevelOfValue(int value)
{
    return int(RoundToEven(value / 8.0));
}

// A note-on of velocity 0 is a note-off.
bool IsNoteOn(uint8_t status, uint8_t velocity)
{
    return (status & 0xF0) == 0x90 && velocity != 0;
}

struct TFileEvent
{
    double Time;
    uint8_t Status, Data1, Data2, Data3;
};

// Visits the events of the chosen items, item by item, each with its time in 480-tick units; for a
// format 0 file only those of the item's channel.
template <class Visit> void ForEachItemEvent(const TMidiImportSource& source, int item, Visit visit)
{
    for (int i = 1; i <= int(source.Items.size()); ++i) {
        if (!IsChosenItem(source, i, item))
            continue;
        RewindSMF(source.File);
        const int fileTrack = source.Format == 0 ? 0 : source.FirstTrack + i - 1;
        const int channel = source.Items[std::size_t(i - 1)].Channel;
        double time = 0;
        TMidiEvent record;
        while (ReadSMF(source.File, fileTrack, &record, 0)) {
            time += record.Delta * double(TicksPerQuarter) / source.Resolution;
            if (source.Format == 0 && (record.Status & 0x0F) + 1 != channel)
                continue;
            visit(time, record);
        }
    }
}

// The channel messages of the chosen items on one time line in 480-tick units; equal times keep the
// reading order, so the items' events merge as they were read.
using TFileEvents = std::vector<TFileEvent, TLargeBlockAllocator<TFileEvent>>;

TFileEvents GatherEvents(const TMidiImportSource& source, int item)
{
    TFileEvents events;
    ForEachItemEvent(source, item, [&](double time, const TMidiEvent& record) {
        events.push_back({time, record.Status, record.Data1, record.Data2, record.Data3});
    });
    // One item's events come in time order; only several items need merging.
    const auto earlier = [](const TFileEvent& a, const TFileEvent& b) { return a.Time < b.Time; };
    if (!std::is_sorted(events.begin(), events.end(), earlier))
        std::stable_sort(events.begin(), events.end(), earlier);
    return events;
}

// Turns the events into a chain of beats: simultaneous note-ons share a beat, note-offs give notes
// their lengths, and program and level changes go to the channel table (the first of each kind) or to
// mix changes of the beats.
class TEventReader
{
public:
    TEventReader(cPartition& score, const cPiste& track, int transpose)
        : score_(score), track_(track), shift_(track.Capo + transpose)
    {
        Chain.emplace_back();
        starts_.push_back(0);
        for (auto& holders : holders_)
            holders.fill(-1);
        firstTimes_.fill(-1);
    }

    void Read(const TFileEvent& e)
    {
        const int kind = e.Status & 0xF0;
        if (IsNoteOn(e.Status, e.Data2))
            NoteOn(e);
        else if (kind == 0x80 || kind == 0x90)
            NoteOff(e);
        else if (kind == 0xC0)
            ProgramChange(e);
        else if (kind == 0xB0)
            ControllerChange(e);
    }

    TChain Chain;
    TChainCounts Counts;

private:
    void NoteOn(const TFileEvent& e)
    {
        ++Counts.NoteOns;
        if (LeftOffTheNeck(e.Data1 - shift_))
            return;
        if (e.Time != q_) {
            TWorkBeat& before = Chain.back();
            if (first_)
                before.Status = btRest;
            before.Ticks = e.Time - q_;
            Chain.emplace_back();
            starts_.push_back(e.Time);
            q_ = e.Time;
            s_ = 1;
            if (pending_) {
                Chain.back().Mix = std::move(pending_);
            }
        }
        first_ = false;
        if (s_ > track_.StringCount) {
            ++Counts.LeftOut; // more notes at once than strings
            return;
        }
        TWorkBeat& beat = Chain.back();
        beat.Status = btNotes;
        beat.Notes[std::size_t(s_)] = {true, e.Data1 - shift_,
                                       uint8_t(std::clamp(int(RoundToEven((e.Data2 + 1) / 16.0)), 1, 8)), 0};
        ++s_;
        // The two newest beats holding the key: a note-off searches from the current beat or the one
        // before it, so the nearest holder is always one of them.
        const int index = int(Chain.size()) - 1;
        auto& holders = holders_[e.Data1 & 0x7F];
        if (holders[0] != index) {
            holders[1] = holders[0];
            holders[0] = index;
        }
    }

    // A note no fret of the track plays is counted by its cause and takes no beat, as if it had not
    // sounded; a drum track's frets are keys, which every note has.
    bool LeftOffTheNeck(int pitch)
    {
        if (track_.Drum)
            return false;
        switch (NeckReachOf(track_, pitch)) {
        case TNeckReach::Playable:
            return false;
        case TNeckReach::BelowLowestString:
            ++Counts.BelowLowestString;
            return true;
        case TNeckReach::AboveLastFret:
            ++Counts.AboveLastFret;
            return true;
        }
        return false;
    }

    // The nearest beat, from the current one back (or from the one before when the note-off comes at
    // the current beat's start), that holds the key takes the note-off, even when its note had ended.
    void NoteOff(const TFileEvent& e)
    {
        const int current = int(Chain.size()) - 1;
        const int from = e.Time != q_ ? current : current - 1;
        const auto& holders = holders_[e.Data1 & 0x7F];
        const int found = holders[0] <= from ? holders[0] : holders[1];
        if (found < 0)
            return;
        const double length = e.Time - starts_[std::size_t(found)];
        for (TWorkNote& note : Chain[std::size_t(found)].Notes) {
            if (note.Sounds && note.Pitch == e.Data1 - shift_)
                note.Ticks = length;
        }
    }

    void ProgramChange(const TFileEvent& e)
    {
        double& firstTime = firstTimes_[0];
        if (firstTime < 0) {
            ForEachEntry([&](TChannelEntry& entry) { entry.Instrument = e.Data1; });
            firstTime = e.Time;
        } else if (e.Time != firstTime) {
            MixTarget(e.Time).Instrument = int8_t(e.Data1);
        }
    }

    void ControllerChange(const TFileEvent& e)
    {
        for (std::size_t c = 0; c < mlCount; ++c) {
            if (LevelControllers[c] != e.Data1)
                continue;
            const TLevelFields& level = LevelFields[c];
            double& firstTime = firstTimes_[c + 1];
            if (firstTime < 0) {
                ForEachEntry(
                    [&](TChannelEntry& entry) { entry.*level.Entry = uint8_t(LevelOfValue(e.Data2)); });
                firstTime = e.Time;
            } else if (e.Time != firstTime) {
                MixTarget(e.Time).*level.Change = int8_t(LevelOfValue(e.Data2));
            }
        }
    }

    // A change at the current beat's time goes to that beat; a later one waits for the next beat.
    cTableMixEvent& MixTarget(double time)
    {
        std::unique_ptr<cTableMixEvent>& target = time != q_ ? pending_ : Chain.back().Mix;
        if (!target)
            target = std::make_unique<cTableMixEvent>();
        return *target;
    }

    // Whatever channel a change came on, it meets the track's own channels.
    template <class Change> void ForEachEntry(Change change)
    {
        ForEachTrackChannel(track_, [&](int channel) {
            if (TChannelEntry* entry = ChannelEntry(score_, track_.Port, channel))
                change(*entry);
        });
    }

    cPartition& score_;
    const cPiste& track_;
    const int shift_; // capo and transposition: the key less this is the pitch on the neck
    double q_ = 0;    // start of the current beat
    int s_ = 1;       // string of the next simultaneous note
    bool first_ = true;
    std::vector<double> starts_;
    std::array<std::array<int, 2>, KeyCount> holders_{};
    // Program changes, then the six level controllers: the time of the first of each, -1 before it.
    std::array<double, 1 + mlCount> firstTimes_{};
    std::unique_ptr<cTableMixEvent> pending_;
};

// A tuplet length keeps its value only where the file is still in exact time, and only for a tuplet
// no finer than three in the time of two grid steps. A played file meets tuplet lengths by chance,
// and keeping one would put every later beat off the grid; a tuplet much finer than the grid the user
// chose is not one to write, such as the 20 ticks a player comes in late.
bool KeepsTupletLength(double ticks, bool exactTime, double grid)
{
    return exactTime && ticks * 3 >= grid * 2 && SnapTicks(ticks, {}).Tuplet != tuNone;
}

// The notes of the next beat join the beat, on its free strings from the first, as a chord; those
// for which no string is left are counted out.
void MergeInto(TWorkBeat& beat, TWorkBeat& next, int stringCount, int& leftOut)
{
    int free = 1;
    for (const TWorkNote& note : next.Notes) {
        if (!note.Sounds)
            continue;
        while (free <= stringCount && beat.Notes[std::size_t(free)].Sounds)
            ++free;
        if (free > stringCount) {
            ++leftOut;
            continue;
        }
        beat.Notes[std::size_t(free)] = note;
        beat.Status = btNotes;
    }
    beat.Ticks = next.Ticks;
    if (next.Mix) {
        if (beat.Mix)
            MergeMixChange(*beat.Mix, *next.Mix);
        else
            beat.Mix = std::move(next.Mix);
    }
}

// A note's length goes to the duration grid, unless it is a tuplet length to keep; the silence left
// after it in its beat becomes a rest later. A note shorter than half a grid step still sounds one.
void QuantiseNoteLengths(TWorkBeat& beat, bool exactTime, double grid)
{
    for (TWorkNote& note : beat.Notes) {
        if (!note.Sounds || note.Ticks <= 0 || KeepsTupletLength(note.Ticks, exactTime, grid))
            continue;
        note.Ticks = RoundToEven(note.Ticks / grid) * grid;
        if (note.Ticks == 0)
            note.Ticks = grid;
    }
}

// Puts every beat start on the position grid, except after a tuplet length to keep; a beat that
// shrinks to nothing joins the next one as a chord.
void QuantisePositions(TChain& chain, int stringCount, double positionGrid, double durationGrid, int& leftOut)
{
    double raw = 0;
    double q = 0;
    std::size_t kept = 0;
    std::size_t next = 1;
    for (;;) {
        TWorkBeat& beat = chain[kept];
        const bool exactTime = std::abs(raw - q) < 1e-6;
        raw += beat.Ticks;
        if (!KeepsTupletLength(beat.Ticks, exactTime, positionGrid))
            beat.Ticks = RoundToEven((raw - q) / positionGrid) * positionGrid;
        q += beat.Ticks;
        const bool hasNext = next < chain.size();
        if (beat.Ticks == 0 && hasNext) {
            MergeInto(beat, chain[next++], stringCount, leftOut);
            continue;
        }
        if (beat.Ticks == 0)
            beat.Ticks = positionGrid;
        QuantiseNoteLengths(beat, exactTime, durationGrid);
        if (!hasNext)
            break;
        ++kept;
        if (kept != next)
            chain[kept] = std::move(chain[next]);
        ++next;
    }
    chain.resize(kept + 1);
}

// A note without a note-off lasts for its beat.
void EndOpenNotes(TChain& chain)
{
    for (TWorkBeat& beat : chain) {
        for (TWorkNote& note : beat.Notes) {
            if (note.Sounds && note.Ticks == 0)
                note.Ticks = beat.Ticks;
        }
    }
}

// Silence of at least a grid step after a beat's longest note becomes a rest; the last beat lasts as
// long as its longest note.
TChain RestsForGaps(TChain chain, double positionGrid)
{
    TChain spaced;
    spaced.reserve(chain.size() * 2);
    for (std::size_t i = 0; i < chain.size(); ++i) {
        TWorkBeat& beat = chain[i];
        double gap = 0;
        if (beat.Status == btNotes) {
            double longest = 0;
            for (const TWorkNote& note : beat.Notes) {
                if (note.Sounds)
                    longest = std::max(longest, note.Ticks);
            }
            if (i + 1 == chain.size())
                beat.Ticks = RoundToEven(longest / positionGrid) * positionGrid;
            if (longest < beat.Ticks)
                gap = std::trunc((beat.Ticks - longest) / positionGrid) * positionGrid;
        }
        beat.Ticks -= gap;
        spaced.push_back(std::move(beat));
        if (gap > 0) {
            spaced.emplace_back();
            spaced.back().Ticks = gap;
            spaced.back().Status = btRest;
        }
    }
    return spaced;
}

} // namespace

int LowestOpenPitch(const cPiste& track)
{
    int lowest = INT32_MAX;
    for (int s = 1; s <= track.StringCount; ++s)
        lowest = std::min(lowest, int(track.Tuning[std::size_t(s)]));
    return lowest;
}

TNeckReach NeckReachOf(const cPiste& track, int pitch)
{
    // The string placement never goes past this fret, whatever the neck has.
    constexpr int PlacementFrets = 30;
    const int lastFret = std::min(int(track.FretCount), PlacementFrets);
    for (int s = 1; s <= track.StringCount; ++s) {
        const int offset = pitch - track.Tuning[std::size_t(s)];
        // The banjo's short fifth string is fretted from the fifth fret on.
        const int fret = track.Banjo5 && s == 5 && offset > 0 ? offset + 5 : offset;
        if (offset >= 0 && fret <= lastFret)
            return TNeckReach::Playable;
    }
    return pitch < LowestOpenPitch(track) ? TNeckReach::BelowLowestString : TNeckReach::AboveLastFret;
}

bool IsChosenItem(const TMidiImportSource& source, int i, int item)
{
    return item == 0 ? source.Items[std::size_t(i - 1)].Checked : i == item;
}

void MergeMixChange(cTableMixEvent& target, const cTableMixEvent& change)
{
    if (change.Instrument != -1)
        target.Instrument = change.Instrument;
    for (const TLevelFields& level : LevelFields) {
        if (change.*level.Change != -1)
            target.*level.Change = change.*level.Change;
    }
    if (change.Tempo != -1)
        target.Tempo = change.Tempo;
}

TChain ReadBeatChain(const TMidiImportSource& source, int item, cPartition& score, const cPiste& track,
                     int transpose, TChainCounts& counts)
{
    const TFileEvents events = GatherEvents(source, item);
    TEventReader reader(score, track, transpose);
    // A beat at most for each note-on, after the one the chain starts with: room for them all spares
    // the copies of a growing chain.
    reader.Chain.reserve(1 + std::size_t(std::count_if(events.begin(), events.end(), [](const TFileEvent& e) {
                             return IsNoteOn(e.Status, e.Data2);
                         })));
    for (const TFileEvent& e : events)
        reader.Read(e);
    counts = reader.Counts;
    return std::move(reader.Chain);
}

TMidiItemNotes SurveyItemNotes(const TMidiImportSource& source, int item)
{
    TMidiItemNotes notes;
    ForEachItemEvent(source, item, [&](double, const TMidiEvent& record) {
        if (IsNoteOn(record.Status, record.Data2)) {
            notes.Channels[std::size_t((record.Status & 0x0F) + 1)] = true;
            ++notes.KeyCounts[record.Data1 & 0x7F];
        } else if ((record.Status & 0xF0) == 0xC0 && notes.Program < 0) {
            notes.Program = record.Data1 & 0x7F;
        }
    });
    return notes;
}

TChain QuantiseChain(TChain chain, int stringCount, const TMidiImportGrids& grids, TChainCounts& counts)
{
    const double positionGrid = grids.Position;
    QuantisePositions(chain, stringCount, positionGrid, std::min(grids.Duration, grids.Position),
                      counts.LeftOut);
    EndOpenNotes(chain);
    return RestsForGaps(std::move(chain), positionGrid);
}
