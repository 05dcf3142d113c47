/*
 * Checks how effect curves are evaluated and how the effects on notes and beats exclude one
 * another, are dropped when empty and are read by beat queries. The curve tests build a chain of
 * points on a bare curve and need no score. The fixture tests work mainly on the first beat of
 * cell (1, 1): they set fields directly, call a rule and read the fields back. ApplyExclusions
 * takes a code and clears the effects that may not stand beside it. DropEmptyEffects then decides
 * whether the effects object is kept.
 */
#include "ScoreFixture.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Expects a curve without points. FirstPoint is set once, from the first new point, and later
// points hang on the chain through AppendAfter. On a curve that already has points, the new chain
// would not be reached from FirstPoint.
void AddCurve(cEffet_Bend& curve, std::initializer_list<std::pair<int, int>> points)
{
    cEffet_Forme* last = nullptr;
    for (const auto& [position, value] : points) {
        last = cEffet_Forme::AppendAfter(last);
        if (!curve.FirstPoint) {
            curve.FirstPoint = last;
        }
        last->Position = position;
        last->Value = value;
    }
}

TEST(CurveTest, ValueAtFollowsTheSegmentThatHoldsThePosition)
{
    cEffet_Bend curve;
    AddCurve(curve, {{0, 0}, {30, 100}, {60, 100}});
    int8_t vibrato = 5;
    // Position 15 is halfway from 0 to 30, so the value is 100 * 15 / 30 = 50. Vibrato starts at 5
    // to show that it is written even with the flag off.
    EXPECT_EQ(curve.ValueAt(15, vibrato, false), 50);
    EXPECT_EQ(vibrato, 0);
    EXPECT_EQ(curve.ValueAt(45, vibrato, false), 100);
    // Before the first point the result is 0; extending the first segment backwards would give
    // about -3.
    EXPECT_EQ(curve.ValueAt(-1, vibrato, false), 0);
    EXPECT_EQ(curve.ValueAt(90, vibrato, false), 100); // the last segment extended
    EXPECT_EQ(curve.ValueAt(45, vibrato, true), 100);
    EXPECT_EQ(vibrato, 1); // a flat segment reads as vibrato
    EXPECT_EQ(curve.ValueAt(15, vibrato, true), 50);
    EXPECT_EQ(vibrato, 0);
}

TEST(CurveTest, ValueAtRoundsHalvesToEven)
{
    cEffet_Bend curve;
    AddCurve(curve, {{0, 0}, {4, 2}});
    int8_t vibrato = 0;
    // 1 * 2 / 4 = 0.5 goes to 0 and 3 * 2 / 4 = 1.5 goes to 2. Rounding halves up would give 1
    // here.
    EXPECT_EQ(curve.ValueAt(1, vibrato, false), 0); // 0.5
    EXPECT_EQ(curve.ValueAt(3, vibrato, false), 2); // 1.5
}

TEST(CurveTest, ExtremeValuesFromAFileStayWithinRange)
{
    cEffet_Bend curve;
    AddCurve(curve, {{0, std::numeric_limits<int>::min()}, {1, std::numeric_limits<int>::max()}});
    int8_t vibrato = 0;
    // The lower limit is one above the smallest int, which is the negative of the largest. At
    // position 60 the slope of about 4.29e9 per step leads far past int, so the result is held at
    // the upper limit.
    EXPECT_EQ(curve.ValueAt(0, vibrato, false), std::numeric_limits<int>::min() + 1);
    EXPECT_EQ(curve.ValueAt(60, vibrato, false), std::numeric_limits<int>::max());
}

// A slope needs two points at different positions. No point, a single point and two points at
// position 10, where the width to divide by is zero, all give 0. The empty curve also resets
// vibrato with the flag on.
TEST(CurveTest, DegenerateCurvesGiveZero)
{
    cEffet_Bend empty;
    int8_t vibrato = 1;
    EXPECT_EQ(empty.ValueAt(10, vibrato, true), 0);
    EXPECT_EQ(vibrato, 0);
    cEffet_Bend single;
    AddCurve(single, {{10, 80}});
    EXPECT_EQ(single.ValueAt(20, vibrato, false), 0);
    cEffet_Bend stacked;
    AddCurve(stacked, {{10, 0}, {10, 80}});
    EXPECT_EQ(stacked.ValueAt(20, vibrato, false), 0);
}

TEST(CurveTest, MaxValueIsTheLargestPointAndNeverNegative)
{
    cEffet_Bend curve;
    AddCurve(curve, {{0, 0}, {30, 50}, {60, 150}});
    EXPECT_EQ(curve.MaxValue(), 150);
    cEffet_Bend below;
    AddCurve(below, {{0, -20}, {30, -50}});
    EXPECT_EQ(below.MaxValue(), 0);
    EXPECT_EQ(cEffet_Bend().MaxValue(), 0);
}

