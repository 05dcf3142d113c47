#include "midi/uMidiImportConversion.h"

#include "midi/uImportMIDI.h"
#include "midi/uMidi.h"
#include "midi/uMidiImportChain.h"
#include "midi/uMidiImportExport.h"
#include "platform/os/Codec1252.h"
#include "platform/ui/Concat.h"
#include "score/Variables.h"
#include "score/uMesure.h"
#include "score/uPartition.h"
#include "shell/DlgMyMsg.h"
#include "shell/uTraduction.h"
#include "tools/uTools.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The second half of the conversion: from the cutting into bars on, it works on the track's cells,
// beats and notes.

namespace {

constexpr int LongestBeatTicks = 2880; // a dotted whole note, the longest written value
constexpr std::size_t MaxTrackNameCharacters = 40;

// The fret of a pitch on a string, held within the note's byte: a pitch so far below the string
// that the byte would wrap round to a playable fret stays below every string instead.
int8_t FretOf(int pitch, int tuning)
{
    return int8_t(std::clamp(pitch - tuning, int(INT8_MIN), int(INT8_MAX)));
}

std::string CutName(const std::string& name)
{
    return name.substr(0, Utf8PrefixLength(name, MaxTrackNameCharacters));
}

std::string TrackName(const TMidiImportSource& source, int checkedCount, int item)
{
    const int count = int(source.Items.size());
    if (checkedCount > 1 && item == 0) {
        std::string positions;
        const char* separator = "";
        for (int i = 1; i <= count; ++i) {
            if (IsChosenItem(source, i, item)) {
                positions += Concat(separator, std::to_string(i));
                separator = "-";
            }
        }
        return CutName(NumberedName("Gene-Piste", positions));
    }
    for (int i = 1; i <= count; ++i) {
        if (IsChosenItem(source, i, item))
            return CutName(source.Items[std::size_t(i - 1)].Text);
    }
    return {};
}

// Whether the ticks are a whole number of sixty-fourths, which plain values write: a length, or a place
// in a bar that plain values reach from its start.
bool IsPlainLength(double ticks)
{
    const double sixtyFourths = ticks / DurationTicks({dcSixtyFourth, 0, tuNone});
    return std::abs(sixtyFourths - std::nearbyint(sixtyFourths)) * DurationTicks({dcSixtyFourth, 0, tuNone}) <
           SameTicks;
}

// The values plain lengths are written in, longest first; the longest written value is a whole.
constexpr std::array<std::pair<int, int>, 13> PlainValues = {{{dcWhole, 0},
                                                              {dcHalf, 1},
                                                              {dcHalf, 0},
                                                              {dcQuarter, 1},
                                                              {dcQuarter, 0},
                                                              {dcEighth, 1},
                                                              {dcEighth, 0},
                                                              {dcSixteenth, 1},
                                                              {dcSixteenth, 0},
                                                              {dcThirtySecond, 1},
                                                              {dcThirtySecond, 0},
                                                              {dcSixtyFourth, 1},
                                                              {dcSixtyFourth, 0}}};

// What the tuplet makes of its values' ticks.
double TupletFactor(int tuplet)
{
    return DurationTicks({dcQuarter, 0, tuplet}) / TicksPerQuarter;
}

// Appends the values of the tuplet (or plain ones) that make up the ticks, longest first; false when
// they leave a remainder no value writes.
bool AppendValues(double ticks, int tuplet, std::vector<TWrittenDuration>& values)
{
    double plain = ticks / TupletFactor(tuplet);
    for (const auto& [code, dotted] : PlainValues) {
        const double value = DurationTicks({code, dotted, tuNone});
        for (; plain > value - SameTicks; plain -= value)
            values.push_back({code, dotted, tuplet});
    }
    return plain < SameTicks;
}

// The coarsest of the tuplets on whose steps across a span (a quarter, or a half for quarter triplets)
// both places lie, a step or the span's end where a bar cuts it short, and whose values write the time
// between them; none when there is none.
int TupletBetween(double from, double to, double length, double span, const std::vector<int>& tuplets)
{
    for (const int tuplet : tuplets) {
        const double step = span / tuplet;
        const auto onStep = [&](double place) {
            return std::abs(place - length) < SameTicks ||
                   std::abs(place - std::nearbyint(place / step) * step) < SameTicks;
        };
        if (onStep(from) && onStep(to) && IsPlainLength((to - from) / TupletFactor(tuplet)))
            return tuplet;
    }
    return tuNone;
}

// The written values from one place of a bar to a later one: plain values between places plain values
// reach, and from or to a place on a tuplet's steps the values of that tuplet up to the end or from
// the start of its quarter (or its half, for quarter triplets across a beat), so that every tuplet's
// group is whole within the quarters whose steps it takes. None when no values reach the later place.
std::optional<std::vector<TWrittenDuration>> WrittenValues(double from, double to, double barLength)
{
    const std::vector<int> everyTuplet(WrittenTuplets.begin(), WrittenTuplets.end());
    constexpr double Half = 2.0 * TicksPerQuarter;
    std::vector<TWrittenDuration> values;
    while (to - from > SameTicks) {
        const double quarterStart = std::floor((from + SameTicks) / TicksPerQuarter) * TicksPerQuarter;
        const double quarterEnd = std::min(quarterStart + TicksPerQuarter, barLength);
        double end = to;
        int tuplet = tuNone;
        if (IsPlainLength(from) && !IsPlainLength(to) && to > quarterEnd + SameTicks) {
            end = std::floor((to + SameTicks) / TicksPerQuarter) * TicksPerQuarter;
        } else if (!IsPlainLength(from) || !IsPlainLength(to)) {
            if (to > quarterEnd + SameTicks) {
                const double halfStart = std::floor((from + SameTicks) / Half) * Half;
                const double halfEnd = std::min(halfStart + Half, barLength);
                end = std::min(to, halfEnd);
                tuplet =
                    TupletBetween(from - halfStart, end - halfStart, halfEnd - halfStart, Half, {tuTriplet});
            }
            if (tuplet == tuNone) {
                end = std::min(to, quarterEnd);
                tuplet = TupletBetween(from - quarterStart, end - quarterStart, quarterEnd - quarterStart,
                                       TicksPerQuarter, everyTuplet);
            }
            if (tuplet == tuNone)
                return std::nullopt;
        }
        if (!AppendValues(end - from, tuplet, values))
            return std::nullopt;
        from = end;
    }
    return values;
}

enum class TLimit
{
    None,
    Bars,
    Beats
};

// Pours the chain into the track's bars, from the first: a beat that crosses a bar line ends its bar
// and what is left of it starts the next as a rest, which the ties fill later; a beat longer than the
// longest written value leaves the excess as a rest after it. Each piece enters its bar already cut
// into written values, by where it lies in the bar. Stops at the score's last possible bar or when a
// bar would hold more beats than a cell can.
class TBarFiller
{
public:
    TBarFiller(cPartition& score, cPiste& track) : score_(score), track_(track), cell_(track.FirstCell)
    {
        cell_->DeleteAllBeats();
    }

