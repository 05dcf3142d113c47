/*
 * Holds the effects of a single note, with bend curves kept as doubly linked lists of points that
 * the curve owns. An effect code becomes a mask of the effects that cannot stand beside it; their
 * fields are reset and the chosen effect's own field is left alone. Curves are built by appending
 * behind a known last point and read by interpolating between neighbours. Copying duplicates the
 * curve and the grace note instead of sharing them, and comparison walks two curves in step.
 */
#include "score/uEffets_Note.h"

#include "score/Variables.h"
#include "shell/uConfig.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The note effects one effect code can clear, as bits.
enum : unsigned
{
    FxBend = 1u << 0,
    FxHammerOn = 1u << 1,
    FxSlide = 1u << 2,
    FxLetRing = 1u << 3,
    FxStaccato = 1u << 4,
    FxPalmMute = 1u << 5,
    FxVibrato = 1u << 6,
    FxTrill = 1u << 7,
    FxHarmonic = 1u << 8,
    FxTremoloPicking = 1u << 9,
};

// The relation is not symmetric: vibrato clears a harmonic, but a harmonic leaves vibrato in
// place, so the order in which the two are toggled decides the result. No mask contains the bit of
// its own effect.
unsigned ExcludedBy(TEffectCode code)
{
    const unsigned all = FxBend | FxHammerOn | FxSlide | FxLetRing | FxStaccato | FxPalmMute | FxVibrato |
                         FxTrill | FxHarmonic | FxTremoloPicking;
    if (code == ecBend) {
        return FxHammerOn | FxSlide | FxLetRing | FxStaccato | FxPalmMute | FxTrill | FxTremoloPicking;
    }
    if (code == ecHammerOn) {
        return all & ~FxHammerOn;
    }
    // This range test, like those for harmonics and tremolo picking, relies on the codes of one
    // family being consecutive in TEffectCode.
    if (code >= ecShiftSlide && code <= ecSlideOutUpwards) {
        return all & ~FxSlide;
    }
    if (code == ecLetRing) {
        return FxBend | FxHammerOn | FxSlide | FxStaccato | FxPalmMute | FxTrill | FxTremoloPicking;
    }
    if (code == ecStaccato) {
        return FxBend | FxHammerOn | FxSlide | FxLetRing | FxPalmMute | FxTrill | FxTremoloPicking;
    }
    if (code == ecVibrato) {
        return FxHammerOn | FxSlide | FxStaccato | FxPalmMute | FxTrill | FxHarmonic | FxTremoloPicking;
    }
    if (code == ecPalmMute) {
        return FxBend | FxHammerOn | FxSlide | FxLetRing | FxStaccato | FxTrill | FxTremoloPicking;
    }
    if (code == ecTrill) {
        return all & ~FxTrill;
    }
    if (code >= ecNaturalHarmonic && code <= ecSemiHarmonic) {
        return FxHammerOn | FxSlide | FxTrill | FxTremoloPicking;
    }
    if (code >= ecTremoloPickingEighth && code <= ecTremoloPickingThirtySecond) {
        return all & ~FxTremoloPicking;
    }
    return 0; // slides into the note, ghost, accent and grace note stand beside anything
}

} // namespace

// Splices a new point between the given one and its former successor, mending the links in both
// directions. With a null point the new one stands alone, and the caller must hook it into a curve
// or delete it.
cEffet_Forme* cEffet_Forme::AppendAfter(cEffet_Forme* point)
{
    auto* added = new cEffet_Forme;
    if (point) {
        added->Previous = point;
        added->Next = point->Next;
        if (point->Next) {
            point->Next->Previous = added;
        }
        point->Next = added;
    }
    return added;
}

// The argument last must belong to this curve, and may be null only while the curve is empty;
// otherwise the new point is not linked into the chain that the destructor frees. Returning the
// new point lets a caller pass it as last for the next call.
cEffet_Forme* cEffet_Bend::AppendPoint(cEffet_Forme* last, int position, int value, int8_t vibrato)
{
    cEffet_Forme* added = cEffet_Forme::AppendAfter(last);
    if (!FirstPoint) {
        FirstPoint = added;
    }
    added->Position = position;
    added->Value = value;
    added->Vibrato = vibrato;
    return added;
}

cEffet_Bend::~cEffet_Bend()
{
    while (FirstPoint) {
        // The successor is read before the delete, since the point's memory is gone afterwards.
        cEffet_Forme* next = FirstPoint->Next;
        delete FirstPoint;
        FirstPoint = next;
    }
}

// Finds the segment around the position and evaluates its straight line. With points (10, 0) and
// (40, 60) the slope is 2, so position 20 gives 20 * 2 + (0 - 10 * 2) = 20. An empty curve, or a
// position before the first point, gives 0; beyond the last point the final segment's line
// continues, so position 50 gives 80.
int cEffet_Bend::ValueAt(int position, int8_t& vibrato, bool flatAsVibrato) const
{
    vibrato = 0;
    const cEffet_Forme* p = FirstPoint;
    if (!p) {
        return 0;
    }
    // The >= moves on from a point hit exactly, so the segment starting there applies; where two
    // points share a position, the later one counts.
    while (p->Next && position >= p->Position) {
        p = p->Next;
    }
    const cEffet_Forme* q = p->Previous;
    // Also keeps the slope from dividing by zero when both points share a position.
    if (!q || q->Position >= p->Position) {
        return 0;
    }
    // In reals throughout: a curve read from a file may hold values anywhere in the range of int, whose
    // differences and products would overflow in integers.
    const double slope = (static_cast<double>(p->Value) - q->Value) / (p->Position - q->Position);
    const double value = position * slope + (q->Value - q->Position * slope);
    // The clamp keeps the conversion to int defined, as a double outside the range of int must not
    // be cast.
    const double limit = std::numeric_limits<int>::max();
    // Halves go to the even neighbour under the default rounding mode.
    const int result = static_cast<int>(std::nearbyint(std::clamp(value, -limit, limit)));
    vibrato = q->Vibrato;
    // The segment takes the vibrato of its starting point; on request, a level segment without one
    // reports 1.
    if (vibrato == 0 && flatAsVibrato && q->Next && q->Value == q->Next->Value) {
        vibrato = 1;
    }
    return result;
}

