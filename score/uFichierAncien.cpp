/*
 * Fills a score from the byte stream of the oldest layouts in one forward pass: header, tunings,
 * bar count, track settings, then the bars with their beats and notes inline, and from version 104
 * on a chord table. The fields carry no tags, so a value read too early, too late or at the wrong
 * width shifts everything after it. The grid of tracks, bars and cells is built before the first
 * beat is read, because beats are filled in place and ties look back into the previous cell of the
 * track. Limits are checked as values arrive, and tracks without notes are dropped at the very
 * end.
 */
#include "score/uFichierAncien.h"

#include "score/uFichierDiagramme.h"
#include "score/uFichierFST.h"
#include "score/uFluxBinaire.h"
#include "score/uPartition.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The versions at which the layout grows.
constexpr int TripletFeelVersion = 101;
constexpr int EightTracksVersion = 103;  // also the key signature
constexpr int CharacterRunVersion = 104; // texts and chord names as runs; the chord table
constexpr int FlagsBVersion = 220;       // strokes, mix changes, grace notes and dynamics

constexpr int EightTracks = 8;
// Counted from 1: the last entry of TrackChannels, the one with channels 10 and 10.
constexpr int DrumTrack = 8;
constexpr std::size_t HeaderCapacity = 255;
constexpr std::size_t OldTrackNameCapacity = 40;
constexpr std::size_t OldTextCapacity = 40;
constexpr int OldMaxKey = 7;
// Fret bytes with a meaning of their own: 100 makes a dead note, 255 leaves the note slot without
// a kind although its effect may still follow.
constexpr int DeadFret = 100;
constexpr int EmptyFret = 255;
// Colours hold red in the low byte, then green, then blue: 65535 is 0x00FFFF, red plus green, and
// 16711680 is 0xFF0000, blue alone.
constexpr int Yellow = 65535;
constexpr int Blue = 16711680;
constexpr int Red = 255;

// Channel and effect channel of each of the eight tracks; the drums share channel 10.
constexpr std::array<std::pair<int, int>, EightTracks> TrackChannels = {
    {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {11, 12}, {13, 14}, {15, 16}, {10, 10}}};

// The smallest bar: its signature, skipped bytes and flags, and a beat count with its skipped bytes per
// track (a cell of no beat).
constexpr std::size_t BarHeadSize = 2 + 8 + 1;
// With eight tracks the smallest bar takes 11 + 8 * 12 = 107 bytes, so 1000 bytes left in the file
// allow at most 9 bars.
constexpr std::size_t CellHeadSize = 4 + 8;

// Moves past bytes the model does not keep; the view that Raw returns is ignored on purpose.
void Skip(TFileReader& file, std::size_t count)
{
    file.Raw(count);
}

// The mixer values of these files run eight times finer than the channel table's.
int Eighth(int32_t value)
{
    // nearbyint sends halves to the even neighbour in the default rounding mode: 100 (12.5) gives
    // 12 and 108 (13.5) gives 14.
    return static_cast<int>(std::nearbyint(value / 8.0));
}

// A real value in hundredths, as the curves store it; a value no curve can hold refuses the file.
int Hundredths(TFileReader& file)
{
    // The bytes are joined from the last to the first, so the little-endian order of the file
    // comes out right on any host. memcpy then turns the bits into a double without breaking the
    // aliasing rules.
    const std::string_view bytes = file.Raw(sizeof(double));
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) {
        bits = (bits << 8) | static_cast<uint8_t>(bytes[i]);
    }
    double value = 0;
    static_assert(sizeof value == sizeof bits);
    std::memcpy(&value, &bits, sizeof value);
    const double scaled = std::nearbyint(value * 100);
    // This stands before the cast, since casting a NaN, an infinity or a value beyond int is
    // undefined. A stored 1.5 gives 150, while 327.68 gives 32768 and is refused.
    Require(std::isfinite(scaled) && std::abs(scaled) <= std::numeric_limits<int16_t>::max());
    return static_cast<int>(scaled);
}