class EffectsTest : public ScoreFixture
{
protected:
    cAccord& Beat() { return *Score().CellAt(1, 1)->FirstBeat; }
    cNote& Note() { return Beat().NoteAt(1); }
    // The member hides the free function of the same name, so the call needs the leading :: to
    // reach it.
    cEffets_Note& NoteEffects() { return ::NoteEffects(Note()); }
};

TEST_F(EffectsTest, PalmMuteClearsLetRingAndAnEmptyObjectIsDropped)
{
    NoteEffects().LetRing = 1;
    NoteEffects().PalmMute = 1;
    NoteEffects().ApplyExclusions(ecPalmMute);
    EXPECT_EQ(NoteEffects().LetRing, 0);
    EXPECT_EQ(NoteEffects().PalmMute, 1);
    // With palm mute off nothing is set any more: let ring was cleared above and does not come
    // back.
    NoteEffects().PalmMute = 0;
    NoteEffects().ApplyExclusions(ecPalmMute);
    Note().DropEmptyEffects();
    EXPECT_EQ(Note().Effects, nullptr);
}

TEST_F(EffectsTest, HarmonicAloneKeepsTheObject)
{
    NoteEffects().Harmonic = 15;
    NoteEffects().Staccato = 1;
    NoteEffects().Staccato = 0;
    // Staccato is off again, so the harmonic has to survive this call and keep the object by
    // itself.
    NoteEffects().ApplyExclusions(ecStaccato);
    Note().DropEmptyEffects();
    ASSERT_NE(Note().Effects, nullptr);
    EXPECT_EQ(Note().Effects->Harmonic, 15);
}

TEST_F(EffectsTest, TrillPeriodAloneDoesNotKeepTheObject)
{
    // A fret of -1 means no trill, so the period has nothing to describe and does not count as
    // content.
    NoteEffects().TrillFret = -1;
    NoteEffects().TrillPeriod = 2;
    Note().DropEmptyEffects();
    EXPECT_EQ(Note().Effects, nullptr);
}

struct ExclusionCase
{
    int Code;
    bool KeepsBend, KeepsHammerOn, KeepsSlide, KeepsLetRing, KeepsVibrato, KeepsTrill, KeepsHarmonic;
};

class NoteExclusionTest : public EffectsTest, public testing::WithParamInterface<ExclusionCase>
{
};

// Gives the fields a value first, so that clearing one shows. Each check compares survival with
// the flag, so it fails for a field wrongly cleared as well as for one wrongly kept.
TEST_P(NoteExclusionTest, EachCodeClearsItsRow)
{
    cEffets_Note& fx = NoteEffects();
    fx.Bend = std::make_unique<cEffet_Bend>();
    fx.GraceNote = std::make_unique<cEffet_Appogiature>();
    fx.HammerOn = 1;
    fx.Slide = 2;
    fx.LetRing = 1;
    fx.Vibrato = 1;
    fx.TrillFret = 5;
    fx.Harmonic = 1;
    // The cases give the codes by number, so the names are checked against the numbering too.
    fx.ApplyExclusions(static_cast<TEffectCode>(GetParam().Code));
    EXPECT_EQ(fx.Bend != nullptr, GetParam().KeepsBend);
    EXPECT_EQ(fx.HammerOn == 1, GetParam().KeepsHammerOn);
    EXPECT_EQ(fx.Slide == 2, GetParam().KeepsSlide);
    EXPECT_EQ(fx.LetRing == 1, GetParam().KeepsLetRing);
    EXPECT_EQ(fx.Vibrato == 1, GetParam().KeepsVibrato);
    EXPECT_EQ(fx.TrillFret == 5, GetParam().KeepsTrill);
    EXPECT_EQ(fx.Harmonic == 1, GetParam().KeepsHarmonic);
    EXPECT_NE(fx.GraceNote, nullptr); // no code clears the grace note
}

// googletest needs distinct names within a suite, and the name is built from the code, so a code
// can have just one row.
INSTANTIATE_TEST_SUITE_P(Codes, NoteExclusionTest,
                         testing::Values(ExclusionCase{0, true, false, false, false, true, false, true},
                                         ExclusionCase{1, false, true, false, false, false, false, false},
                                         ExclusionCase{3, false, false, true, false, false, false, false},
                                         ExclusionCase{6, true, true, true, true, true, true, true},
                                         ExclusionCase{8, false, false, false, true, true, false, true},
                                         ExclusionCase{12, true, false, false, true, true, false, false},
                                         ExclusionCase{20, true, true, true, true, true, true, true},
                                         ExclusionCase{27, false, false, false, false, false, true, false},
                                         ExclusionCase{30, true, false, false, true, true, false, true},
                                         ExclusionCase{36, false, false, false, false, false, false, false}),
                         [](const auto& info) { return CaseName("Code", info.param.Code); });