    TLimit Limit = TLimit::None;

    bool Place(const TWorkBeat& beat)
    {
        end_ += beat.Ticks;
        const TWorkBeat* content = &beat;
        for (;;) {
            if (full_ && !NextCell())
                return false;
            const double length = RoundToEven(cell_->Bar->Length);
            double to = std::min(end_ - barStart_, length);
            if (to - filled_ > LongestBeatTicks + SameTicks &&
                length - filled_ > LongestBeatTicks + SameTicks)
                to = filled_ + LongestBeatTicks;
            const auto [values, reached] = Writable(to, length);
            if (!Append(content, values))
                return false;
            filled_ = reached;
            if (length - filled_ < SameTicks) {
                full_ = true;
                cell_->UpdateCompleteness();
            }
            if (end_ - barStart_ - filled_ < SameTicks)
                return true;
            content = nullptr;
        }
    }

    void Finish() { cell_->UpdateCompleteness(); }

private:
    // The values from where the bar is filled to the place, and the place they reach. Every place of
    // the chain lies on the steps of its quarter, which the values reach; should one not, the piece
    // ends at the nearest place they do reach, the next piece starting there, so that every bar holds
    // exactly its length whatever the places.
    std::pair<std::vector<TWrittenDuration>, double> Writable(double to, double length) const
    {
        const double shortest = DurationTicks({dcSixtyFourth, 0, tuNone});
        const double quarterEnd = std::min(
            std::floor((filled_ + SameTicks) / TicksPerQuarter) * TicksPerQuarter + TicksPerQuarter, length);
        for (const double place :
             {to, std::nearbyint(to / shortest) * shortest,
              std::floor((filled_ + SameTicks) / shortest) * shortest + shortest, quarterEnd, length}) {
            if (place > filled_ + SameTicks && place < length + SameTicks) {
                if (auto values = WrittenValues(filled_, place, length))
                    return {std::move(*values), place};
            }
        }
        // Unreachable while the bar is filled from its start by written values alone.
        return {{}, length};
    }

