#include "midi/uEvenementsEffets.h"

#include "midi/uEvenementsNotes.h"
#include "midi/uMidi.h"
#include "score/Variables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr uint8_t ControlChange = 0xB0;
constexpr uint8_t DataEntry = 6;
constexpr uint8_t PitchWheel = 0xE0;
constexpr uint8_t WheelCentre = 64;
// The tempo list keeps its events under a status of their own; they never reach a port.
constexpr uint8_t TempoStatus = 0xFF;
constexpr double CurvePositions = 60; // the curve editors' width
constexpr double MixStepTicks = 120;  // a ramp moves every sixteenth note
// The shortest trill or tremolo-picking cycle, a sixty-fourth note: a larger code read from a file
// would repeat the note thousands of times per beat.
constexpr int ShortestCycleCode = 4;

// A wheel position on the track's effect channel, shifted by what a legato slide of an earlier beat
// left behind; returns the position sent.
int AddWheel(cPile& queue, cBasePile& list, const cPiste& track, int units, double time)
{
    const int position = std::clamp(WheelCentre + units + queue.BeatBendOffset, 0, 127);
    list.AddEvent(ChannelStatus(PitchWheel, track.EffectChannel), 0, uint8_t(position), 0, time);
    return position;
}

void AddWheelCentre(cBasePile& list, const cPiste& track, double time)
{
    list.AddEvent(ChannelStatus(PitchWheel, track.EffectChannel), 0, WheelCentre, 0, time);
}

// How a curve's walk steps through its vibrato: playback takes 32 ticks at every level; the editors'
// preview lets the level be heard, 16 ticks more per level.
enum TVibratoSteps
{
    vsFixed,
    vsByLevel
};

// Walks a bend or tremolo-bar curve across the sounding length: a wheel event every 16 ticks where
// the pitch changes, and a swing of +-10 at every step while the curve is in vibrato. A sounding of
// no length has no curve to walk: the wheel only goes back to its centre.
void GenerateCurve(cPile& queue, const cEffet_Bend& curve, bool flatAsVibrato, TVibratoSteps steps,
                   const cPiste& track, cBasePile& list, int delay, double time, double length)
{
    static constexpr std::array<int, 4> Swing{10, 0, -10, 0};
    const bool limit = Midi->LimitsBend(track);
    int previous = 0;
    std::size_t swing = 0;
    for (double s = 0; s <= length;) {
        int8_t vibrato = 0;
        const int value =
            length > 0 ? curve.ValueAt(RoundEven(s / length * CurvePositions), vibrato, flatAsVibrato) : 0;
        double bent = value;
        if (vibrato) {
            bent += Swing[swing++ % Swing.size()];
            if (value == 0)
                bent += 10; // swing above the unbent pitch
            if (limit && value == 100)
                bent -= 10; // stay inside a full-tone range
        }
        const int units = BendUnits(bent, limit);
        if (s == 0 || units != previous || vibrato)
            AddWheel(queue, list, track, units, delay + time + s);
        previous = units;
        // Whatever level the curve holds, each step moves on.
        s += vibrato == 0 ? 16 : steps == vsFixed ? 32 : 16 * (std::clamp<int>(vibrato, 1, 3) + 1);
    }
    AddWheelCentre(list, track, time + length);
}

double CycleTicks(int code)
{
    return std::ldexp(480.0, -std::min(code, ShortestCycleCode));
}

// The repeated notes of a trill or tremolo picking share their channel, velocity and doubles.
struct TRepeatedNote
{
    const cPiste& Track;
    int String;
    int Channel;
    int Velocity;
    double Start; // the note's start plus the triplet-feel delay

    void Add(cBasePile& list, uint8_t kind, int pitch, double ticks) const
    {
        AddNoteWithDouble(list, kind, Channel, Track, String, pitch,
                          kind == NoteOn ? Velocity : NoteOffVelocity, RoundEven(ticks) + Start);
    }
};

TRepeatedNote RepeatedNote(const TScorePosition& position, bool beatWide, int delay, double time,
                           double& length)
{
    TScorePosition end;
    int effect = 0;
    length = SoundingLength(position, end, effect);
    const cPiste& track = *position.Cell->Track;
    const cNote& note = *position.Note;
    return {track, note.String, effect || beatWide ? track.EffectChannel : track.Channel,
            RoundEven(16 * std::clamp<int>(note.Dynamic, 1, 8) * 0.8) - 1, time + delay};
}

