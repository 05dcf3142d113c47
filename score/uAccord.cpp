/*
 * Keeps a beat's notes in two structures at once: a slot per string for direct access and a linked
 * list in string order for walks. NoteAt adds to both and UnlinkNote removes from both, so other
 * code should go through them. The beat's written duration and ticks are the source from which
 * notes without their own duration are refilled. Resets blank notes in place, while deletions free
 * them. Comparison goes by content, so a missing note or lyric block equals an empty one.
 */
#include "score/uAccord.h"

#include <algorithm>

cAccord::~cAccord()
{
    // The beat goes with its notes, so its string table need not follow each one.
    while (FirstNote) {
        // The link is read before the delete, since it goes with the note.
        cNote* next = FirstNote->Next;
        delete FirstNote;
        FirstNote = next;
    }
}

cNote& cAccord::NoteAt(int string)
{
    if (Strings[string]) {
        return *Strings[string];
    }
    // The list stays in string order, so walks over it meet the strings from the first down.
    cNote* before = nullptr;
    // With notes on strings 1, 3 and 6, asking for string 4 stops with before at 3 and after at 6.
    // With no lower string, before stays null and the new note becomes the head.
    cNote* after = FirstNote;
    while (after && after->String < string) {
        before = after;
        after = after->Next;
    }
    auto* added = new cNote;
    added->String = static_cast<uint8_t>(string);
    added->Next = after;
    (before ? before->Next : FirstNote) = added;
    Strings[string] = added;
    // The new note takes the beat's duration, so it starts out as an empty note and follows the
    // beat.
    CopyDurationToNote(added);
    return *added;
}

void cAccord::UnlinkNote(cNote* note)
{
    // Walks the links themselves, so removing the head needs no special case. The note must belong
    // to this beat: the loop has no test for the end of the list.
    cNote** link = &FirstNote;
    while (*link != note) {
        link = &(*link)->Next;
    }
    *link = note->Next;
    // The slot is cleared before the delete because its number is read from the note.
    Strings[note->String] = nullptr;
    delete note;
}

void cAccord::DeleteAllNotes()
{
    // Unlike the destructor, this leaves a beat that lives on, so each slot must be cleared too.
    // Taking the head each time keeps every unlink to one step.
    while (FirstNote) {
        UnlinkNote(FirstNote);
    }
}

void cAccord::FitNoteSlots(int count)
{
    // Goes up to MaxStrings rather than the old count, so no note can remain past the new one.
    // Raising the count makes no notes; the added slots stay null.
    for (int s = count + 1; s <= MaxStrings; ++s) {
        if (Strings[s]) {
            UnlinkNote(Strings[s]);
        }
    }
    NoteCount = count;
}

cNote cAccord::EmptyNote() const
{
    cNote empty;
    CopyDurationToNote(&empty);
    return empty;
}

bool cAccord::IsEmptyNote(const cNote& note) const
{
    // A note played or marked is no empty one: copying a large score's beats asks this of every note,
    // which then need not be compared field by field.
    return note.Kind == nkNone && note == EmptyNote();
}

void cAccord::ComputeTicks()
{
    Ticks = DurationTicks(WrittenDuration());
}

void cAccord::SnapDuration()
{
    // The reverse of ComputeTicks: the ticks choose the written values. Ticks itself is not
    // changed, and the notes keep their old durations until PropagateDuration runs.
    const TWrittenDuration snapped = SnapTicks(Ticks, WrittenDuration());
    Duration = static_cast<int8_t>(snapped.Code);
    Dotted = static_cast<uint8_t>(snapped.Dotted);
    Tuplet = snapped.Tuplet;
}

void cAccord::PropagateDuration()
{
    // Notes with their own duration are skipped, so they may last longer or shorter than the beat;
    // the staff position methods allow for that.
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
    // Kind, fret and duration are kept, so a played note still sounds at the same place. A finger
    // is cleared to -1, not 0.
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
    // The note is blanked but stays in its slot and in the list, so pointers to it remain good. It
    // must not be null here, although ClearNoteAttributes accepts that.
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
    if (Effects() && Effects()->IsEmpty()) {
        Effects().reset();
    }
}

void cAccord::ClearParts()
{
    // Lyrics, notation entries, print values and the placement area stay, and so does the block
    // that holds them.
    Diagram().reset();
    Effects().reset();
    Text().reset();
    MixEvent().reset();
}