    bool NextCell()
    {
        if (!cell_->NextInTrack) {
            cMesure* bar = score_.InsertBarAfter(cell_->Bar);
            if (!bar) {
                Limit = TLimit::Bars;
                return false;
            }
            score_.InitBarHeader(bar);
        }
        barStart_ += RoundToEven(cell_->Bar->Length);
        cell_ = cell_->NextInTrack;
        cell_->DeleteAllBeats();
        filled_ = 0;
        full_ = false;
        return true;
    }

    // The beat's notes and mix change go to its first piece; the other pieces, and a piece without
    // content, are rests.
    bool Append(const TWorkBeat* content, const std::vector<TWrittenDuration>& values)
    {
        if (cell_->BeatCount + int(values.size()) > MaxIndexedBeats) {
            Limit = TLimit::Beats;
            return false;
        }
        for (const TWrittenDuration& value : values) {
            cAccord* beat = cell_->InsertBeatAfter(cell_->LastBeat());
            cell_->ResetBeat(beat, track_.StringCount);
            beat->Duration = int8_t(value.Code);
            beat->Dotted = uint8_t(value.Dotted);
            beat->Tuplet = value.Tuplet;
            beat->ComputeTicks();
            beat->Status = content ? content->Status : uint8_t(btRest);
            if (content)
                WriteContent(*content, *beat);
            content = nullptr;
        }
        return true;
    }

    void WriteContent(const TWorkBeat& source, cAccord& beat) const
    {
        for (int s = 1; s <= track_.StringCount; ++s) {
            const TWorkNote& from = source.Notes[std::size_t(s)];
            if (!from.Sounds)
                continue;
            cNote& note = beat.NoteAt(s);
            note.Kind = nkNormal;
            note.Fret = FretOf(from.Pitch, track_.Tuning[std::size_t(s)]);
            note.Dynamic = from.Dynamic;
            note.Ticks = std::abs(from.Ticks - beat.Ticks) < SameTicks ? beat.Ticks : from.Ticks;
        }
        if (source.Mix)
            AttachMixChange(beat, *source.Mix);
    }