// The points must be given in rising position: AppendPoint links each one after the last and does
// the linking only, so the order here is the order of the list.
std::unique_ptr<cEffet_Bend> Curve(TCurveType type, int value,
                                   std::initializer_list<std::pair<int, int>> points)
{
    auto curve = std::make_unique<cEffet_Bend>();
    curve->Type = type;
    curve->Value = value;
    cEffet_Forme* last = nullptr;
    for (const auto& [position, height] : points) {
        last = curve->AppendPoint(last, position, height, 0);
    }
    return curve;
}

// ---- Score header and tracks ----

void ReadHeader(cPartition& score, int version, TFileReader& file)
{
    cInformations& info = *score.Informations;
    for (std::string* text : {&info.Title, &info.Author, &info.Instructions}) {
        *text = file.ByteCountedString(HeaderCapacity);
    }
    score.Tempo = file.Int32();
    Require(score.Tempo >= 1); // playback divides by it
    // Files below version 101 have no such field, and the short circuit keeps Int32 from being
    // called for them. A stored value other than 1 counts as off.
    info.TripletFeel = version >= TripletFeelVersion && file.Int32() == 1 ? 1 : 0;
    score.Key = version >= EightTracksVersion ? file.Int32() : 0;
    // ReadBar later narrows this key to int8_t for each bar, which the range check keeps lossless.
    Require(score.Key >= -OldMaxKey && score.Key <= OldMaxKey);
}

// The fixed tracks with their channels and tunings, in place of the one the new score started with.
void BuildTracks(cPartition& score, int trackCount, TFileReader& file)
{
    while (score.TrackCount < trackCount) {
        score.InsertTrackAfter(score.LastTrack());
    }
    // Runs after the growth so that it covers the added tracks, and before the loop so that the
    // values from the file are written last.
    score.InitAllTracks();
    int number = 0;
    for (cPiste* track = score.FirstTrack; track; track = track->Next) {
        const auto [channel, effectChannel] = TrackChannels[static_cast<std::size_t>(number++)];
        // number has already moved on in the channel lookup, so it counts from 1 here and the
        // eighth track matches. A one-track file gets no drum track.
        track->Drum = trackCount == EightTracks && number == DrumTrack ? 1 : 0;
        track->Port = 1;
        track->Channel = channel;
        track->EffectChannel = effectChannel;
        track->StringCount = file.Int32();
        // Checked before the count is used: it bounds the tuning slots here and the bit shifts in
        // ReadNotes.
        Require(track->StringCount >= 1 && track->StringCount <= MaxStrings);
        for (int s = 1; s <= MaxStrings; ++s) {
            // The file holds a tuning only for the strings the track has. With six strings six
            // values are read and the slots above get -1 without reading.
            track->Tuning[s] = s <= track->StringCount ? file.Int32() : -1;
        }
        if (track->Drum) {
            track->Colour = Blue;
        } else if (track->StringCount == 4 || track->StringCount == 5) {
            track->Colour = Yellow;
        } else {
            track->Colour = Red;
        }
    }
}

// The channel-table entries of both channels of a track.
template <class Change> void ChangeTrackChannels(cPartition& score, const cPiste& track, Change change)
{
    // Ports and channels count from 1, the table from 0. The drum track has the same channel
    // twice, so its entry is changed twice and the change must give the same result when repeated.
    for (int channel : {track.Channel, track.EffectChannel}) {
        change(
            score.Channels[static_cast<std::size_t>(track.Port - 1)][static_cast<std::size_t>(channel - 1)]);
    }
}

