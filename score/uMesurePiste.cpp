#include "score/uMesurePiste.h"

#include "platform/os/MemoryRoom.h"
#include "render/uAffichage.h"
#include "score/Variables.h"
#include "score/uMesure.h"
#include "score/uPiste.h"
#include "shell/uRoutines.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <utility>

namespace {

// What memory is asked for ahead of its use: a comparison only reads the notes, while freeing writes
// the pool's link into each, which a prefetch for writing readies at once (measured faster for each).
enum TPrefetchFor
{
    pfComparing,
    pfFreeing
};

bool HasWholeBeatTable(const cMesurePiste& cell);
template <TPrefetchFor use>
void PrefetchBeatsAndNotes(int beatCount, std::initializer_list<const cMesurePiste*> cells);

} // namespace

cMesurePiste::~cMesurePiste()
{
    // The cell goes with its beats, so its beat table need not follow each one; but it gives their
    // addresses, and freeing a large score waits on memory far more than on the processor.
    if (HasWholeBeatTable(*this)) {
        PrefetchBeatsAndNotes<pfFreeing>(BeatCount, {this});
    }
    while (FirstBeat) {
        cAccord* next = FirstBeat->Next;
        delete FirstBeat;
        FirstBeat = next;
    }
}

cAccord* cMesurePiste::LinkNewBeat(cAccord* previous, cAccord* next)
{
    if (BeatCount >= MaxIndexedBeats) {
        return nullptr;
    }
    auto* added = new cAccord;
    added->Previous = previous;
    added->Next = next;
    if (previous) {
        previous->Next = added;
    } else {
        FirstBeat = added;
    }
    if (next) {
        next->Previous = added;
    }
    ++BeatCount;
    MarkChanged();
    // The layout reads the cell's labels again: the commands that refill whole cells lay the score out
    // before the score counts their change.
    ForgetLabels();
    if (next || NoReindex) {
        Reindex();
    } else {
        // Appended after the last beat: only the new beat's entry changes.
        Beats.push_back(added);
        added->Index = BeatCount;
    }
    return added;
}

cAccord* cMesurePiste::InsertBeatBefore(cAccord* beat)
{
    return beat ? LinkNewBeat(beat->Previous, beat) : LinkNewBeat(nullptr, FirstBeat);
}

cAccord* cMesurePiste::InsertBeatAfter(cAccord* beat)
{
    return beat ? LinkNewBeat(beat, beat->Next) : LinkNewBeat(nullptr, FirstBeat);
}

void cMesurePiste::DeleteBeat(cAccord* beat)
{
    if (!beat) {
        return;
    }
    if (beat->Previous) {
        beat->Previous->Next = beat->Next;
    } else {
        FirstBeat = beat->Next;
    }
    if (beat->Next) {
        beat->Next->Previous = beat->Previous;
    }
    delete beat;
    --BeatCount;
    MarkChanged();
    ForgetLabels();
    Reindex();
}

void cMesurePiste::DeleteAllBeats()
{
    // The table is made again once, not after each beat.
    const uint8_t noReindex = std::exchange(NoReindex, 1);
    while (FirstBeat) {
        DeleteBeat(FirstBeat);
    }
    NoReindex = noReindex;
    Reindex();
}

void cMesurePiste::MarkChanged()
{
    ChangedSinceKept = true;
    if (Bar) {
        Bar->CellsMarked = true;
    }
}

void cMesurePiste::AppendCopiesOf(const cMesurePiste& source)
{
    for (const cAccord* s = source.FirstBeat; s; s = s->Next) {
        ThrowWhereAllocationFails();
        CopyBeat(*s, *InsertBeatAfter(LastBeat()));
    }
    FilledTicks = source.FilledTicks;
    Complete = source.Complete;
}

void cMesurePiste::TakeBeatsOf(cMesurePiste& other, const cPiste::TSpelling* roomsSpelling)
{
    DeleteAllBeats();
    FirstBeat = std::exchange(other.FirstBeat, nullptr);
    BeatCount = std::exchange(other.BeatCount, 0);
    Beats.swap(other.Beats);
    other.Beats.Clear();
    FilledTicks = std::exchange(other.FilledTicks, 0);
    Complete = std::exchange(other.Complete, 0);
    LabelsStamp = std::exchange(other.LabelsStamp, 0);
    HasLabels = other.HasLabels;
    HasTexts = other.HasTexts;
    HasLyrics = other.HasLyrics;
    LabelsOfKept = std::exchange(other.LabelsOfKept, false);
    // The rooms hold here until this track's spelling changes, which the layout notices.
    std::optional<cPiste::TSpelling> found;
    if (other.Track) {
        found = other.Track->SpellingOfRooms();
    } else if (roomsSpelling) {
        found = *roomsSpelling;
    }
    const bool sameSpelling = !Track || Track == other.Track || (found && Track->SpellingOfRooms() == *found);
    SignRoom = sameSpelling ? other.SignRoom : -1;
    SignRoomKey = other.SignRoomKey;
    ShortestTicks = other.ShortestTicks;
    Placing = std::exchange(other.Placing, {});
    TextRoom = sameSpelling ? std::move(other.TextRoom) : nullptr;
    other.TextRoom.reset();
}