void AddToChannels(cBasePile& list, uint8_t kind, uint8_t data1, uint8_t data2, double time)
{
    ForEachTrackChannel(*list.Track, [&](int channel) {
        list.AddEvent(ChannelStatus(kind, channel), data1, data2, 0, time);
    });
}

void GenerateTempoChange(int delay, bool mixOnly, double duration, int newValue, int oldValue, double time)
{
    // A tempo of 0 or below would divide by zero.
    if (newValue <= 0)
        return;
    const double quarters = mixOnly ? 0 : duration;
    const double step = quarters > 0 ? (newValue - oldValue) / (quarters * 4) : 0;
    const int last = RoundEven(quarters * 4);
    for (int k = quarters > 0 ? 1 : 0; k <= last; ++k) {
        const int tempo = k == 0 ? newValue : RoundEven(oldValue + k * step);
        if (tempo <= 0)
            continue;
        // Three bytes hold at most 0xFFFFFF microseconds per quarter.
        const uint32_t micro = std::min<uint32_t>(60000000u / uint32_t(tempo), 0xFFFFFF);
        const double at = mixOnly ? 0 : RoundEven(time + delay) + k * MixStepTicks;
        Midi->TempoList->AddEvent(TempoStatus, uint8_t(micro >> 16), uint8_t(micro >> 8), uint8_t(micro), at);
    }
    Midi->CurrentTempo = newValue;
}

} // namespace

int BendUnits(double value, bool limitBend)
{
    const double units = limitBend ? value / 100 * 64 : value / 100 * 64 / 6;
    // Wide enough that the wheel's own clamp decides, and safe to convert.
    return RoundEven(std::clamp(units, -1000.0, 1000.0));
}

int SemitoneUnits(int semitones, bool limitBend)
{
    return limitBend ? semitones * 32 : RoundEven(semitones * 64 / 12.0);
}

void GenerateBend(cPile& queue, const TScorePosition& position, cBasePile& list, int delay, double time)
{
    const cNote& note = *position.Note;
    const cEffet_Bend& curve = *note.Effects->Bend;
    const cPiste& track = *position.Cell->Track;
    // Beyond a full tone the limited range cannot follow: the note sounds unbent.
    if (Midi->LimitsBend(track) && curve.MaxValue() > 100)
        return;
    TScorePosition end;
    int effect = 0;
    const double length = SoundingLength(position, end, effect);
    GenerateCurve(queue, curve, note.Effects->Vibrato != 0, vsFixed, track, list, delay, time, length);
}

void GenerateTremoloBar(cPile& queue, const TScorePosition& position, cBasePile& list, int delay, double time)
{
    const cEffet_Bend& curve = *position.Beat->Effects()->TremoloBar;
    const cPiste& track = *position.Cell->Track;
    if (Midi->LimitsBend(track) && curve.Value > 100)
        return;
    GenerateCurve(queue, curve, false, vsFixed, track, list, delay, time, LongestSounding(position));
}

void GenerateSlide(cPile& queue, const TScorePosition& position, cBasePile& list, int delay, double time)
{
    const cNote& note = *position.Note;
    const cPiste& track = *position.Cell->Track;
    const int type = note.Effects->Slide;
    TScorePosition end;
    int effect = 0;
    const double length = SoundingLength(position, end, effect);
    const double legatoLength = type == skLegato ? length + LegatoSlideExtension(end) : length;
    const int from = PlayedFret(track, note.String, note.Fret);
    int to = 0;
    if (type == skShift || type == skLegato) {
        const cNote* next = NextPlayedNote(end);
        if (!next)
            return;
        to = PlayedFret(track, note.String, next->Fret);
    } else if (type == skOutDownwards) {
        to = std::max(from - 4, -1);
    } else if (type == skOutUpwards) {
        to = from + 4;
    } else {
        return;
    }
    const bool limit = Midi->LimitsBend(track);
    const int distance = std::abs(to - from);
    const int direction = to > from ? 1 : to < from ? -1 : 0;
    // A slide of one fret moves late; a longer one spreads its semitones over the second half.
    const double first = distance < 2 ? 0.8 * length : length / 2;
    const double step = distance < 2 ? 0.2 * length : length / 2 / (distance - 1);
    int semitones = 0;
    double last = time + RoundEven(first) + delay;
    for (double t = first; t < length; t += step) {
        semitones += direction;
        last = time + RoundEven(t) + delay;
        AddWheel(queue, list, track, SemitoneUnits(semitones, limit), last);
    }
    if (legatoLength != length) {
        // The wheel stays on the target while the next notes sound; their beats bend from there.
        const int wheel = AddWheel(queue, list, track, SemitoneUnits(to - from, limit), last);
        list.PendingBend = wheel - WheelCentre;
    }
    AddWheelCentre(list, track, time + legatoLength);
}

