#include "PrintFixture.h"
#include "render/uImpressionNotes.h"
#include "tests/support/CaseName.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The page of the print painter tests: 4 pixels per print unit, x from the left margin at column
// 4 (x + 10), the first string line at y 20 (row 80), strings 2.75 apart (rows 80, 91, 102, 113,
// 124, 135). Beat 1 stands at x 20 (column 120), beat 2 at x 40 (column 200).
constexpr FontSpec NotesFont{"Arial", 9, fsBold};
constexpr FontSpec EffectFont{"Arial", 5};
constexpr FontSpec EffectValueFont{"Arial", 6};
constexpr FontSpec LyricsFont{"Arial", 8};

class PrintNotesTest : public PrintFixture
{
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        SetBeats(Cell(), {{}, {}});
        PrintValuesOf(*Beat(1)).PrintX = 20;
        PrintValuesOf(*Beat(2)).PrintX = 40;
    }
    cNote* Dead(cAccord* beat, int string)
    {
        cNote* note = Play(beat, string, 0);
        note->Kind = nkDead;
        return note;
    }
    // Half a fret text's width in pixels, in the notes font.
    double HalfWidth(const std::string& text) { return Width(NotesFont, text) / 2.0; }
};

// A fret number, and a fret with its trill's fret in brackets ("13(15)"), on string 2.
struct BoxedFretCase
{
    const char* Name;
    int Fret;
    int TrillFret; // -1: none
    const char* Shown;
};

void PrintTo(const BoxedFretCase& c, std::ostream* os)
{
    *os << c.Name;
}

class PrintBoxedFret : public PrintNotesTest, public testing::WithParamInterface<BoxedFretCase>
{
};

TEST_P(PrintBoxedFret, IsCentredOnItsStringOverAWhiteBox)
{
    const BoxedFretCase& c = GetParam();
    cNote* note = Play(Beat(1), 2, c.Fret);
    if (c.TrillFret >= 0) {
        NoteEffects(*note).TrillFret = c.TrillFret;
    }
    // The string line at row 91, which the box must cut.
    Bitmap.Canvas().Brush().SetColor(clBlack);
    Bitmap.Canvas().FillRect(TRect{40, 91, 400, 92});
    DrawPrintTabNote(*Cell(), 1, 2);
    // The box: 0.3 units (1.2 pixels) either side of the whole text, from row 90 to row 91.4 + 2
    // (exclusive): no piece of the line shows between the brackets' digits.
    const int left = Rnd(120 - 1.2 - HalfWidth(c.Shown));
    const int right = Rnd(120 + 1.2 + HalfWidth(c.Shown)) + 1;
    Fill(40, 91, left - 1, 91);
    Fill(right, 91, 399, 91);
    WriteMiddleAt(NotesFont, 120, 91 - Rnd(Height(NotesFont, c.Shown) / 2.0), c.Shown);
    EXPECT_EQ(Differences(), 0);
}

