#include "midi/uEvenementsNotes.h"

#include "midi/uEvenementsEffets.h"
#include "midi/uMidi.h"
#include "midi/uMxMidiDef.h"
#include "score/Variables.h"
#include "shell/uConfig.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr int DoubleDelay = 4;         // the octave string of a pair sounds just after the main one
constexpr double SlideInPreRoll = 120; // a slide into a note starts this early
constexpr double ShortNoteTicks = 120; // staccato and palm mute cut the note to this
constexpr double DeadNoteTicks = 20;
// The previews of a chord and of a scale strike their notes one at a time, each ringing for a whole
// note.
constexpr double PhraseStep = 480;
constexpr double PhraseNoteTicks = 1920;
constexpr uint8_t PhraseVelocity = 127;
constexpr uint8_t PhraseNoteOffVelocity = 50;
// A scale is heard at a quick, steady pace whatever the score's tempo.
constexpr int ScaleTempo = 240;
// A percussion sound is tried out as a quarter at a moderate tempo.
constexpr int DrumTempo = 120;
constexpr int SampleTempo = 300;
constexpr double DrumNoteTicks = 480;

void AddNote(cBasePile& list, uint8_t kind, int channel, int pitch, int velocity, double time)
{
    if (pitch < 0 || pitch > 127)
        return;
    list.AddEvent(ChannelStatus(kind, channel), uint8_t(pitch), uint8_t(std::clamp(velocity, 0, 127)), 0,
                  time);
}

// The stroke's spacing between strings: the stroke's length by its speed (at most 0.8 of the beat),
// shared among the track's strings.
double StrokeStep(const cEffets_Accord& effects, const cAccord& beat, const cPiste& track)
{
    const int speed = effects.StrokeDown > 0 ? effects.StrokeDown : effects.StrokeUp;
    if (speed <= 0 || track.StringCount <= 0)
        return 0;
    return std::min(std::ldexp(480.0, speed - 6), 0.8 * beat.Ticks) / track.StringCount;
}

// True when the sounding ended at the beat right after the note's own beat.
bool DirectlyFollows(const TScorePosition& end, const TScorePosition& position)
{
    if (position.Beat->Next)
        return end.Beat == position.Beat->Next;
    return position.Cell->NextInTrack && end.Beat == position.Cell->NextInTrack->FirstBeat;
}

// The effects of a note: its grace note always, the others when effects are on.
void GenerateNoteEffects(cPile& queue, const TScorePosition& position, int pitchOffset, bool beatWide,
                         cBasePile& list, int delay, double time)
{
    const cEffets_Note& effects = *position.Note->Effects;
    const int string = position.Note->String;
    if (effects.GraceNote)
        GenerateGraceNote(position, pitchOffset, list, delay, time);
    if (!EffectsOn())
        return;
    if (effects.Bend)
        GenerateBend(queue, position, list, delay, time);
    else if (effects.Vibrato)
        GenerateVibrato(queue, position, false, list, delay, time);
    if (effects.HammerOn || effects.Slide == skShift || effects.Slide == skLegato)
        list.Legato[std::size_t(string)] = 1;
    // The next note is reached by the wheel, not struck again.
    if (effects.Slide == skLegato)
        list.Skip[std::size_t(string)] = 1;
    if (effects.Slide > skNone)
        GenerateSlide(queue, position, list, delay, time);
    else if (effects.Slide < skNone)
        GenerateSlideIn(queue, position, list, delay, time);
    if (effects.TrillFret >= 0)
        GenerateTrill(position, pitchOffset, beatWide, list, delay, time);
    if (effects.TremoloPicking > tpNone)
        GenerateTremoloPicking(position, pitchOffset, beatWide, list, delay, time);
}

} // namespace

bool EffectsOn()
{
    return Midi && Midi->Exporting ? Config->ExportEffects : Config->PlayEffects;
}

int DynamicVelocity(int dynamic)
{
    return 16 * std::clamp(dynamic, 1, 8) - 1;
}

int PlayedFret(const cPiste& track, int string, int fret)
{
    return track.Banjo5 && string == BanjoFifthString && fret > 0 ? fret - BanjoFifthStringOffset : fret;
}

int FretPitch(const cPiste& track, int string, int fret, int pitchOffset)
{
    return PlayedFret(track, string, fret) + track.Tuning[std::size_t(string)] + track.Capo + pitchOffset;
}

void AddNoteWithDouble(cBasePile& list, uint8_t kind, int channel, const cPiste& track, int string, int pitch,
                       int velocity, double time)
{
    AddNote(list, kind, channel, pitch, velocity, time);
    if (!track.TwelveString || string < 3)
        return;
    if (kind == NoteOn)
        AddNote(list, kind, channel, pitch + 12, RoundEven(velocity * 0.8), time + DoubleDelay);
    else
        AddNote(list, kind, channel, pitch + 12, velocity, time);
}