void cMesurePiste::Reindex()
{
    if (NoReindex) {
        return;
    }
    Beats.Clear();
    Beats.reserve(std::size_t(BeatCount) + 1);
    int i = 0;
    for (cAccord* b = FirstBeat; b; b = b->Next) {
        ++i;
        b->Index = i;
        Beats.push_back(b);
    }
}

uint8_t cMesurePiste::UpdateCompleteness()
{
    return UpdateCompleteness(Bar->Length);
}

uint8_t cMesurePiste::UpdateCompleteness(double barLength)
{
    FilledTicks = 0;
    for (const cAccord* b = FirstBeat; b; b = b->Next) {
        FilledTicks += b->Ticks;
    }
    // Exact to a thousandth of a quarter note, so that tuplets that fill the bar count as complete.
    Complete =
        RoundToDecimals(3, FilledTicks / TicksPerQuarter) == RoundToDecimals(3, barLength / TicksPerQuarter);
    return Complete;
}

bool cMesurePiste::HasNotes() const
{
    if (!FirstBeat || FirstBeat->Status == btEmpty) {
        return false;
    }
    for (const cAccord* b = FirstBeat; b; b = b->Next) {
        if (b->Status == btNotes) {
            return true;
        }
    }
    return false;
}

int CancelledKeySigns(int before, int key)
{
    if (before * key > 0) {
        return std::max(std::abs(before) - std::abs(key), 0);
    }
    return std::abs(before);
}

int cMesurePiste::SignatureWidth(bool lineStart) const
{
    const cMesure* previous = PreviousInTrack ? PreviousInTrack->Bar : nullptr;
    const int timeSignature =
        (!previous || previous->Numerator != Bar->Numerator || previous->Denominator != Bar->Denominator) ? 20
                                                                                                          : 0;
    int key = 0;
    const bool clef = !previous || lineStart;
    const bool keyChange = previous && previous->Key != Bar->Key;
    if (Affichage->ShowNotation && (clef || keyChange)) {
        // 6 pixels for each sign drawn: the key's own, then the naturals of the key before.
        const int cancelled = keyChange ? CancelledKeySigns(previous->Key, Bar->Key) : 0;
        key = (std::abs(Bar->Key) + cancelled) * 6 + (clef ? 20 : 0);
    }
    return std::max(timeSignature, key);
}

double cMesurePiste::SignatureWidthPrint(double timeSignatureWidth, bool lineStart) const
{
    const cMesure* previous = PreviousInTrack ? PreviousInTrack->Bar : nullptr;
    const bool timeChange =
        !previous || previous->Numerator != Bar->Numerator || previous->Denominator != Bar->Denominator;
    double width = timeChange ? timeSignatureWidth : 0;
    const bool clef = !previous || lineStart;
    const bool keyChange = previous && previous->Key != Bar->Key;
    if (Affichage->ShowNotation && (clef || keyChange)) {
        const double base = clef ? timeSignatureWidth + 1 : 0;
        width = std::max(width, std::abs(Bar->Key) * 2 + base + 2);
        if (keyChange)
            width = std::max(width, std::abs(previous->Key) * 2 + base + 2);
    }
    return width;
}

void cMesurePiste::ClearBeat(cAccord* beat)
{
    if (!beat) {
        return;
    }
    beat->ClearParts();
    beat->DeleteAllNotes();
}

void cMesurePiste::ResetBeat(cAccord* beat, int stringCount)
{
    ClearBeat(beat);
    beat->Status = btEmpty;
    beat->Duration = dcQuarter;
    beat->Dotted = 0;
    beat->Tuplet = tuNone;
    beat->Lyrics().reset();
    const cAccord* reference = beat->Previous;
    if (!reference && PreviousInTrack) {
        reference = PreviousInTrack->LastBeat();
    }
    if (reference) {
        beat->Duration = reference->Duration;
        beat->Dotted = reference->Dotted;
        beat->Tuplet = reference->Tuplet;
    }
    beat->ComputeTicks();
    beat->FitNoteSlots(stringCount);
}

