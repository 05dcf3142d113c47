#include "score/uFichierFST.h"

#include "platform/os/Codec1252.h"
#include "platform/os/FileBytes.h"
#include "platform/os/MemoryRoom.h"
#include "platform/os/Paths.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "render/uAffichage.h"
#include "score/Variables.h"
#include "score/uFichierAncien.h"
#include "score/uFichierDiagramme.h"
#include "score/uFluxBinaire.h"
#include "score/uHourglass.h"
#include "score/uMemoire.h"
#include "score/uPartition.h"
#include "score/uSnapshot.h"
#include "score/uUndoRedo.h"
#include "shell/DlgMyMsg.h"
#include "shell/WriteFailure.h"
#include "shell/uConfig.h"
#include "shell/uRoutines.h"
#include "shell/uTraduction.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <utility>

thread_local int FileVersion = Version406;

namespace {

constexpr std::size_t VersionBlockSize = 31;
constexpr std::size_t InformationCapacity = 255;
constexpr std::size_t MarkerCapacity = 100;
constexpr std::size_t TextCapacity = 50;
constexpr std::size_t TrackNameCapacity = 40;
constexpr std::size_t TrackNameField = 41;
constexpr std::size_t BarHeaderMinSize = 1;
constexpr std::size_t TrackRecordSize = 1 + 41 + 4 + 7 * 4 + 6 * 4;
constexpr std::size_t CellMinSize = 4;
// The room a score must leave once it is read and its first undo state taken: laying it out and
// painting the window need memory too, and the toolkit cannot survive running out of it.
constexpr std::size_t WorkingRoomBytes = std::size_t(256) << 20;
constexpr int MaxKey = 7;
constexpr int LastCurvePosition = 60; // the curve dialogs' width
constexpr int MaxCurvePoints = LastCurvePosition + 1;
// Larger than any score the grid can hold with realistic content; a bigger file is not read.
constexpr std::size_t MaxScoreFileBytes = std::size_t(256) << 20;

constexpr std::string_view Header300 = "FICHIER FRETSCRIPT v3.00";
constexpr std::string_view Header406 = "FICHIER FRETSCRIPT v4.06";
constexpr std::string_view ClipboardHeader = "CLIPBOARD FRETSCRIPT 4.1.0";
// The refusal of a score file too large for the memory left; its text names the file.
constexpr const char* OutOfMemoryKey = "Fichier-MemoireInsuffisante";
// A save that found no memory to build the file's bytes in; its text names the file.
constexpr const char* SaveOutOfMemoryKey = "Fichier-MemoireInsuffisanteEnreg";
// The room a save asks for before it starts: the file's bytes are built whole in memory, a few
// megabytes for most scores, some tens for the largest grid; a save that needs more and finds no
// more is told all the same.
constexpr std::size_t SavingRoomBytes = std::size_t(32) << 20;
// The room saving a score read from a file of this size takes: its bytes and the backup's, each
// built whole in a buffer that doubles as it grows.
constexpr std::size_t SavingRoomOf(std::size_t fileBytes)
{
    return std::max(SavingRoomBytes, 4 * fileBytes);
}

// The one rule of the room an open takes, from the command line and from the File menu alike: besides
// the beats it is yet to make, a score read from a file of this size must leave room to work in and to
// be saved again (a score that opens but cannot be saved would hold the user's next edits hostage), and
// the room promised to what the program will still take: opened before the synthesizer's sound font is
// in, it leaves the room the font will take, as one opened once the font is in finds that room taken.
bool RoomToKeepOpenedScore(std::size_t fileBytes, std::size_t beatsBytes)
{
    return RoomFor(WorkingRoomBytes + SavingRoomOf(fileBytes) + PromisedRoom() + beatsBytes);
}

struct TVersionRow
{
    std::string_view Text;
    int Version;
};

constexpr TVersionRow VersionTable[] = {
    {"FICHIER FRETSCRIPTE v1", 100},    {"FICHIER FRETSCRIPTE v1.01", 101},
    {"FICHIER FRETSCRIPTE v1.02", 102}, {"FICHIER FRETSCRIPTE v1.03", 103},
    {"FICHIER FRETSCRIPTE v1.04", 104}, {"FICHIER FRETSCRIPT v2.20", 220},
    {"FICHIER FRETSCRIPT v2.21", 221},  {"FICHIER FRETSCRIPT v3.00", 300},
    {"FICHIER FRETSCRIPT v4.00", 400},  {"FICHIER FRETSCRIPT v4.06", 406},
    {"FICHIER FRETSCRIPT L4.06", 406},
};

uint8_t Flag(bool condition, int bit)
{
    return condition ? static_cast<uint8_t>(1u << bit) : 0;
}

bool Since400()
{
    return FileVersion >= Version400;
}

void WriteVersionBlock(std::string_view text, TFileWriter& file)
{
    file.Byte(static_cast<uint8_t>(text.size()));
    file.Raw(text);
    file.Filler(VersionBlockSize - 1 - text.size());
}

// ---- Information block ----

void WriteToFile(const cInformations& info, TFileWriter& file)
{
    for (const std::string* text : {&info.Title, &info.SubTitle, &info.Artist, &info.Album, &info.Author,
                                    &info.Copyright, &info.Tab, &info.Instructions}) {
        file.CountedString(*text, InformationCapacity);
    }
    file.Int32(static_cast<int32_t>(info.Notice.size()));
    for (const std::string& line : info.Notice) {
        file.CountedString(line, InformationCapacity);
    }
    file.Byte(info.TripletFeel == 1 ? 1 : 0);
    if (Since400()) {
        file.Int32(info.LyricsTrack);
        for (const cInformations::TLyricLine& line : info.Lyrics) {
            file.Int32(line.StartBar);
            file.Text(line.Text);
        }
    }
}

void ReadFromFile(cInformations& info, TFileReader& file)
{
    for (std::string* text : {&info.Title, &info.SubTitle, &info.Artist, &info.Album, &info.Author,
                              &info.Copyright, &info.Tab, &info.Instructions}) {
        *text = file.CountedString(InformationCapacity);
    }
    // Every line takes at least its i32 size, so a count beyond that cannot be honest.
    const int32_t lines = file.Int32();
    Require(lines >= 0 && static_cast<std::size_t>(lines) <= file.Remaining() / 4);
    info.Notice.clear();
    for (int32_t i = 0; i < lines; ++i) {
        info.Notice.push_back(file.CountedString(InformationCapacity));
    }
    info.TripletFeel = file.Byte() == 1 ? 1 : 0;
    if (Since400()) {
        info.LyricsTrack = file.Int32();
        Require(info.LyricsTrack >= 0);
        for (cInformations::TLyricLine& line : info.Lyrics) {
            line.StartBar = file.Int32();
            line.Text = file.Text();
        }
    }
}

// ---- Bar header ----

// What bar 1 is compared with, so that it always carries its time signature and key.
struct TBarSignature
{
    int Numerator = 255;
    int Denominator = 255;
    int Key = 100;
    int KeyMode = 255;
};

TBarSignature SignatureOf(const cMesure* bar)
{
    if (!bar) {
        return {};
    }
    return {bar->Numerator, bar->Denominator, bar->Key, bar->KeyMode};
}

// previous: the bar before, whose values a bar's record leaves out where they stay (nil for the first).
void WriteToFile(const cMesure& bar, const cMesure* previous, TFileWriter& file)
{
    const TBarSignature before = SignatureOf(previous);
    const bool keyChange = Since400() && (bar.Key != before.Key || bar.KeyMode != before.KeyMode);
    file.Byte(Flag(bar.Numerator != before.Numerator, 0) | Flag(bar.Denominator != before.Denominator, 1) |
              Flag(bar.RepeatStart != 0, 2) | Flag(bar.RepeatEnd > 0, 3) | Flag(bar.AlternateEnding > 0, 4) |
              Flag(bar.Marker != nullptr, 5) | Flag(keyChange, 6) | Flag(Since400() && bar.DoubleBar, 7));
    if (bar.Numerator != before.Numerator) {
        file.Byte(bar.Numerator);
    }
    if (bar.Denominator != before.Denominator) {
        file.Byte(bar.Denominator);
    }
    if (bar.RepeatEnd > 0) {
        file.SignedByte(bar.RepeatEnd);
    }
    if (bar.AlternateEnding > 0) {
        file.SignedByte(bar.AlternateEnding);
    }
    if (bar.Marker) {
        file.CountedString(bar.Marker->Name, MarkerCapacity);
        file.Int32(bar.Marker->Colour);
    }
    if (keyChange) {
        file.SignedByte(bar.Key);
        file.Byte(bar.KeyMode);
    }
}

// Absent values come from the previous bar; bar 1 keeps its defaults and takes the header's key.
void ReadFromFile(cMesure& bar, int headerKey, TFileReader& file)
{
    const uint8_t flags = file.Byte();
    const cMesure* previous = bar.Previous;
    bar.Numerator = Bit(flags, 0) ? file.Byte() : (previous ? previous->Numerator : bar.Numerator);
    bar.Denominator = Bit(flags, 1) ? file.Byte() : (previous ? previous->Denominator : bar.Denominator);
    Require(ValidTimeSignature(bar.Numerator, bar.Denominator));
    bar.RepeatStart = Bit(flags, 2) ? 1 : 0;
    bar.RepeatEnd = Bit(flags, 3) ? file.SignedByte() : 0;
    bar.AlternateEnding = Bit(flags, 4) ? file.SignedByte() : 0;
    if (Bit(flags, 5)) {
        std::string name = file.CountedString(MarkerCapacity);
        const int colour = file.Int32();
        auto* marker = new cMarker;
        marker->Bar = &bar;
        marker->Name = std::move(name);
        marker->Colour = colour;
        bar.Marker = marker;
    }
    if (Since400() && Bit(flags, 6)) {
        bar.Key = file.SignedByte();
        bar.KeyMode = file.Byte();
    } else if (previous) {
        bar.Key = previous->Key;
        bar.KeyMode = previous->KeyMode;
    } else {
        bar.Key = static_cast<int8_t>(headerKey);
        bar.KeyMode = 0;
    }
    Require(bar.Key >= -MaxKey && bar.Key <= MaxKey && bar.KeyMode <= 1);
    bar.DoubleBar = Since400() && Bit(flags, 7) ? 1 : 0;
    bar.ComputeLength();
}

// ---- Track ----

void WriteToFile(const cPiste& track, TFileWriter& file)
{
    file.Byte(Flag(track.Drum, 0) | Flag(track.TwelveString, 1) | Flag(track.Banjo5, 2));
    file.ShortString(track.Name, TrackNameCapacity, TrackNameField);
    file.Int32(track.StringCount);
    for (int s = 1; s <= MaxStrings; ++s) {
        file.Int32(track.Tuning[s]);
    }
    file.Int32(track.Port);
    file.Int32(track.Channel);
    file.Int32(track.EffectChannel);
    file.Int32(track.FretCount);
    file.Int32(track.Capo);
    file.Int32(track.Colour);
}

void ReadFromFile(cPiste& track, TFileReader& file)
{
    const uint8_t flags = file.Byte();
    track.Drum = Bit(flags, 0);
    track.TwelveString = Bit(flags, 1);
    track.Banjo5 = Bit(flags, 2);
    track.Name = file.ShortString(TrackNameCapacity, TrackNameField);
    track.StringCount = file.Int32();
    // The cells have no beats yet: each beat gets its note slots as it is read.
    Require(track.StringCount >= 1 && track.StringCount <= MaxStrings);
    for (int s = 1; s <= MaxStrings; ++s) {
        track.Tuning[s] = file.Int32();
    }
    track.Port = file.Int32();
    track.Channel = file.Int32();
    track.EffectChannel = file.Int32();
    Require(track.Port >= 1 && track.Port <= MidiPortCount && track.Channel >= 1 &&
            track.Channel <= MidiChannelCount && track.EffectChannel >= 1 &&
            track.EffectChannel <= MidiChannelCount);
    track.FretCount = file.Int32();
    track.Capo = file.Int32();
    track.Colour = file.Int32();
}

// ---- Curves, beat effects, mix change, text ----

void WriteToFile(const cEffet_Bend& curve, TFileWriter& file)
{
    file.Byte(curve.Type);
    file.Int32(curve.Value);
    int count = 0;
    for (const cEffet_Forme* p = curve.FirstPoint; p; p = p->Next) {
        ++count;
    }
    file.Int32(count);
    for (const cEffet_Forme* p = curve.FirstPoint; p; p = p->Next) {
        file.Int32(p->Position);
        file.Int32(p->Value);
        file.SignedByte(p->Vibrato);
    }
}

std::unique_ptr<cEffet_Bend> ReadCurve(TFileReader& file)
{
    auto curve = std::make_unique<cEffet_Bend>();
    curve->Type = file.Byte();
    curve->Value = file.Int32();
    const int32_t count = file.Int32();
    Require(count >= 0 && count <= MaxCurvePoints);
    cEffet_Forme* last = nullptr;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t position = file.Int32();
        const int32_t value = file.Int32();
        const int8_t vibrato = file.SignedByte();
        // Playback and the dialogs step through the points in rising position across the note.
        Require(position >= 0 && position <= LastCurvePosition && (!last || position >= last->Position));
        last = curve->AppendPoint(last, position, value, vibrato);
    }
    return curve;
}