double SoundingLength(const TScorePosition& position, TScorePosition& end, int& effect)
{
    return cPartition::SumTiedDuration(position, end, effect) +
           Midi->TripletFeelExtension(*position.Beat, *position.Note);
}

double LongestSounding(const TScorePosition& beatPosition)
{
    double longest = -1;
    for (cNote* note = beatPosition.Beat->FirstNote; note; note = note->Next) {
        if (note->Kind != nkNormal)
            continue;
        TScorePosition end;
        int effect = 0;
        const TScorePosition position = cPartition::MakePosition(beatPosition.Cell, beatPosition.Beat, note);
        longest = std::max(longest, SoundingLength(position, end, effect));
    }
    return longest < 0 ? beatPosition.Beat->Ticks : longest;
}

const cNote* NextPlayedNote(const TScorePosition& end)
{
    return end.Note && end.Note->Kind == nkNormal ? end.Note : nullptr;
}

double LegatoSlideExtension(const TScorePosition& end)
{
    const cNote* next = NextPlayedNote(end);
    if (!next)
        return 0;
    TScorePosition after;
    int effect = 0;
    double extension = cPartition::SumTiedDuration(end, after, effect);
    if (next->Effects && next->Effects->Slide == skLegato && NextPlayedNote(after)) {
        TScorePosition ignored;
        extension += cPartition::SumTiedDuration(after, ignored, effect);
    }
    return extension;
}

std::optional<int> NaturalHarmonicOffset(int fret)
{
    // The node's interval above the open string, heard from the fretted note.
    switch (fret) {
    case 4:
    case 9:
    case 16:
        return 28 - fret;
    case 5:
    case 24:
        return 24 - fret;
    case 7:
    case 19:
        return 19 - fret;
    case 12:
        return 0;
    default:
        return std::nullopt;
    }
}

int HarmonicOffset(const cNote& note)
{
    if (!note.Effects)
        return 0;
    switch (note.Effects->Harmonic) {
    case hkNatural:
        return NaturalHarmonicOffset(note.Fret).value_or(0);
    case hkArtificial5:
        return 19;
    case hkArtificial7:
        return 24;
    case hkArtificial12:
    case hkTapped:
    case hkPitch:
    case hkSemi:
        return 12;
    default:
        return 0;
    }
}

void GenerateNoteEvents(const TScorePosition& position, int pitchOffset, bool beatWide, cBasePile& list,
                        int delay, double strokeOffset, double time)
{
    const cNote& note = *position.Note;
    const std::size_t string = note.String;
    if (list.Skip[string]) { // the previous note slid into this one
        list.Skip[string] = 0;
        return;
    }
    const bool effectsOn = EffectsOn();
    const cEffets_Note* effects = note.Effects.get();
    const TSlideKind slide = effects ? static_cast<TSlideKind>(effects->Slide) : skNone;
    TScorePosition end;
    int effect = 0;
    double length = cPartition::SumTiedDuration(position, end, effect);
    if (effectsOn && slide == skLegato)
        length += LegatoSlideExtension(end);
    const double preRoll = effectsOn && slide < skNone ? SlideInPreRoll : 0;

    const cPiste& track = *position.Cell->Track;
    const int channel = effect || beatWide ? track.EffectChannel : track.Channel;
    const int pitch = FretPitch(track, int(string), note.Fret, pitchOffset);
    int velocity = DynamicVelocity(note.Dynamic);
    if (list.Legato[string]) {
        velocity = RoundEven(velocity * 0.9);
        list.Legato[string] = 0;
    }
    if (effects && effects->PalmMute)
        velocity = RoundEven(velocity * 0.9);
    if (effects && effects->Harmonic == hkSemi)
        velocity = RoundEven(velocity * (pitchOffset == 0 ? 0.9 : 0.8));
    AddNoteWithDouble(list, NoteOn, channel, track, int(string), pitch, velocity, delay + time - preRoll);

    // Every string of a stroke ends together.
    double off = time + length + Midi->TripletFeelExtension(*position.Beat, note) - strokeOffset;
    if (effects && (effects->Staccato || effects->PalmMute))
        off = std::min(off, delay + time + ShortNoteTicks);
    // Room for the pre-roll of a slide into the next note.
    if (effectsOn && end.Note && end.Note->Effects && end.Note->Effects->Slide < skNone &&
        DirectlyFollows(end, position))
        off = std::max(0.0, off - SlideInPreRoll);
    if (note.Ticks < 240 && delay > 0)
        off += delay;
    AddNoteWithDouble(list, NoteOff, channel, track, int(string), pitch, NoteOffVelocity, off);
}