INSTANTIATE_TEST_SUITE_P(Print, PrintBoxedFret,
                         testing::Values(BoxedFretCase{"Fret", 5, -1, "5"},
                                         BoxedFretCase{"FretWithTrill", 13, 15, "13(15)"}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PrintNotesTest, TrillFretFollowsTheFretInBrackets)
{
    NoteEffects(*Play(Beat(1), 1, 5)).TrillFret = 7;
    DrawPrintTabNote(*Cell(), 1, 1);
    WriteMiddleAt(NotesFont, 120, 80 - Rnd(Height(NotesFont, "5(7)") / 2.0), "5(7)");
    EXPECT_EQ(Differences(), 0);
}

TEST_F(PrintNotesTest, NoteTiedToADeadNotePrintsL)
{
    Dead(Beat(1), 1);
    Play(Beat(2), 1, 0)->Kind = nkTied;
    DrawPrintTabNote(*Cell(), 2, 1);
    WriteMiddleAt(NotesFont, 200, 80 - Rnd(Height(NotesFont, "L") / 2.0), "L");
    EXPECT_EQ(Differences(), 0);
}

// The tie's top is 0.4 string gaps below the line (y 21.1, row 84); it hangs 1.125 units (4.5 pixels)
// under it and a pixel closes it at the tied note's column.
TEST_F(PrintNotesTest, TieRunsFromThePreviousNumberToTheTiedNote)
{
    Play(Beat(1), 1, 5);
    Play(Beat(2), 1, 0)->Kind = nkTied;
    DrawPrintTabNote(*Cell(), 2, 1);
    EXPECT_EQ(PixelAt(200, 84), clBlack);
    const InkBox arc = InkIn(0, 0, 751, 1079);
    EXPECT_NEAR(arc.Left, Rnd(120 + HalfWidth("5")), 1);
    EXPECT_EQ(arc.Right, 200);
    EXPECT_NEAR(arc.Bottom, 88, 1); // the box's last row
    EXPECT_GE(arc.Top, 84);
}

TEST_F(PrintNotesTest, TieFromAnEarlierSystemStartsFiveUnitsBefore)
{
    GrowTo(2);
    cMesurePiste* second = Score().CellAt(2, 1);
    SetBeats(second, {{}});
    PrintValuesOf(*second->Beats[1]).PrintX = 20;
    Play(Beat(2), 1, 5);
    Play(second->Beats[1], 1, 0)->Kind = nkTied;
    SystemFirstBar = 2;
    DrawPrintTabNote(*second, 1, 1);
    SystemFirstBar = 1;
    const InkBox arc = AllInk();
    EXPECT_NEAR(arc.Left, 100, 1); // x 15
    EXPECT_EQ(arc.Right, 120);
}

// A slide's ends stand a third of a string gap (0.92 units, 3.7 pixels) off the line at row 80.
struct SlideCase
{
    const char* Name;
    int Kind;
    int NextFret;
    int NoteEndRow; // where the line leaves the note
    int FarEndRow;
};

class PrintSlide : public PrintNotesTest, public testing::WithParamInterface<SlideCase>
{
};

TEST_P(PrintSlide, SlopesByKindAndNextFret)
{
    NoteEffects(*Play(Beat(1), 1, 5)).Slide = static_cast<int8_t>(GetParam().Kind);
    Play(Beat(2), 1, GetParam().NextFret);
    DrawPrintSlide(*Cell(), *Beat(1), "5", 1, 20);
    const bool out = GetParam().Kind > 0;
    // Out of the note: from 0.5 units right of the text to 0.5 units before the next one; into it:
    // from 0.5 left of the text to 4 units further left.
    const int noteEnd = out ? Rnd(120 + HalfWidth("5") + 2) : Rnd(120 - HalfWidth("5") - 2);
    const int farEnd = out ? Rnd(200 - HalfWidth(std::to_string(GetParam().NextFret)) - 2) : noteEnd - 16;
    const std::vector<double> atNote = InkRuns(noteEnd, 60, 100);
    const std::vector<double> atFar = InkRuns(farEnd + (out ? -1 : 1), 60, 100);
    ASSERT_EQ(atNote.size(), 1u);
    ASSERT_EQ(atFar.size(), 1u);
    EXPECT_NEAR(atNote[0], GetParam().NoteEndRow, 1);
    EXPECT_NEAR(atFar[0], GetParam().FarEndRow, 1);
}

INSTANTIATE_TEST_SUITE_P(Print, PrintSlide,
                         testing::Values(SlideCase{"ShiftUp", skShift, 7, 84, 76},
                                         SlideCase{"ShiftDown", skShift, 3, 76, 84},
                                         SlideCase{"OutDownwards", skOutDownwards, 7, 76, 84},
                                         SlideCase{"IntoFromBelow", skIntoFromBelow, 7, 76, 84},
                                         SlideCase{"IntoFromAbove", skIntoFromAbove, 7, 84, 76}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The slur's box top is 0.35 string gaps over the line (y 19.04); the label's bottom stands 0.3
// units plus four fifths of its height above that, centred between the arc's ends.
struct SlurCase
{
    int NextFret;
    const char* Label;
};

class PrintSlur : public PrintNotesTest, public testing::WithParamInterface<SlurCase>
{
};

TEST_P(PrintSlur, LabelsAHammerOnOrPullOff)
{
    NoteEffects(*Play(Beat(1), 1, 5)).HammerOn = 1;
    const std::string next = std::to_string(GetParam().NextFret);
    Play(Beat(2), 1, GetParam().NextFret);
    DrawPrintSlur(*Cell(), *Beat(1), "5", 1, 20);
    const int left = Rnd(120 + HalfWidth("5") + 2);
    const int right = Rnd(200 - HalfWidth(next) - 2);
    const int height = Height(EffectFont, GetParam().Label);
    const int bottom = Rnd(4 * (20 - 0.35 * 2.75 - 0.3)) - Rnd(0.8 * height);
    WriteMiddleAt(EffectFont, Rnd((left + right) / 2.0), bottom - height, GetParam().Label);
    EXPECT_EQ(DifferencesIn(0, 0, 751, 75), 0);
    // The arc itself lies between the texts, below the label.
    const InkBox arc = InkIn(0, 76, 751, 1079);
    EXPECT_NEAR(arc.Left, left, 2);
    EXPECT_NEAR(arc.Right, right, 2);
}

INSTANTIATE_TEST_SUITE_P(Print, PrintSlur, testing::Values(SlurCase{7, "H.O."}, SlurCase{3, "P.O."}),
                         [](const auto& info) { return std::string(info.param.Label).substr(0, 1) + "O"; });

// A legato slide's arc, raised half a string gap, lies between its own string's slide line (its upper
// end a third of a gap, 3.67 pixels, over the line) and the line of the string above: string 2's line
// is row 91 under string 1's at row 80, string 5's row 124 under string 4's at row 113.
class PrintLegatoSlideArc : public PrintNotesTest, public testing::WithParamInterface<int>
{
};

TEST_P(PrintLegatoSlideArc, StaysBetweenItsSlideAndTheStringAbove)
{
    const int string = GetParam();
    NoteEffects(*Play(Beat(1), string, 5)).Slide = skLegato;
    Play(Beat(2), string, 7);
    DrawPrintSlur(*Cell(), *Beat(1), "5", string, 20);
    const int line = 80 + Rnd(4 * 2.75 * (string - 1));
    const InkBox arc = InkIn(0, 0, 751, 1079);
    ASSERT_FALSE(arc.Empty());
    EXPECT_GT(arc.Top, line - 11) << "on or over the line of the string above";
    EXPECT_LT(arc.Bottom, line - 3) << "down on the slide line";
    EXPECT_NEAR(arc.Left, Rnd(120 + HalfWidth("5") + 2), 2);
    EXPECT_NEAR(arc.Right, Rnd(200 - HalfWidth("7") - 2), 2);
}

INSTANTIATE_TEST_SUITE_P(Print, PrintLegatoSlideArc, testing::Values(2, 5),
                         [](const auto& info) { return "String" + std::to_string(info.param); });

// A bend's box runs from x - 1.5 to x + 2.5 plus half the fret text (columns 114 and 130 plus that),
// from the line (row 80) up two string gaps (row 58), its middle at row 69. The amount's right edge
// is 0.5 units (2 pixels) left of the box's right, its middle 1.2 units (4.8 pixels) above row 69, or
// higher: its cell keeps a label gap of 0.5 units (rows 67 and 68) over the arrow's tip on row 69, where
// a cell ending on row 67 or 68 read as standing on the tip and, over a lower string, on the first
// string's line. A quarter, half or three quarters follows the whole tones at 7 points, where its
// stacked digits read, the two cells standing on one bottom row.
struct BendCase
{
    int Amount;
    const char* Whole;
    const char* Fraction;
};

constexpr FontSpec FractionFont{"Arial", 7};

class PrintBend : public PrintNotesTest, public testing::WithParamInterface<BendCase>
{
};

TEST_P(PrintBend, WritesTheAmountAboveTheArrow)
{
    Play(Beat(1), 1, 5);
    DrawPrintBend(*Cell(), 1, 1, cvBend, GetParam().Amount, 20);
    const double right = 130 + HalfWidth("5");
    const std::string whole = GetParam().Whole;
    const std::string fraction = GetParam().Fraction;
    // Beside a fraction the whole tones take its font.
    const FontSpec wholeFont = fraction.empty() ? EffectFont : FractionFont;
    const int height = fraction.empty() ? Height(EffectFont, whole) : Height(FractionFont, fraction);
    const int bottom = std::min(Rnd(69 - 4.8 - height / 2.0), 67 - height) + height;
    const int fractionWidth = fraction.empty() ? 0 : Width(FractionFont, fraction);
    const int left = Rnd(right - 2) - fractionWidth - (whole.empty() ? 0 : Width(wholeFont, whole));
    if (!whole.empty()) {
        Write(wholeFont, left, bottom - Height(wholeFont, whole), whole);
    }
    if (!fraction.empty()) {
        Write(FractionFont, Rnd(right - 2) - fractionWidth, bottom - height, fraction);
    }
    EXPECT_EQ(DifferencesIn(0, 0, 751, 68), 0);
    // The arrow's tip at the box's right, middle height.
    EXPECT_EQ(PixelAt(Rnd(right), 69), clBlack);
}

INSTANTIATE_TEST_SUITE_P(Print, PrintBend,
                         testing::Values(BendCase{150, "1", "\u00BD"}, BendCase{100, "Full", ""},
                                         BendCase{25, "", "\u00BC"}, BendCase{275, "2", "\u00BE"},
                                         BendCase{200, "2", ""}),
                         [](const auto& info) { return CaseName(info.param.Amount); });

// A bend on string 3 (row 102) rises to its middle on string 2's line (row 91), where its amount
// stood between the lines of strings 1 and 2, struck by the first (row 80): it rises over that line
// too, its cell ending over the rows a label gap (2 rows) clear of the line: by row 77, out of the
// staff.
TEST_F(PrintNotesTest, ABendsAmountRisesOverTheLinesOfTheStringsAbove)
{
    for (const int amount : {75, 150}) {
        SCOPED_TRACE(amount);
        ClearBitmap();
        Play(Beat(1), 3, 5);
        DrawPrintBend(*Cell(), 3, 1, cvBend, amount, 20);
        EXPECT_FALSE(InkIn(0, 0, 751, 76).Empty()) << "no amount over the first string";
        EXPECT_TRUE(InkIn(0, 78, 751, 83).Empty()) << "the amount by the first string's line";
    }
}

// Rests of a six-string tablature: its middle t = 20 + 5 x 2.75 / 2 = 26.875. Glyphs stand with
// their left edge on the beat (column 120).
struct GlyphRestCase
{
    int Code;
    int Points;
    double Middle; // y of the glyph's middle
};

class PrintGlyphRest : public PrintNotesTest, public testing::WithParamInterface<GlyphRestCase>
{
};

TEST_P(PrintGlyphRest, StandsOnTheTablatureMiddle)
{
    DrawPrintRest(*Cell(), 1, GetParam().Code, false);
    const FontSpec font{MusicFontFace, GetParam().Points};
    const std::string glyph(1, static_cast<char>('P' + GetParam().Code));
    WriteCentredOn(font, 120, Rnd(4 * GetParam().Middle), glyph);
    EXPECT_EQ(Differences(), 0);
}

INSTANTIATE_TEST_SUITE_P(Print, PrintGlyphRest,
                         testing::Values(GlyphRestCase{0, 30, 24.075}, GlyphRestCase{1, 20, 25.958},
                                         GlyphRestCase{2, 20, 25.042}, GlyphRestCase{3, 20, 24.125},
                                         GlyphRestCase{4, 20, 23.208}),
                         [](const auto& info) { return CaseName(info.param.Code); });

TEST_F(PrintNotesTest, WholeRestHangsFromTheThirdStringAndHalfRestSitsOnTheFourth)
{
    DrawPrintRest(*Cell(), 1, dcWhole, false);
    DrawPrintRest(*Cell(), 2, dcHalf, false);
    // Whole: x 18.7 to 21.3 (columns 115 to 125), from row 102 half a gap down (y 26.875, row 108).
    Fill(115, 102, 124, 107);
    // Half: x 38.7 to 41.3 (columns 195 to 205), on string 4 (y 28.25, row 113) half a gap high
    // (y 26.875, row 108).
    Fill(195, 108, 204, 112);
    EXPECT_EQ(Differences(), 0);
}

TEST_F(PrintNotesTest, FourStringWholeRestHangsFromTheSecondString)
{
    SetTuning({43, 38, 33, 28});
    DrawPrintRest(*Cell(), 1, dcWhole, false);
    // String 2 at y 22.75 (row 91), half a gap down to y 24.125 (row 96.5, rounded to 96).
    Fill(115, 91, 124, 95);
    EXPECT_EQ(Differences(), 0);
}

TEST_F(PrintNotesTest, DottedQuarterRestHasItsDot)
{
    DrawPrintRest(*Cell(), 1, dcQuarter, true);
    // The dot of radius 0.25 (1 pixel) at (22.4, 29.875): column 129.6 and row 119.5, rounded 130, 120.
    const InkBox dot = InkIn(126, 110, 140, 130);
    EXPECT_EQ(dot.Left, 129);
    EXPECT_EQ(dot.Right, 131);
    EXPECT_EQ(dot.Top, 119);
    EXPECT_EQ(dot.Bottom, 121);
}

// The effect line's one text, centred on the beat and on y 16.5 (row 66).
struct EffectTextCase
{
    const char* Name;
    void (*Set)(cNote& note, cAccord& beat);
    const char* Text;
    int Points;
};

class PrintEffectText : public PrintNotesTest, public testing::WithParamInterface<EffectTextCase>
{
};

TEST_P(PrintEffectText, ShowsTheTextThatWins)
{
    GetParam().Set(*Play(Beat(1), 1, 5), *Beat(1));
    DrawPrintBeatEffects(*Cell(), 1);
    const FontSpec font{"Arial", GetParam().Points};
    WriteMiddleAt(font, 120, 66 - Rnd(Height(font, GetParam().Text) / 2.0), GetParam().Text);
    EXPECT_EQ(Differences(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Print, PrintEffectText,
    testing::Values(EffectTextCase{"Accent", [](cNote& n, cAccord&) { n.Accent = 1; }, ">", 8},
                    EffectTextCase{"PalmMuteOverAccent",
                                   [](cNote& n, cAccord&) {
                                       n.Accent = 1;
                                       NoteEffects(n).PalmMute = 1;
                                   },
                                   "P.M.", 6},
                    EffectTextCase{"ArtificialHarmonic",
                                   [](cNote& n, cAccord&) { NoteEffects(n).Harmonic = hkArtificial12; },
                                   "A.H.12", 6},
                    EffectTextCase{"SlapOverHarmonic",
                                   [](cNote& n, cAccord& b) {
                                       NoteEffects(n).Harmonic = hkNatural;
                                       BeatEffects(b).TapSlapPop = tsSlap;
                                   },
                                   "S", 6},
                    EffectTextCase{"FadeIn", [](cNote&, cAccord& b) { BeatEffects(b).FadeIn = 1; }, "<", 8}),
    [](const auto& info) { return std::string(info.param.Name); });

// A trill's sign and waves stand on the effect line, 3.5 above the first string (row 66): the
// sign, a wave wide, starts at the beat (column 120) and waves follow to 3 units before the next
// beat (column 188). They stay clear of the fret numbers, whose 9-point cells (14 pixels here)
// reach 7 pixels above their line (row 73).
TEST_F(PrintNotesTest, TrillSignAndWavesStayAboveTheFretNumbers)
{
    NoteEffects(*Play(Beat(1), 1, 5)).TrillFret = 7;
    DrawPrintBeatEffects(*Cell(), 1);
    const InkBox ink = AllInk();
    ASSERT_FALSE(ink.Empty());
    EXPECT_LT(ink.Bottom, 73);
    EXPECT_LE(ink.Top, 66);
    EXPECT_GE(ink.Bottom, 66);
    EXPECT_NEAR(ink.Left, 120, 1);
    EXPECT_LE(ink.Right, 188);
    EXPECT_GT(ink.Right, 170);
}

// A palm mute and a trill on one beat: "P.M." centred on the beat (its ink as the effect text case
// above draws it), then the trill's sign and waves a label gap (0.5, 2 pixels) after its cell, so
// that a blank column at least parts their ink and "P.M.tr" does not read as one word.
TEST_F(PrintNotesTest, TrillSignKeepsABlankColumnAfterThePalmMute)
{
    cNote& note = *Play(Beat(1), 1, 5);
    NoteEffects(note).PalmMute = 1;
    DrawPrintBeatEffects(*Cell(), 1);
    const InkBox palmMute = AllInk();
    ASSERT_FALSE(palmMute.Empty());
    ClearBitmap();
    NoteEffects(note).TrillFret = 7;
    DrawPrintBeatEffects(*Cell(), 1);
    const InkBox both = AllInk();
    EXPECT_EQ(both.Left, palmMute.Left);
    EXPECT_GT(both.Right, palmMute.Right + 8) << "no trill sign";
    EXPECT_TRUE(InkIn(palmMute.Right + 1, 0, palmMute.Right + 1, Bitmap.Height() - 1).Empty())
        << "the trill's sign touches the P.M.";
}

// Lyrics start at q = 20 + 6 x 2.75 + 4 + 1 + 1.5 + 1.3 = 44.3 (row 177.2), x given from the page
// edge: 30 is column 120. Each line is 0.9 times the height of "A" below the previous one.
TEST_F(PrintNotesTest, LyricsStandUnderTheBeatLineByLine)
{
    Beat(1)->SetLyric(1, "la+la");
    Beat(1)->SetLyric(3, "do");
    DrawPrintLyricsAndFingering(*Cell(), *Beat(1), 30);
    const int left = Rnd(120 - Width(LyricsFont, "A") / 2.0);
    const double line = 0.9 * Height(LyricsFont, "A");
    Write(LyricsFont, left, 177, "la la");
    Write(LyricsFont, left, Rnd(177.2 + 2 * line), "do");
    EXPECT_EQ(Differences(), 0);
}

// Values from a file that index the painters' tables are kept inside them: nothing is drawn off the
// tablature's neighbourhood, and nothing reads past a table.
TEST_F(PrintNotesTest, ValuesOutOfRangeDrawInsideThePage)
{
    cNote& note = *Play(Beat(1), 1, 5);
    note.LeftFinger = 40;
    note.RightFinger = 9;
    NoteEffects(note).Harmonic = 99;
    NoteEffects(note).Slide = 9;
    DrawPrintTabNote(*Cell(), 1, 1);
    DrawPrintTabNote(*Cell(), 1, 12);
    DrawPrintBend(*Cell(), 1, 1, 40, 100, 20);
    BeatEffects(*Beat(1)).TapSlapPop = 12;
    DrawPrintBeatEffects(*Cell(), 1);
    DrawPrintLyricsAndFingering(*Cell(), *Beat(1), 30);
    DrawPrintRest(*Cell(), 2, 9, true);
    DrawPrintRest(*Cell(), 2, -7, false);
    const InkBox ink = AllInk();
    ASSERT_FALSE(ink.Empty());
    EXPECT_GE(ink.Top, 40);
    EXPECT_LE(ink.Bottom, 200);
    EXPECT_GE(ink.Left, 40);
    EXPECT_LE(ink.Right, 260);
}

} // namespace