// The harmonic and vibrato flags that a beat's effects record carries for its notes.
struct TBeatSummary
{
    bool Vibrato = false;
    bool Natural = false;
    bool Artificial = false;

    bool Any() const { return Vibrato || Natural || Artificial; }
};

TBeatSummary SummaryOfNotes(const cAccord& beat)
{
    TBeatSummary summary;
    bool otherHarmonic = false;
    for (const cNote* n = beat.FirstNote; n; n = n->Next) {
        if (n->Kind == nkNone || !n->Effects) {
            continue;
        }
        summary.Natural = summary.Natural || n->Effects->Harmonic == hkNatural;
        otherHarmonic = otherHarmonic || n->Effects->Harmonic > hkNatural;
        summary.Vibrato = summary.Vibrato || n->Effects->Vibrato;
    }
    summary.Artificial = otherHarmonic && !summary.Natural;
    return summary;
}

// A 3.00 file keeps of a tremolo bar its value alone, and a reader builds no bar from a value of 0 or
// below: such a bar is not written at all.
int32_t TremoloBarValue300(const cEffets_Accord& effects)
{
    return effects.TremoloBar && effects.TremoloBar->Value > 0 ? effects.TremoloBar->Value : 0;
}

bool HasTremoloBarToWrite(const cEffets_Accord& effects)
{
    return Since400() ? effects.TremoloBar != nullptr : TremoloBarValue300(effects) > 0;
}

