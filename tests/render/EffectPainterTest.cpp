#include "InkSpans.h"
#include "PainterFixture.h"
#include "dialogs/DlgPref.h"
#include "platform/ui/Forms.h"
#include "render/uDessinEffets.h"
#include "render/uDessinOutils.h"
#include "render/uDessinPartition.h"
#include "render/uEtiquettes.h"
#include "tests/support/CaseName.h"

#include <algorithm>
#include <functional>
#include <string>

namespace {

// ---- every painter in its row -------------------------------------------------------------------

// Two quarter beats with a note on string 1 each; a case adds its effect to beat 1 and paints it.
struct RowCase
{
    const char* Name;
    std::function<void(PainterFixture&, cAccord&)> Arrange;
    std::function<void(TBitmap&, cMesurePiste&, cAccord&)> Paint;
    // The rows the ink must keep to. With the default spacings (100 between staves, 10 between lines)
    // the first string F is at 50 + 20 = 70, the last L at 70 + 5 x 10 = 120, the row under the
    // tablature U at L + 20 = 140 and its text row T at L + 27 = 147.
    int Top;
    int Bottom;
    int Left; // columns from the beat's x
    int Right;
};

void PrintTo(const RowCase& c, std::ostream* os)
{
    *os << c.Name;
}

cEffets_Note& FirstNoteEffects(cAccord& beat)
{
    return NoteEffects(beat.NoteAt(1));
}

class EffectRowTest : public PainterFixture, public testing::WithParamInterface<RowCase>
{
};

TEST_P(EffectRowTest, DrawsInsideItsRow)
{
    const RowCase& c = GetParam();
    SetBeats(Cell(), std::vector<BeatSpec>(4, {0}));
    Play(Beat(1), 1, 5);
    Play(Beat(2), 1, 7);
    c.Arrange(*this, *Beat(1));
    Prepare();
    TCanvas& canvas = Bitmap.Canvas();
    canvas.Font().SetName("Arial");
    canvas.Font().SetSize(8);
    const TFont before = canvas.Font();
    const TColor pen = canvas.Pen().Color();

    c.Paint(Bitmap, *Cell(), *Beat(1));

    const InkBox ink = AllInk();
    ASSERT_FALSE(ink.Empty()) << "drew nothing";
    const int x = Beat(1)->ScreenX;
    EXPECT_GE(ink.Top, c.Top);
    EXPECT_LE(ink.Bottom, c.Bottom);
    EXPECT_GE(ink.Left, x + c.Left);
    EXPECT_LE(ink.Right, x + c.Right);
    EXPECT_EQ(canvas.Font().Name(), before.Name());
    EXPECT_EQ(canvas.Font().Size(), before.Size());
    EXPECT_EQ(canvas.Font().Color(), before.Color());
    EXPECT_EQ(canvas.Pen().Color(), pen);
}

const std::vector<RowCase> RowCases{
    {"Bend", [](PainterFixture&, cAccord&) {},
     [](TBitmap& b, cMesurePiste&, cAccord& beat) {
         PaintBendIcon(b, cvBend, beat.ScreenX + 5, ParamEcran.FirstStringY - 11, 100, clBlack);
     },
     50, 68, // F - 20 .. F - 2
     5, 25},
    {"LegatoSlideArc", [](PainterFixture&, cAccord& beat) { FirstNoteEffects(beat).Slide = 2; },
     [](TBitmap& b, cMesurePiste& cell, cAccord& beat) {
         PaintLegatoArc(b, cell, beat, true, 0, 1, "5", ParamEcran.FirstStringY, beat.ScreenX - beat.LayoutX);
     },
     62, 65, // F - 8 .. F - 5
     0, 60},
    {"Slide", [](PainterFixture&, cAccord& beat) { FirstNoteEffects(beat).Slide = 1; },
     [](TBitmap& b, cMesurePiste& cell, cAccord& beat) {
         PaintSlide(b, cell, beat, 0, 1, "5", ParamEcran.FirstStringY, beat.ScreenX - beat.LayoutX);
     },
     67, 72, // F - 3 .. F + 2
     0, 60},
    {"SlideInFromBelow", [](PainterFixture&, cAccord& beat) { FirstNoteEffects(beat).Slide = -1; },
     [](TBitmap& b, cMesurePiste& cell, cAccord& beat) {
         PaintSlide(b, cell, beat, 0, 1, "5", ParamEcran.FirstStringY, beat.ScreenX - beat.LayoutX);
     },
     68, 72, // F - 2 .. F + 2
     -25, -3},
    {"GraceNote",
     [](PainterFixture&, cAccord& beat) {
         FirstNoteEffects(beat).GraceNote = std::make_unique<cEffet_Appogiature>();
     },
     [](TBitmap& b, cMesurePiste& cell, cAccord& beat) {
         PaintGraceNote(b, cell, beat, "5", ParamEcran.FirstStringY, beat.NoteAt(1));
     },
     65, 75, // F - 5 .. F + 5
     -30, -4},
    {"Staccato", [](PainterFixture&, cAccord&) {},
     [](TBitmap& b, cMesurePiste& cell, cAccord& beat) {
         PaintStaccato(b, cell, beat, 14, ParamEcran.FirstStringY);
     },
     63, 65, // F - 7 .. F - 5
     -2, 0},
    {"Trill", [](PainterFixture&, cAccord& beat) { FirstNoteEffects(beat).TrillFret = 7; },
     [](TBitmap& b, cMesurePiste& cell, cAccord& beat) { PaintTrill(b, cell, beat); }, 51,
     62, // F - 19 .. F - 8
     -8, 60},
    {"Vibrato", [](PainterFixture&, cAccord& beat) { FirstNoteEffects(beat).Vibrato = 1; },
     [](TBitmap& b, cMesurePiste& cell, cAccord& beat) { PaintVibrato(b, cell, beat); }, 59,
     61, // F - 11 .. F - 9
     0, 60},
    {"WideVibrato", [](PainterFixture&, cAccord& beat) { BeatEffects(beat).WideVibrato = 1; },
     [](TBitmap& b, cMesurePiste& cell, cAccord& beat) { PaintWideVibrato(b, cell, beat); }, 58,
     62, // F - 12 .. F - 8
     0, 60},
    {"PalmMute", [](PainterFixture&, cAccord& beat) { FirstNoteEffects(beat).PalmMute = 1; },
     [](TBitmap& b, cMesurePiste& cell, cAccord& beat) { PaintPalmMute(b, cell, beat); }, 55,
     63, // F - 15 .. F - 7
     -12, 12},
    {"Harmonic", [](PainterFixture&, cAccord& beat) { FirstNoteEffects(beat).Harmonic = 17; },
     [](TBitmap& b, cMesurePiste& cell, cAccord& beat) { PaintBeatTechniqueText(b, cell, beat); }, 55,
     63, // F - 15 .. F - 7
     -16, 16},
    {"Tap", [](PainterFixture&, cAccord& beat) { BeatEffects(beat).TapSlapPop = 1; },
     [](TBitmap& b, cMesurePiste& cell, cAccord& beat) { PaintTapSlapPop(b, cell, beat); }, 55,
     63, // F - 15 .. F - 7
     -3, 4},
    {"TremoloBarDive",
     [](PainterFixture&, cAccord& beat) {
         BeatEffects(beat).TremoloBar = std::make_unique<cEffet_Bend>();
         beat.Effects()->TremoloBar->Type = 7;
         beat.Effects()->TremoloBar->Value = 100;
     },
     [](TBitmap& b, cMesurePiste& cell, cAccord& beat) { PaintTremoloBar(b, cell, beat); }, 46,
     61, // F - 24 .. F - 9
     -10, 10},
    {"StrokeDown",
     [](PainterFixture&, cAccord& beat) {
         BeatEffects(beat).StrokeDown = 3;
         // Over all six strings, the arrow spans the whole staff.
         for (int s = 2; s <= 6; ++s) {
             beat.NoteAt(s).Kind = nkNormal;
         }
     },
     [](TBitmap& b, cMesurePiste& cell, cAccord& beat) { PaintStroke(b, cell, beat, true); }, 72,
     118, // F + 2 .. L - 2
     8, 12},
    {"TremoloPicking", [](PainterFixture&, cAccord& beat) { FirstNoteEffects(beat).TremoloPicking = 3; },
     [](TBitmap& b, cMesurePiste& cell, cAccord& beat) { PaintTremoloPicking(b, cell, beat); }, 123,
     140, // U - 17 .. U
     -4, 2},
    {"FingersAndPickStroke",
     [](PainterFixture&, cAccord& beat) {
         beat.NoteAt(1).LeftFinger = 2;
         beat.NoteAt(1).RightFinger = 1;
         BeatEffects(beat).PickStroke = 2;
     },
     [](TBitmap& b, cMesurePiste& cell, cAccord& beat) {
         PaintBelowTabMarks(b, cell, beat, clBlack, beat.ScreenX);
     },
     152, 187, // T + 5 .. T + 40
     -6, 6},
    {"Lyrics", [](PainterFixture&, cAccord& beat) { beat.SetLyric(2, "la+la"); },
     [](TBitmap& b, cMesurePiste& cell, cAccord& beat) {
         PaintBelowTabMarks(b, cell, beat, clBlack, beat.ScreenX);
     },
     149, 177, // T + 2 .. T + 30
     -4, 30},
    {"BeatText",
     [](PainterFixture&, cAccord& beat) { beat.Text() = std::make_unique<cTexte>(cTexte{"intro"}); },
     [](TBitmap& b, cMesurePiste& cell, cAccord& beat) { PaintBeatText(b, cell, beat, b.Width()); }, 33,
     47, // F - 6 - "EspTexte" 31 .. F - 6 - "EspTexte" 31 + 14
     -3, 40},
    {"MixChange",
     [](PainterFixture&, cAccord& beat) { beat.MixEvent() = std::make_unique<cTableMixEvent>(); },
     [](TBitmap& b, cMesurePiste& cell, cAccord& beat) { PaintMixChangeMark(b, cell, beat); }, 50,
     53, // F - 20 .. F - 17
     -2, 1},
};

INSTANTIATE_TEST_SUITE_P(Painters, EffectRowTest, testing::ValuesIn(RowCases),
                         [](const testing::TestParamInfo<RowCase>& info) {
                             return std::string(info.param.Name);
                         });

// ---- a mix change on a trilled beat --------------------------------------------------------------

// The red mark of a mix change stands at the height of a trill's "tr", both centred on their beat: on a
// beat that trills, on any string, the mark keeps a blank pixel all round from the trill's ink.
class MixChangeOverTrillTest : public PainterFixture, public testing::WithParamInterface<int>
{
};

TEST_P(MixChangeOverTrillTest, KeepsClearOfTheTrill)
{
    SetBeats(Cell(), std::vector<BeatSpec>(4, {0}));
    NoteEffects(*Play(Beat(1), GetParam(), 12)).TrillFret = 14;
    Beat(1)->MixEvent() = std::make_unique<cTableMixEvent>();
    Prepare();
    PaintTrill(Bitmap, *Cell(), *Beat(1));
    const std::vector<TColor> trill = TopLeftPixels(300, 150);
    PaintMixChangeMark(Bitmap, *Cell(), *Beat(1));
    ExpectAddedMarkStandsClear(TopLeftPixels(300, 150), trill, trill, 300, clWhite);
}

INSTANTIATE_TEST_SUITE_P(Strings, MixChangeOverTrillTest, testing::Values(1, 4),
                         [](const testing::TestParamInfo<int>& info) {
                             return "String" + std::to_string(info.param);
                         });

// ---- a mix change under a chord --------------------------------------------------------------------

// A chord over the beat, as its diagram (with its fingering row or without) or as its name alone,
// crosses the rows of the mark: the mark keeps a blank pixel all round from the chord's ink.
struct ChordCase
{
    const char* Name;
    bool Diagram;
    bool Fingering;
};

void PrintTo(const ChordCase& c, std::ostream* os)
{
    *os << c.Name;
}

class MixChangeBesideChordTest : public PainterFixture, public testing::WithParamInterface<ChordCase>
{
};

TEST_P(MixChangeBesideChordTest, KeepsClearOfTheChord)
{
    const ChordCase& c = GetParam();
    ParamEcran.AffDiag = c.Diagram;
    SetBeats(Cell(), std::vector<BeatSpec>(4, {0}));
    Play(Beat(1), 1, 3);
    GiveFingeredChord(*Beat(1));
    Beat(1)->Diagram()->Chord.ShowFingering = c.Fingering;
    Beat(1)->MixEvent() = std::make_unique<cTableMixEvent>();
    Prepare();
    PaintBeatChord(Bitmap, *Cell(), *Beat(1));
    const std::vector<TColor> chordInk = TopLeftPixels(300, 150);
    PaintMixChangeMark(Bitmap, *Cell(), *Beat(1));
    ExpectAddedMarkStandsClear(TopLeftPixels(300, 150), chordInk, chordInk, 300, clWhite);
}

INSTANTIATE_TEST_SUITE_P(Chords, MixChangeBesideChordTest,
                         testing::Values(ChordCase{"DiagramWithFingering", true, true},
                                         ChordCase{"DiagramAlone", true, false},
                                         ChordCase{"NameAlone", false, false}),
                         [](const testing::TestParamInfo<ChordCase>& info) {
                             return std::string(info.param.Name);
                         });

// ---- bend amounts ---------------------------------------------------------------------------------

// The amount's text drawn alone, compared with the text it should be.
struct AmountCase
{
    const char* Name;
    int Amount;
    int Dx;
    std::string Whole;    // "Small Fonts" 7 pt, or "Full" in 6 pt
    std::string Fraction; // "MS Sans Serif" 7 pt, the whole number's size: at 6 its digits ran together
};

void PrintTo(const AmountCase& c, std::ostream* os)
{
    *os << c.Name;
}

class BendAmountTest : public PainterFixture, public testing::WithParamInterface<AmountCase>
{
};

TEST_P(BendAmountTest, ShowsWholeTonesAndQuarters)
{
    const AmountCase& c = GetParam();
    Affichage->ComputeVerticalMetrics(Score().FirstTrack);
    PaintBendAmount(Bitmap, 100, 60, 0, c.Dx, c.Amount, clBlack);
    std::vector<TColor> painted;
    for (int y = 40; y < 60; ++y) {
        for (int x = 80; x < 130; ++x) {
            painted.push_back(PixelAt(x, y));
        }
    }

    ClearBitmap();
    TCanvas& canvas = Bitmap.Canvas();
    canvas.Brush().SetStyle(bsClear);
    if (c.Whole == "Full") {
        SetScreenFont(canvas, "Small Fonts", 6, 0, clBlack);
        canvas.TextOut(100, 51, "Full");
    } else {
        // Beside a fraction the whole tones stand on its top row.
        SetScreenFont(canvas, "Small Fonts", 7, 0, clBlack);
        canvas.TextOut(c.Fraction.empty() ? 100 - c.Dx + 3 : 100 - c.Dx, c.Fraction.empty() ? 50 : 49,
                       c.Whole);
        SetScreenFont(canvas, "MS Sans Serif", 7, 0, clBlack);
        canvas.TextOut(c.Whole.empty() ? 100 - c.Dx + 3 : 100 - c.Dx + 5, 49, c.Fraction);
    }
    std::vector<TColor> expected;
    for (int y = 40; y < 60; ++y) {
        for (int x = 80; x < 130; ++x) {
            expected.push_back(PixelAt(x, y));
        }
    }
    EXPECT_EQ(painted, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, BendAmountTest,
    testing::Values(AmountCase{"FullTone", 100, 0, "Full", ""},
                    AmountCase{"OneAndAHalf", 150, 0, "1", "\u00BD"}, AmountCase{"Half", 50, 0, "", "\u00BD"},
                    AmountCase{"QuarterTone", 25, 0, "", "\u00BC"}, AmountCase{"TwoTones", 200, 0, "2", ""},
                    AmountCase{"TremoloBarNeverFull", 100, 6, "1", ""},
                    AmountCase{"NegativeShowsNoFraction", -150, 6, "-1", ""}),
    [](const testing::TestParamInfo<AmountCase>& info) { return std::string(info.param.Name); });

// An amount over its icon, of every kind of icon: "1½" and "½" over an arrow that points up
// into them read as sitting on it with a single blank row between, so two part the amount's lowest ink
// from the icon's highest.
struct AmountOverIconCase
{
    const char* Name;
    TCurveType Type;
    int Amount;
};

void PrintTo(const AmountOverIconCase& c, std::ostream* os)
{
    *os << c.Name;
}

class BendAmountOverIconTest : public PainterFixture, public testing::WithParamInterface<AmountOverIconCase>
{
};

TEST_P(BendAmountOverIconTest, StandsClearOfTheIcon)
{
    const AmountOverIconCase& c = GetParam();
    // The icon's origin as the tablature sets it, BendIconAbove over a string at 70.
    constexpr int X0 = 100;
    constexpr int Y0 = 70 - BendIconAbove;
    const std::vector<TColor> blank = TopLeftPixels(150, 100);
    PaintBendIcon(Bitmap, c.Type, X0, Y0, 0, clBlack);
    const std::vector<TColor> icon = TopLeftPixels(150, 100);
    PaintBendAmount(Bitmap, X0 + BendAmountShift(c.Type), Y0, BendAmountRaise, 0, c.Amount, clBlack);
    const PixelBox amount = DifferenceBox(TopLeftPixels(150, 100), icon, 150);
    const PixelBox arrow = DifferenceBox(icon, blank, 150);
    ASSERT_GE(amount.Right, amount.Left) << "no amount drawn";
    EXPECT_GE(arrow.Top - amount.Bottom - 1, 2) << "blank rows between the amount and the icon";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BendAmountOverIconTest,
    testing::Values(AmountOverIconCase{"OneAndAHalfOverABend", cvBend, 150},
                    AmountOverIconCase{"HalfOverABend", cvBend, 50},
                    AmountOverIconCase{"QuarterOverABend", cvBend, 25},
                    AmountOverIconCase{"FullOverABend", cvBend, 100},
                    AmountOverIconCase{"OneAndThreeQuartersOverABendAndRelease", cvBendRelease, 175},
                    AmountOverIconCase{"HalfOverABendAndRelease", cvBendRelease, 50},
                    AmountOverIconCase{"OneAndAHalfOverABendReleaseBend", cvBendReleaseBend, 150},
                    AmountOverIconCase{"HalfOverAPreBend", cvPreBend, 50},
                    AmountOverIconCase{"TwoOverAPreBendAndRelease", cvPreBendRelease, 200}),
    [](const testing::TestParamInfo<AmountOverIconCase>& info) { return std::string(info.param.Name); });

// ---- hammer-on labels -----------------------------------------------------------------------------

struct LegatoCase
{
    const char* Name;
    int From;
    bool Ghost;
    int To;
    bool Label;
};

class LegatoLabelTest : public PainterFixture, public testing::WithParamInterface<LegatoCase>
{
};

TEST_P(LegatoLabelTest, LabelsOnlyDifferentFrets)
{
    const LegatoCase& c = GetParam();
    SetBeats(Cell(), std::vector<BeatSpec>(4, {0}));
    Play(Beat(1), 1, c.From)->Ghost = c.Ghost;
    Play(Beat(2), 1, c.To);
    FirstNoteEffects(*Beat(1)).HammerOn = 1;
    Prepare();
    const int y = ParamEcran.FirstStringY;
    const std::string text = c.Ghost ? "(" + std::to_string(c.From) + ")" : std::to_string(c.From);
    PaintLegatoArc(Bitmap, *Cell(), *Beat(1), false, 0, 1, text, y, Beat(1)->ScreenX - Beat(1)->LayoutX);
    EXPECT_FALSE(InkIn(0, y - 8, Bitmap.Width() - 1, y - 5).Empty()) << "the arc";
    EXPECT_EQ(!InkIn(0, 0, Bitmap.Width() - 1, y - 9).Empty(), c.Label);
}

INSTANTIATE_TEST_SUITE_P(
    Frets, LegatoLabelTest,
    testing::Values(LegatoCase{"HammerOn", 5, false, 7, true}, LegatoCase{"FromAGhostNote", 5, true, 7, true},
                    LegatoCase{"PullOff", 7, false, 5, true}, LegatoCase{"EqualFrets", 5, false, 5, false}),
    [](const testing::TestParamInfo<LegatoCase>& info) { return std::string(info.param.Name); });

TEST_F(PainterFixture, AHammerOnToTheNextLineDrawsATwentyPixelArc)
{
    SetBeats(Cell(), {{-2}});
    Play(Beat(1), 1, 5);
    FirstNoteEffects(*Beat(1)).HammerOn = 1;
    Prepare();
    const int y = ParamEcran.FirstStringY;
    const int x = Beat(1)->ScreenX;
    Bitmap.Canvas().Font().SetName("Arial");
    PaintLegatoArc(Bitmap, *Cell(), *Beat(1), true, 0, 1, "5", y, x - Beat(1)->LayoutX);
    const InkBox arc = AllInk();
    const int w = Bitmap.Canvas().TextWidth("5");
    EXPECT_EQ(arc.Left, x + (w + 1) / 2 - 3);
    EXPECT_EQ(arc.Right, x + 21);
}

// A pull-off from the last note of a bar that ends a repeat of two passes and its line, an eighth
// before its end, to the first note of the next line: the arc, 20 columns long where the bar leaves
// room, stops a blank column
// before the repeat's dots and lines (10 columns left of the bar's end line) and, on the first string,
// before the "2x" over them; its "P.O." keeps clear of the count, which it touched.
TEST_F(PainterFixture, AnArcToTheNextLineStopsBeforeTheRepeatsEndAndItsCount)
{
    for (const int string : {1, 3}) {
        SCOPED_TRACE(string);
        GrowTo(2);
        cMesurePiste* second = Score().CellAt(2, 1);
        SetBeats(Cell(), {{-1}, {0}, {1}, {1}});
        SetBeats(second, {{-1}, {-1}});
        Play(Beat(4), string, 7);
        Play(second->Beats[1], string, 5);
        FirstNoteEffects(*Beat(4)).HammerOn = 1;
        Score().FirstBar->RepeatEnd = 2;
        Prepare();
        Score().Bars[2]->LineNumber = Score().FirstBar->LineNumber + 1;
        Score().Bars[2]->LayoutX = 0;
        ClearBitmap();
        const int y = ParamEcran.StringY(string);
        const int end = BarEndLineX(*Cell(), 0);
        const TRect count = RepeatCountBox(Bitmap.Canvas(), *Cell(), 0);
        SelectHolderFont(Bitmap.Canvas(), "FontNotes", ParamEcran.FontNotes);
        PaintLegatoArc(Bitmap, *Cell(), *Beat(4), false, 0, string, "7", y,
                       Beat(4)->ScreenX - Beat(4)->LayoutX);
        const InkBox arc = InkIn(0, y - 8, Bitmap.Width() - 1, y - 5);
        ASSERT_FALSE(arc.Empty());
        EXPECT_LE(arc.Right, end - 10 - 2) << "the arc runs into the repeat's sign";
        const InkBox overCount = InkIn(count.Left - 1, count.Top - 1, count.Right, count.Bottom);
        EXPECT_TRUE(overCount.Empty()) << "ink on the count, from column " << overCount.Left;
        EXPECT_FALSE(InkIn(0, 0, Bitmap.Width() - 1, y - 9).Empty()) << "no label";
    }
}

// ---- chord diagrams over the beat ---------------------------------------------------------------

// The three sizes of "TypeDiag" at the default spacings: the staff spacing of 100 leaves 70 rows over
// the first string, room for the small diagram, whose grid starts 29 + 25 rows over the string and its
// nut and marks 2 + 4 higher, 60 in all. The medium grid starts 27 + 25 + 7 over the string and its
// marks 2 + 5 higher, 66; the large one 27 + 25 + 12 and 2 + 6, 72: the row grows by the 6 and 12 rows
// they reach higher than the small one, as does the tablature block (200 with the staff). Every grid
// ends 4 + 25 rows over the string, and every size's highest mark (Am's open string 1 and muted string
// 6) stands 10 rows under the row's top.
struct ChordSizeCase
{
    int TypeDiag;
    int FirstString;
    int TabBlock;
};

class BeatChordTest : public PainterFixture, public testing::WithParamInterface<ChordSizeCase>
{
protected:
    void Arrange(bool frets, int root)
    {
        SetBeats(Cell(), {{0}});
        Beat(1)->Diagram() = std::make_unique<cDiagramme>();
        ChordRecord& chord = Beat(1)->Diagram()->Chord;
        chord.Name = "Am";
        chord.Root = static_cast<uint8_t>(root);
        if (frets) {
            chord.Frets = {0, 0, 1, 2, 2, 0, -1, -1};
        }
        Prepare();
    }
};

TEST_P(BeatChordTest, EveryGridSizeLiesInTheRoomItsRowReserves)
{
    const ChordSizeCase& c = GetParam();
    ParamEcran.TypeDiag = c.TypeDiag;
    ParamEcran.AffChordsName = false;
    Arrange(true, 9);
    EXPECT_EQ(ParamEcran.FirstStringY, c.FirstString);
    EXPECT_EQ(ParamEcran.TabBlockHeight, c.TabBlock);
    PaintBeatChord(Bitmap, *Cell(), *Beat(1));
    const InkBox ink = AllInk();
    ASSERT_FALSE(ink.Empty());
    EXPECT_EQ(ink.Top, 10);
    EXPECT_EQ(ink.Bottom, c.FirstString - 29);
}

INSTANTIATE_TEST_SUITE_P(TypeDiag, BeatChordTest,
                         testing::Values(ChordSizeCase{1, 82, 212}, ChordSizeCase{2, 76, 206},
                                         ChordSizeCase{3, 70, 200}),
                         [](const auto& info) { return CaseName("Size", info.param.TypeDiag); });

// The preferences name each diagram size after the grid the score then draws. A six-string grid is
// five pitches wide with its last line: 7 x 5 + 1 = 36 columns large, 31 medium and 26 small; its
// lowest row is its last fret line, the whole width of the grid.
TEST_F(PainterFixture, EachDiagramSizeOfThePreferencesDrawsTheGridItNames)
{
    const std::pair<std::string, int> sizes[] = {{"Large", 36}, {"Medium", 31}, {"Small", 26}};
    ParamEcran.AffChordsName = false;
    SetBeats(Cell(), {{0}});
    Beat(1)->Diagram() = std::make_unique<cDiagramme>();
    Beat(1)->Diagram()->Chord.Frets = {0, 0, 1, 2, 2, 0, -1, -1};
    for (const auto& [caption, width] : sizes) {
        SCOPED_TRACE(caption);
        SetModalResponder([&caption](TForm& form) {
            auto& dialog = dynamic_cast<TFPref&>(form);
            for (TRadioButton* radio : {dialog.TypeDiag1, dialog.TypeDiag2, dialog.TypeDiag3}) {
                std::string shown = radio->Caption();
                std::erase(shown, '&');
                if (shown == caption)
                    radio->SetChecked(true);
            }
            dialog.BT_OK->Click();
            return dialog.ModalResult();
        });
        ASSERT_TRUE(Score().RunPreferences());
        SetModalResponder(nullptr);
        Prepare();
        ClearBitmap();
        PaintBeatChord(Bitmap, *Cell(), *Beat(1));
        const InkBox ink = AllInk();
        ASSERT_FALSE(ink.Empty());
        const InkBox lastFret = InkIn(0, ink.Bottom, Bitmap.Width() - 1, ink.Bottom);
        EXPECT_EQ(lastFret.Right - lastFret.Left + 1, width);
    }
}

TEST_F(PainterFixture, ChordNameAloneWithoutDiagrams)
{
    ParamEcran.AffDiag = false;
    SetBeats(Cell(), {{0}});
    Beat(1)->Diagram() = std::make_unique<cDiagramme>();
    Beat(1)->Diagram()->Chord.Name = "Am";
    Beat(1)->Diagram()->Chord.Frets = {0, 0, 1, 2, 2, 0, -1, -1};
    Prepare();
    PaintBeatChord(Bitmap, *Cell(), *Beat(1));
    const InkBox ink = AllInk();
    const int top = 45; // the first string at 70, less 7, less the chord-name spacing of 18
    ASSERT_FALSE(ink.Empty());
    EXPECT_GE(ink.Top, top);
    EXPECT_LE(ink.Bottom, top + 16);
}

TEST_F(PainterFixture, AChordWithoutRootOrFretsShowsItsNameEvenWithDiagrams)
{
    SetBeats(Cell(), {{0}});
    Beat(1)->Diagram() = std::make_unique<cDiagramme>();
    Beat(1)->Diagram()->Chord.Name = "N.C.";
    Prepare();
    PaintBeatChord(Bitmap, *Cell(), *Beat(1));
    const InkBox ink = AllInk();
    ASSERT_FALSE(ink.Empty());
    EXPECT_GE(ink.Top, 45); // 70 - 7 - 18
}

TEST_F(PainterFixture, AnIncompleteBarPaintsItsEffectsInTheBadBarColour)
{
    SetBeats(Cell(), {{0}});
    Play(Beat(1), 1, 5);
    FirstNoteEffects(*Beat(1)).PalmMute = 1;
    Prepare();
    GrowTo(2);
    PutCursor(2, 1);
    PaintPalmMute(Bitmap, *Cell(), *Beat(1));
    EXPECT_FALSE(AllInk().Empty());
    EXPECT_FALSE(InkIn(0, 0, Bitmap.Width() - 1, Bitmap.Height() - 1, ParamEcran.ColBadBar).Empty());

    ClearBitmap();
    PutCursor(1, 1);
    PaintPalmMute(Bitmap, *Cell(), *Beat(1));
    EXPECT_TRUE(InkIn(0, 0, Bitmap.Width() - 1, Bitmap.Height() - 1, ParamEcran.ColBadBar).Empty());
}

// Where a text inks when its cell's top-left is at (0, 0): the font is the platform's.
InkBox TextInkAt00(const char* face, int points, const std::string& text)
{
    TBitmap bitmap;
    bitmap.SetSize(100, 40);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush().SetColor(clWhite);
    canvas.FillRect(TRect{0, 0, 100, 40});
    SetScreenFont(canvas, face, points, 0, clBlack);
    canvas.Brush().SetStyle(bsClear);
    canvas.TextOut(0, 0, text);
    InkBox ink{100, 40, -1, -1};
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 100; ++x) {
            if (canvas.Pixels(x, y) != clWhite) {
                ink = InkBox{std::min(ink.Left, x), std::min(ink.Top, y), std::max(ink.Right, x),
                             std::max(ink.Bottom, y)};
            }
        }
    }
    return ink;
}