void GenerateSlideIn(cPile& queue, const TScorePosition& position, cBasePile& list, int delay, double time)
{
    const cNote& note = *position.Note;
    const cPiste& track = *position.Cell->Track;
    const int to = PlayedFret(track, note.String, note.Fret);
    const int type = note.Effects->Slide;
    if (type != skIntoFromBelow && type != skIntoFromAbove)
        return;
    int current = type == skIntoFromBelow ? to - 4 : to + 4;
    const int direction = type == skIntoFromBelow ? 1 : -1;
    const bool limit = Midi->LimitsBend(track);
    for (double m = -120; m < 0; m += 40) {
        current += direction;
        AddWheel(queue, list, track, SemitoneUnits(current - to, limit), time + RoundEven(m) + delay);
    }
    AddWheelCentre(list, track, time);
}

void GenerateTrill(const TScorePosition& position, int pitchOffset, bool beatWide, cBasePile& list, int delay,
                   double time)
{
    const cEffets_Note& effects = *position.Note->Effects;
    double length = 0;
    const TRepeatedNote notes = RepeatedNote(position, beatWide, delay, time, length);
    const int main = FretPitch(notes.Track, notes.String, position.Note->Fret, pitchOffset);
    const int trill = FretPitch(notes.Track, notes.String, effects.TrillFret, pitchOffset);
    const double cycle = CycleTicks(effects.TrillPeriod);
    const double half = cycle / 2;
    for (double s = 0;; s += cycle) {
        if (s > 0) // the note's own events strike the first one
            notes.Add(list, NoteOn, main, s);
        notes.Add(list, NoteOff, main, s + half);
        if (s + half >= length)
            break;
        notes.Add(list, NoteOn, trill, s + half);
        notes.Add(list, NoteOff, trill, s + cycle);
        if (s + cycle >= length)
            break;
    }
}

void GenerateTremoloPicking(const TScorePosition& position, int pitchOffset, bool beatWide, cBasePile& list,
                            int delay, double time)
{
    double length = 0;
    const TRepeatedNote notes = RepeatedNote(position, beatWide, delay, time, length);
    const int pitch = FretPitch(notes.Track, notes.String, position.Note->Fret, pitchOffset);
    const double cycle = CycleTicks(position.Note->Effects->TremoloPicking);
    for (double s = cycle;; s += cycle) {
        notes.Add(list, NoteOff, pitch, s);
        if (s >= length)
            break;
        notes.Add(list, NoteOn, pitch, s);
    }
}

void GenerateVibrato(cPile& queue, const TScorePosition& position, bool wide, cBasePile& list, int delay,
                     double time)
{
    const cPiste& track = *position.Cell->Track;
    const bool limit = Midi->LimitsBend(track);
    const double length = LongestSounding(position);
    const double period = wide ? 100 : 80;
    const std::array<int, 2> values = wide ? std::array<int, 2>{-40, 40} : std::array<int, 2>{0, 18};
    std::size_t k = 0;
    for (double t = period; t <= length; t += period)
        AddWheel(queue, list, track, BendUnits(values[k++ % 2], limit), time + t + delay);
    AddWheelCentre(list, track, time + length);
}