// Whether a beat's own effects hold anything the version in effect stores. Before 4.00 there is no
// rasgueado nor pick stroke; a record of nothing else would be dropped when read, and the next save
// would differ.
bool HasOwnEffectsToWrite(const cEffets_Accord& own)
{
    return Since400() || HasTremoloBarToWrite(own) || own.WideVibrato || own.FadeIn ||
           own.TapSlapPop > tsNone || own.StrokeDown + own.StrokeUp > 0 || own.VibratoSummary ||
           own.NaturalHarmonic || own.ArtificialHarmonic;
}

void WriteToFile(const cEffets_Accord& effects, const TBeatSummary& summary, TFileWriter& file)
{
    const bool tremoloBar = HasTremoloBarToWrite(effects);
    const bool tapBit = effects.TapSlapPop > tsNone || (!Since400() && tremoloBar);
    const bool stroke = effects.StrokeDown + effects.StrokeUp > 0;
    file.Byte(Flag(summary.Vibrato, 0) | Flag(effects.WideVibrato, 1) | Flag(summary.Natural, 2) |
              Flag(summary.Artificial, 3) | Flag(effects.FadeIn, 4) | Flag(tapBit, 5) | Flag(stroke, 6));
    if (Since400()) {
        file.Byte(Flag(effects.Rasgueado, 0) | Flag(effects.PickStroke > pkNone, 1) | Flag(tremoloBar, 2));
        if (effects.TapSlapPop > tsNone) {
            file.Byte(effects.TapSlapPop);
        }
        if (tremoloBar) {
            WriteToFile(*effects.TremoloBar, file);
        }
    } else if (tapBit) {
        file.Byte(effects.TapSlapPop);
        file.Int32(TremoloBarValue300(effects));
    }
    if (stroke) {
        file.Byte(effects.StrokeDown);
        file.Byte(effects.StrokeUp);
    }
    if (Since400() && effects.PickStroke > pkNone) {
        file.Byte(effects.PickStroke);
    }
}

void ReadFromFile(cEffets_Accord& effects, TFileReader& file)
{
    const uint8_t first = file.Byte();
    const uint8_t second = Since400() ? file.Byte() : 0;
    effects.VibratoSummary = Bit(first, 0);
    effects.WideVibrato = Bit(first, 1);
    effects.NaturalHarmonic = Bit(first, 2);
    effects.ArtificialHarmonic = Bit(first, 3);
    effects.FadeIn = Bit(first, 4);
    effects.Rasgueado = Bit(second, 0);
    effects.TapSlapPop = tsNone;
    if (Since400()) {
        if (Bit(first, 5)) {
            effects.TapSlapPop = file.Byte();
        }
        if (Bit(second, 2)) {
            effects.TremoloBar = ReadCurve(file);
        }
    } else if (Bit(first, 5)) {
        effects.TapSlapPop = file.Byte();
        const int32_t value = file.Int32();
        if (value > 0) {
            effects.TremoloBar = TremoloDip(value);
        }
    }
    Require(effects.TapSlapPop <= tsPop);
    if (Bit(first, 6)) {
        effects.StrokeDown = file.Byte();
        effects.StrokeUp = file.Byte();
    }
    if (Since400() && Bit(second, 1)) {
        effects.PickStroke = file.Byte();
        Require(effects.PickStroke <= pkDown);
    }
}

void WriteToFile(const cTableMixEvent& mix, TFileWriter& file)
{
    const int8_t values[] = {mix.Volume, mix.Pan, mix.Chorus, mix.Reverb, mix.Phaser, mix.Tremolo};
    file.SignedByte(mix.Instrument);
    for (int8_t value : values) {
        file.SignedByte(value);
    }
    file.Int32(mix.Tempo);
    for (std::size_t i = 0; i < std::size(values); ++i) {
        if (values[i] >= 0) {
            file.Byte(mix.Transitions[i]);
        }
    }
    if (mix.Tempo >= 0) {
        file.Byte(mix.Transitions[6]);
    }
    if (Since400()) {
        uint8_t flags = 0;
        for (std::size_t i = 0; i < mix.AllTracks.size(); ++i) {
            flags |= Flag(mix.AllTracks[i] != 0, static_cast<int>(i));
        }
        file.Byte(flags);
    }
}

void ReadFromFile(cTableMixEvent& mix, TFileReader& file)
{
    int8_t* values[] = {&mix.Volume, &mix.Pan, &mix.Chorus, &mix.Reverb, &mix.Phaser, &mix.Tremolo};
    mix.Instrument = file.SignedByte();
    for (int8_t* value : values) {
        *value = file.SignedByte();
    }
    mix.Tempo = file.Int32();
    // Playback divides by the tempo.
    Require(mix.Tempo == -1 || mix.Tempo >= 1);
    for (std::size_t i = 0; i < std::size(values); ++i) {
        if (*values[i] >= 0) {
            mix.Transitions[i] = file.Byte();
        }
    }
    if (mix.Tempo >= 0) {
        mix.Transitions[6] = file.Byte();
    }
    if (Since400()) {
        const uint8_t flags = file.Byte();
        for (std::size_t i = 0; i < mix.AllTracks.size(); ++i) {
            mix.AllTracks[i] = Bit(flags, static_cast<int>(i));
        }
    }
}

// ---- Note ----

// The flags bytes of a note-effects block; from 4.00 there are two of them, before it the second is 0.
std::array<uint8_t, 2> NoteEffectsFlags(const cEffets_Note& effects)
{
    return {static_cast<uint8_t>(Flag(effects.Bend != nullptr, 0) | Flag(effects.HammerOn, 1) |
                                 Flag(effects.Slide > skNone, 2) | Flag(effects.LetRing, 3) |
                                 Flag(effects.GraceNote != nullptr, 4)),
            static_cast<uint8_t>(
                !Since400() ? 0
                            : Flag(effects.Staccato, 0) | Flag(effects.PalmMute, 1) |
                                  Flag(effects.TremoloPicking > tpNone, 2) |
                                  Flag(effects.Slide != skNone, 3) | Flag(effects.Harmonic > hkNone, 4) |
                                  Flag(effects.TrillFret != -1, 5) | Flag(effects.Vibrato, 6))};
}

// Effects that carry nothing the version in effect stores (none set, or only version-4 ones at 3.00)
// are not written: a reader drops an empty block, so writing it would change the file at the next save.
bool HasNoteEffectsToWrite(const cNote& note)
{
    if (!note.Effects) {
        return false;
    }
    const std::array<uint8_t, 2> flags = NoteEffectsFlags(*note.Effects);
    return flags[0] != 0 || flags[1] != 0;
}