void cMesurePiste::CopyBeat(const cAccord& source, cAccord& target)
{
    target.ClearParts();
    target.Lyrics().reset();
    if (source.Lyrics()) {
        target.Lyrics() = std::make_unique<std::array<std::string, cAccord::LyricLines>>(*source.Lyrics());
    }
    target.DeleteAllNotes();
    target.Status = source.Status;
    target.Duration = source.Duration;
    target.Dotted = source.Dotted;
    target.Tuplet = source.Tuplet;
    target.Ticks = source.Ticks;
    target.NoteCount = source.NoteCount;
    for (const cNote* s = source.FirstNote; s; s = s->Next) {
        if (!source.IsEmptyNote(*s)) {
            cAccord::CopyNote(*s, target.NoteAt(s->String));
        }
    }
    if (source.Diagram()) {
        target.Diagram() = std::make_unique<cDiagramme>();
        cAccord::CopyDiagram(*source.Diagram(), *target.Diagram());
    }
    if (source.Effects()) {
        target.Effects() = std::make_unique<cEffets_Accord>();
        cAccord::CopyBeatEffects(*source.Effects(), *target.Effects());
    }
    if (source.Text()) {
        target.Text() = std::make_unique<cTexte>();
        cAccord::CopyText(*source.Text(), *target.Text());
    }
    if (source.MixEvent()) {
        target.MixEvent() = std::make_unique<cTableMixEvent>();
        cAccord::CopyMixEvent(*source.MixEvent(), *target.MixEvent());
    }
}

namespace {

// Asks memory for every cache line of the object ahead of its use: comparing the cells of a large
// score waits on memory far more than on the processor, and addresses known ahead let the loads
// overlap.
template <class T> void Prefetch(const T* object)
{
    constexpr std::size_t lineBytes = 64;
    const char* bytes = reinterpret_cast<const char*>(object);
    for (std::size_t offset = 0; offset < sizeof(T); offset += lineBytes) {
        __builtin_prefetch(bytes + offset);
    }
    __builtin_prefetch(bytes + sizeof(T) - 1);
}

// Whether the cell's beat table holds every beat of the cell: not while beats are linked in bulk.
bool HasWholeBeatTable(const cMesurePiste& cell)
{
    return !cell.NoReindex && cell.Beats.size() == std::size_t(cell.BeatCount) + 1;
}

// Asks memory at once for the first beats of the cells, whose beat tables give their addresses, then
// for all their notes, rather than for each in turn as the work reaches it.
template <TPrefetchFor use>
void PrefetchBeatsAndNotes(int beatCount, std::initializer_list<const cMesurePiste*> cells)
{
    for (int i = 1; i <= beatCount; ++i) {
        for (const cMesurePiste* cell : cells) {
            Prefetch(cell->Beats[i]);
        }
    }
    for (int i = 1; i <= beatCount; ++i) {
        for (const cMesurePiste* cell : cells) {
            for (const cNote* note : cell->Beats[i]->Strings) {
                if (!note) {
                    continue;
                }
                if constexpr (use == pfFreeing) {
                    __builtin_prefetch(note, 1);
                } else {
                    Prefetch(note);
                }
            }
        }
    }
}

} // namespace

void cMesurePiste::ReadAhead(TReadAhead step) const
{
    // The cell itself is not read before it has come; a table not whole may hold beats gone since.
    // The steps' loops are those of PrefetchBeatsAndNotes for one cell: written through it, the push of
    // an edit naming no cell measured a tenth slower.
    if (step != raCell && !HasWholeBeatTable(*this)) {
        return;
    }
    switch (step) {
    case raCell:
        Prefetch(this);
        break;
    case raBeatTable:
        __builtin_prefetch(Beats.begin());
        __builtin_prefetch(Beats.end() - 1);
        break;
    case raBeats:
        for (int i = 1; i <= BeatCount; ++i) {
            Prefetch(Beats[i]);
        }
        break;
    case raNotes:
        for (int i = 1; i <= BeatCount; ++i) {
            for (const cNote* note : Beats[i]->Strings) {
                if (note) {
                    Prefetch(note);
                }
            }
        }
        break;
    }
}

bool cMesurePiste::operator==(const cMesurePiste& other) const
{
    if (BeatCount != other.BeatCount || FilledTicks != other.FilledTicks || Complete != other.Complete) {
        return false;
    }
    if (HasWholeBeatTable(*this) && HasWholeBeatTable(other)) {
        PrefetchBeatsAndNotes<pfComparing>(BeatCount, {this, &other});
        for (int i = 1; i <= BeatCount; ++i) {
            if (!(*Beats[i] == *other.Beats[i])) {
                return false;
            }
        }
        return true;
    }
    const cAccord* a = FirstBeat;
    const cAccord* b = other.FirstBeat;
    for (; a && b; a = a->Next, b = b->Next) {
        if (!(*a == *b)) {
            return false;
        }
    }
    return !a && !b;
}