void GenerateMixChange(int delay, bool mixOnly, double duration, int newValue, int oldValue, int kind,
                       cBasePile& list, double time)
{
    if (kind == mkTempo) {
        GenerateTempoChange(delay, mixOnly, duration, newValue, oldValue, time);
        return;
    }
    if (kind == mkInstrument) {
        if (newValue >= 0 && newValue <= 127)
            AddToChannels(list, 0xC0, uint8_t(newValue), 0, mixOnly ? 0 : RoundEven(time + delay));
        return;
    }
    if (kind < mkVolume || kind > mkTremolo)
        return;
    const std::size_t level = std::size_t(kind - mkVolume);
    const int last = mixOnly ? 0 : int(std::trunc(duration * 4));
    const double step = double(newValue - oldValue) / (last + 1);
    for (int k = 0; k <= last; ++k) {
        // Level x 8; a level above 15 (and any out-of-range value from a file) tops out at 127.
        const int value = std::clamp(RoundEven((oldValue + (k + 1) * step) * 8), 0, 127);
        const double at = mixOnly ? 0 : RoundEven(time + delay) + k * MixStepTicks;
        AddToChannels(list, 0xB0, LevelControllers[level], uint8_t(value), at);
    }
    list.Levels[level] = newValue;
}

void GenerateMixEvents(cPile& queue, const cTableMixEvent& mix, bool mixOnly, int delay, cBasePile& list,
                       double time)
{
    if (mix.Instrument != -1)
        GenerateMixChange(delay, mixOnly, 0, mix.Instrument, 0, mkInstrument, list, time);
    const std::array<int, 6> values{mix.Volume, mix.Pan, mix.Chorus, mix.Reverb, mix.Phaser, mix.Tremolo};
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] == -1)
            continue;
        const int kind = mkVolume + int(i);
        auto change = [&](cBasePile& target) {
            GenerateMixChange(delay, mixOnly, mix.Transitions[i], values[i], target.Levels[i], kind, target,
                              time);
        };
        if (mix.AllTracks[i]) {
            for (cBasePile* target = queue.First; target; target = target->Next)
                change(*target);
        } else {
            change(list);
        }
    }
    if (mix.Tempo != -1)
        GenerateMixChange(delay, mixOnly, mix.Transitions[6], mix.Tempo, Midi->CurrentTempo, mkTempo, list,
                          time);
}

bool cMidi::LimitsBend(const cPiste& track) const
{
    return track.Port >= 1 && track.Port <= MidiPortCount && LimitBend[std::size_t(track.Port)];
}

namespace {

// The preview's harmonic offset comes from the beat's harmonic flags, not from the note's harmonic.
int PreviewHarmonicOffset(const cAccord& beat, const cNote& note)
{
    const cEffets_Accord* effects = beat.Effects().get();
    if (!effects)
        return 0;
    const int offset = effects->ArtificialHarmonic ? 12 : 0;
    return effects->NaturalHarmonic ? NaturalHarmonicOffset(note.Fret).value_or(offset) : offset;
}

} // namespace

void cMidi::PlayCurve(cPartition* score, const cEffet_Bend* curve, bool wholeBeat)
{
    cMesurePiste* cell = score->CursorCell;
    cAccord* beat = score->CursorBeat;
    if (!cell || !beat || (!wholeBeat && !score->CursorNote))
        return;
    cPiste& track = *cell->Track;
    PlayPreview(score, track, [&](cPile& queue, cBasePile& list) {
        for (cNote* note = wholeBeat ? beat->FirstNote : score->CursorNote; note;
             note = wholeBeat ? note->Next : nullptr) {
            if (note->Kind == nkNormal)
                GenerateNoteEvents(cPartition::MakePosition(cell, beat, note),
                                   PreviewHarmonicOffset(*beat, *note), true, list, 0, 0, 0);
        }
        if (!curve)
            return;
        const bool limit = LimitsBend(track);
        // The wheel's range in semitones, for the data entry of the range the set-up selected.
        list.AddEvent(ChannelStatus(ControlChange, track.EffectChannel), DataEntry, limit ? 2 : 12, 0, 0);
        const TScorePosition position = cPartition::MakePosition(cell, beat, score->CursorNote);
        double length = 0;
        if (wholeBeat) {
            length = LongestSounding(position);
        } else {
            TScorePosition end;
            int effect = 0;
            length = cPartition::SumTiedDuration(position, end, effect);
        }
        queue.BeatBendOffset = 0;
        GenerateCurve(queue, *curve, false, vsByLevel, track, list, 0, 0, length);
    });
}
