#include "score/uAccord.h"

#include <algorithm>

cAccord::~cAccord()
{
    // The beat goes with its notes, so its string table need not follow each one.
    while (FirstNote) {
        cNote* next = FirstNote->Next;
        delete FirstNote;
        FirstNote = next;
    }
}

cNote* cAccord::InsertNoteBefore(cNote* note)
{
    if (NoteCount >= MaxStrings) {
        return nullptr;
    }
    auto* added = new cNote;
    if (note) {
        added->Next = note;
        added->Previous = note->Previous;
        if (note->Previous) {
            note->Previous->Next = added;
        }
        note->Previous = added;
    } else {
        added->Next = FirstNote;
        if (FirstNote) {
            FirstNote->Previous = added;
        }
    }
    if (!added->Previous) {
        FirstNote = added;
    }
    ++NoteCount;
    RebuildStringTable();
    return added;
}

cNote* cAccord::InsertNoteAfter(cNote* note)
{
    if (!note) {
        return InsertNoteBefore(nullptr);
    }
    if (NoteCount >= MaxStrings) {
        return nullptr;
    }
    auto* added = new cNote;
    added->Previous = note;
    added->Next = note->Next;
    if (note->Next) {
        note->Next->Previous = added;
    }
    note->Next = added;
    ++NoteCount;
    if (added->Next) {
        RebuildStringTable();
    } else {
        // Appended after the last note: only the new string's entry changes.
        Strings[NoteCount] = added;
        added->String = static_cast<uint8_t>(NoteCount);
    }
    return added;
}

void cAccord::DeleteNote(cNote* note)
{
    if (!note) {
        return;
    }
    if (note->Previous) {
        note->Previous->Next = note->Next;
    } else {
        FirstNote = note->Next;
    }
    if (note->Next) {
        note->Next->Previous = note->Previous;
    }
    delete note;
    --NoteCount;
    RebuildStringTable();
}

void cAccord::DeleteAllNotes()
{
    while (FirstNote) {
        DeleteNote(FirstNote);
    }
}

void cAccord::RebuildStringTable()
{
    int s = 0;
    for (cNote* n = FirstNote; n && s < MaxStrings; n = n->Next) {
        ++s;
        Strings[s] = n;
        n->String = static_cast<uint8_t>(s);
    }
    for (++s; s <= MaxStrings; ++s) {
        Strings[s] = nullptr;
    }
}

void cAccord::FitNoteSlots(int count)
{
    while (NoteCount < count) {
        ResetNote(InsertNoteAfter(LastNote()));
    }
    while (NoteCount > count) {
        DeleteNote(LastNote());
    }
}

void cAccord::ComputeTicks()
{
    Ticks = DurationTicks(WrittenDuration());
}

void cAccord::SnapDuration()
{
    const TWrittenDuration snapped = SnapTicks(Ticks, WrittenDuration());
    Duration = static_cast<int8_t>(snapped.Code);
    Dotted = static_cast<uint8_t>(snapped.Dotted);
    Tuplet = snapped.Tuplet;
}

void cAccord::PropagateDuration()
{
    for (cNote* n = FirstNote; n; n = n->Next) {
        if (!n->OwnDuration) {
            CopyDurationToNote(n);
        }
    }
}

void cAccord::CopyDurationToNote(cNote* note) const
{
    note->Duration = Duration;
    note->Dotted = Dotted;
    note->Tuplet = static_cast<uint8_t>(Tuplet);
    note->Ticks = Ticks;
}

void cAccord::ClearNoteAttributes(cNote* note)
{
    if (!note) {
        return;
    }
    note->Effects.reset();
    note->Ghost = 0;
    note->Accent = 0;
    note->LeftFinger = -1;
    note->RightFinger = -1;
    note->Dynamic = 6;
    note->DrumVariant = 0;
}

void cAccord::ClearAllNoteAttributes()
{
    for (cNote* n = FirstNote; n; n = n->Next) {
        ClearNoteAttributes(n);
    }
}

void cAccord::ResetNote(cNote* note)
{
    ClearNoteAttributes(note);
    note->Kind = nkNone;
    note->OwnDuration = 0;
    CopyDurationToNote(note);
}

void cAccord::ResetAllNotes()
{
    for (cNote* n = FirstNote; n; n = n->Next) {
        ResetNote(n);
    }
}

void cAccord::DropEmptyEffects()
{
    if (Effects && Effects->IsEmpty()) {
        Effects.reset();
    }
}

void cAccord::ClearParts()
{
    Diagram.reset();
    Effects.reset();
    Text.reset();
    MixEvent.reset();
}

void cAccord::CopyNote(const cNote& source, cNote& target)
{
    target.Kind = source.Kind;
    target.OwnDuration = source.OwnDuration;
    target.Duration = source.Duration;
    target.Dotted = source.Dotted;
    target.Tuplet = source.Tuplet;
    target.Fret = source.Fret;
    target.Ticks = source.Ticks;
    target.Ghost = source.Ghost;
    target.Accent = source.Accent;
    target.LeftFinger = source.LeftFinger;
    target.RightFinger = source.RightFinger;
    target.Dynamic = source.Dynamic;
    target.DrumVariant = source.DrumVariant;
    if (source.Effects) {
        target.Effects = std::make_unique<cEffets_Note>();
        cEffets_Note::CopyFrom(*source.Effects, *target.Effects);
    }
}