// ---- strokes over the sounding strings ----------------------------------------------------------

struct StrokeCase
{
    const char* Name;
    std::vector<std::pair<int, int>> Notes; // string and kind
    bool Down;
    bool Rasgueado;
    int Top; // the arrow's rows, by hand: strings at 70, 80 .. 120
    int Bottom;
};

void PrintTo(const StrokeCase& c, std::ostream* os)
{
    *os << c.Name;
}

class StrokeSpanTest : public PainterFixture, public testing::WithParamInterface<StrokeCase>
{
};

TEST_P(StrokeSpanTest, SpansTheSoundingStrings)
{
    const StrokeCase& c = GetParam();
    SetBeats(Cell(), {{0}});
    for (const auto& [string, kind] : c.Notes) {
        Play(Beat(1), string, 3)->Kind = static_cast<uint8_t>(kind);
    }
    BeatEffects(*Beat(1)).Rasgueado = c.Rasgueado ? 1 : 0;
    Prepare();
    const int x = Beat(1)->ScreenX + 10;
    PaintStroke(Bitmap, *Cell(), *Beat(1), c.Down);

    const InkBox arrow = InkIn(0, 0, Bitmap.Width() - 1, c.Bottom);
    EXPECT_EQ(arrow.Top, c.Top);
    EXPECT_EQ(arrow.Bottom, c.Bottom);
    EXPECT_EQ(arrow.Left, x - 2);
    EXPECT_EQ(arrow.Right, x + 2);
    EXPECT_NE(PixelAt(x, c.Top), clWhite);
    // The head: one and two rows in from the end it points to.
    const int near = c.Down ? c.Top + 1 : c.Bottom - 1;
    const int far = c.Down ? c.Top + 2 : c.Bottom - 2;
    EXPECT_NE(PixelAt(x - 1, near), clWhite);
    EXPECT_NE(PixelAt(x + 2, far), clWhite);
    EXPECT_EQ(PixelAt(x + 2, near), clWhite);

    // The "R" stands 3 rows under the arrow, as it stood under the staff.
    const InkBox below = InkIn(0, c.Bottom + 1, Bitmap.Width() - 1, Bitmap.Height() - 1);
    ASSERT_EQ(below.Empty(), !c.Rasgueado);
    if (c.Rasgueado) {
        EXPECT_EQ(below.Top, c.Bottom + 3 + TextInkAt00("Small Fonts", 7, "R").Top);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Strings, StrokeSpanTest,
    testing::Values(
        // From string 2 + 2 to string 4 - 2.
        StrokeCase{
            "StringsTwoToFourDown", {{2, nkNormal}, {3, nkNormal}, {4, nkNormal}}, true, false, 82, 98},
        StrokeCase{"StringsTwoToFourUp", {{2, nkNormal}, {4, nkNormal}}, false, false, 82, 98},
        // A dead note sounds; a tied one does not start the stroke again.
        StrokeCase{"DeadCountsTiedDoesNot", {{2, nkDead}, {4, nkNormal}, {6, nkTied}}, true, true, 82, 98},
        // One string: 4 rows either side of string 3.
        StrokeCase{"OneString", {{3, nkNormal}}, true, false, 86, 94},
        StrokeCase{"OneStringWithRasgueado", {{3, nkNormal}}, false, true, 86, 94},
        // Nothing sounds: the whole staff, F + 2 .. L - 2.
        StrokeCase{"NoSoundingString", {{5, nkTied}}, true, true, 72, 118}),
    [](const testing::TestParamInfo<StrokeCase>& info) { return std::string(info.param.Name); });

// ---- a hammer-on label over the next bar's number ------------------------------------------------

struct LabelLiftCase
{
    const char* Name;
    int String;
    bool IntoNextBar;
    int Top; // of the label's cell
};

void PrintTo(const LabelLiftCase& c, std::ostream* os)
{
    *os << c.Name;
}

class LegatoLabelLiftTest : public PainterFixture, public testing::WithParamInterface<LabelLiftCase>
{
};

// Two bars of two half notes on one line. The label's cell, 10 rows of "Small Fonts" 6 pt, stands 3
// rows over the arc's end at y - 5: its top at y - 18. Bar 2's number, "Small Fonts" 7 pt, starts at
// F - 14 = 56; a label meeting it is lifted to end 1 row above: its top at 56 - 1 - 10 = 45.
TEST_P(LegatoLabelLiftTest, ClearsTheNumberOfTheBarItRunsInto)
{
    const LabelLiftCase& c = GetParam();
    GrowTo(2);
    cMesurePiste* second = Score().CellAt(2, 1);
    SetBeats(Cell(), {{-1}, {-1}});
    SetBeats(second, {{-1}, {-1}});
    cAccord* from = c.IntoNextBar ? Beat(2) : Beat(1);
    Play(from, c.String, 5);
    Play(c.IntoNextBar ? second->Beats[1] : Beat(2), c.String, 7);
    NoteEffects(from->NoteAt(c.String)).HammerOn = 1;
    second->UpdateCompleteness();
    Affichage->CountVisibleTracks();
    Affichage->RelayoutTrack(Cell()->Track);
    Prepare();
    ASSERT_GT(Score().Bars[2]->LayoutX, Score().Bars[1]->LayoutX) << "one line";
    const int y = ParamEcran.FirstStringY + (c.String - 1) * 10;

    TCanvas& canvas = Bitmap.Canvas();
    SetScreenFont(canvas, "Small Fonts", 6, 0, clBlack);
    ASSERT_EQ(canvas.TextHeight("H.O."), 10);
    SelectHolderFont(canvas, "FontNum", ParamEcran.FontNum);
    const std::string number = "2";
    const int numberLeft = Rnd(Score().Bars[2]->LayoutX) + 15 - Rnd(canvas.TextWidth(number) / 2.0);
    const TRect numberBox =
        Rect(numberLeft, 56, numberLeft + canvas.TextWidth(number), 56 + canvas.TextHeight(number));
    const InkBox reference = TextInkAt00("Small Fonts", 6, "H.O.");
    // The bar painter leaves the fret numbers' font on the canvas, which measures the arc's ends.
    SelectHolderFont(canvas, "FontNotes", ParamEcran.FontNotes);
    PaintLegatoArc(Bitmap, *Cell(), *from, false, 0, c.String, "5", y, from->ScreenX - from->LayoutX);
    const InkBox label = InkIn(0, 0, Bitmap.Width() - 1, y - 9);
    ASSERT_FALSE(label.Empty());
    EXPECT_EQ(label.Top, c.Top + reference.Top);
    EXPECT_EQ(label.Bottom, c.Top + reference.Bottom);
    const bool apart = label.Right < numberBox.Left || label.Left >= numberBox.Right ||
                       label.Bottom < numberBox.Top || label.Top >= numberBox.Bottom;
    EXPECT_TRUE(apart);
    // The arc's own rows (8 to 5 over the string) leave the number's cell a blank column each side.
    const InkBox arcOnNumber = InkIn(numberBox.Left - 1, std::max(numberBox.Top, y - 8), numberBox.Right,
                                     std::min(numberBox.Bottom - 1, y - 5));
    EXPECT_TRUE(arcOnNumber.Empty()) << "the arc runs through the bar's number";
}

INSTANTIATE_TEST_SUITE_P(Labels, LegatoLabelLiftTest,
                         testing::Values(LabelLiftCase{"FirstStringIntoTheNextBar", 1, true, 45},
                                         LabelLiftCase{"SecondStringIntoTheNextBar", 2, true, 45},
                                         // At 80 + 2 the label starts under the number's cell.
                                         LabelLiftCase{"ThirdStringIntoTheNextBar", 3, true, 72},
                                         LabelLiftCase{"FirstStringInsideTheBar", 1, false, 52},
                                         LabelLiftCase{"SecondStringInsideTheBar", 2, false, 62}),
                         [](const testing::TestParamInfo<LabelLiftCase>& info) {
                             return std::string(info.param.Name);
                         });

// ---- arcs into a bar with a new time signature ------------------------------------------------

class NewSignatureFixture : public PainterFixture
{
protected:
    // Bar 1 of two halves in 4/4, bar 2 of two in 12/8, each ending on the string given: a 7, then a
    // 5. The 7's effects, for the case to set before LayOut.
    cEffets_Note& IntoNewSignature(int string)
    {
        GrowTo(2);
        cMesure& second = *Score().Bars[2];
        second.Numerator = 12;
        second.Denominator = 8;
        second.ComputeLength();
        SetBeats(Cell(), {{-1}, {-1}});
        SetBeats(Next(), {{-1}, {-1}});
        Play(Beat(2), string, 7);
        Play(Next()->Beats[1], string, 5);
        return NoteEffects(Beat(2)->NoteAt(string));
    }
    // Lays both bars out on one line.
    void LayOut()
    {
        Next()->UpdateCompleteness();
        Affichage->CountVisibleTracks();
        Affichage->RelayoutTrack(Cell()->Track);
        Prepare();
        ASSERT_GT(Score().Bars[2]->LayoutX, Score().Bars[1]->LayoutX) << "one line";
    }
    cMesurePiste* Next() { return Score().CellAt(2, 1); }
};

// An arc that runs into a bar with a new time signature: its label, centred, would stand on the bar's
// line and signature over the strings; it slides back along the arc to end before them. The pull-off leaves
// the second half on the string given.
class LegatoLabelBeforeSignatureTest : public NewSignatureFixture, public testing::WithParamInterface<int>
{
};

TEST_P(LegatoLabelBeforeSignatureTest, EndsBeforeTheNextBarsLineAndSignature)
{
    const int string = GetParam();
    IntoNewSignature(string).HammerOn = 1;
    ASSERT_NO_FATAL_FAILURE(LayOut());
    const cMesure& second = *Score().Bars[2];
    cMesurePiste* next = Next();
    const int y = ParamEcran.FirstStringY + (string - 1) * ParamEcran.EspLignes;

    // The next bar's start alone: its line and its signature, in the 40 columns from the line on
    // (its first beat stands further right).
    PaintBarLines(Bitmap, *next, 0);
    PaintTimeSignature(Bitmap, *next, 0);
    const int line = Rnd(second.LayoutX) + ParamEcran.MargeGaucheLignes;
    const InkBox start = InkIn(0, ParamEcran.FirstStringY, line + 40, ParamEcran.LastStringY);
    ASSERT_FALSE(start.Empty());
    ClearBitmap();
    // The bar painter leaves the fret numbers' font on the canvas, which measures the arc's ends.
    SelectHolderFont(Bitmap.Canvas(), "FontNotes", ParamEcran.FontNotes);
    PaintLegatoArc(Bitmap, *Cell(), *Beat(2), false, 0, string, "7", y, Beat(2)->ScreenX - Beat(2)->LayoutX);
    const InkBox label = InkIn(0, 0, Bitmap.Width() - 1, y - 9);
    ASSERT_FALSE(label.Empty());
    const bool apart = label.Right + 1 < start.Left || label.Bottom + 1 < start.Top;
    EXPECT_TRUE(apart) << "label " << label.Left << ".." << label.Right << ", bar start " << start.Left
                       << ".." << start.Right;
}

INSTANTIATE_TEST_SUITE_P(Strings, LegatoLabelBeforeSignatureTest, testing::Values(3, 4),
                         [](const auto& info) { return "String" + std::to_string(info.param); });

// An arc into a bar with a new time signature, on a string whose arc rows reach into the signature's
// digits, breaks off over them: no pixel of the arc on or beside a pixel of the digits, and the arc
// drawn on both sides of them. With the two bars above and the default
// spacings the "12" covers about strings 1 to 3 and the "8" strings 4 to 6.
struct ArcOverSignatureCase
{
    const char* Name;
    int String;
    bool Slide; // a legato slide, else a hammer-on
};

void PrintTo(const ArcOverSignatureCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ArcOverSignatureTest : public NewSignatureFixture,
                             public testing::WithParamInterface<ArcOverSignatureCase>
{
};

TEST_P(ArcOverSignatureTest, LeavesTheDigitsClear)
{
    const ArcOverSignatureCase& c = GetParam();
    cEffets_Note& effects = IntoNewSignature(c.String);
    if (c.Slide) {
        effects.Slide = skLegato;
    } else {
        effects.HammerOn = 1;
    }
    ASSERT_NO_FATAL_FAILURE(LayOut());
    const int y = ParamEcran.FirstStringY + (c.String - 1) * ParamEcran.EspLignes;
    const int width = Bitmap.Width();
    const int height = ParamEcran.LastStringY + 10;
    const auto inked = [&] {
        std::vector<bool> ink;
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                ink.push_back(PixelAt(column, row) != clWhite);
            }
        }
        return ink;
    };

    PaintTimeSignature(Bitmap, *Next(), 0);
    const std::vector<bool> digits = inked();
    const InkBox digitsBox = AllInk();
    ASSERT_FALSE(digitsBox.Empty());
    ClearBitmap();
    SelectHolderFont(Bitmap.Canvas(), "FontNotes", ParamEcran.FontNotes);
    PaintLegatoArc(Bitmap, *Cell(), *Beat(2), c.Slide, 0, c.String, "7", y,
                   Beat(2)->ScreenX - Beat(2)->LayoutX);
    const std::vector<bool> arc = inked();
    int touching = 0;
    for (int row = 1; row + 1 < height; ++row) {
        for (int column = 1; column + 1 < width; ++column) {
            if (!arc[static_cast<std::size_t>(row * width + column)]) {
                continue;
            }
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    touching += digits[static_cast<std::size_t>((row + dy) * width + column + dx)] ? 1 : 0;
                }
            }
        }
    }
    EXPECT_EQ(touching, 0);
    const int arcRows = y - LegatoArcAbove;
    EXPECT_FALSE(InkIn(0, arcRows, digitsBox.Left - 2, y - LegatoArcBottom).Empty())
        << "no arc before the digits";
    EXPECT_FALSE(InkIn(digitsBox.Right + 2, arcRows, width - 1, y - LegatoArcBottom).Empty())
        << "no arc after the digits";
}