void WriteToFile(const cEffets_Note& effects, TFileWriter& file)
{
    const std::array<uint8_t, 2> flags = NoteEffectsFlags(effects);
    file.Byte(flags[0]);
    if (Since400()) {
        file.Byte(flags[1]);
    }
    if (effects.Bend) {
        WriteToFile(*effects.Bend, file);
    }
    if (const cEffet_Appogiature* grace = effects.GraceNote.get()) {
        file.SignedByte(grace->Fret);
        file.Byte(grace->Dynamic);
        file.Byte(grace->Transition);
        file.Byte(grace->Duration);
    }
    if (!Since400()) {
        return;
    }
    if (effects.TremoloPicking > tpNone) {
        file.Byte(effects.TremoloPicking);
    }
    if (effects.Slide != skNone) {
        file.SignedByte(effects.Slide);
    }
    if (effects.Harmonic > hkNone) {
        file.Byte(effects.Harmonic);
    }
    if (effects.TrillFret != -1) {
        file.SignedByte(effects.TrillFret);
        file.Byte(effects.TrillPeriod);
    }
}

void ReadFromFile(cEffets_Note& effects, TFileReader& file)
{
    const uint8_t first = file.Byte();
    const uint8_t second = Since400() ? file.Byte() : 0;
    effects.HammerOn = Bit(first, 1);
    effects.Slide = Bit(first, 2) ? skShift : skNone;
    effects.LetRing = Bit(first, 3);
    effects.Staccato = Bit(second, 0);
    effects.PalmMute = Bit(second, 1);
    effects.Vibrato = Bit(second, 6);
    if (Bit(first, 0)) {
        effects.Bend = ReadCurve(file);
    }
    if (Bit(first, 4)) {
        auto grace = std::make_unique<cEffet_Appogiature>();
        grace->Fret = file.SignedByte();
        grace->Dynamic = file.Byte();
        grace->Transition = file.Byte();
        grace->Duration = file.Byte();
        effects.GraceNote = std::move(grace);
    }
    if (Bit(second, 2)) {
        effects.TremoloPicking = file.Byte();
        Require(effects.TremoloPicking <= tpThirtySecond);
    }
    if (Bit(second, 3)) {
        effects.Slide = file.SignedByte();
        Require(effects.Slide >= skIntoFromAbove && effects.Slide <= skOutUpwards);
    }
    if (Bit(second, 4)) {
        effects.Harmonic = file.Byte();
    }
    if (Bit(second, 5)) {
        effects.TrillFret = file.SignedByte();
        effects.TrillPeriod = file.Byte();
    }
}

void WriteToFile(const cNote& note, TFileWriter& file)
{
    const bool fingers = Since400() && (note.LeftFinger >= 0 || note.RightFinger >= 0);
    const bool effects = HasNoteEffectsToWrite(note);
    file.Byte(Flag(note.OwnDuration, 0) | Flag(note.Dotted, 1) | Flag(note.Ghost, 2) | Flag(effects, 3) |
              Flag(note.Dynamic != 6, 4) | Flag(note.Kind != nkNone, 5) | Flag(Since400() && note.Accent, 6) |
              Flag(fingers, 7));
    if (note.Kind != nkNone) {
        file.Byte(note.Kind);
    }
    if (note.OwnDuration) {
        file.SignedByte(note.Duration);
        file.Byte(note.Tuplet);
    }
    if (note.Dynamic != 6) {
        file.Byte(note.Dynamic);
    }
    if (note.Kind != nkNone) {
        file.SignedByte(note.Fret);
    }
    if (fingers) {
        file.SignedByte(note.LeftFinger);
        file.SignedByte(note.RightFinger);
    }
    if (effects) {
        WriteToFile(*note.Effects, file);
    }
}

// A tuplet field keeps what the file holds, the 4 or 8 of some files included, so that it is written
// back as it came; a value no score holds times the plain value, and is read as none, which does too.
uint8_t ReadTuplet(int32_t stored)
{
    return IsStoredTuplet(stored) ? uint8_t(stored) : uint8_t{tuNone};
}

void ReadFromFile(cNote& note, TFileReader& file)
{
    const uint8_t flags = file.Byte();
    note.Kind = Bit(flags, 5) ? static_cast<TNoteKind>(file.Byte()) : nkNone;
    Require(note.Kind <= nkDead);
    note.OwnDuration = Bit(flags, 0);
    if (note.OwnDuration) {
        note.Duration = file.SignedByte();
        note.Tuplet = ReadTuplet(file.Byte());
        Require(ValidDurationCode(note.Duration));
    }
    note.Dotted = Bit(flags, 1);
    note.Ghost = Bit(flags, 2);
    note.Dynamic = Bit(flags, 4) ? file.Byte() : 6;
    if (Bit(flags, 5)) {
        note.Fret = file.SignedByte();
    }
    note.Accent = Since400() && Bit(flags, 6);
    note.LeftFinger = -1;
    note.RightFinger = -1;
    if (Since400() && Bit(flags, 7)) {
        note.LeftFinger = file.SignedByte();
        note.RightFinger = file.SignedByte();
    }
    if (Bit(flags, 3)) {
        note.Effects = std::make_unique<cEffets_Note>();
        ReadFromFile(*note.Effects, file);
        note.DropEmptyEffects();
    }
    note.ComputeTicks();
    note.Dynamic = std::clamp<uint8_t>(note.Dynamic, 1, 8);
}

// ---- Beat and cell ----

bool HasNoteRecord(const cNote& note)
{
    return note.Kind != nkNone || (note.Effects && note.Effects->GraceNote);
}

void WriteToFile(const cAccord& beat, TFileWriter& file)
{
    const TBeatSummary notes = SummaryOfNotes(beat);
    const cEffets_Accord* own = beat.Effects().get();
    const bool ownGroupEffect =
        own && (HasTremoloBarToWrite(*own) || own->WideVibrato || own->FadeIn || own->TapSlapPop);
    TBeatSummary summary = notes;
    if (!notes.Any() || ownGroupEffect) {
        summary = own ? TBeatSummary{own->VibratoSummary != 0, own->NaturalHarmonic != 0,
                                     own->ArtificialHarmonic != 0}
                      : TBeatSummary{};
    }
    const bool effectsRecord = (own && HasOwnEffectsToWrite(*own)) || notes.Any();

    file.Byte(Flag(beat.Dotted, 0) | Flag(beat.Diagram() != nullptr, 1) | Flag(beat.Text() != nullptr, 2) |
              Flag(effectsRecord, 3) | Flag(beat.MixEvent() != nullptr, 4) | Flag(beat.Tuplet != tuNone, 5) |
              Flag(beat.Status != btNotes, 6));
    if (beat.Status != btNotes) {
        file.Byte(beat.Status);
    }
    file.SignedByte(beat.Duration);
    if (beat.Tuplet != tuNone) {
        file.Int32(beat.Tuplet);
    }
    if (beat.Diagram()) {
        WriteChordBlock(beat.Diagram()->Chord, FileVersion, file);
    }
    if (beat.Text()) {
        file.CountedString(beat.Text()->Text, TextCapacity);
    }
    if (effectsRecord) {
        static const cEffets_Accord none;
        WriteToFile(own ? *own : none, summary, file);
    }
    if (beat.MixEvent()) {
        WriteToFile(*beat.MixEvent(), file);
    }
    uint8_t strings = 0;
    for (const cNote* n = beat.FirstNote; n; n = n->Next) {
        strings |= Flag(HasNoteRecord(*n), 7 - n->String);
    }
    file.Byte(strings);
    for (const cNote* n = beat.FirstNote; n; n = n->Next) {
        if (HasNoteRecord(*n)) {
            WriteToFile(*n, file);
        }
    }
}

