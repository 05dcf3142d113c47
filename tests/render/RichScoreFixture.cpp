/*
 * Builds one dense score in memory for the tests that derive from the fixture. BuildRichScore
 * first makes the tracks and bars exist, then gives the tracks their tunings and the bars their
 * metres, and only then fills the cells bar by bar, because the beat counts come from the bar
 * lengths. The fillers share a scheme: FillWith lays out empty beats, and a walk over them with a
 * counter picks strings, frets and effects by remainder, so the result is the same on each run.
 */
#include "RichScoreFixture.h"

#include "score/uMesure.h"
#include "score/uMesurePiste.h"
#include "score/uPiste.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int TicksOfWhole = 4 * TicksPerQuarter;

// The bars' metres: 4/4 but for a 7/8 bar, three of 12/8 and four of 3/4.
struct Metre
{
    int Numerator;
    int Denominator;
};
// Each metre here is a whole number of eighths (8, 7, 12 or 6), which the eighth-note fallback in
// FillWith relies on to end its recursion.
Metre MetreOf(int bar)
{
    if (bar == 9)
        return {7, 8};
    if (bar >= 10 && bar <= 12)
        return {12, 8};
    if (bar >= 13 && bar <= 16)
        return {3, 4};
    return {4, 4};
}

// Long syllables on sixteenths, the two lines sung together; a bar's last one is short.
const std::array<const char*, 8> FirstLine{"counterrevolutionary",
                                           "internationalisation",
                                           "Extraordinarily",
                                           "somewhat",
                                           "longer",
                                           "Thunderstruck",
                                           "lightning-",
                                           "won-"};
// Both lines are indexed by beat number modulo 8, so a change of length needs a change there too.
// A 3/4 bar of 12 sixteenths sings words 1 to 8, then 1 to 4 again.
const std::array<const char*, 8> SecondLine{"plays", "the", "blues", "to-", "night", "and", "ever", "more"};

// Strings count from 1 in Frets, so the first value given is string 1. A fret of -1 marks a string
// that FillRhythm leaves silent.
ChordRecord Chord(const char* name, int baseFret, std::array<int, 7> frets)
{
    ChordRecord chord;
    chord.Name = name;
    chord.BaseFret = baseFret;
    for (std::size_t s = 0; s < frets.size(); ++s)
        chord.Frets[s + 1] = frets[s];
    return chord;
}

// Gives the beat a new mix event, replacing one it already had, and sets only the tempo in it.
void SetMixTempo(cAccord& beat, int tempo)
{
    beat.MixEvent() = std::make_unique<cTableMixEvent>();
    beat.MixEvent()->Tempo = tempo;
}

} // namespace

void RichScoreFixture::BuildRichScore()
{
    // Tracks and bars must exist before the two set-up calls, which dereference them by index.
    AddTracks(4);
    GrowTo(RichBars);
    SetUpTracks();
    SetUpBars();
    for (int bar = 1; bar <= RichBars; ++bar) {
        FillLead(bar);
        FillRhythm(bar);
        FillBass(bar);
        FillSevenString(bar);
        FillDrums(bar);
    }
    // Comes after all the fills, so that each beat already has its notes when its duration is
    // propagated.
    for (cPiste* track = Score().FirstTrack; track; track = track->Next)
        for (cMesurePiste* cell = track->FirstCell; cell; cell = cell->NextInTrack)
            for (cAccord* beat = cell->FirstBeat; beat; beat = beat->Next)
                beat->PropagateDuration();
    PutCursor(1, Lead);
}