INSTANTIATE_TEST_SUITE_P(Arcs, ArcOverSignatureTest,
                         testing::Values(ArcOverSignatureCase{"HammerOnOnString2", 2, false},
                                         ArcOverSignatureCase{"HammerOnOnString3", 3, false},
                                         ArcOverSignatureCase{"LegatoSlideOnString3", 3, true},
                                         ArcOverSignatureCase{"HammerOnOnString5", 5, false},
                                         ArcOverSignatureCase{"LegatoSlideOnString6", 6, true}),
                         [](const testing::TestParamInfo<ArcOverSignatureCase>& info) {
                             return std::string(info.param.Name);
                         });

// A pull-off from bar 1's last note into bar 2, which opens a repeat, in a new time signature or in
// the same one: the arc breaks off over the repeat sign (its thick and thin lines from the bar's line
// on, its dots up to 10 columns right of it, and a blank column each side) as over the digits, and its
// "P.O." keeps a blank column and row from the digits' ink, beside which it would read as one with
// them.
struct ArcIntoRepeatCase
{
    const char* Name;
    int String;
    bool NewSignature;
};

void PrintTo(const ArcIntoRepeatCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ArcIntoRepeatTest : public NewSignatureFixture, public testing::WithParamInterface<ArcIntoRepeatCase>
{
};

TEST_P(ArcIntoRepeatTest, BreaksOffOverTheRepeatSignAndItsLabelStandsApartFromTheDigits)
{
    const ArcIntoRepeatCase& c = GetParam();
    const int string = c.String;
    IntoNewSignature(string).HammerOn = 1;
    if (!c.NewSignature) {
        Score().Bars[2]->Numerator = 4;
        Score().Bars[2]->Denominator = 4;
        Score().Bars[2]->ComputeLength();
    }
    Score().Bars[2]->RepeatStart = 1;
    ASSERT_NO_FATAL_FAILURE(LayOut());
    const int y = ParamEcran.FirstStringY + (string - 1) * ParamEcran.EspLignes;
    const int line = Rnd(Score().Bars[2]->LayoutX) + ParamEcran.MargeGaucheLignes;

    PaintTimeSignature(Bitmap, *Next(), 0);
    const InkBox digits = AllInk();
    ASSERT_EQ(digits.Empty(), !c.NewSignature);
    ClearBitmap();
    SelectHolderFont(Bitmap.Canvas(), "FontNotes", ParamEcran.FontNotes);
    PaintLegatoArc(Bitmap, *Cell(), *Beat(2), false, 0, string, "7", y, Beat(2)->ScreenX - Beat(2)->LayoutX);
    // The arc's rows run from 8 to 5 rows over the string.
    const InkBox arc = InkIn(0, y - 8, Bitmap.Width() - 1, y - 5);
    ASSERT_FALSE(arc.Empty());
    EXPECT_LT(arc.Left, line - 2) << "the arc starts before the bar's line";
    EXPECT_TRUE(InkIn(line - 1, y - 8, line + 11, y - 5).Empty()) << "the arc crosses the repeat sign";
    EXPECT_FALSE(InkIn(line - 2, y - 8, line - 2, y - 5).Empty()) << "the arc stops short of the sign";
    if (!c.NewSignature) {
        EXPECT_FALSE(InkIn(line + 12, y - 8, line + 12, y - 5).Empty()) << "the arc goes on late";
        return;
    }
    const InkBox label = InkIn(0, 0, Bitmap.Width() - 1, y - 9);
    ASSERT_FALSE(label.Empty());
    const bool apart = label.Right + 1 < digits.Left || label.Left > digits.Right + 1 ||
                       label.Bottom + 1 < digits.Top || label.Top > digits.Bottom + 1;
    EXPECT_TRUE(apart) << "label " << label.Left << ".." << label.Right << ", " << label.Top << ".."
                       << label.Bottom << "; digits " << digits.Left << ".." << digits.Right << ", "
                       << digits.Top << ".." << digits.Bottom;
}

INSTANTIATE_TEST_SUITE_P(Strings, ArcIntoRepeatTest,
                         testing::Values(ArcIntoRepeatCase{"String2", 2, true},
                                         ArcIntoRepeatCase{"String4", 4, true},
                                         ArcIntoRepeatCase{"String3OfTheSameSignature", 3, false}),
                         [](const testing::TestParamInfo<ArcIntoRepeatCase>& info) {
                             return std::string(info.param.Name);
                         });

// ---- a first-string arc under the technique row -------------------------------------------------

struct ArcUnderRowCase
{
    const char* Name;
    bool Slide; // a legato slide, else a hammer-on
    bool FromPreviousBar;
    std::function<void(cAccord&)> Label;
    std::function<void(TBitmap&, cMesurePiste&, cAccord&)> Paint;
};

void PrintTo(const ArcUnderRowCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ArcUnderTechniqueRowTest : public PainterFixture, public testing::WithParamInterface<ArcUnderRowCase>
{
};

// A first-string arc from a note to the next one on that string, two beats on, passes under the
// technique row's label of the beat between (its note on string 2); the arc starts in the bar or
// in the bar before. Ink of the arc keeps a blank row and column from the label's ink.
TEST_P(ArcUnderTechniqueRowTest, KeepsClearOfTheLabel)
{
    const ArcUnderRowCase& c = GetParam();
    GrowTo(2);
    cMesurePiste* second = Score().CellAt(2, 1);
    SetBeats(Cell(), {{0}, {0}, {0}, {0}});
    SetBeats(second, {{0}, {0}, {0}, {0}});
    cAccord* from = c.FromPreviousBar ? Beat(4) : Beat(1);
    cMesurePiste* under = c.FromPreviousBar ? second : Cell();
    cAccord* between = under->Beats[c.FromPreviousBar ? 1 : 2];
    cAccord* to = under->Beats[c.FromPreviousBar ? 2 : 3];
    Play(from, 1, 5);
    Play(between, 2, 6);
    Play(to, 1, 7);
    cEffets_Note& effects = NoteEffects(from->NoteAt(1));
    if (c.Slide) {
        effects.Slide = skLegato;
    } else {
        effects.HammerOn = 1;
    }
    c.Label(*between);
    second->UpdateCompleteness();
    Affichage->CountVisibleTracks();
    Affichage->RelayoutTrack(Cell()->Track);
    Prepare();
    ASSERT_GT(Score().Bars[2]->LayoutX, Score().Bars[1]->LayoutX) << "one line";
    for (cAccord* beat = second->FirstBeat; beat; beat = beat->Next) {
        beat->ScreenX = BeatScreenX(*second, *beat, 0);
    }

    c.Paint(Bitmap, *under, *between);
    const InkBox label = AllInk();
    ASSERT_FALSE(label.Empty());
    ClearBitmap();
    SelectHolderFont(Bitmap.Canvas(), "FontNotes", ParamEcran.FontNotes);
    PaintLegatoArc(Bitmap, *Cell(), *from, c.Slide, 0, 1, "5", ParamEcran.FirstStringY,
                   from->ScreenX - from->LayoutX);
    // The arc alone, from its top row down: a hammer-on's label stands over it.
    const InkBox arc = InkIn(label.Left - 1, ParamEcran.FirstStringY - LegatoArcAbove, label.Right + 1,
                             ParamEcran.FirstStringY);
    ASSERT_FALSE(InkIn(from->ScreenX, 0, to->ScreenX, ParamEcran.FirstStringY).Empty()) << "no arc";
    EXPECT_TRUE(arc.Empty() || arc.Top > label.Bottom + 1)
        << "label rows " << label.Top << ".." << label.Bottom << ", arc from row " << arc.Top;
}

INSTANTIATE_TEST_SUITE_P(
    Arcs, ArcUnderTechniqueRowTest,
    testing::Values(
        ArcUnderRowCase{"LegatoSlideUnderPalmMute", true, false,
                        [](cAccord& beat) { NoteEffects(beat.NoteAt(2)).PalmMute = 1; },
                        [](TBitmap& b, cMesurePiste& cell, cAccord& beat) { PaintPalmMute(b, cell, beat); }},
        ArcUnderRowCase{"HammerOnUnderPalmMute", false, false,
                        [](cAccord& beat) { NoteEffects(beat.NoteAt(2)).PalmMute = 1; },
                        [](TBitmap& b, cMesurePiste& cell, cAccord& beat) { PaintPalmMute(b, cell, beat); }},
        ArcUnderRowCase{
            "LegatoSlideUnderHarmonic", true, false,
            [](cAccord& beat) { NoteEffects(beat.NoteAt(2)).Harmonic = 17; },
            [](TBitmap& b, cMesurePiste& cell, cAccord& beat) { PaintBeatTechniqueText(b, cell, beat); }},
        ArcUnderRowCase{"LegatoSlideFromThePreviousBar", true, true,
                        [](cAccord& beat) { NoteEffects(beat.NoteAt(2)).PalmMute = 1; },
                        [](TBitmap& b, cMesurePiste& cell, cAccord& beat) { PaintPalmMute(b, cell, beat); }}),
    [](const testing::TestParamInfo<ArcUnderRowCase>& info) { return std::string(info.param.Name); });

} // namespace