void ReadFromFile(cAccord& beat, int stringCount, TFileReader& file)
{
    const uint8_t flags = file.Byte();
    beat.Dotted = Bit(flags, 0);
    beat.Status = Bit(flags, 6) ? static_cast<TBeatStatus>(file.Byte()) : btNotes;
    Require(beat.Status <= btRest);
    beat.Duration = file.SignedByte();
    Require(ValidDurationCode(beat.Duration));
    beat.Tuplet = Bit(flags, 5) ? ReadTuplet(file.Int32()) : uint8_t{tuNone};
    if (Bit(flags, 1)) {
        beat.Diagram() = std::make_unique<cDiagramme>();
        beat.Diagram()->Chord = ReadChordBlock(FileVersion, file);
    }
    if (Bit(flags, 2)) {
        beat.Text() = std::make_unique<cTexte>();
        beat.Text()->Text = file.CountedString(TextCapacity);
    }
    if (Bit(flags, 3)) {
        beat.Effects() = std::make_unique<cEffets_Accord>();
        ReadFromFile(*beat.Effects(), file);
    }
    if (Bit(flags, 4)) {
        beat.MixEvent() = std::make_unique<cTableMixEvent>();
        ReadFromFile(*beat.MixEvent(), file);
    }
    const uint8_t strings = file.Byte();
    // The beat has no notes yet: each takes the beat's duration as it is made.
    beat.ComputeTicks();
    // Only the strings the file gives a note get one: the others hold nothing.
    for (int s = 1; s <= MaxStrings; ++s) {
        if (Bit(strings, 7 - s)) {
            Require(s <= stringCount && s <= beat.NoteCount);
            ReadFromFile(beat.NoteAt(s), file);
        }
    }
    if (beat.Effects()) {
        if (!Since400()) {
            SummaryToNotes(*beat.Effects(), beat, strings);
        }
        beat.Effects()->NaturalHarmonic = 0;
        beat.Effects()->ArtificialHarmonic = 0;
        beat.Effects()->VibratoSummary = 0;
        beat.DropEmptyEffects();
    }
}

void WriteToFile(const cMesurePiste& cell, TFileWriter& file)
{
    // A final empty beat is only the place where the next note would go. Every one goes, not just the
    // last: a cell left ending in an empty beat would lose it at the next save, and a file read and
    // saved again must give the same bytes.
    int count = cell.BeatCount;
    while (count >= 2 && cell.Beats[count]->Status == btEmpty) {
        --count;
    }
    file.Int32(count);
    const cAccord* beat = cell.FirstBeat;
    for (int i = 0; i < count; ++i, beat = beat->Next) {
        WriteToFile(*beat, file);
    }
}

} // namespace

void ReadCell(cMesurePiste& cell, int strings, double barLength, TFileReader& file)
{
    const int32_t count = file.Int32();
    Require(count >= 0 && count <= MaxIndexedBeats);
    cell.Beats.reserve(static_cast<std::size_t>(count) + 1);
    for (int32_t i = 0; i < count; ++i) {
        cAccord* beat = cell.InsertBeatAfter(cell.LastBeat());
        beat->FitNoteSlots(strings);
        ReadFromFile(*beat, strings, file);
    }
    if (count == 0) {
        // A cell without a beat holds what a new cell does: one empty quarter.
        cAccord* beat = cell.InsertBeatAfter(nullptr);
        beat->Tuplet = tuNone;
        beat->ComputeTicks();
        beat->FitNoteSlots(strings);
    }
    cell.UpdateCompleteness(barLength);
}

std::string BackupPath()
{
    return TempFilesFolder() + "backup.tmp";
}

namespace {

// ---- Whole files ----

void ReplaceCurrentScore()
{
    delete CurrentScore;
    CurrentScore = new cPartition;
    CurrentScore->NewScore();
}

// The score read from a file replaces the current one, with the file's chord table.
void TakeOpenedScore(std::unique_ptr<cPartition> opened, std::vector<ChordRecord> chords)
{
    delete CurrentScore;
    CurrentScore = opened.release();
    // The display still points at cells of the score just freed.
    Affichage->Reset();
    ChordTable = std::move(chords);
}

// Reads the file into a new score apart from the current one, which it leaves alone; gives the message
// key of a refusal or an empty text. Running out of memory may throw std::bad_alloc.
std::string ReadOpenedScore(const std::string& path, std::string_view bytes,
                            std::unique_ptr<cPartition>& opened, std::vector<ChordRecord>& chords,
                            TCellStarts& cellStarts)
{
    const std::size_t fileBytes = bytes.size();
    if (VersionOfBlock(bytes) > UnknownScoreVersion) {
        MainFormLink.SetOpenDialogFolder(ExtractFilePath(ExpandFileName(path)));
    }
    opened = std::make_unique<cPartition>();
    opened->Reset();
    return ReadScoreFile(*opened, bytes, chords, &cellStarts, [fileBytes](std::size_t beatsBytes) {
        return RoomToKeepOpenedScore(fileBytes, beatsBytes);
    });
}

void ReplaceClipboardScore()
{
    delete ClipboardScore;
    ClipboardScore = new cPartition;
    ClipboardScore->Reset();
}

// Points an opened score at its file, by its full name: the current folder changes with every
// chooser, and a save must still reach the folder the file was opened from. A score from a file of an
// older format, whatever the letter case of its extension (SONG.FST), is saved beside it as .fs4 and
// never over it.
void TakeFilePath(cPartition& score, const std::string& opened)
{
    const std::string path = ExpandFileName(opened);
    const bool older = HasFileExt(path, ".fst") || HasFileExt(path, ".fs3");
    if (older || HasFileExt(path, ".fs4")) {
        AddToRecentFiles(path);
    }
    score.FilePath = older ? ChangeFileExt(path, ".fs4") : path;
    score.ConvertedFromOlderFile = older ? 1 : 0;
    score.FileName = ExtractFileName(score.FilePath);
}

} // namespace

bool ValidTimeSignature(int numerator, int denominator)
{
    constexpr int maxNumerator = 32;
    return numerator >= 1 && numerator <= maxNumerator &&
           (denominator == 1 || denominator == 2 || denominator == 4 || denominator == 8 ||
            denominator == 16 || denominator == 32);
}

bool ValidDurationCode(int code)
{
    return code >= dcWhole && code <= dcSixtyFourth;
}

std::unique_ptr<cEffet_Bend> TremoloDip(int value)
{
    auto curve = std::make_unique<cEffet_Bend>();
    curve->Type = cvDip;
    curve->Value = value;
    cEffet_Forme* last = nullptr;
    for (const auto& [position, height] : {std::pair{0, 0}, std::pair{30, -value}, std::pair{60, 0}}) {
        last = curve->AppendPoint(last, position, height, 0);
    }
    return curve;
}