void cAccord::CopyBeatEffects(const cEffets_Accord& source, cEffets_Accord& target)
{
    target.WideVibrato = source.WideVibrato;
    target.FadeIn = source.FadeIn;
    target.TapSlapPop = source.TapSlapPop;
    target.StrokeDown = source.StrokeDown;
    target.StrokeUp = source.StrokeUp;
    target.Rasgueado = source.Rasgueado;
    target.PickStroke = source.PickStroke;
    target.NaturalHarmonic = source.NaturalHarmonic;
    target.ArtificialHarmonic = source.ArtificialHarmonic;
    target.VibratoSummary = source.VibratoSummary;
    target.TremoloBar.reset();
    if (source.TremoloBar) {
        target.TremoloBar = std::make_unique<cEffet_Bend>();
        cEffets_Accord::CopyCurve(*source.TremoloBar, *target.TremoloBar);
    }
}

bool cAccord::HasBendSlideOrVibrato() const
{
    for (const cNote* n = FirstNote; n; n = n->Next) {
        if (n->Kind == nkNormal && n->Effects &&
            (n->Effects->Bend || n->Effects->Slide != skNone || n->Effects->Vibrato)) {
            return true;
        }
    }
    return false;
}

bool cAccord::OnlyTiedNotes() const
{
    if (Status != btNotes) {
        return false;
    }
    for (const cNote* n = FirstNote; n; n = n->Next) {
        if (n->Kind == nkNormal || n->Kind == nkDead) {
            return false;
        }
    }
    return true;
}

bool cAccord::AllNotesWhole() const
{
    for (const cNote* n = FirstNote; n; n = n->Next) {
        if (n->Duration != dcWhole) {
            return false;
        }
    }
    return true;
}

bool cAccord::HoldsNote() const
{
    for (const cNote* n = FirstNote; n; n = n->Next) {
        if (n->Kind != nkNone) {
            return true;
        }
    }
    return false;
}

int cAccord::HighestStaffPosition() const
{
    const TNotationEntries& notation = *Notation;
    int highest = notation.Entries[1].StaffStep;
    for (int e = 1; e <= notation.Count; ++e) {
        const TNotationEntry& entry = notation.Entries[e];
        if (Strings[entry.String]->Ticks <= Ticks) {
            highest = std::max(highest, entry.StaffStep);
        }
    }
    return highest;
}

int cAccord::LowestStaffPosition() const
{
    // The entries rise, so the first note that ends with the beat is the lowest.
    const TNotationEntries& notation = *Notation;
    for (int e = 1; e <= notation.Count; ++e) {
        const TNotationEntry& entry = notation.Entries[e];
        if (Strings[entry.String]->Ticks <= Ticks) {
            return entry.StaffStep;
        }
    }
    return notation.Entries[1].StaffStep;
}

int cAccord::StaffPositionOfString(int string) const
{
    const TNotationEntries& notation = *Notation;
    for (int e = 1; e <= notation.Count; ++e) {
        if (notation.Entries[e].String == string) {
            return notation.Entries[e].StaffStep;
        }
    }
    return 0;
}

const std::string& cAccord::Lyric(int line) const
{
    static const std::string none;
    return Lyrics ? (*Lyrics)[line - 1] : none;
}

void cAccord::SetLyric(int line, const std::string& syllable)
{
    if (!Lyrics) {
        Lyrics = std::make_unique<std::array<std::string, LyricLines>>();
    }
    (*Lyrics)[line - 1] = syllable;
}

bool cAccord::operator==(const cAccord& other) const
{
    if (Status != other.Status || Duration != other.Duration || Dotted != other.Dotted ||
        Tuplet != other.Tuplet || Ticks != other.Ticks || NoteCount != other.NoteCount ||
        !SamePart(Diagram, other.Diagram) || !SamePart(Text, other.Text) ||
        !SamePart(Effects, other.Effects) || !SamePart(MixEvent, other.MixEvent)) {
        return false;
    }
    for (int line = 1; line <= LyricLines; ++line) {
        if (Lyric(line) != other.Lyric(line)) {
            return false;
        }
    }
    const cNote* a = FirstNote;
    const cNote* b = other.FirstNote;
    for (; a && b; a = a->Next, b = b->Next) {
        if (!(*a == *b)) {
            return false;
        }
    }
    return !a && !b;
}

cEffets_Note& NoteEffects(cNote& note)
{
    if (!note.Effects) {
        note.Effects = std::make_unique<cEffets_Note>();
    }
    return *note.Effects;
}

cEffets_Accord& BeatEffects(cAccord& beat)
{
    if (!beat.Effects) {
        beat.Effects = std::make_unique<cEffets_Accord>();
    }
    return *beat.Effects;
}