// Comes after the bar count in the stream and before the first bar. Below version 103 the one
// track has an instrument and nothing else here, so its other settings stay as they are.
void ReadTrackSettings(cPartition& score, int version, TFileReader& file)
{
    if (version < EightTracksVersion) {
        const int32_t instrument = file.Int32();
        ChangeTrackChannels(score, *score.FirstTrack,
                            [&](TChannelEntry& entry) { entry.Instrument = instrument; });
        return;
    }
    for (cPiste* track = score.FirstTrack; track; track = track->Next) {
        const int32_t instrument = file.Int32();
        track->FretCount = file.Int32();
        track->Name = file.ByteCountedString(OldTrackNameCapacity);
        track->TwelveString = Bit(file.Byte(), 3) ? 1 : 0;
        std::array<uint8_t, 4> mixer{}; // volume, pan, chorus, reverb
        for (uint8_t& value : mixer) {
            // A stored 1016 gives 127.
            value = static_cast<uint8_t>(Eighth(file.Int32()));
        }
        track->Capo = file.Int32();
        // Ten bytes of the track's entry are not kept but must be passed to reach the next track.
        Skip(file, 6 + 4);
        ChangeTrackChannels(score, *track, [&](TChannelEntry& entry) {
            entry.Instrument = instrument;
            entry.Volume = mixer[0];
            entry.Pan = mixer[1];
            entry.Chorus = mixer[2];
            entry.Reverb = mixer[3];
        });
    }
}

// ---- Beats ----

void ReadMixChange(cTableMixEvent& mix, TFileReader& file)
{
    // The mask tells which values follow, and they follow from bit 5 down to bit 0.
    const uint8_t mask = file.Byte();
    // The transitions of the model are in the order volume, pan, chorus, reverb, phaser, tremolo, tempo.
    if (Bit(mask, 5)) {
        mix.Tempo = file.Int32();
        Require(mix.Tempo >= 1); // playback divides by it
        mix.Transitions[6] = file.Byte();
    }
    // Listed in stored order, reverb first, with the index of each value in Transitions beside it.
    // A mask of 0x12 (bits 4 and 1) reads reverb and its transition, then volume and its
    // transition.
    const std::pair<int8_t*, int> mixer[] = {
        {&mix.Reverb, 3}, {&mix.Chorus, 2}, {&mix.Pan, 1}, {&mix.Volume, 0}};
    for (int bit = 4; const auto& [value, transition] : mixer) {
        // The bit counts down in the condition itself, so it also moves on past values that are
        // absent.
        if (Bit(mask, bit--)) {
            *value = static_cast<int8_t>(Eighth(file.Byte()));
            mix.Transitions[static_cast<std::size_t>(transition)] = file.Byte();
        }
    }
    // Unlike the values above, the instrument has no transition byte after it.
    if (Bit(mask, 0)) {
        mix.Instrument = file.SignedByte();
    }
}

void ReadStroke(cAccord& beat, TFileReader& file)
{
    // The note value the whole stroke takes, for the speeds 1 (slowest) to 6.
    constexpr std::array<uint8_t, 6> speedCodes = {32, 16, 8, 4, 2, 1};
    // Direction 1 is a down stroke; any other value counts as an up stroke.
    const uint8_t direction = file.Byte();
    const uint8_t code = file.Byte();
    const auto found = std::find(speedCodes.begin(), speedCodes.end(), code);
    Require(found != speedCodes.end());
    // The place in the table gives the speed: 32 at index 0 gives 1, and 4 at index 3 gives 4. The
    // check above has ruled out end().
    const auto speed = static_cast<uint8_t>(found - speedCodes.begin() + 1);
    cEffets_Accord& effects = BeatEffects(beat);
    (direction == 1 ? effects.StrokeDown : effects.StrokeUp) = speed;
}

void ReadBeatEffect(cAccord& beat, TFileReader& file)
{
    const uint8_t code = file.Byte();
    // Such a code means no effect and has no bytes after it, so the beat is left untouched.
    if (code < 1 || code > 9) {
        return;
    }
    cEffets_Accord& effects = BeatEffects(beat);
    switch (code) {
    case 1:
        // This flag and the two harmonic flags below speak for the whole beat. They live only
        // until ReadBeat has passed them to SummaryToNotes, and are then cleared.
        effects.VibratoSummary = 1;
        break;
    case 2:
        effects.WideVibrato = 1;
        break;
    case 3:
        // The only beat effect with data after its code, an eight-byte real.
        effects.TremoloBar = TremoloDip(Hundredths(file));
        break;
    case 4:
        effects.FadeIn = 1;
        break;
    case 5:
    case 6:
    case 7:
        // Codes 5, 6 and 7 give 1, 2 and 3.
        effects.TapSlapPop = code - 4;
        break;
    case 8:
        effects.NaturalHarmonic = 1;
        break;
    default:
        effects.ArtificialHarmonic = 1;
        break;
    }
}