void SummaryToNotes(const cEffets_Accord& effects, cAccord& beat, uint8_t strings)
{
    if (!effects.NaturalHarmonic && !effects.ArtificialHarmonic && !effects.VibratoSummary) {
        return;
    }
    for (int s = 1; s <= beat.NoteCount; ++s) {
        if (!Bit(strings, 7 - s)) {
            continue;
        }
        cEffets_Note& noteEffects = NoteEffects(*beat.Strings[s]);
        if (effects.ArtificialHarmonic) {
            noteEffects.Harmonic = hkArtificial12;
        } else if (effects.NaturalHarmonic) {
            noteEffects.Harmonic = hkNatural;
        }
        if (effects.VibratoSummary) {
            noteEffects.Vibrato = 1;
        }
    }
}

std::string ClipboardPath()
{
    return TempFilesFolder() + "clipboard.tmp";
}

int VersionOfBlock(std::string_view block)
{
    if (block.size() < VersionBlockSize) {
        return NotAScoreFile;
    }
    const std::size_t length = std::min<std::size_t>(static_cast<uint8_t>(block[0]), VersionBlockSize - 1);
    const std::string_view text = block.substr(1, length);
    for (const TVersionRow& row : VersionTable) {
        if (text == row.Text) {
            return row.Version;
        }
    }
    if (text.starts_with("FICHIER FRETSCRIPTE") || text.starts_with("FICHIER FRETSCRIPT")) {
        return UnknownScoreVersion;
    }
    return NotAScoreFile;
}

namespace {

// The body of a score or of a state of one: its values, bars and tracks (numbered from 1), then the
// cells, which writeCells writes bar by bar. The header's key is the first bar's.
template <class TSource, class TWriteCells>
void WriteBodyOf(const TSource& score, uint8_t reserved, TWriteCells writeCells, TFileWriter& file)
{
    WriteToFile(*score.Informations, file);
    file.Int32(score.Tempo);
    file.Int32(score.Bars[1]->Key);
    if (Since400()) {
        file.Byte(reserved);
    }
    for (const auto& port : score.Channels) {
        for (const TChannelEntry& entry : port) {
            file.Int32(entry.Instrument);
            for (uint8_t value : {entry.Volume, entry.Pan, entry.Chorus, entry.Reverb, entry.Phaser,
                                  entry.Tremolo, entry.Reserved[0], entry.Reserved[1]}) {
                file.Byte(value);
            }
        }
    }
    file.Int32(score.BarCount);
    file.Int32(score.TrackCount);
    for (int i = 1; i <= score.BarCount; ++i) {
        WriteToFile(*score.Bars[std::size_t(i)], i > 1 ? &*score.Bars[std::size_t(i - 1)] : nullptr, file);
    }
    for (int t = 1; t <= score.TrackCount; ++t) {
        WriteToFile(*score.Tracks[std::size_t(t)], file);
    }
    for (int i = 1; i <= score.BarCount; ++i) {
        writeCells(i);
    }
}

} // namespace

void WriteBody(cPartition& score, TFileWriter& file)
{
    score.Key = score.FirstBar->Key;
    WriteBodyOf(
        score, score.Reserved,
        [&score, &file](int i) {
            for (const cMesurePiste* cell = score.Bars[std::size_t(i)]->FirstCell; cell;
                 cell = cell->NextInBar) {
                WriteToFile(*cell, file);
            }
        },
        file);
}

namespace {

// The most the beats of cell records of this many bytes take once read: a beat's record is three bytes
// at the least, a note's one, each made in a slot of its pool. The parts of beats and notes (effects,
// texts, chords), which take bytes of their own, are left out: a file made mostly of those is read in full,
// to be refused as its memory runs out.
constexpr std::size_t MostBeatsMemory(std::size_t recordBytes)
{
    return recordBytes * std::max(sizeof(cNote), (sizeof(cAccord) + 2) / 3);
}

// What the beats of the cells whose records start where the file stands take once read: their beats and
// notes, each in a slot of its pool. Each cell is read as the open reads it, into a cell of its own that
// is emptied again, so that counting takes the memory of one cell, and the time of the records' reading
// without the making of millions of beats in new memory.
std::size_t BeatsMemory(const cPartition& score, TFileReader file)
{
    cMesurePiste cell;
    std::size_t beats = 0;
    std::size_t notes = 0;
    for (const cMesure* bar = score.FirstBar; bar; bar = bar->Next) {
        for (const cMesurePiste* held = bar->FirstCell; held; held = held->NextInBar) {
            ReadCell(cell, held->Track->StringCount, bar->Length, file);
            beats += std::size_t(cell.BeatCount);
            for (const cAccord* beat = cell.FirstBeat; beat; beat = beat->Next) {
                for (const cNote* note = beat->FirstNote; note; note = note->Next) {
                    ++notes;
                }
            }
            cell.DeleteAllBeats();
        }
    }
    return beats * sizeof(cAccord) + notes * sizeof(cNote);
}

} // namespace

void ReadBody(cPartition& score, TFileReader& file, TCellStarts* cellStarts, const TBeatsRoom& beatsRoom)
{
    ReadFromFile(*score.Informations, file);
    score.Tempo = file.Int32();
    Require(score.Tempo >= 1); // playback divides by it
    score.Key = file.Int32();
    Require(score.Key >= -MaxKey && score.Key <= MaxKey);
    if (Since400()) {
        score.Reserved = file.Byte();
    }
    for (auto& port : score.Channels) {
        for (TChannelEntry& entry : port) {
            entry.Instrument = file.Int32();
            for (uint8_t* value : {&entry.Volume, &entry.Pan, &entry.Chorus, &entry.Reverb, &entry.Phaser,
                                   &entry.Tremolo, &entry.Reserved[0], &entry.Reserved[1]}) {
                *value = file.Byte();
            }
        }
    }
    const int32_t bars = file.Int32();
    const int32_t tracks = file.Int32();
    Require(bars >= 1 && bars <= MaxBars && tracks >= 1 && tracks <= MaxTracks &&
            score.Informations->LyricsTrack <= tracks);
    // The grid is grown before its records are read, so a small file must not make a huge one: every
    // bar header, track and cell it announces takes at least its smallest record.
    const std::size_t smallest =
        static_cast<std::size_t>(bars) * BarHeaderMinSize +
        static_cast<std::size_t>(tracks) * TrackRecordSize +
        static_cast<std::size_t>(bars) * static_cast<std::size_t>(tracks) * CellMinSize;
    Require(file.Remaining() >= smallest);

    score.GrowGridToRead(bars, tracks);
    if (cellStarts) {
        cellStarts->reserve(static_cast<std::size_t>(bars) * static_cast<std::size_t>(tracks) + 1);
    }
    for (cMesure* bar = score.FirstBar; bar; bar = bar->Next) {
        ReadFromFile(*bar, score.Key, file);
    }
    for (cPiste* track = score.FirstTrack; track; track = track->Next) {
        ReadFromFile(*track, file);
    }
    score.RebuildMarkerChain();
    // A file whose beats cannot be kept is refused before a minute goes on making them. Their records are
    // counted only where the most they could take may not fit: counting takes about half as long as reading.
    if (beatsRoom && !beatsRoom(MostBeatsMemory(file.Remaining())) && !beatsRoom(BeatsMemory(score, file))) {
        throw std::bad_alloc();
    }
    for (cMesure* bar = score.FirstBar; bar; bar = bar->Next) {
        for (cMesurePiste* cell = bar->FirstCell; cell; cell = cell->NextInBar) {
            if (cellStarts) {
                cellStarts->push_back(file.Offset());
            }
            ReadCell(*cell, cell->Track->StringCount, bar->Length, file);
        }
    }
    if (cellStarts) {
        cellStarts->push_back(file.Offset());
    }
}