void GenerateDeadNote(const TScorePosition& position, int pitchOffset, cBasePile& list, int delay,
                      double time)
{
    const cNote& note = *position.Note;
    const cPiste& track = *position.Cell->Track;
    const int open = track.Tuning[note.String];
    // Another string of the beat that already plays this open pitch covers the click.
    for (const cNote* other = position.Beat->FirstNote; other; other = other->Next)
        if (other != &note && other->Kind == nkNormal && track.Tuning[other->String] + other->Fret == open)
            return;
    const int pitch = open + track.Capo + pitchOffset;
    AddNote(list, NoteOn, track.Channel, pitch, DynamicVelocity(note.Dynamic), delay + time);
    AddNote(list, NoteOff, track.Channel, pitch, NoteOffVelocity, delay + time + DeadNoteTicks);
}

void GenerateGraceNote(const TScorePosition& position, int pitchOffset, cBasePile& list, int delay,
                       double time)
{
    const cNote& note = *position.Note;
    const cEffet_Appogiature& grace = *note.Effects->GraceNote;
    const cPiste& track = *position.Cell->Track;
    const int lead = grace.Duration == gdSixtyFourth    ? 30
                     : grace.Duration == gdThirtySecond ? 60
                     : grace.Duration == gdSixteenth    ? 120
                                                        : 0;
    const int fret = std::max<int>(grace.Fret, 0);
    const double on = delay + time - lead;
    double off = PlayedFret(track, note.String, fret) < 0 ? on + DeadNoteTicks : delay + time - 1;
    // Without a lead time the grace note would end before it starts and hang on.
    if (off <= on)
        off = on + DeadNoteTicks;
    const int pitch = FretPitch(track, note.String, fret, pitchOffset);
    AddNote(list, NoteOn, track.Channel, pitch, DynamicVelocity(grace.Dynamic), on);
    AddNote(list, NoteOff, track.Channel, pitch, NoteOffVelocity, off);
}

void GenerateBeatEvents(cPile& queue, cAccord& beat, bool mixOnly, cBasePile& list, double time,
                        cMesurePiste& cell)
{
    // A legato slide of the previous beat left the wheel away from the centre.
    queue.BeatBendOffset = list.PendingBend;
    list.PendingBend = 0;
    const int delay = Midi->TripletFeelDelay(beat);
    if (beat.MixEvent())
        GenerateMixEvents(queue, *beat.MixEvent(), mixOnly, delay, list, time);
    if (mixOnly)
        return;

    const bool effectsOn = EffectsOn();
    const cPiste& track = *cell.Track;
    double strokeStep = 0;
    bool down = false;
    bool beatWide = false;
    if (const cEffets_Accord* effects = beat.Effects().get()) {
        const TScorePosition beatPosition{&cell, &beat, nullptr};
        if (effects->FadeIn && effectsOn)
            GenerateMixChange(delay, false, 0.75 * beat.Ticks / 480, list.Levels[0], 0, mkVolume, list, time);
        strokeStep = StrokeStep(*effects, beat, track);
        down = effects->StrokeDown > 0;
        if (effectsOn && effects->TremoloBar && !beat.HasBendSlideOrVibrato()) {
            beatWide = true;
            GenerateTremoloBar(queue, beatPosition, list, delay, time);
        }
        if (effectsOn && effects->WideVibrato) {
            beatWide = true;
            GenerateVibrato(queue, beatPosition, true, list, delay, time);
        }
    }
    if (beat.Status != btNotes)
        return;

    const int strings = std::min(int{beat.NoteCount}, MaxStrings);
    double noteTime = time;
    for (int k = 0; k < strings; ++k) {
        cNote* note = beat.Strings[std::size_t(down ? strings - k : k + 1)];
        if (!note)
            continue;
        const TScorePosition position = cPartition::MakePosition(&cell, &beat, note);
        const int offset = HarmonicOffset(*note);
        if (note->Kind <= nkTied) {
            if (note->Kind == nkNormal) {
                const bool slidInto = list.Skip[note->String];
                GenerateNoteEvents(position, offset, beatWide, list, delay, noteTime - time, noteTime);
                // A semi harmonic also sounds its fundamental, unless the note was slid into.
                if (note->Effects && note->Effects->Harmonic == hkSemi && !slidInto)
                    GenerateNoteEvents(position, 0, beatWide, list, delay, noteTime - time, noteTime);
            }
            if (note->Effects)
                GenerateNoteEffects(queue, position, offset, beatWide, list, delay, noteTime);
        } else if (note->Kind == nkDead) {
            GenerateDeadNote(position, offset, list, delay, noteTime);
        }
        if (note->Kind == nkNormal || note->Kind == nkDead)
            noteTime += strokeStep;
    }
}