void ReadNoteEffect(cNote& note, TFileReader& file)
{
    const uint8_t code = file.Byte();
    if (code < 1 || code > 7) {
        return;
    }
    cEffets_Note& effects = NoteEffects(note);
    // Codes 1 and 2 end in the same effect, and so do 3 and 4, so the model does not tell the
    // members of a pair apart.
    if (code <= 2) {
        effects.HammerOn = 1;
    } else if (code <= 4) {
        effects.Slide = skShift;
    } else if (code == 5) {
        const int value = Hundredths(file);
        // A stored 1.0 gives the value 100 and the points 0, 100, 100: a rise over the first half
        // of the note, then a hold.
        effects.Bend = Curve(cvBend, value, {{0, 0}, {30, value}, {60, value}});
    } else if (code == 6) {
        const int value = Hundredths(file);
        // The same value rises by position 15, holds to 30, is back at 0 by 45 and stays there.
        effects.Bend = Curve(cvBendRelease, value, {{0, 0}, {15, value}, {30, value}, {45, 0}, {60, 0}});
    } else {
        effects.LetRing = 1;
    }
}

// The notes of a beat that is neither a rest nor tied; gives the strings read as a strings byte of the
// current records (string s at bit 7 - s).
uint8_t ReadNotes(cAccord& beat, int stringCount, int version, TFileReader& file)
{
    // The masks come first, then the data string by string: fret, dynamic, effect, grace note.
    const uint8_t strings = file.Byte();
    const uint8_t effects = file.Byte();
    const uint8_t graces = version >= FlagsBVersion ? file.Byte() : 0;
    // String s is bit c - s: bits at c and above name no string of the track.
    Require(((strings | effects | graces) >> stringCount) == 0);
    uint8_t read = 0;
    for (int s = 1; s <= stringCount; ++s) {
        // On a six-string track string 1 is bit 5 in the file but bit 6 in the result; the two
        // agree only with seven strings.
        const int bit = stringCount - s;
        if (Bit(strings, bit)) {
            read |= static_cast<uint8_t>(1u << (7 - s));
            cNote& note = beat.NoteAt(s);
            const uint8_t fret = file.Byte();
            if (version >= FlagsBVersion) {
                // A dynamic out of range is pulled in, not refused: 0 gives 1 and 200 gives 8.
                note.Dynamic = std::clamp<uint8_t>(file.Byte(), 1, 8);
            }
            if (fret == DeadFret) {
                note.Kind = nkDead;
                note.Fret = -1;
            } else if (fret != EmptyFret) {
                note.Kind = nkNormal;
                note.Fret = static_cast<int8_t>(fret);
            }
            if (note.Kind != nkNone) {
                // ReadBeat has set the status to empty; it changes only for a string with a kind,
                // so fret 255 or a lone grace note leaves it.
                beat.Status = btNotes;
            }
            // Sits inside the note branch, so an effect bit on a string without a note bit reads
            // nothing.
            if (Bit(effects, bit)) {
                ReadNoteEffect(note, file);
            }
        }
        // Does not depend on the note bit: a string may have a grace note here without a note of
        // its own.
        if (Bit(graces, bit)) {
            auto grace = std::make_unique<cEffet_Appogiature>();
            const uint8_t fret = file.Byte();
            // A dead grace note becomes 255, which is -1 as int8_t.
            grace->Fret = static_cast<int8_t>(fret == DeadFret ? EmptyFret : fret);
            grace->Dynamic = file.Byte();
            grace->Duration = file.Byte();
            NoteEffects(beat.NoteAt(s)).GraceNote = std::move(grace);
        }
    }
    return read;
}