void WriteChordTable(const std::vector<ChordRecord>& chordTable, TFileWriter& file)
{
    const int count = std::min<int>(static_cast<int>(chordTable.size()), MaxChordTable);
    file.Int32(count);
    for (int i = 0; i < count; ++i) {
        WriteChordBlock(chordTable[i], FileVersion, file);
    }
}

void ReadChordTable(TFileReader& file, std::vector<ChordRecord>& chordTable)
{
    chordTable.clear();
    // Files written before the table existed end where it would start.
    if (file.AtEnd()) {
        return;
    }
    const int32_t count = file.Int32();
    Require(count <= MaxChordTable);
    for (int32_t i = 0; i < count; ++i) {
        chordTable.push_back(ReadChordBlock(FileVersion, file));
    }
}

namespace {

// Why a file that is there was not read, on a line of its own after what says so; nothing where the
// system gave no reason of its own.
std::string ReasonNotRead(ReadFault fault)
{
    static constexpr std::pair<ReadFault, const char*> reasons[] = {
        {ReadFault::Folder, "Fichier-EstUnDossier"},
        {ReadFault::Pipe, "Fichier-EstUnTube"},
        {ReadFault::Device, "Fichier-EstUnPeripherique"},
        {ReadFault::TooLarge, "Fichier-TropGrand"},
    };
    for (const auto& [known, reason] : reasons) {
        if (known == fault) {
            // Appended rather than "\n" + text: the release build's GCC takes the inlined insert
            // for a copy of unbounded length and warns.
            std::string line = "\n";
            line += Translate(reason);
            return line;
        }
    }
    return {};
}

} // namespace

std::string ScoreFileBytes(cPartition& score, int version)
{
    FileVersion = version;
    TFileWriter file;
    WriteVersionBlock(version == Version300 ? Header300 : Header406, file);
    WriteBody(score, file);
    WriteChordTable(&score == CurrentScore ? ChordTable : std::vector<ChordRecord>{}, file);
    return std::move(file.Bytes);
}

std::string BackupFileBytes(const cSnapshot& state, uint8_t reserved, const std::vector<ChordRecord>& chords,
                            std::vector<std::shared_ptr<const cCellRecords>>& recordsWritten)
{
    FileVersion = Version406;
    TFileWriter file;
    WriteVersionBlock(Header406, file);
    std::vector<THeldOrRecord> cells;
    WriteBodyOf(
        state, reserved,
        [&state, &file, &cells, &recordsWritten](int i) {
            state.Cells[std::size_t(i)]->CellsToWrite(cells, recordsWritten);
            for (const THeldOrRecord& cell : cells) {
                if (cell.Held) {
                    WriteToFile(*cell.Held, file);
                } else {
                    file.Raw(cell.Record);
                }
            }
        },
        file);
    WriteChordTable(chords, file);
    return std::move(file.Bytes);
}

std::string ReadScoreFile(cPartition& score, std::string_view bytes, std::vector<ChordRecord>& chordTable,
                          TCellStarts* cellStarts, const TBeatsRoom& beatsRoom)
{
    const int version = VersionOfBlock(bytes.substr(0, VersionBlockSize));
    if (version == NotAScoreFile) {
        return "Fichier-Incorrect";
    }
    if (version == UnknownScoreVersion) {
        return "Fichier-VersionAncienne";
    }
    FileVersion = version;
    TFileReader file(bytes.substr(VersionBlockSize));
    try {
        if (version < Version300) {
            ReadLegacyScore(score, version, file, chordTable);
        } else {
            ReadBody(score, file, cellStarts, beatsRoom);
            ReadChordTable(file, chordTable);
        }
    } catch (const EFileFormat&) {
        return "Fichier-Incorrect";
    }
    if (cellStarts) {
        for (std::size_t& start : *cellStarts) {
            start += VersionBlockSize;
        }
    }
    return {};
}

bool SaveScoreFile(cPartition* score, const std::string& path, int version, bool isBackup)
{
    bool saved = false;
    bool outOfMemory = false;
    {
        FileVersion = version;
        const THourglass hourglass;
        if (Config->AutoBackup && !isBackup && score == CurrentScore) {
            WriteBackup(score);
            FileVersion = version;
            score->ChangeCount = 0;
            score->BackupDue = false;
        }
        try {
            outOfMemory = !RoomFor(SavingRoomBytes);
            saved = !outOfMemory && WriteFileBytes(path, ScoreFileBytes(*score, version));
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
        }
    }
    if (isBackup) {
        if (UndoRedo) {
            UndoRedo->Backup.Report(
                {path, saved, saved || outOfMemory ? WriteFault::None : LastWriteFault(), outOfMemory});
        }
    } else if (outOfMemory) {
        ShowErrorMessage(TranslateAboutFile(SaveOutOfMemoryKey, path));
    } else if (!saved) {
        ShowErrorMessage(
            TranslateWriteFailure("MidiExp-EcritureFichierImpossibleEnregAb", path, LastWriteFault()));
    }
    return saved;
}

bool OpenScoreFile(const std::string& path)
{
    std::string message;
    bool outOfMemory = false;
    {
        const THourglass hourglass;
        // Built apart and freed at the end of this block unless it became the current score.
        std::unique_ptr<cPartition> opened;
        std::vector<ChordRecord> chords;
        try {
            // Saves into this folder that were killed before their rename left their temporaries
            // there: the first file opened from it since clears them away.
            RemoveStaleTemporaries(ExtractFilePath(path));
            // In the large blocks: read into small pages, a large file costs the first open more than
            // reading its records does.
            TLargeBytes bytes;
            TCellStarts cellStarts;
            const ReadOutcome outcome = ReadFileBytes(path, bytes, MaxScoreFileBytes);
            const std::size_t fileBytes = bytes.size();
            if (outcome == ReadOutcome::Missing) {
                message = FillPlaceholder(Translate("Fichier-Introuvable"), ExtractFileName(path));
            } else if (outcome == ReadOutcome::Failed) {
                message =
                    TranslateAboutFile("Fichier-AccesImpossible", path) + ReasonNotRead(LastReadFault());
            } else if (const std::string failure = ReadOpenedScore(path, bytes, opened, chords, cellStarts);
                       !failure.empty()) {
                message = TranslateAboutFile(failure, path);
            } else if (UndoRedo) {
                // The undo ring's first state of the score is the last thing that needs memory; taken
                // now, running out of it still leaves the score being edited as it was. It keeps the
                // file's bytes, not a copy of the beats read from them: the beats of a bar are read
                // again from its records when the ring first needs them (a file of the oldest formats,
                // read otherwise, is copied).
                std::shared_ptr<const cCellRecords> records;
                if (!cellStarts.empty()) {
                    records = std::make_shared<const cCellRecords>(std::move(bytes), FileVersion,
                                                                   std::move(cellStarts), *opened);
                }
                UndoRedo->PrepareRestart(*opened, std::move(records));
            }
            // Its beats are made now: what they took is taken.
            outOfMemory = message.empty() && !RoomToKeepOpenedScore(fileBytes, 0);
        } catch (const std::bad_alloc&) {
            // Nothing more is allocated until what was built is freed.
            outOfMemory = true;
        }
        if (outOfMemory) {
            // The score being edited stays, as it may hold work not saved elsewhere. What the refused
            // one filled goes back to the system, for whatever the user does next.
            opened.reset();
            if (UndoRedo) {
                UndoRedo->DropPreparedRestart();
            }
            GiveBackScoreMemory();
        } else if (message.empty()) {
            TakeOpenedScore(std::move(opened), std::move(chords));
            TakeFilePath(*CurrentScore, path);
        } else {
            // A refused file leaves a new untitled score.
            ReplaceCurrentScore();
        }
    }
    if (outOfMemory) {
        ShowErrorMessage(FillPlaceholder(Translate(OutOfMemoryKey), ExtractFileName(path)));
        return false;
    }
    if (!message.empty()) {
        ShowErrorMessage(message);
        return false;
    }
    return true;
}

