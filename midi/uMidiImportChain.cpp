#include "midi/uMidiImportChain.h"

#include "midi/uCanauxMidi.h"
#include "midi/uMxMidiDef.h"
#include "score/uMesure.h"
#include "score/uPartition.h"
#include "score/uPiste.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>

namespace {

constexpr int KeyCount = 128;
// The window shows each grid choice as a note value four of its steps long: steps of 60 ticks are
// shown as an eighth.
constexpr double GridStepsPerShownValue = 4;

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
        // The file's own ticks are summed and each sum converted once, so that events at one tick of
        // the file meet at one time, whatever roundings the conversion of each delta would add up.
        uint64_t ticks = 0;
        TMidiEvent record;
        while (ReadSMF(source.File, fileTrack, &record, 0)) {
            ticks += record.Delta;
            const double time = double(ticks) * TicksPerQuarter / source.Resolution;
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

// Notes that start within a sixteenth of the first, each within a thirty-second of the one before, and
// then sound together are one strummed chord: each is still held when the next starts, and the first
// two sound on together for at least as long as the second took to start, where a third note finds
// them all still sounding. The notes of an arpeggio let ring come a note value apart, a sixteenth or
// nearly even when rushed, so that they stay notes of their own; notes released as the next one
// starts are a run, even where a legato player overlaps them a little. A short strum let go as the
// next is played is still a strum.
constexpr double StrumSpan = TicksPerQuarter / 4.0;
constexpr double StrumStep = TicksPerQuarter / 8.0;
// A slow strum spreads its notes over up to an eighth, crossing the strings one way in pitch, rising
// or falling.
constexpr double SlowStrumSpan = TicksPerQuarter / 2.0;
// A strum of two notes or more crossing the strings one way keeps a last string that comes late: more
// than a thirty-second after the one before it within the strum's sixteenth, or past the slow strum's
// eighth within a thirty-second of the one before it. That note ends the strum.

// Whether the notes of a strum, one beat of the chain after another, go one way in pitch: each beat
// wholly above the one before, or each wholly below it.
class TStrumDirection
{
public:
    explicit TStrumDirection(const TWorkBeat& first) : last_(PitchesOf(first)) {}

    // Takes the next beat of the strum; true while every beat so far went the same way.
    bool Follow(const TWorkBeat& next)
    {
        const TPitches pitches = PitchesOf(next);
        const int way = pitches.Low > last_.High ? 1 : pitches.High < last_.Low ? -1 : 0;
        oneWay_ = oneWay_ && way != 0 && (way_ == 0 || way == way_);
        way_ = way;
        last_ = pitches;
        return oneWay_;
    }

private:
    struct TPitches
    {
        int Low = std::numeric_limits<int>::max();
        int High = std::numeric_limits<int>::min();
    };

    static TPitches PitchesOf(const TWorkBeat& beat)
    {
        TPitches pitches;
        for (const TWorkNote& note : beat.Notes) {
            if (note.Sounds) {
                pitches.Low = std::min(pitches.Low, note.Pitch);
                pitches.High = std::max(pitches.High, note.Pitch);
            }
        }
        return pitches;
    }

    TPitches last_;
    int way_ = 0;
    bool oneWay_ = true;
};

// Where a note of a beat starting at start stops sounding; a note without a note-off never does.
double ReleaseOf(const TWorkNote& note, double start)
{
    return note.Ticks > 0 ? start + note.Ticks : std::numeric_limits<double>::infinity();
}

double EarliestRelease(const TWorkBeat& beat, double start)
{
    double earliest = std::numeric_limits<double>::infinity();
    for (const TWorkNote& note : beat.Notes) {
        if (note.Sounds)
            earliest = std::min(earliest, ReleaseOf(note, start));
    }
    return earliest;
}

// The notes of the next beat, which starts offset ticks after the beat, join it on its free strings
// from the first, as a chord, keeping where they end; those for which no string is left are counted
// out. The beat then lasts until the next one's end.
void MergeInto(TWorkBeat& beat, TWorkBeat& next, double offset, int stringCount, int& leftOut)
{
    int free = 1;
    for (TWorkNote note : next.Notes) {
        if (!note.Sounds)
            continue;
        while (free <= stringCount && beat.Notes[std::size_t(free)].Sounds)
            ++free;
        if (free > stringCount) {
            ++leftOut;
            continue;
        }
        if (note.Ticks > 0)
            note.Ticks += offset;
        beat.Notes[std::size_t(free)] = note;
        beat.Status = btNotes;
    }
    beat.Ticks = offset + next.Ticks;
    if (next.Mix) {
        if (beat.Mix)
            MergeMixChange(*beat.Mix, *next.Mix);
        else
            beat.Mix = std::move(next.Mix);
    }
}

// Moves the beat's start later by the ticks, the beat before it lasting that much longer; its notes
// keep their ends.
void Delay(TWorkBeat& before, TWorkBeat& beat, double ticks)
{
    before.Ticks += ticks;
    beat.Ticks -= ticks;
    for (TWorkNote& note : beat.Notes) {
        if (note.Sounds && note.Ticks > 0)
            note.Ticks -= ticks;
    }
}

// The start of each beat of the chain, in 480-tick units from the file's start.
std::vector<double> BeatStarts(const TChain& chain)
{
    std::vector<double> starts;
    starts.reserve(chain.size());
    double time = 0;
    for (const TWorkBeat& beat : chain) {
        starts.push_back(time);
        time += beat.Ticks;
    }
    return starts;
}

// A tuplet much finer than the chosen steps (more than three in the time of two) is not one to write,
// such as the 20 ticks a player comes in late.
constexpr double FinestTupletStep = 2.0 / 3.0;
// A note start lies on a tuplet's step when it is within an eighth of the step of it.
constexpr double TupletTolerance = 1.0 / 8.0;
// The note starts off the chosen steps that a tuplet must put on its own to be the reading: one alone
// is a note played early or late, which goes to the nearest chosen step. A start that lies on a step
// of a triplet to the tick of the file is one a notation program wrote, and is enough alone; one of a
// quintuplet lets the quintuplet be nearer its starts than an offset, where several lie on its steps.
constexpr int TupletEvidence = 2;
constexpr std::array<int, 2> ExactlyWrittenTuplets = {tuTriplet, tuQuintuplet};
// Swung eighths: a quarter's note on its beat and one after its middle, up to the middle of the
// triplet's last step and a dotted eighth's place. Swing is read from two such quarters side by side
// at least; each offbeat goes to the straight eighth's place or the triplet's, whichever is nearer.
constexpr double SwingLatest = TicksPerQuarter * 17.0 / 24.0;
constexpr int StraightEighths = 2;

// The grids a played file is read on: in each quarter's time from a bar's start, either the steps the
// user chose, the equal steps of a tuplet, or, in swing, straight eighths. Swung eighths read as
// triplets or straight eighths, whichever their offbeats lie nearer. Elsewhere a quarter takes a
// tuplet's steps when they explain its note starts together: every one lies on them nearly exactly,
// several on steps the chosen steps do not have, and they lie nearer its steps than the chosen ones;
// a tuplet of 5 or more nearer than the chosen ones moved all by one amount, too, which is the
// player's offset and no tuplet. A triplet counts the starts of a quarter beside it that is a triplet
// by its own starts, and is nearer where that one is. Of such tuplets the coarsest is the reading. So
// one note played early or late, or a whole track, goes to the nearest chosen step.
class TGridMap
{
public:
    // The file's tick is its own time unit in the map's.
    TGridMap(const cPartition& score, double positionStep, double durationStep, double fileTick)
        : position_(positionStep), duration_(durationStep), fileTick_(fileTick)
    {
        double start = 0;
        for (const cMesure* bar = score.FirstBar; bar; bar = bar->Next) {
            barStarts_.push_back(start);
            start += RoundToEven(bar->Length);
        }
        lastLength_ = score.FirstBar ? RoundToEven(score.LastBar()->Length) : TicksPerQuarter * 4.0;
        barStarts_.push_back(start);
    }

    // Chooses the grid of each quarter from the note starts that lie in it, given in time order.
    void ChooseTuplets(const std::vector<double>& starts)
    {
        std::vector<TQuarter> quarters;
        for (std::size_t i = 0; i < starts.size();) {
            const TWindow window = WindowAt(starts[i]);
            std::vector<double> inside;
            for (; i < starts.size() && starts[i] < window.Start + window.Length; ++i)
                inside.push_back(starts[i] - window.Start);
            quarters.push_back({window, FittingTuplets(inside, window.Length), SwingOffbeat(inside, window)});
        }
        for (std::size_t q = 0; q < quarters.size(); ++q) {
            const TQuarter* before =
                q > 0 && Adjoin(quarters[q - 1], quarters[q]) ? &quarters[q - 1] : nullptr;
            const TQuarter* after =
                q + 1 < quarters.size() && Adjoin(quarters[q], quarters[q + 1]) ? &quarters[q + 1] : nullptr;
            const TQuarter& quarter = quarters[q];
            if (quarter.Offbeat && ((before && before->Offbeat) || (after && after->Offbeat))) {
                const double straight = TicksPerQuarter / 2.0;
                const double triplet = TupletStep(tuTriplet) * 2;
                divisions_[quarter.Window.Start] =
                    *quarter.Offbeat - straight > triplet - *quarter.Offbeat + SameTicks ? tuTriplet
                                                                                         : StraightEighths;
                continue;
            }
            for (const TFit& fit : quarter.Fits) {
                if (IsTuplet(fit, before, after)) {
                    divisions_[quarter.Window.Start] = fit.Tuplet;
                    break;
                }
            }
        }
    }

    // A note start on the grid of its quarter.
    double SnapStart(double time) { return Snap(time, position_); }
    // A note end on the grid of its quarter, the chosen steps being those of the note lengths.
    double SnapEnd(double time) { return Snap(time, duration_); }
    // The shortest length a note that starts there can have.
    double ShortestAt(double time)
    {
        const int division = DivisionAt(WindowAt(time));
        return division ? TupletStep(division) : duration_;
    }

    // The first place of the grid at or after the time for silences: a step of its quarter's tuplet,
    // its straight eighths or the chosen position steps, or the quarter's end.
    double StepOnOrAfter(double time)
    {
        const TWindow window = WindowAt(time);
        const int division = DivisionAt(window);
        const double step = division ? TupletStep(division) : position_;
        const double onStep = std::ceil((time - window.Start - SameTicks) / step) * step;
        return window.Start + std::min(onStep, window.Length);
    }

    // The time, or the end of its quarter where it lies within a quarter of a tuplet's steps: a place
    // that plain values reach from the bar's start.
    double PlainOnOrAfter(double time)
    {
        const TWindow window = WindowAt(time);
        const int division = DivisionAt(window);
        const bool tuplet = division != 0 && division != StraightEighths;
        return tuplet && time - window.Start > SameTicks ? window.Start + window.Length : time;
    }

    // The end of the bar that holds the time.
    double BarEndAfter(double time) { return WindowAt(time).BarEnd; }

    // The last step after first and not after last of the grid as the window shows it, four of the
    // chosen steps from each bar's start; first when there is none.
    double ShownStepWithin(double first, double last)
    {
        const double shown = position_ * GridStepsPerShownValue;
        const double barStart = BarAt(last).first;
        const double step = barStart + std::floor((last - barStart + SameTicks) / shown) * shown;
        return step > first + SameTicks ? step : first;
    }

private:
    struct TWindow
    {
        double Start;
        double Length;
        double BarEnd;
    };

    // A tuplet on whose steps every note start of a quarter lies, some on steps the chosen steps do not
    // have: how many lie on those steps of its own, whether they lie nearer its steps than the chosen
    // ones, whether a tuplet of 5 or more lies nearer, at its farthest or on average, than the chosen
    // ones moved by any one amount (or the file wrote them there), and whether the file put them on
    // the chosen steps exactly.
    struct TFit
    {
        int Tuplet;
        int OwnSteps;
        bool Nearer;
        bool NearerThanOffset;
        bool OnChosenSteps;
    };

    struct TQuarter
    {
        TWindow Window;
        std::vector<TFit> Fits;
        // The offbeat of swung eighths, where the quarter holds them.
        std::optional<double> Offbeat;
    };

    static double TupletStep(int tuplet) { return double(TicksPerQuarter) / tuplet; }

    static bool Adjoin(const TQuarter& before, const TQuarter& after)
    {
        return std::abs(before.Window.Start + before.Window.Length - after.Window.Start) < SameTicks;
    }

    static const TFit* FitOf(const TQuarter* quarter, int tuplet)
    {
        if (!quarter)
            return nullptr;
        for (const TFit& fit : quarter->Fits) {
            if (fit.Tuplet == tuplet)
                return &fit;
        }
        return nullptr;
    }

    // The bar that holds the time: its start and end.
    std::pair<double, double> BarAt(double time)
    {
        while (time >= barStarts_.back())
            barStarts_.push_back(barStarts_.back() + lastLength_);
        const auto after = std::upper_bound(barStarts_.begin(), barStarts_.end(), time);
        return {*(after - 1), *after};
    }

    TWindow WindowAt(double time)
    {
        const auto [barStart, barEnd] = BarAt(time);
        const double start = barStart + std::floor((time - barStart) / TicksPerQuarter) * TicksPerQuarter;
        return {start, std::min(double(TicksPerQuarter), barEnd - start), barEnd};
    }

    // The equal steps the quarter is divided into, a tuplet's or straight eighths; 0 for the chosen
    // steps.
    int DivisionAt(const TWindow& window) const
    {
        const auto found = divisions_.find(window.Start);
        return found == divisions_.end() ? 0 : found->second;
    }

    // Whether the tuplet is the reading of the quarter between the quarters beside it (null where none
    // adjoins it): a triplet counts the starts of one that is a triplet by its own, and is nearer
    // where that one is and the file did not put the quarter's starts on the chosen steps exactly.
    static bool IsTuplet(const TFit& fit, const TQuarter* before, const TQuarter* after)
    {
        int evidence = fit.OwnSteps;
        bool nearer = fit.Nearer;
        if (fit.Tuplet == tuTriplet) {
            for (const TQuarter* beside : {before, after}) {
                const TFit* other = FitOf(beside, fit.Tuplet);
                if (!other || other->OwnSteps < TupletEvidence)
                    continue;
                evidence += other->OwnSteps;
                nearer = nearer || (!fit.OnChosenSteps && other->Nearer);
            }
        }
        return evidence >= TupletEvidence && nearer && fit.NearerThanOffset;
    }

    // The offbeat of swung eighths: the quarter holds two starts, one on its beat within a triplet's
    // reach and one after its middle, before SwingLatest; a start within that reach of its end is the
    // next beat's, played early.
    static std::optional<double> SwingOffbeat(std::vector<double> offsets, const TWindow& window)
    {
        const double reach = TupletStep(tuTriplet) * TupletTolerance;
        std::erase_if(offsets, [&](double offset) { return offset > window.Length - reach - SameTicks; });
        if (offsets.size() != 2 || window.Length < TicksPerQuarter - SameTicks ||
            offsets[0] > reach + SameTicks || offsets[1] < TicksPerQuarter / 2.0 + SameTicks ||
            offsets[1] > SwingLatest - SameTicks)
            return std::nullopt;
        return offsets[1];
    }

    // How far the offsets lie from the chosen steps all moved by one amount, the farthest and on
    // average, each for the amount that brings them nearest. The farthest is least with the steps
    // in the middle of the widest gap between the offsets' places within a step, taken on a circle;
    // the average, with a step on one of the offsets.
    std::pair<double, double> OffsetErrors(const std::vector<double>& offsets) const
    {
        std::vector<double> within;
        for (const double offset : offsets)
            within.push_back(offset - std::floor(offset / position_) * position_);
        std::sort(within.begin(), within.end());
        double widest = within.front() + position_ - within.back();
        for (std::size_t i = 1; i < within.size(); ++i)
            widest = std::max(widest, within[i] - within[i - 1]);
        double mean = std::numeric_limits<double>::infinity();
        for (const double shift : within) {
            double sum = 0;
            for (const double place : within)
                sum += std::abs(std::remainder(place - shift, position_));
            mean = std::min(mean, sum / double(within.size()));
        }
        return {(position_ - widest) / 2, mean};
    }

    // The step nearest the time in a quarter of the given length: a multiple of step, or its end.
    static double Nearest(double offset, double step, double length)
    {
        const double onStep = std::min(RoundToEven(offset / step), std::floor(length / step)) * step;
        // A tuplet's last step may fall a rounding short of the quarter's end: it is the end.
        if (std::abs(length - onStep) < SameTicks)
            return length;
        return std::abs(length - offset) < std::abs(offset - onStep) ? length : onStep;
    }

    static double MeanError(const std::vector<double>& offsets, double step, double length)
    {
        double sum = 0;
        for (const double offset : offsets)
            sum += std::abs(offset - Nearest(offset, step, length));
        return sum / double(offsets.size());
    }

    static double LargestError(const std::vector<double>& offsets, double step, double length)
    {
        double largest = 0;
        for (const double offset : offsets)
            largest = std::max(largest, std::abs(offset - Nearest(offset, step, length)));
        return largest;
    }

    // The tuplets whose steps the offsets lie on, coarsest first.
    std::vector<TFit> FittingTuplets(const std::vector<double>& offsets, double length) const
    {
        const double plain = LargestError(offsets, position_, length);
        const std::pair<double, double> offset = OffsetErrors(offsets);
        std::vector<TFit> fits;
        // Each tuplet divides a quarter's time into that many equal steps, the length of one of its
        // notes.
        for (const int tuplet : WrittenTuplets) {
            const double step = TupletStep(tuplet);
            if (step < position_ * FinestTupletStep - SameTicks)
                break;
            const double error = LargestError(offsets, step, length);
            if (error > step * TupletTolerance + SameTicks)
                continue;
            const bool writable = std::find(ExactlyWrittenTuplets.begin(), ExactlyWrittenTuplets.end(),
                                            tuplet) != ExactlyWrittenTuplets.end();
            int own = 0;
            bool written = false;
            for (const double offset : offsets) {
                const double onStep = Nearest(offset, step, length);
                if (std::abs(onStep - Nearest(onStep, position_, length)) <= SameTicks)
                    continue;
                // Of a tuplet of 5 or more, only several starts tell it from notes played early or late.
                const bool exact = writable && std::abs(offset - onStep) <= fileTick_ / 2 + SameTicks;
                own += exact && tuplet == tuTriplet ? TupletEvidence : 1;
                written = written || exact;
            }
            // Steps that lie as near as the chosen ones, or nearer only by a rounding (the eleventh of
            // eleven steps a rounding short of the quarter's end), are not nearer.
            if (own > 0)
                fits.push_back({tuplet, own, error < plain - SameTicks,
                                written || tuplet == tuTriplet || error < offset.first - SameTicks ||
                                    MeanError(offsets, step, length) < offset.second - SameTicks,
                                plain <= fileTick_ / 2 + SameTicks});
        }
        return fits;
    }

    double Snap(double time, double straightStep)
    {
        const TWindow window = WindowAt(time);
        const int division = DivisionAt(window);
        return window.Start +
               Nearest(time - window.Start, division ? TupletStep(division) : straightStep, window.Length);
    }

    double position_;
    double duration_;
    double fileTick_;
    std::vector<double> barStarts_; // each bar's start, and the end of the last
    double lastLength_;
    std::map<double, int> divisions_; // by the start of the quarter
};

// Joins each strum into the beat of its first note. A strum played across a step of the grid the
// window shows, less than a sixteenth after its first note, lands on that step, so that a chord
// strummed into a beat is on it rather than just before it; one wholly before a step starts where its
// first note does, and so does a slow roll from a step across the next.
void JoinStrums(TChain& chain, TGridMap& grids, int stringCount, int& leftOut)
{
    const std::vector<double> starts = BeatStarts(chain);
    std::size_t kept = 0;
    for (std::size_t next = 0; next < chain.size();) {
        if (kept != next)
            chain[kept] = std::move(chain[next]);
        TWorkBeat& beat = chain[kept];
        const double first = starts[next];
        double held = beat.Status == btNotes ? EarliestRelease(beat, first) : 0;
        TStrumDirection direction(beat);
        const std::size_t strumStart = next;
        ++next;
        while (next < chain.size() && chain[next].Status == btNotes) {
            const double start = starts[next];
            const double spread = start - first;
            const double together = std::min(held, EarliestRelease(chain[next], start));
            const bool oneWay = direction.Follow(chain[next]);
            const bool closeBehind = start - starts[next - 1] < StrumStep - SameTicks;
            const bool withinSpan =
                spread < StrumSpan - SameTicks || (oneWay && spread < SlowStrumSpan - SameTicks);
            const bool lateString =
                next - strumStart >= 2 && oneWay && (closeBehind || spread < StrumSpan - SameTicks);
            const bool second = next - strumStart == 1;
            if (!((closeBehind && withinSpan) || lateString) || held <= start + SameTicks ||
                (second && together - start < spread - SameTicks))
                break;
            MergeInto(beat, chain[next], start - first, stringCount, leftOut);
            held = together;
            ++next;
            if (!(closeBehind && withinSpan))
                break;
        }
        const double reach = std::min(starts[next - 1], first + StrumSpan - SameTicks);
        if (const double step = grids.ShownStepWithin(first, reach); kept > 0 && step > first)
            Delay(chain[kept - 1], beat, step - first);
        ++kept;
    }
    chain.resize(kept);
}

// Puts every beat start and note end on the grids; a beat that shrinks to nothing joins the next one
// as a chord. A note shorter than half a step still sounds one.
void QuantisePositions(TChain& chain, TGridMap& grids, int stringCount, double positionStep, int& leftOut)
{
    const std::vector<double> starts = BeatStarts(chain);
    grids.ChooseTuplets(starts);
    std::vector<double> snapped(starts.size());
    for (std::size_t i = 0; i < chain.size(); ++i) {
        snapped[i] = grids.SnapStart(starts[i]);
        for (TWorkNote& note : chain[i].Notes) {
            if (!note.Sounds || note.Ticks <= 0)
                continue;
            note.Ticks = grids.SnapEnd(starts[i] + note.Ticks) - snapped[i];
            if (note.Ticks < SameTicks)
                note.Ticks = grids.ShortestAt(snapped[i]);
        }
    }
    std::size_t kept = 0;
    double keptAt = snapped[0];
    for (std::size_t i = 1; i < chain.size(); ++i) {
        if (std::abs(snapped[i] - keptAt) < SameTicks) {
            MergeInto(chain[kept], chain[i], 0, stringCount, leftOut);
            continue;
        }
        chain[kept].Ticks = snapped[i] - keptAt;
        keptAt = snapped[i];
        if (++kept != i)
            chain[kept] = std::move(chain[i]);
    }
    // The last beat lasts a step until its notes give it a length.
    chain[kept].Ticks = positionStep;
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

// Silence from the first step of the grid after a beat's longest note becomes a rest; the last beat
// lasts, up to the grid, until the last note of the chain is released, which may be one held from a beat
// before it, such as a drone under the last notes.
TChain RestsForGaps(TChain chain, TGridMap& grids)
{
    TChain spaced;
    spaced.reserve(chain.size() * 2);
    double start = 0;
    double lastRelease = 0;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        TWorkBeat& beat = chain[i];
        double gap = 0;
        if (beat.Status == btNotes) {
            double longest = 0;
            for (const TWorkNote& note : beat.Notes) {
                if (note.Sounds)
                    longest = std::max(longest, note.Ticks);
            }
            lastRelease = std::max(lastRelease, start + longest);
            const bool last = i + 1 == chain.size();
            if (last)
                beat.Ticks = grids.PlainOnOrAfter(grids.SnapStart(lastRelease)) - start;
            // The track's end is completed with plain rests, from a place plain values reach.
            double silence = grids.StepOnOrAfter(start + longest);
            if (last)
                silence = grids.PlainOnOrAfter(silence);
            if (start + beat.Ticks - silence > SameTicks)
                gap = start + beat.Ticks - silence;
        }
        start += beat.Ticks;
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

// A last beat held a little past the bar line where it started, less than the value the user chose
// for the grid, ends at that bar line, and so do the notes held into it: a played file's last notes
// are often let go late, and what they hold over is no bar of the music.
void CutShortTail(TChain& chain, TGridMap& grids, double shortest)
{
    const std::vector<double> starts = BeatStarts(chain);
    TWorkBeat& last = chain.back();
    const double barEnd = grids.BarEndAfter(starts.back());
    const double over = starts.back() + last.Ticks - barEnd;
    if (!(over > SameTicks) || over >= shortest)
        return;
    last.Ticks = barEnd - starts.back();
    for (std::size_t i = 0; i < chain.size(); ++i) {
        for (TWorkNote& note : chain[i].Notes)
            note.Ticks = std::min(note.Ticks, barEnd - starts[i]);
    }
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

TChain QuantiseChain(TChain chain, const cPartition& score, int stringCount, const TMidiImportGrids& grids,
                     double fileTick, TChainCounts& counts)
{
    TGridMap map(score, grids.Position, std::min(grids.Duration, grids.Position), fileTick);
    JoinStrums(chain, map, stringCount, counts.LeftOut);
    QuantisePositions(chain, map, stringCount, grids.Position, counts.LeftOut);
    EndOpenNotes(chain);
    chain = RestsForGaps(std::move(chain), map);
    CutShortTail(chain, map, grids.Position * GridStepsPerShownValue);
    return chain;
}