// A tied beat holds a tie on every string that sounds in the beat before it, across the bar line too.
void TieToPrevious(cAccord& beat, const cMesurePiste& cell)
{
    const cAccord* previous = beat.Previous;
    // The first beat of a cell looks at the last beat of the same track in the bar before. That
    // bar is complete by now, since bars are read in order.
    if (!previous && cell.PreviousInTrack) {
        previous = cell.PreviousInTrack->LastBeat();
    }
    if (previous) {
        for (const cNote* n = previous->FirstNote; n; n = n->Next) {
            // A tied note counts as sounding too, so ties chain over several beats. Strings beyond
            // the slots of this beat are passed over.
            if (n->Kind != nkNone && n->String <= beat.NoteCount) {
                beat.NoteAt(n->String).Kind = nkTied;
            }
        }
    }
    // Replaces the rest or empty status set by ReadBeat, even when no string was found to tie.
    beat.Status = btNotes;
}

// The optional blocks come in a fixed order that is not the order of their flag bits: mix change,
// stroke, tuplet, beat effect, chord, text, notes. Swapping two of them here would read one as the
// other.
void ReadBeat(cAccord& beat, const cMesurePiste& cell, int version, TFileReader& file)
{
    Skip(file, 4);
    beat.Duration = file.SignedByte();
    Require(ValidDurationCode(beat.Duration));
    const uint8_t flagsA = file.Byte();
    const uint8_t flagsB = version >= FlagsBVersion ? file.Byte() : 0;
    const bool rest = Bit(flagsA, 3);
    const bool tied = Bit(flagsA, 6);
    beat.Status = rest ? btRest : btEmpty;
    beat.Dotted = Bit(flagsA, 4) ? 1 : 0;
    if (Bit(flagsB, 1)) {
        beat.MixEvent() = std::make_unique<cTableMixEvent>();
        ReadMixChange(*beat.MixEvent(), file);
    }
    if (Bit(flagsB, 0)) {
        ReadStroke(beat, file);
    }
    beat.Tuplet = tuNone;
    if (Bit(flagsA, 5)) {
        beat.Tuplet = tuTriplet;
        // The byte is passed over unread, so whatever tuplet it names becomes a triplet.
        Skip(file, 1);
    }
    if (Bit(flagsA, 2)) {
        ReadBeatEffect(beat, file);
    }
    if (Bit(flagsA, 1)) {
        beat.Diagram() = std::make_unique<cDiagramme>();
        beat.Diagram()->Chord = ReadLegacyChord(version, file);
    }
    if (Bit(flagsA, 0)) {
        std::string text = version >= CharacterRunVersion ? file.CharacterRun(OldTextCapacity)
                                                          : file.ShortString(OldTextCapacity);
        if (!text.empty()) {
            beat.Text() = std::make_unique<cTexte>();
            beat.Text()->Text = std::move(text);
        }
    }
    uint8_t strings = 0;
    // Rests and tied beats have no string masks in the file, so calling ReadNotes for them would
    // eat the next beat.
    if (!rest && !tied) {
        strings = ReadNotes(beat, cell.Track->StringCount, version, file);
    }
    if (tied) {
        TieToPrevious(beat, cell);
    }
    if (beat.Effects()) {
        // Runs after the notes exist. The beat-wide flags are cleared afterwards, and only then
        // can DropEmptyEffects tell whether anything else is left.
        SummaryToNotes(*beat.Effects(), beat, strings);
        beat.Effects()->NaturalHarmonic = 0;
        beat.Effects()->ArtificialHarmonic = 0;
        beat.Effects()->VibratoSummary = 0;
        beat.DropEmptyEffects();
    }
    // These come last because the duration, dot and tuplet must be final.
    beat.ComputeTicks();
    beat.PropagateDuration();
}

// ---- Bars ----