void RichScoreFixture::SetUpTracks()
{
    struct TrackSpec
    {
        const char* Name;
        int Strings;
        std::array<int, 7> Tuning;
    };
    // The order must follow the track constants Lead to Drums, since track t takes entry t - 1.
    // Strings a track does not have are tuned to 0.
    const TrackSpec specs[] = {
        {"Lead", 6, {64, 59, 55, 50, 45, 40, 0}}, {"Rhythm", 6, {64, 59, 55, 50, 45, 40, 0}},
        {"Bass", 4, {43, 38, 33, 28, 0, 0, 0}},   {"Seven", 7, {64, 59, 55, 50, 45, 40, 35}},
        {"Drums", 6, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (int t = 1; t <= 5; ++t) {
        cPiste& track = *Score().Tracks[static_cast<std::size_t>(t)];
        const TrackSpec& spec = specs[t - 1];
        track.Name = spec.Name;
        // Two channels a track, as new tracks get them; the drums take the percussion channel.
        track.Channel = 2 * t - 1;
        track.EffectChannel = 2 * t;
        track.StringCount = spec.Strings;
        for (std::size_t s = 0; s < spec.Tuning.size(); ++s)
            track.Tuning[s + 1] = spec.Tuning[s];
    }
    // Must follow the loop, which has just given track 5 channels 9 and 10 like an ordinary track.
    cPiste& drums = *Score().Tracks[Drums];
    drums.Drum = 1;
    drums.Channel = PercussionChannel;
    drums.EffectChannel = PercussionChannel;
    drums.FretCount = 87;
}

void RichScoreFixture::SetUpBars()
{
    for (int n = 1; n <= RichBars; ++n) {
        cMesure& bar = *Score().Bars[static_cast<std::size_t>(n)];
        const Metre metre = MetreOf(n);
        bar.Numerator = static_cast<uint8_t>(metre.Numerator);
        bar.Denominator = static_cast<uint8_t>(metre.Denominator);
        bar.Key = n >= 13 && n <= 16 ? 7 : 6;
        // Needs the metre set just above; FillWith later reads the resulting Length to count
        // beats.
        bar.ComputeLength();
    }
    const auto bar = [this](int n) -> cMesure& { return *Score().Bars[static_cast<std::size_t>(n)]; };
    // Bars 3 to 4 and 13 to 14 are plain repeats. From 17 on, the endings 1 and 2 each close with
    // a repeat, while ending 3 in bar 20 has none and lets the score run on.
    bar(3).RepeatStart = 1;
    bar(4).RepeatEnd = 2;
    bar(13).RepeatStart = 1;
    bar(14).RepeatEnd = 12;
    bar(17).RepeatStart = 1;
    bar(18).AlternateEnding = 1;
    bar(18).RepeatEnd = 3;
    bar(19).AlternateEnding = 2;
    bar(19).RepeatEnd = 3;
    bar(20).AlternateEnding = 3;
    Score().SetBarMarker(&bar(1), "Intro", 0xFF0000);
    Score().SetBarMarker(&bar(9), "Verse", 0x00FF00);
    Score().SetBarMarker(&bar(17), "Chorus (the long one)", 0x0000FF);
}

void RichScoreFixture::FillWith(int bar, int track, int code)
{
    const double length = Score().Bars[static_cast<std::size_t>(bar)]->Length;
    // Code 0 is a quarter and each step up halves it: a sixteenth, code 2, is the whole shifted by
    // 4, so 16 of them fill a 4/4 bar.
    const int ticks = TicksOfWhole >> (code + 2);
    const int count = static_cast<int>(length) / ticks;
    // Whole-number division drops a remainder, which this check catches. Quarters in the 7/8 bar
    // give 3, and 3 quarters fall short of 3.5, so the bar gets 7 eighths instead.
    if (count * ticks != static_cast<int>(length)) {
        FillWith(bar, track, dcEighth);
        return;
    }
    SetBeats(Score().CellAt(bar, track),
             std::vector<BeatSpec>(static_cast<std::size_t>(count), BeatSpec{code}));
}

void RichScoreFixture::FillLead(int n)
{
    cMesurePiste* cell = Score().CellAt(n, Lead);
    const Metre metre = MetreOf(n);
    // Bars of 4/4 cycle through the four patterns by number; the 7/8 and 12/8 bars take the trills
    // and bends, the 3/4 bars the two lyric lines.
    const int pattern = metre.Numerator == 4 ? n % 4 : metre.Denominator == 8 ? 1 : 0;
    if (pattern == 3) {
        // Triplet eighths, a quarter, quintuplet sixteenths and a quarter.
        std::vector<BeatSpec> beats(3, BeatSpec{dcEighth, tuTriplet});
        // Each group lasts one quarter, so the ten beats add up to a 4/4 bar, the only metre that
        // reaches this pattern.
        beats.push_back({dcQuarter});
        beats.insert(beats.end(), 5, BeatSpec{dcSixteenth, tuQuintuplet});
        beats.push_back({dcQuarter});
        SetBeats(cell, beats);
    } else {
        // Sixteenths go to the lyric bars and to the 4/4 bars of pattern 1; bars in 7/8 and 12/8
        // keep eighths, 7 and 12 of them.
        FillWith(n, Lead, pattern == 0 || (pattern == 1 && metre.Numerator == 4) ? dcSixteenth : dcEighth);
    }
    int i = 0;
    for (cAccord* beat = cell->FirstBeat; beat; beat = beat->Next, ++i) {
        // Strings 1 to 3 and frets 12 to 15 cycle separately, so a pairing returns only after 12
        // beats.
        cNote* note = Play(*beat, 1 + i % 3, 12 + i % 4);
        cEffets_Note& effects = NoteEffects(*note);
        switch (pattern) {
        case 0: // two lyric lines of long syllables
            beat->SetLyric(1, FirstLine[static_cast<std::size_t>(i % 8)]);
            beat->SetLyric(2, SecondLine[static_cast<std::size_t>(i % 8)]);
            break;
        case 1: // trills such as 13(15), bends with their labels, vibrato and pull-offs
            if (i % 3 == 0)
                effects.TrillFret = 15;
            // Here i is 1, 4, 7 and so on, so i % 6 is 1 or 4 and the value is 100 or 175, with
            // the release on odd beats.
            if (i % 3 == 1) {
                effects.Bend = std::make_unique<cEffet_Bend>();
                effects.Bend->Type = static_cast<uint8_t>(i % 2 ? cvBendRelease : cvBend);
                effects.Bend->Value = 25 * (3 + i % 6);
            }
            if (i % 3 == 2) {
                effects.Vibrato = 1;
                effects.HammerOn = 1;
            }
            break;
        case 2: // grace notes, palm mutes and a legato slide
            if (i % 2 == 0) {
                effects.GraceNote = std::make_unique<cEffet_Appogiature>();
                effects.GraceNote->Fret = static_cast<int8_t>(note->Fret + 2);
            }
            effects.PalmMute = 1;
            if (i == 3)
                effects.Slide = skLegato;
            break;
        default: // tuplets with words on the first line only
            beat->SetLyric(1, FirstLine[static_cast<std::size_t>(i % 8)]);
            break;
        }
    }
    // The inner choice names bars 9, 17 and 23, which leaves 120 for bar 1.
    if (n == 1 || n == 9 || n == 17 || n == 23)
        SetMixTempo(*cell->FirstBeat, n == 9 ? 96 : n == 17 ? 140 : n == 23 ? 100 : 120);
}

void RichScoreFixture::FillRhythm(int n)
{
    FillWith(n, Rhythm, dcQuarter);
    static const ChordRecord chords[] = {Chord("E", 1, {0, 0, 1, 2, 2, 0, -1}),
                                         Chord("A7sus4", 5, {5, 8, 5, 7, 5, -1, -1}),
                                         Chord("F#m7(b5)", 9, {-1, 10, 9, 10, 9, -1, -1})};
    int i = 0;
    for (cAccord* beat = Score().CellAt(n, Rhythm)->FirstBeat; beat; beat = beat->Next, ++i) {
        // Adding the bar number shifts the cycle, so neighbouring bars open on different chords:
        // bar 1 on entry 1, bar 2 on entry 2, bar 3 on entry 0.
        const ChordRecord& chord = chords[static_cast<std::size_t>((n + i) % 3)];
        for (int s = 1; s <= 6; ++s)
            if (chord.Frets[static_cast<std::size_t>(s)] >= 0)
                Play(*beat, s, chord.Frets[static_cast<std::size_t>(s)]);
        if (i % 2 == 0) {
            beat->Diagram() = std::make_unique<cDiagramme>();
            beat->Diagram()->Chord = chord;
        }
        if (i == 0)
            beat->Text() = std::make_unique<cTexte>(cTexte{n % 2 ? "let ring" : "a tempo, rit."});
    }
    // The chords are the same for each bar, so the score's table is filled once.
    if (n == 1)
        ChordTable.assign(std::begin(chords), std::end(chords));
}

void RichScoreFixture::FillBass(int n)
{
    FillWith(n, Bass, n % 2 ? dcEighth : dcQuarter);
    int i = 0;
    // Alternates string 3 open with string 4 at fret 2.
    for (cAccord* beat = Score().CellAt(n, Bass)->FirstBeat; beat; beat = beat->Next, ++i)
        Play(*beat, 3 + i % 2, i % 2 ? 2 : 0);
}

void RichScoreFixture::FillSevenString(int n)
{
    FillWith(n, SevenString, dcEighth);
    int i = 0;
    for (cAccord* beat = Score().CellAt(n, SevenString)->FirstBeat; beat; beat = beat->Next, ++i) {
        Play(*beat, 7, i % 3);
        // Every fourth beat gets a second note, on string 6, and only that one is palm-muted.
        if (i % 4 == 0)
            NoteEffects(*Play(*beat, 6, 2)).PalmMute = 1;
    }
}

void RichScoreFixture::FillDrums(int n)
{
    FillWith(n, Drums, dcEighth);
    // General MIDI percussion numbers, passed to Play where the other tracks pass a fret.
    constexpr int HiHat = 42;
    constexpr int Snare = 38;
    constexpr int Kick = 36;
    int i = 0;
    for (cAccord* beat = Score().CellAt(n, Drums)->FirstBeat; beat; beat = beat->Next, ++i) {
        Play(*beat, 1, HiHat);
        // The snare falls on eighths 2 and 6 counted from 0, the second and fourth quarters of a
        // 4/4 bar; the kick takes the others, on a string of its own.
        Play(*beat, i % 4 == 2 ? 3 : 5, i % 4 == 2 ? Snare : Kick);
    }
}