std::string ClipboardFileBytes(cPartition& clipboard)
{
    FileVersion = Version406;
    TFileWriter file;
    WriteVersionBlock(ClipboardHeader, file);
    for (int bound :
         {clipboard.ClipFirstBar, clipboard.ClipLastBar, clipboard.ClipFirstTrack, clipboard.ClipLastTrack}) {
        file.Int32(bound);
    }
    WriteBody(clipboard, file);
    return std::move(file.Bytes);
}

bool ReadClipboardBytes(cPartition& clipboard, std::string_view bytes)
{
    FileVersion = Version406;
    const std::string_view header = bytes.substr(0, VersionBlockSize);
    if (header.size() < VersionBlockSize || static_cast<uint8_t>(header[0]) != ClipboardHeader.size() ||
        header.substr(1, ClipboardHeader.size()) != ClipboardHeader) {
        return false;
    }
    TFileReader file(bytes.substr(VersionBlockSize));
    try {
        const int32_t firstBar = file.Int32();
        const int32_t lastBar = file.Int32();
        const int32_t firstTrack = file.Int32();
        const int32_t lastTrack = file.Int32();
        ReadBody(clipboard, file);
        // Paste walks the bars and tracks of these bounds.
        Require(firstBar >= 1 && firstBar <= lastBar && lastBar <= clipboard.BarCount && firstTrack >= 1 &&
                firstTrack <= lastTrack && lastTrack <= clipboard.TrackCount);
        clipboard.ClipFirstBar = firstBar;
        clipboard.ClipLastBar = lastBar;
        clipboard.ClipFirstTrack = firstTrack;
        clipboard.ClipLastTrack = lastTrack;
    } catch (const EFileFormat&) {
        return false;
    } catch (const std::bad_alloc&) {
        // Paste then finds an empty clipboard, the clipboard score having been freed by the caller.
        return false;
    }
    return true;
}

bool WriteClipboardFile()
{
    return WriteFileBytes(ClipboardPath(), ClipboardFileBytes(*ClipboardScore));
}

bool ReadClipboardFile()
{
    FileVersion = Version406;
    const THourglass hourglass;
    ReplaceClipboardScore();
    TLargeBytes bytes;
    if (ReadFileBytes(ClipboardPath(), bytes, MaxScoreFileBytes) != ReadOutcome::Read) {
        return false;
    }
    if (!ReadClipboardBytes(*ClipboardScore, bytes)) {
        ReplaceClipboardScore();
        return false;
    }
    return true;
}

bool WriteBackup(cPartition* score)
{
    // One writer of the file at a time: a backup still being written on its thread ends first.
    if (UndoRedo) {
        UndoRedo->FinishBackup();
    }
    return SaveScoreFile(score, BackupPath(), Version406, true);
}

namespace {

// Save As for a score without a file: the name proposed comes from the score's title.
bool SaveUntitledScore(cPartition& score)
{
    TSaveDialog* chooser = MainFormLink.SaveDialog_FST;
    if (!chooser) {
        return false;
    }
    chooser->InitialDir = ChooserFolder();
    chooser->FileName = ProposedFileName(score, "fs4");
    return SaveScoreThroughDialog(score, *chooser);
}

} // namespace

std::string ProposedFileName(const cPartition& score, const std::string& extension)
{
    const std::string& title = score.Informations->Title;
    // A title may be longer than a file name can be.
    return title.empty() ? std::string() : FittingPath(SanitizeFileName(title), "." + extension);
}

std::string ChooserFolder(const std::string& named)
{
    if (!named.empty() && DirectoryExists(named)) {
        return named;
    }
    if (const std::string folder = CurrentScore ? ExtractFilePath(CurrentScore->FilePath) : std::string();
        !folder.empty() && DirectoryExists(folder)) {
        return folder;
    }
    return ChooserStartFolder({});
}

bool SaveScoreThroughDialog(cPartition& score, TSaveDialog& dialog)
{
    // Saving again under the score's own name asks nothing.
    if (!ChooseFileToWrite(dialog, score.FilePath)) {
        return false;
    }
    Application->ProcessMessages();
    const std::string oldPath = score.FilePath;
    const std::string oldName = score.FileName;
    score.FilePath = dialog.FileName;
    score.FileName = ExtractFileName(dialog.FileName);
    if (SaveScoreFile(&score, score.FilePath, Version406, false)) {
        return true;
    }
    score.FilePath = oldPath;
    score.FileName = oldName;
    return false;
}

bool SaveScoreToItsFile(cPartition& score)
{
    if (score.ConvertedFromOlderFile && !ConfirmReplaceFile(score.FilePath)) {
        return false;
    }
    if (!SaveScoreFile(&score, score.FilePath, Version406, false)) {
        return false;
    }
    score.ConvertedFromOlderFile = 0;
    return true;
}

bool ConfirmSaveChanges()
{
    cPartition& score = *CurrentScore;
    std::string name = score.FileName.empty() ? Translate("Fichier-SansNom") : score.FileName;
    name.resize(Utf8PrefixLength(name, 50));
    int answer = mrNo;
    if (score.Modified && !score.Pristine) {
        answer = ShowMessageBox(
            Translate("Dlg-Confirmation"), FillPlaceholder(Translate("Fichier-EnregistrerModif"), name),
            MsgIconConfirmation, false, MsgDefaultYes, MsgButtonYes | MsgButtonNo | MsgButtonCancel);
    }
    bool result = false;
    if (answer == mrNo) {
        result = true;
    } else if (answer == mrYes) {
        result = score.FilePath.empty() ? SaveUntitledScore(score) : SaveScoreToItsFile(score);
    }
    if (result && !score.FileName.empty()) {
        AddToRecentFiles(score.FilePath);
    }
    return result;
}

void AddToRecentFiles(const std::string& path)
{
    if (FileExists(path)) {
        MainFormLink.AddRecentFile(path);
    }
}