void ReadBar(cMesure& bar, int headerKey, int version, TFileReader& file)
{
    // These layouts store no key per bar, so each bar takes the one from the header.
    bar.Key = static_cast<int8_t>(headerKey);
    bar.KeyMode = 0;
    bar.Numerator = file.Byte();
    bar.Denominator = file.Byte();
    Require(ValidTimeSignature(bar.Numerator, bar.Denominator));
    bar.ComputeLength();
    Skip(file, 8);
    // The counts of all the tracks come before the bar flags and the beats, so they have to be
    // held until then.
    std::array<int32_t, EightTracks> beatCounts{};
    for (cMesurePiste* cell = bar.FirstCell; cell; cell = cell->NextInBar) {
        int32_t& count = beatCounts[static_cast<std::size_t>(cell->Track->Number - 1)];
        count = file.Int32();
        Require(count >= 0 && count <= MaxIndexedBeats);
        Skip(file, 8);
    }
    const uint8_t flags = file.Byte();
    bar.RepeatStart = Bit(flags, 0) ? 1 : 0;
    // Bits 1 and 2 each announce one more byte, read in this order.
    bar.RepeatEnd = Bit(flags, 1) ? file.SignedByte() : 0;
    bar.AlternateEnding = Bit(flags, 2) ? file.SignedByte() : 0;
    for (cMesurePiste* cell = bar.FirstCell; cell; cell = cell->NextInBar) {
        const int strings = cell->Track->StringCount;
        cAccord* beat = cell->FirstBeat;
        // The cell already holds one empty beat, which takes the first record: a count of 3
        // inserts two more, and a count of 0 leaves the empty beat standing.
        for (int32_t i = 0; i < beatCounts[static_cast<std::size_t>(cell->Track->Number - 1)]; ++i) {
            if (i > 0) {
                beat = cell->InsertBeatAfter(beat);
                // Gives the inserted beat its note slots before ReadBeat fills them.
                cell->ResetBeat(beat, strings);
            }
            ReadBeat(*beat, *cell, version, file);
        }
        cell->UpdateCompleteness();
    }
}

void ReadLegacyChordTable(TFileReader& file, std::vector<ChordRecord>& chordTable)
{
    const int32_t count = file.Int32();
    // Bounds the table before it grows; a count of zero or less gives an empty one.
    Require(count <= MaxChordTable);
    for (int32_t i = 0; i < count; ++i) {
        chordTable.push_back(ReadLegacyTableChord(file));
    }
}

// Only the tracks that hold notes stay, and at least the first.
void DropEmptyTracks(cPartition& score)
{
    cPiste* track = score.FirstTrack->Next;
    while (track) {
        // Fetched before the track may be deleted, after which its link can no longer be followed.
        cPiste* next = track->Next;
        if (track->IsEmpty()) {
            score.DeleteTrack(track);
        }
        track = next;
    }
    // The first track is judged last, when it is known whether another one is left. If all are
    // empty, the count is 1 here and it stays.
    if (score.TrackCount > 1 && score.FirstTrack->IsEmpty()) {
        score.DeleteTrack(score.FirstTrack);
    }
}

} // namespace

void ReadLegacyScore(cPartition& score, int version, TFileReader& file, std::vector<ChordRecord>& chordTable)
{
    // Done for every version, so that a file without a table does not keep the chords of an
    // earlier one.
    chordTable.clear();
    ReadHeader(score, version, file);
    const int trackCount = version >= EightTracksVersion ? EightTracks : 1;
    BuildTracks(score, trackCount, file);

    const int32_t bars = file.Int32();
    Require(bars >= 1 && bars <= MaxBars);
    // The grid is grown before its bars are read, so a small file must not make a huge one.
    Require(file.Remaining() / (BarHeadSize + CellHeadSize * static_cast<std::size_t>(trackCount)) >=
            static_cast<std::size_t>(bars));
    score.BulkLoad = 1;
    while (score.BarCount < bars) {
        // Inserting after the first bar each time is enough, because the bars are still blank and
        // their order does not matter yet.
        score.InsertBarAfter(score.FirstBar);
    }
    // Every bar, the first too, gets one empty beat with a note slot for each string just read.
    score.InitAllBars();
    score.BulkLoad = 0;
    // Both tables are rebuilt once after the bulk growth, before anything is read into the grid.
    score.RebuildBarTable();
    score.RebuildTrackTable();

    ReadTrackSettings(score, version, file);
    for (cMesure* bar = score.FirstBar; bar; bar = bar->Next) {
        ReadBar(*bar, score.Key, version, file);
    }
    if (version >= CharacterRunVersion) {
        ReadLegacyChordTable(file, chordTable);
    }
    // Must wait until the bars are read: the file has data for the fixed set of tracks, and only
    // the notes show which are empty.
    DropEmptyTracks(score);
}