    cPartition& score_;
    cPiste& track_;
    cMesurePiste* cell_;
    double barStart_ = 0; // where the cell's bar starts, from the track's start
    double end_ = 0;      // where the chain's beats placed so far end
    double filled_ = 0;   // where the written values of the cell end, from its start
    bool full_ = false;
};

TLimit FillBars(cPartition& score, cPiste& track, const TChain& chain)
{
    TBarFiller filler(score, track);
    for (const TWorkBeat& beat : chain) {
        if (!filler.Place(beat))
            break;
    }
    filler.Finish();
    return filler.Limit;
}

// The beats of a track in order, across its cells.
template <class Visit> void ForEachBeat(cPiste& track, Visit visit)
{
    for (cMesurePiste* cell = track.FirstCell; cell; cell = cell->NextInTrack) {
        for (cAccord* beat = cell->FirstBeat; beat; beat = beat->Next)
            visit(*cell, *beat);
    }
}

bool IsFreeString(const cAccord& beat, int string)
{
    const cNote* note = string <= beat.NoteCount ? beat.Strings[string] : nullptr;
    return !note || note->Kind == nkNone;
}

// A note that outlasts its beat is held on as tied notes on its string, as far as it reaches: through
// rests, and through beats of other notes that leave its string free, so that a note held under a
// moving voice sounds as long as it was played. It ends where its string is played again, so that no
// two notes sound on one string. A drum track's strings are only places for its keys, so there a
// note is held on through rests alone, and keeps the rest of its length as its own.
void HoldNotesOn(cPiste& track)
{
    cAccord* before = nullptr;
    ForEachBeat(track, [&](cMesurePiste&, cAccord& beat) {
        const bool holdsOn = beat.Status == btRest || (beat.Status == btNotes && !track.Drum);
        if (before && before->Status == btNotes) {
            for (cNote* note = before->FirstNote; note; note = note->Next) {
                if (note->Kind == nkNone || !(note->Ticks > before->Ticks + SameTicks))
                    continue;
                if (beat.Status == btNotes && !IsFreeString(beat, note->String)) {
                    if (!track.Drum)
                        note->Ticks = before->Ticks;
                    continue;
                }
                if (!holdsOn)
                    continue;
                cNote& tied = beat.NoteAt(note->String);
                tied.Kind = nkTied;
                tied.Fret = note->Fret;
                tied.Dynamic = note->Dynamic;
                tied.Ticks = note->Ticks - before->Ticks;
                note->Ticks = before->Ticks;
                beat.Status = btNotes;
            }
        }
        before = &beat;
    });
}

// A note that does not end with its beat gets a written value of its own.
void SetNoteLengths(cPiste& track)
{
    ForEachBeat(track, [](cMesurePiste&, cAccord& beat) {
        for (cNote* note = beat.FirstNote; note; note = note->Next) {
            if (note->Kind == nkNone)
                note->Ticks = beat.Ticks;
            note->Ticks = std::min(note->Ticks, double(LongestBeatTicks));
            if (note->Ticks != beat.Ticks) {
                note->SnapDuration();
                note->ComputeTicks();
            }
            note->OwnDuration = note->Ticks != beat.Ticks;
            if (!note->OwnDuration)
                beat.CopyDurationToNote(note);
        }
    });
}

// Empty bars at the end become whole-bar rests, and the last bar with content is filled with rests.
void CompleteTrackEnd(cPiste& track)
{
    cMesurePiste* cell = track.FirstCell;
    while (cell->NextInTrack)
        cell = cell->NextInTrack;
    while (cell->PreviousInTrack && cell->FirstBeat && cell->FirstBeat->Status == btEmpty) {
        CompleteOrReduceBars(cell);
        cell = cell->PreviousInTrack;
    }
    CompleteOrReduceBars(cell);
}

bool IsPlainTriplet(const cAccord& beat, int code)
{
    return beat.Duration == code && !beat.Dotted && beat.Tuplet == tuTriplet;
}

void MakeEighthTriplet(cAccord& beat)
{
    beat.Duration = dcEighth;
    beat.Dotted = 0;
    beat.Tuplet = tuTriplet;
    beat.ComputeTicks();
}

// A quarter triplet before an eighth triplet is written as two eighth triplets tied, so that the
// group reads as three eighths. A bar without room for the extra beat keeps the pair as it is.
void SplitTripletPairs(cPiste& track)
{
    for (cMesurePiste* cell = track.FirstCell; cell; cell = cell->NextInTrack) {
        for (cAccord* beat = cell->FirstBeat; beat && beat->Next; beat = beat->Next) {
            if (!IsPlainTriplet(*beat, dcQuarter) || !IsPlainTriplet(*beat->Next, dcEighth))
                continue;
            cAccord* added = cell->InsertBeatAfter(beat);
            if (!added)
                continue;
            cell->ResetBeat(added, track.StringCount);
            MakeEighthTriplet(*added);
            added->Status = beat->Status;
            // A note, played or tied into the beat, goes on sounding into the second eighth.
            for (const cNote* note = beat->FirstNote; note; note = note->Next) {
                if (note->Kind != nkNormal && note->Kind != nkTied)
                    continue;
                cNote& tied = added->NoteAt(note->String);
                tied.Kind = nkTied;
                tied.Fret = note->Fret;
                tied.Dynamic = note->Dynamic;
            }
            added->PropagateDuration();
            MakeEighthTriplet(*beat);
            beat->PropagateDuration();
            beat = added;
        }
    }
}

// The cursor on the track's first beat: the conversion replaces every beat the cursor could hold.
void CursorToTrackStart(cPartition& score)
{
    score.SetCursorBar(1);
    score.SetCursorBeat(1);
    score.SetCursorString(1);
}

// The normal notes of a track: what the string placement keeps of them tells how many it left out.
int CountNormalNotes(cPiste& track)
{
    int count = 0;
    ForEachBeat(track, [&](cMesurePiste&, cAccord& beat) {
        for (const cNote* note = beat.FirstNote; note; note = note->Next)
            count += note->Kind == nkNormal;
    });
    return count;
}

// A note the placement had to put past the neck's last fret, its chord taking every string that
// reaches it lower, is left out; a beat left without notes becomes a rest.
void LeaveOutNotesPastTheNeck(cPiste& track)
{
    if (track.Drum)
        return;
    ForEachBeat(track, [&](cMesurePiste&, cAccord& beat) {
        bool sounds = false;
        for (cNote* note = beat.FirstNote; note; note = note->Next) {
            if (note->Kind == nkNormal && note->Fret > track.FretCount)
                beat.ResetNote(note);
            sounds = sounds || note->Kind != nkNone;
        }
        if (beat.Status == btNotes && !sounds)
            beat.Status = btRest;
    });
}

void AddToReport(TMidiImportReport& report, TLimit limit)
{
    report.BarLimit = report.BarLimit || limit == TLimit::Bars;
    report.BeatLimit = report.BeatLimit || limit == TLimit::Beats;
}

} // namespace