int cEffet_Bend::MaxValue() const
{
    // Starting from 0 means that an empty curve, or one with only negative values, yields 0.
    int best = 0;
    for (const cEffet_Forme* p = FirstPoint; p; p = p->Next) {
        if (p->Value > best) {
            best = p->Value;
        }
    }
    return best;
}

bool cEffet_Bend::operator==(const cEffet_Bend& other) const
{
    if (Type != other.Type || Value != other.Value) {
        return false;
    }
    const cEffet_Forme* a = FirstPoint;
    const cEffet_Forme* b = other.FirstPoint;
    for (; a && b; a = a->Next, b = b->Next) {
        if (a->Position != b->Position || a->Value != b->Value || a->Vibrato != b->Vibrato) {
            return false;
        }
    }
    // Both lists must end together, or one curve is merely the beginning of the other.
    return !a && !b;
}

// Config must be set up before any grace note is created, including the one CopyFrom makes before
// overwriting it.
cEffet_Appogiature::cEffet_Appogiature() : Dynamic(static_cast<uint8_t>(Config->DefaultDynamic)) {}

void cEffets_Note::ApplyExclusions(TEffectCode code)
{
    const unsigned cleared = ExcludedBy(code);
    if (cleared & FxBend) {
        Bend.reset();
    }
    if (cleared & FxHammerOn) {
        HammerOn = 0;
    }
    if (cleared & FxSlide) {
        Slide = skNone;
    }
    if (cleared & FxLetRing) {
        LetRing = 0;
    }
    if (cleared & FxStaccato) {
        Staccato = 0;
    }
    if (cleared & FxPalmMute) {
        PalmMute = 0;
    }
    if (cleared & FxVibrato) {
        Vibrato = 0;
    }
    if (cleared & FxTrill) {
        // Here -1 stands for no trill, as in IsEmpty; TrillPeriod keeps its value.
        TrillFret = -1;
    }
    if (cleared & FxHarmonic) {
        Harmonic = hkNone;
    }
    if (cleared & FxTremoloPicking) {
        TremoloPicking = tpNone;
    }
}

bool cEffets_Note::IsEmpty() const
{
    return !Bend && !GraceNote && HammerOn == 0 && Slide == skNone && LetRing == 0 && Staccato == 0 &&
           PalmMute == 0 && Vibrato == 0 && Harmonic == hkNone && TremoloPicking == tpNone && TrillFret == -1;
}

// Source and target must be different objects: the target's bend and grace note are released
// first, so copying a note onto itself would lose both.
void cEffets_Note::CopyFrom(const cEffets_Note& source, cEffets_Note& target)
{
    target.Bend.reset();
    if (source.Bend) {
        target.Bend = std::make_unique<cEffet_Bend>();
        CopyCurve(*source.Bend, *target.Bend);
    }
    target.GraceNote.reset();
    if (source.GraceNote) {
        target.GraceNote = std::make_unique<cEffet_Appogiature>();
        CopyGraceNote(*source.GraceNote, *target.GraceNote);
    }
    target.HammerOn = source.HammerOn;
    target.Slide = source.Slide;
    target.LetRing = source.LetRing;
    target.Staccato = source.Staccato;
    target.PalmMute = source.PalmMute;
    target.Vibrato = source.Vibrato;
    target.TrillFret = source.TrillFret;
    target.TrillPeriod = source.TrillPeriod;
    target.Harmonic = source.Harmonic;
    target.TremoloPicking = source.TremoloPicking;
}

void cEffets_Note::CopyCurve(const cEffet_Bend& source, cEffet_Bend& target)
{
    target.Type = source.Type;
    target.Value = source.Value;
    // Points are added behind those the target already has, so only an empty target, such as the
    // new one from CopyFrom, becomes an exact copy.
    cEffet_Forme* last = target.FirstPoint;
    while (last && last->Next) {
        last = last->Next;
    }
    for (const cEffet_Forme* p = source.FirstPoint; p; p = p->Next) {
        last = target.AppendPoint(last, p->Position, p->Value, p->Vibrato);
    }
}

void cEffets_Note::CopyGraceNote(const cEffet_Appogiature& source, cEffet_Appogiature& target)
{
    target = source;
}

// TrillPeriod counts here even when neither note has a trill, so two notes that IsEmpty accepts
// can compare unequal.
bool cEffets_Note::operator==(const cEffets_Note& other) const
{
    return SamePart(Bend, other.Bend) && SamePart(GraceNote, other.GraceNote) && HammerOn == other.HammerOn &&
           Slide == other.Slide && LetRing == other.LetRing && Staccato == other.Staccato &&
           PalmMute == other.PalmMute && Vibrato == other.Vibrato && TrillFret == other.TrillFret &&
           TrillPeriod == other.TrillPeriod && Harmonic == other.Harmonic &&
           TremoloPicking == other.TremoloPicking;
}