TEST_F(EffectsTest, BeatEffectGroupIsExclusiveAndStrokesExcludeEachOther)
{
    cAccord& beat = Beat();
    beat.Effects() = std::make_unique<cEffets_Accord>();
    cEffets_Accord& fx = *beat.Effects();
    fx.TremoloBar = std::make_unique<cEffet_Bend>();
    fx.FadeIn = 1;
    fx.StrokeUp = 2;
    fx.PickStroke = 1;
    fx.TapSlapPop = 1;
    // Tapping clears the tremolo bar and the fade-in but leaves the stroke, which is cleared by
    // the opposite stroke further down.
    fx.ApplyExclusions(ecTapping);
    EXPECT_EQ(fx.TremoloBar, nullptr);
    EXPECT_EQ(fx.FadeIn, 0);
    EXPECT_EQ(fx.TapSlapPop, 1);
    EXPECT_EQ(fx.StrokeUp, 2);
    fx.StrokeDown = 4;
    fx.ApplyExclusions(ecStrokeDown);
    EXPECT_EQ(fx.StrokeUp, 0);
    EXPECT_EQ(fx.StrokeDown, 4);
    EXPECT_EQ(fx.PickStroke, 1);

    fx.TapSlapPop = 0;
    fx.StrokeDown = 0;
    fx.PickStroke = 0;
    fx.Rasgueado = 1;
    fx.NaturalHarmonic = 1;
    // This frees the object that fx refers to, so fx must not be used from here on.
    beat.DropEmptyEffects();
    EXPECT_EQ(beat.Effects(), nullptr); // rasgueado and the summaries do not keep it
}

TEST_F(EffectsTest, NewGraceNoteTakesTheDefaultDynamic)
{
    Config->DefaultDynamic = 3;
    EXPECT_EQ(cEffet_Appogiature().Dynamic, 3);
}

TEST_F(EffectsTest, BeatQueriesReadTheNotes)
{
    cAccord& beat = Beat();
    EXPECT_FALSE(beat.OnlyTiedNotes()); // status 0
    beat.Status = 1;
    beat.NoteAt(1).Kind = 2;
    EXPECT_TRUE(beat.OnlyTiedNotes());
    beat.NoteAt(2).Kind = 3;
    EXPECT_FALSE(beat.OnlyTiedNotes());

    EXPECT_FALSE(beat.HasBendSlideOrVibrato());
    beat.NoteAt(2).Effects = std::make_unique<cEffets_Note>();
    beat.NoteAt(2).Effects->Slide = -1;
    EXPECT_FALSE(beat.HasBendSlideOrVibrato()); // only normal notes count
    beat.NoteAt(2).Kind = 1;
    EXPECT_TRUE(beat.HasBendSlideOrVibrato());

    EXPECT_FALSE(beat.AllNotesWhole());
    beat.Duration = -2;
    // ComputeTicks has to run before PropagateDuration, which hands the beat's duration and ticks
    // on to its notes.
    beat.ComputeTicks();
    beat.PropagateDuration();
    EXPECT_TRUE(beat.AllNotesWhole());
    EXPECT_TRUE(cAccord().AllNotesWhole());
}

TEST_F(EffectsTest, PropagateDurationSkipsNotesWithTheirOwn)
{
    cAccord& beat = Beat();
    beat.NoteAt(3).OwnDuration = 1;
    beat.NoteAt(3).Duration = 2;
    beat.Duration = 1;
    beat.Dotted = 1;
    beat.ComputeTicks();
    beat.PropagateDuration();
    EXPECT_EQ(beat.NoteAt(1).Duration, 1);
    // Duration 1 is 240 ticks, and the dot makes it 240 * 1.5 = 360.
    EXPECT_DOUBLE_EQ(beat.NoteAt(1).Ticks, 360);
    EXPECT_EQ(beat.NoteAt(3).Duration, 2);
}

TEST_F(EffectsTest, ResetNoteKeepsTheFretAndClearsTheRest)
{
    cNote& note = Note();
    note.Kind = 1;
    note.Fret = 7;
    note.Ghost = 1;
    note.LeftFinger = 2;
    note.Dynamic = 8;
    note.OwnDuration = 1;
    NoteEffects().Vibrato = 1;
    Beat().ResetNote(&note);
    EXPECT_EQ(note.Kind, 0);
    EXPECT_EQ(note.Fret, 7);
    EXPECT_EQ(note.Ghost, 0);
    EXPECT_EQ(note.LeftFinger, -1);
    EXPECT_EQ(note.Dynamic, 6);
    EXPECT_EQ(note.OwnDuration, 0);
    EXPECT_EQ(note.Effects, nullptr);
}

} // namespace