void ShowImportReport(const TMidiImportReport& report)
{
    if (report.BarLimit)
        ShowErrorMessage(Translate("Gene-MaxMesures") + " " + std::to_string(MaxBars));
    if (report.BeatLimit)
        ShowErrorMessage(Translate("Gene-MaxTempsMesure") + " " + std::to_string(MaxIndexedBeats));
    const std::pair<int, const char*> leftOut[] = {
        {report.BeyondStringCount, "MidiImp-NotesPlusQueCordes"},
        {report.BelowLowestString, "MidiImp-NotesSousCordes"},
        {report.AboveLastFret, "MidiImp-NotesAuDelaManche"},
        {report.NoStringInChord, "MidiImp-NotesHorsCordes"},
    };
    for (const auto& [count, key] : leftOut) {
        if (count > 0)
            ShowErrorMessage(FillPlaceholder(Translate(key), std::to_string(count)));
    }
}

int ConvertMidiToTrack(const TMidiImportSource& source, int checkedCount, int item,
                       const TMidiImportGrids& grids, TMidiImportReport& report)
{
    cPartition& score = *CurrentScore;
    cPiste& track = *score.CursorCell->Track;
    track.Name = TrackName(source, checkedCount, item);
    const int transpose = Transposition(grids);

    track.ResetCells();
    TChainCounts counts;
    TChain chain = ReadBeatChain(source, item, score, track, transpose, counts);
    AddToReport(report, FillBars(score, track,
                                 QuantiseChain(std::move(chain), score, track.StringCount, grids,
                                               double(TicksPerQuarter) / source.Resolution, counts)));
    CursorToTrackStart(score);

    const int written = CountNormalNotes(track);
    OptimizeFingerPlacement(&track, 1, score.BarCount);
    LeaveOutNotesPastTheNeck(track);
    report.NoStringInChord += written - CountNormalNotes(track);
    report.BeyondStringCount += counts.LeftOut;
    report.BelowLowestString += counts.BelowLowestString;
    report.AboveLastFret += counts.AboveLastFret;
    HoldNotesOn(track);
    SetNoteLengths(track);
    CompleteTrackEnd(track);
    SplitTripletPairs(track);
    CursorToTrackStart(score);
    return counts.NoteOns;
}

void AttachTempoChanges(cPartition& score, cBasePile& tempoList)
{
    double barStart = 0;
    for (cMesure* bar = score.FirstBar; bar && tempoList.First; bar = bar->Next) {
        const double barEnd = barStart + bar->Length;
        while (tempoList.First && (!bar->Next || tempoList.First->Time < barEnd)) {
            const double time = tempoList.First->Time;
            cAccord* nearest = nullptr;
            double nearestStart = 0;
            const auto consider = [&](cAccord* beat, double start) {
                const double distance = std::abs(start - time);
                const double best = std::abs(nearestStart - time);
                if (!nearest || distance < best || (distance == best && start < nearestStart)) {
                    nearest = beat;
                    nearestStart = start;
                }
            };
            for (int t = 1; t <= score.TrackCount; ++t) {
                double start = barStart;
                for (cAccord* beat = score.CellAt(bar->Number, t)->FirstBeat; beat; beat = beat->Next) {
                    consider(beat, start);
                    start += beat->Ticks;
                }
            }
            if (bar->Next)
                consider(score.CellAt(bar->Next->Number, 1)->FirstBeat, barEnd);
            const std::unique_ptr<cEvtPile> change(tempoList.PopFirst());
            if (!nearest->MixEvent())
                nearest->MixEvent() = std::make_unique<cTableMixEvent>();
            nearest->MixEvent()->Tempo = BytesToTempo(change->Data1, change->Data2, change->Data3);
        }
        barStart = barEnd;
    }
}

void AttachMixChange(cAccord& beat, const cTableMixEvent& change)
{
    if (beat.MixEvent())
        MergeMixChange(*beat.MixEvent(), change);
    else
        beat.MixEvent() = std::make_unique<cTableMixEvent>(change);
}

int NotesBelowTrack(const TMidiItemNotes& notes, const cPiste& track, int transpose)
{
    const int lowest = LowestOpenPitch(track);
    int count = 0;
    for (int key = 0; key < int(notes.KeyCounts.size()); ++key) {
        if (key - track.Capo - transpose < lowest)
            count += notes.KeyCounts[std::size_t(key)];
    }
    return count;
}
