/*
 * Keeps the effects of a beat compatible after one is toggled, and tells whether a set is empty or
 * equals another. An effect code is mapped to one bit of an exclusive group, and the fields of all
 * the other bits are reset. Strokes sit outside that group: down and up clear only each other.
 */
#include "score/uEffets_Accord.h"

namespace {

// The members of the exclusive group: each of them clears all the others.
enum : unsigned
{
    GrTremoloBar = 1u << 0,
    GrWideVibrato = 1u << 1,
    GrNaturalHarmonic = 1u << 2,
    GrArtificialHarmonic = 1u << 3,
    // No effect code maps to this bit, so the vibrato summary is cleared by the other members but
    // clears none of them.
    GrVibrato = 1u << 4,
    GrFadeIn = 1u << 5,
    GrTapSlapPop = 1u << 6,
    GrAll = (1u << 7) - 1,
};

unsigned GroupMember(TEffectCode code)
{
    switch (code) {
    case ecWideVibrato:
        return GrWideVibrato;
    case ecNaturalHarmonicSummary:
        return GrNaturalHarmonic;
    case ecArtificialHarmonicSummary:
        return GrArtificialHarmonic;
    case ecFadeIn:
        return GrFadeIn;
    case ecTapping:
    case ecSlap:
    case ecPop:
        // One shared bit, because the three are values of the single field TapSlapPop; the value
        // just chosen therefore survives.
        return GrTapSlapPop;
    case ecTremoloBar:
        return GrTremoloBar;
    default:
        return 0;
    }
}

} // namespace

void cEffets_Accord::ApplyExclusions(TEffectCode code)
{
    if (code == ecStrokeDown) {
        StrokeUp = 0;
        return;
    }
    if (code == ecStrokeUp) {
        StrokeDown = 0;
        return;
    }
    const unsigned member = GroupMember(code);
    if (member == 0) {
        return;
    }
    // For ecFadeIn the member is 32, so 127 without 32 leaves 95: every field but FadeIn is reset.
    const unsigned cleared = GrAll & ~member;
    if (cleared & GrTremoloBar) {
        TremoloBar.reset();
    }
    if (cleared & GrWideVibrato) {
        WideVibrato = 0;
    }
    if (cleared & GrNaturalHarmonic) {
        NaturalHarmonic = 0;
    }
    if (cleared & GrArtificialHarmonic) {
        ArtificialHarmonic = 0;
    }
    if (cleared & GrVibrato) {
        VibratoSummary = 0;
    }
    if (cleared & GrFadeIn) {
        FadeIn = 0;
    }
    if (cleared & GrTapSlapPop) {
        TapSlapPop = tsNone;
    }
}

bool cEffets_Accord::IsEmpty() const
{
    return !TremoloBar && WideVibrato == 0 && FadeIn == 0 && TapSlapPop == tsNone && StrokeDown == 0 &&
           StrokeUp == 0 && PickStroke == pkNone;
}

bool cEffets_Accord::operator==(const cEffets_Accord& other) const
{
    // Unlike IsEmpty, this includes Rasgueado and the summaries, so two empty sets may still
    // differ.
    return SamePart(TremoloBar, other.TremoloBar) && WideVibrato == other.WideVibrato &&
           FadeIn == other.FadeIn && TapSlapPop == other.TapSlapPop && StrokeDown == other.StrokeDown &&
           StrokeUp == other.StrokeUp && Rasgueado == other.Rasgueado && PickStroke == other.PickStroke &&
           NaturalHarmonic == other.NaturalHarmonic && ArtificialHarmonic == other.ArtificialHarmonic &&
           VibratoSummary == other.VibratoSummary;
}