void cMidi::PlayPreview(cPartition* score, cPiste& track, const std::function<void(cPile&, cBasePile&)>& fill,
                        int port)
{
    if (port == 0)
        port = track.Port;
    if (port < 1 || port > MidiPortCount)
        return;
    PreparePlayback(score, true);
    cPile& queue = *Piles[std::size_t(port)];
    queue.BuildTrackLists(port, true);
    cBasePile* list = queue.First;
    if (!list)
        return;
    // The port's first list, taken over by the track so that a mix change reaches its channels.
    list->Track = &track;
    list->LoadLevels(*score);
    fill(queue, *list);
    queue.MergeTrackQueues(nullptr);
    StartSync(Clock);
    queue.SendAllEvents();
    Playing = 0;
}

void cMidi::PlayBeat(cPartition* score)
{
    cAccord* beat = score->CursorBeat;
    cMesurePiste* cell = score->CursorCell;
    if (!Config->JouerPendantSaisie || !beat || !cell)
        return;
    // Room for what sounds before the beat.
    double preRoll = 0;
    for (const cNote* note = beat->FirstNote; note; note = note->Next)
        if (note->Effects && (note->Effects->GraceNote || note->Effects->Slide < skNone))
            preRoll = SlideInPreRoll;
    PlayPreview(score, *cell->Track, [&](cPile& queue, cBasePile& list) {
        GenerateBeatEvents(queue, *beat, false, list, preRoll, *cell);
    });
}

void cMidi::PlayChord(cPartition* score, const std::array<int32_t, MaxStrings + 1>& frets)
{
    cMesurePiste* cell = score->CursorCell;
    if (!cell)
        return;
    cPiste& track = *cell->Track;
    // The pitches in the order they sound, lowest string first. A string whose pitch lies beyond
    // MIDI's range is left out as if it were not played, so that the others keep their steady
    // quarter-note spacing instead of leaving a silent gap.
    std::vector<int> pitches;
    for (int string = MaxStrings; string >= 1; --string) {
        const int fret = frets[std::size_t(string)];
        if (fret < 0)
            continue;
        // A banjo's short fifth string begins at the fifth fret: a fret below that would sound under
        // the open string, so it is taken an octave up.
        const int octave = PlayedFret(track, string, fret) < 0 ? 12 : 0;
        const int pitch = FretPitch(track, string, fret, octave);
        if (pitch >= 0 && pitch <= 127)
            pitches.push_back(pitch);
    }
    PlayPhrase(score, track, pitches, 0, PhraseNoteTicks);
}

void cMidi::PlayScale(cPartition* score, const std::vector<int>& notes)
{
    cMesurePiste* cell = score->CursorCell;
    if (!cell)
        return;
    PlayPhrase(score, *cell->Track, notes, ScaleTempo, PhraseNoteTicks);
}

void cMidi::PlayNotes(cPartition* score, const std::vector<int>& pitches)
{
    if (const cMesurePiste* cell = score->CursorCell)
        PlayPhrase(score, *cell->Track, pitches, 0, PhraseNoteTicks);
}

void cMidi::PlayDrum(cPartition* score, cPiste& track, int note)
{
    // The set-up takes its tempo from the score, which gets its own back once the note is handed over.
    const int tempo = score->Tempo;
    score->Tempo = DrumTempo;
    PlayPhrase(score, track, {note}, 0, DrumNoteTicks);
    score->Tempo = tempo;
}

void cMidi::PlaySample(cPartition* score)
{
    cMesurePiste* cell = score->CursorCell;
    if (!cell)
        return;
    cPiste& track = *cell->Track;
    std::vector<int> pitches;
    for (int string = track.StringCount; string >= 1; --string) {
        // A capo on a high tuning may reach past 127, which no note number holds.
        const int pitch = track.Tuning[std::size_t(string)] + track.Capo;
        if (pitch <= 127)
            pitches.push_back(pitch);
    }
    PlayPhrase(score, track, pitches, SampleTempo, PhraseNoteTicks, 1);
}

void cMidi::PlayPhrase(cPartition* score, cPiste& track, const std::vector<int>& pitches, int tempo,
                       double ringTicks, int port)
{
    if (pitches.empty())
        return;
    PlayPreview(
        score, track,
        [&](cPile&, cBasePile& list) {
            if (tempo > 0)
                SetPlaybackTempo(tempo);
            double time = 0;
            for (const int pitch : pitches) {
                list.AddEvent(ChannelStatus(NoteOn, track.Channel), uint8_t(pitch), PhraseVelocity, 0, time);
                list.AddEvent(ChannelStatus(NoteOff, track.Channel), uint8_t(pitch), PhraseNoteOffVelocity, 0,
                              time + ringTicks);
                time += PhraseStep;
            }
        },
        port);
}