void cAccord::CopyNote(const cNote& source, cNote& target)
{
    // String and Next are not copied: they are the target's place in its own beat, and overwriting
    // them would break that beat's list.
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
    // Dropping the old curve first leaves the target without one when the source has none.
    // Otherwise a new curve is made, so the two beats share nothing.
    target.TremoloBar.reset();
    if (source.TremoloBar) {
        target.TremoloBar = std::make_unique<cEffet_Bend>();
        cEffets_Accord::CopyCurve(*source.TremoloBar, *target.TremoloBar);
    }
}

bool cAccord::HasBendSlideOrVibrato() const
{
    for (const cNote* n = FirstNote; n; n = n->Next) {
        // Tied and dead notes do not count, even when they carry such an effect.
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
    // Looks for a struck note rather than a tied one, so a btNotes beat whose notes are all
    // nkNone, or that has none, also gives true.
    for (const cNote* n = FirstNote; n; n = n->Next) {
        if (n->Kind == nkNormal || n->Kind == nkDead) {
            return false;
        }
    }
    return true;
}

bool cAccord::AllNotesWhole() const
{
    // Reads each note's own value, not the beat's, and includes empty notes. A beat without notes
    // gives true.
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
    // The notation entries must exist and match the present notes: both the part and each entry's
    // string slot are dereferenced untested.
    const TNotationEntries& notation = *Notation();
    int highest = notation.Entries[1].StaffStep;
    for (int e = 1; e <= notation.Count; ++e) {
        const TNotationEntry& entry = notation.Entries[e];
        // Notes that outlast the beat are passed over. With steps 30, 34 and 37, the last one
        // longer than the beat, the highest is 34.
        if (Strings[entry.String]->Ticks <= Ticks) {
            highest = std::max(highest, entry.StaffStep);
        }
    }
    return highest;
}

int cAccord::LowestStaffPosition() const
{
    // The entries rise, so the first note that ends with the beat is the lowest.
    const TNotationEntries& notation = *Notation();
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
    const TNotationEntries& notation = *Notation();
    for (int e = 1; e <= notation.Count; ++e) {
        if (notation.Entries[e].String == string) {
            return notation.Entries[e].StaffStep;
        }
    }
    return 0;
}

const std::string& cAccord::Lyric(int line) const
{
    // A static string, so that the returned reference stays valid when the beat has no lyrics.
    static const std::string none;
    return Lyrics() ? (*Lyrics())[line - 1] : none;
}

void cAccord::SetLyric(int line, const std::string& syllable)
{
    // Even an empty syllable makes the block, which is why comparison goes by the syllables and
    // not by whether the block exists.
    if (!Lyrics()) {
        Lyrics() = std::make_unique<TLyricLines>();
    }
    (*Lyrics())[line - 1] = syllable;
}

bool cAccord::operator==(const cAccord& other) const
{
    // Equal durations and slot counts are settled first because the note loop below relies on
    // both.
    if (Status != other.Status || Duration != other.Duration || Dotted != other.Dotted ||
        Tuplet != other.Tuplet || Ticks != other.Ticks || NoteCount != other.NoteCount ||
        !SamePart(Diagram().get(), other.Diagram().get()) || !SamePart(Text().get(), other.Text().get()) ||
        !SamePart(Effects().get(), other.Effects().get()) ||
        !SamePart(MixEvent().get(), other.MixEvent().get())) {
        return false;
    }
    if (Lyrics() || other.Lyrics()) {
        for (int line = 1; line <= LyricLines; ++line) {
            if (Lyric(line) != other.Lyric(line)) {
                return false;
            }
        }
    }
    // A string without a note equals one holding an empty note.
    for (int string = 1; string <= NoteCount; ++string) {
        const cNote* a = Strings[string];
        const cNote* b = other.Strings[string];
        // With a note on one side only, that note must be empty. Testing it against this beat's
        // duration serves for either side, since the durations are already known to be equal.
        if (a && b ? !(*a == *b) : (a || b) && !IsEmptyNote(a ? *a : *b)) {
            return false;
        }
    }
    return true;
}

cEffets_Note& NoteEffects(cNote& note)
{
    // Existing effects are kept, so a caller can change one field without losing the others. A
    // block left with nothing set is not freed here.
    if (!note.Effects) {
        note.Effects = std::make_unique<cEffets_Note>();
    }
    return *note.Effects;
}

cEffets_Accord& BeatEffects(cAccord& beat)
{
    // Called just to read, this would still allocate; DropEmptyEffects frees the effects again if
    // they stay empty.
    if (!beat.Effects()) {
        beat.Effects() = std::make_unique<cEffets_Accord>();
    }
    return *beat.Effects();
}
