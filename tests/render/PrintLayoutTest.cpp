// The print layout: spacing, bar layout, systems and pages, on an A4-sized page picture of 752 x
// 1080 pixels at 96 pixels per inch, where a print unit (a millimetre) is 96 / 25.4 pixels. The
// line width for bars is then 752 / (96 / 25.4) - 10 - 10 = 178.967 units.
#include "InkSpans.h"
#include "LayoutFixture.h"
#include "render/uImpression.h"
#include "render/uImpressionPage.h"
#include "render/uImpressionPortee.h"
#include "render/uImpressionRythme.h"
#include "score/uDiagramme.h"
#include "score/uMesure.h"
#include "score/uMesurePiste.h"
#include "score/uPartition.h"
#include "score/uPiste.h"
#include "score/uTexte.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr double PixelsPerUnit = 96 / 25.4;
// The paper the page picture shows.
constexpr TPaperSize Paper{752 / PixelsPerUnit, 1080 / PixelsPerUnit};

class PrintLayoutTest : public LayoutFixture
{
protected:
    void SetUp() override
    {
        LayoutFixture::SetUp();
        ParamImp = TZoneImpression();
        ResetPrintLayout();
        Affichage->ShowNotation = 0;
        SystemFirstBar = 1;
        Page.SetSize(752, 1080);
        PrintCanvas = &Page.Canvas();
        PageWidthPx = 752;
        PageHeightPx = 1080;
        PaperWidthMM = Paper.Width;
        PaperHeightMM = Paper.Height;
        PreparePrintCanvas();
    }

    void TearDown() override
    {
        ChordTable.clear();
        PrintCanvas = nullptr;
        ParamImp = TZoneImpression();
        LayoutFixture::TearDown();
    }

    // The score grows to the given bars, each cell of the first track holding the beats.
    void FillBars(int count, const std::vector<BeatSpec>& beats)
    {
        GrowTo(count);
        for (int n = 1; n <= count; ++n)
            SetBeats(Score().CellAt(n, 1), beats);
    }

    cMesure& Bar(int n) { return *Score().Bars[static_cast<std::size_t>(n)]; }
    double BeatX(int bar, int beat, int track = 1)
    {
        return Score().CellAt(bar, track)->Beats[static_cast<std::size_t>(beat)]->Print()->PrintX;
    }

    // Renders a page, counting the pages cleared on the way; returns the last page when known. A
    // paper shorter than the picture is drawn at its top.
    int Render(int page)
    {
        Cleared = 0;
        const int height = static_cast<int>(std::lround(PaperSize.Height * PixelsPerUnit));
        return RenderPrintPage(Page.Canvas(), 752, height, PaperSize, page, [this] {
            ++Cleared;
            Page.Canvas().Brush().SetStyle(bsSolid);
            Page.Canvas().Brush().SetColor(clWhite);
            Page.Canvas().FillRect(TRect{0, 0, 752, 1080});
        });
    }

    bool HasInk(int left, int top, int right, int bottom)
    {
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (Page.Canvas().Pixels(x, y) != clWhite)
                    return true;
        return false;
    }

    // The last bar of each system, the systems fitted from bar 1 to the score's last bar.
    static std::vector<int> SystemEnds(int bars)
    {
        std::vector<int> ends;
        for (int first = 1; first <= bars; first = ends.back() + 1)
            ends.push_back(DrawPrintSystem(first, false));
        return ends;
    }

    TBitmap Page;
    TPaperSize PaperSize = Paper;
    int Cleared = 0;
};

const std::vector<BeatSpec> FourQuarters{{dcQuarter}, {dcQuarter}, {dcQuarter}, {dcQuarter}};
const std::vector<BeatSpec> SixteenSixteenths(16, BeatSpec{dcSixteenth});

TEST_F(PrintLayoutTest, SpacingFollowsTheNoteSpacingSetting)
{
    // b = setting / 10 + 0.5, squared above 1; the least widths are 5b (sixteenth), 6b (eighth and
    // eighth triplet), 7b (quarter), 8b (half triplet), 9b (half), 10b (whole), and none for the
    // shorter triplets. The table is indexed by ticks / 5.
    struct Case
    {
        int Setting;
        double B;
    };
    for (const Case c : {Case{0, 0.5}, Case{5, 1}, Case{10, 2.25}}) {
        SCOPED_TRACE(c.Setting);
        ParamImp.CoefEspAff_Prt = c.Setting;
        ComputePrintSpacing();
        EXPECT_DOUBLE_EQ(ParamImp.SpacingUnit_Prt, 5 * c.B);
        EXPECT_DOUBLE_EQ(ParamImp.BarLeftPad_Prt, 5 * c.B);
        EXPECT_DOUBLE_EQ(ParamImp.MinBeatWidth_Prt[24], 5 * c.B);   // sixteenth
        EXPECT_DOUBLE_EQ(ParamImp.MinBeatWidth_Prt[32], 6 * c.B);   // eighth triplet
        EXPECT_DOUBLE_EQ(ParamImp.MinBeatWidth_Prt[96], 7 * c.B);   // quarter
        EXPECT_DOUBLE_EQ(ParamImp.MinBeatWidth_Prt[128], 8 * c.B);  // half triplet
        EXPECT_DOUBLE_EQ(ParamImp.MinBeatWidth_Prt[288], 9 * c.B);  // dotted half
        EXPECT_DOUBLE_EQ(ParamImp.MinBeatWidth_Prt[384], 10 * c.B); // whole
        EXPECT_EQ(ParamImp.MinBeatWidth_Prt[16], 0);                // sixteenth triplet
        EXPECT_EQ(ParamImp.MinBeatWidth_Prt[8], 0);                 // thirty-second triplet
    }
}

TEST_F(PrintLayoutTest, GlobalProportionScalesEverythingButTheMargins)
{
    struct Case
    {
        int Setting;
        double Proportion;
    };
    for (const Case c : {Case{0, 1}, Case{20, 2}, Case{40, 3}, Case{-20, 0.5}, Case{-40, 1.0 / 3}}) {
        SCOPED_TRACE(c.Setting);
        ParamImp.GlobalProportions_Prt = c.Setting;
        PreparePrintCanvas();
        EXPECT_DOUBLE_EQ(ParamImp.Proportion, c.Proportion);
        EXPECT_NEAR(static_cast<double>(ParamImp.Scale), PixelsPerUnit * c.Proportion, 1e-9);
    }
}

TEST_F(PrintLayoutTest, BeatsAreSpacedByDurationAndWidenedToTheirLeastSpace)
{
    // Eighth, eighth, quarter, half with p = 1.5: spaces 5 / 1.5^2, 5 / 1.5^2, 5 / 1.5, 5, so the
    // beats stand at 0, 2.222, 4.444, 7.778 and the content ends at 12.778. The eighths need 6
    // (factor 2.7), the quarter 7 (2.1), the half 9 (1.8): everything widens by 2.7.
    SetBeats(Score().CellAt(1, 1), {{dcEighth}, {dcEighth}, {dcQuarter}, {dcHalf}});
    LayoutPrintBar(Bar(1));
    EXPECT_NEAR(BeatX(1, 1), 0, 1e-9);
    EXPECT_NEAR(BeatX(1, 2), 6, 1e-9);
    EXPECT_NEAR(BeatX(1, 3), 12, 1e-9);
    EXPECT_NEAR(BeatX(1, 4), 21, 1e-9);
    EXPECT_NEAR(Bar(1).PrintContentWidth, 34.5, 1e-9);
}

TEST_F(PrintLayoutTest, MultitrackSpacingIsProportionalAndTakesEveryShownTrack)
{
    // p = 2: the half takes 5, the quarter 2.5, the eighths 1.25; widened by 6 / 1.25 = 4.8. The
    // second track's whole note makes the longest duration 1920: its bar then spaces the first
    // track's beats on that scale too, and the hidden third track counts for nothing.
    AddTracks(2);
    Affichage->MultitrackView = 1;
    SetBeats(Score().CellAt(1, 1), {{dcEighth}, {dcEighth}, {dcQuarter}, {dcHalf}});
    SetBeats(Score().CellAt(1, 2), {{dcHalf}, {dcHalf}});
    SetBeats(Score().CellAt(1, 3), {{dcWhole}});
    Score().Tracks[3]->ShownInMultitrack = 0;
    LayoutPrintBar(Bar(1));
    // Longest 960: eighths 1.25, quarter 2.5, half 5; the second track's halves 5 each. The eighth
    // needs 6 / 1.25 = 4.8.
    EXPECT_NEAR(BeatX(1, 2), 6, 1e-9);
    EXPECT_NEAR(BeatX(1, 3), 12, 1e-9);
    EXPECT_NEAR(BeatX(1, 4), 24, 1e-9);
    EXPECT_NEAR(BeatX(1, 2, 2), 24, 1e-9);
    EXPECT_NEAR(Bar(1).PrintContentWidth, 48, 1e-9);
}

TEST_F(PrintLayoutTest, ShortTripletsSetNoLeastSpace)
{
    // A quarter then three sixteenth triplets: spaces 5 and 5 x 1.5^log2(1/6) = 1.75300. Only the
    // quarter asks for more (7 / 5 = 1.4); the triplets' own table entry is 0.
    SetBeats(Score().CellAt(1, 1),
             {{dcQuarter}, {dcSixteenth, tuTriplet}, {dcSixteenth, tuTriplet}, {dcSixteenth, tuTriplet}});
    LayoutPrintBar(Bar(1));
    EXPECT_NEAR(BeatX(1, 2), 7, 1e-4);
    EXPECT_NEAR(BeatX(1, 3), 9.45419, 1e-4);
    EXPECT_NEAR(Bar(1).PrintContentWidth, 14.36258, 1e-4);
}

TEST_F(PrintLayoutTest, HeadAndTailWidthsComeFromTheBarsPlaceAndSigns)
{
    // Bar 1: indent 2, then the time signature's 3.5 or, with the notation staff, the clef and key
    // room 3.5 + 1 + 2 = 6.5. Bar 2 opens a repeat in 3/4 with two sharps; bar 3 closes one and is
    // also the last (the repeat's 3.5 wins over the last bar's 2).
    FillBars(3, FourQuarters);
    Bar(2).RepeatStart = 1;
    Bar(2).Numerator = 3;
    Bar(2).Key = 2;
    Bar(3).RepeatEnd = 2;
    Bar(3).Numerator = 3;
    Bar(3).Key = 2;
    struct Case
    {
        int Notation;
        int BarNumber;
        double Head;
        double Tail;
    };
    for (const Case c :
         {Case{0, 1, 5.5, 0}, Case{1, 1, 8.5, 0}, Case{0, 2, 7, 0}, Case{1, 2, 9.5, 0}, Case{1, 3, 0, 3.5}}) {
        SCOPED_TRACE(testing::Message() << "notation " << c.Notation << " bar " << c.BarNumber);
        Affichage->ShowNotation = static_cast<uint8_t>(c.Notation);
        LayoutPrintBar(Bar(c.BarNumber));
        EXPECT_DOUBLE_EQ(Bar(c.BarNumber).PrintHeadWidth, c.Head);
        EXPECT_DOUBLE_EQ(Bar(c.BarNumber).PrintTailWidth, c.Tail);
    }
    // The last bar alone, without a repeat: 2.
    Bar(3).RepeatEnd = 0;
    LayoutPrintBar(Bar(3));
    EXPECT_DOUBLE_EQ(Bar(3).PrintTailWidth, 2);

    // Starting a system, bar 3 prints its clef and its two sharps again: 2 x 2 + 3.5 + 1 + 2.
    LayoutPrintBar(Bar(3), true);
    EXPECT_DOUBLE_EQ(Bar(3).PrintHeadWidth, 10.5);
    Affichage->ShowNotation = 0;
    LayoutPrintBar(Bar(3), true);
    EXPECT_DOUBLE_EQ(Bar(3).PrintHeadWidth, 0);
}

// A system that opens on many sharps prints its clef and whole key, and then its first chord with
// the signs its notes need: no column holds ink of both, and a blank one at least parts them. On six
// sharps the last sharp stood on the natural of an open E chord's E and B (strings 1, 2, 5 and 6).
TEST_F(PrintLayoutTest, AKeyOpeningASystemStandsClearOfTheFirstChordsSigns)
{
    struct Case
    {
        const char* Name;
        int Key;
        std::vector<std::pair<int, int>> Notes; // string and fret of the first beat
    };
    const std::vector<std::pair<int, int>> openE{{1, 0}, {2, 0}, {3, 1}, {4, 2}, {5, 2}, {6, 0}};
    const Case cases[] = {
        {"six sharps, open E", 6, openE},         {"seven sharps, open E", 7, openE},
        {"six sharps, one natural", 6, {{1, 0}}}, {"two sharps, open C", 2, {{2, 1}, {3, 0}, {4, 2}, {5, 3}}},
        {"one flat, open E", -1, openE},
    };
    Affichage->ShowNotation = 1;
    // The columns a drawing inks on the page, left to right.
    const auto inkedColumns = [this](const auto& draw) {
        Page.Canvas().Brush().SetStyle(bsSolid);
        Page.Canvas().Brush().SetColor(clWhite);
        Page.Canvas().FillRect(TRect{0, 0, 752, 1080});
        draw();
        std::vector<int> columns;
        for (int x = 0; x < 752; ++x)
            for (int y = 0; y < 1080; ++y)
                if (Page.Canvas().Pixels(x, y) != clWhite) {
                    columns.push_back(x);
                    break;
                }
        return columns;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FillBars(2, FourQuarters);
        Bar(1).Key = static_cast<int8_t>(c.Key);
        Bar(2).Key = static_cast<int8_t>(c.Key);
        cMesurePiste& cell = *Score().CellAt(2, 1);
        for (const auto& [string, fret] : c.Notes)
            Play(*cell.FirstBeat, string, fret);
        // Bar 2 opens a system drawn from the left margin.
        SystemFirstBar = 2;
        ParamImp.PenY = 20;
        LayoutPrintBar(Bar(2), true);
        const std::vector<int> key = inkedColumns([&] { DrawPrintClefAndKey(cell, 20, 0); });
        PrintValuesOf(*cell.FirstBeat).PrintX += ParamImp.BarLeftPad_Prt + Bar(2).PrintHeadWidth;
        cPartition::ComputeStaffPositions(cell);
        const std::vector<int> chord = inkedColumns([&] { DrawPrintNotationHeads(cell, 1); });
        ASSERT_FALSE(key.empty());
        ASSERT_FALSE(chord.empty());
        EXPECT_GT(chord.front(), key.back() + 1) << "the key's last sign touches the chord";
    }
}

TEST_F(PrintLayoutTest, ForcedBarsPerSystemKeepTheirCountAndTheLastSystemItsSpacing)
{
    // Ten bars of four quarters, four to a system: 1-4, 5-8, 9-10. Each bar's content is 28 (four
    // quarters of 7). The first system's fixed widths are 5 + 5.5 (bar 1) + 3 x 5 = 25.5, so its
    // content stretches to (178.967 - 25.5) / 112 x 28 = 38.367 a bar. The last system (bars 9 and
    // 10: 56 + 5 + 7 = 68, ratio 2.6) keeps its natural 28.
    ParamImp.ForcerNbMesuresParLigne = 4;
    FillBars(10, FourQuarters);
    EXPECT_EQ(DrawPrintSystem(1, false), 4);
    EXPECT_NEAR(Bar(2).PrintContentWidth, 38.3667, 1e-3);
    EXPECT_EQ(DrawPrintSystem(5, false), 8);
    EXPECT_EQ(DrawPrintSystem(9, false), 10);
    EXPECT_NEAR(Bar(10).PrintContentWidth, 28, 1e-9);
    EXPECT_EQ(SystemFirstBar, 9);

    // One bar a system means one, not two.
    ParamImp.ForcerNbMesuresParLigne = 1;
    EXPECT_EQ(DrawPrintSystem(1, false), 1);
    EXPECT_EQ(DrawPrintSystem(10, false), 10);
}

TEST_F(PrintLayoutTest, OverflowingSystemsAreCompressed)
{
    // Sixteen sixteenths make 80 a bar: four forced bars overflow the line and shrink to
    // (178.967 - 25.5) / 320 x 80 = 38.367 each; the beats keep their proportions.
    ParamImp.ForcerNbMesuresParLigne = 4;
    FillBars(8, SixteenSixteenths);
    EXPECT_EQ(DrawPrintSystem(1, false), 4);
    EXPECT_NEAR(Bar(3).PrintContentWidth, 38.3667, 1e-3);
    EXPECT_NEAR(BeatX(3, 2), 38.3667 / 16, 1e-3);
}

TEST_F(PrintLayoutTest, AutomaticSystemsTakeTheBarsThatFit)
{
    // Bar 1 takes 28 + 10.5, the others 28 + 5: five bars make 170.5, a sixth 203.5 would overflow.
    // The rest (bars 6 to 10, 167 with the last bar's tail) ends the score at a ratio below 4/3 and is
    // stretched to the line.
    FillBars(10, FourQuarters);
    EXPECT_EQ(DrawPrintSystem(1, false), 5);
    EXPECT_EQ(DrawPrintSystem(6, false), 10);
    EXPECT_NEAR(Bar(10).PrintContentWidth, (178.9667 - 27) / 140 * 28, 1e-3);
}

TEST_F(PrintLayoutTest, ABarWiderThanTheLineFormsASystemAloneAndIsCompressed)
{
    // A hundred sixteenths take 500 units; the line has 178.967 less 10.5 fixed for the bar.
    FillBars(3, FourQuarters);
    SetBeats(Score().CellAt(1, 1), std::vector<BeatSpec>(100, BeatSpec{dcSixteenth}));
    EXPECT_EQ(DrawPrintSystem(1, false), 1);
    EXPECT_NEAR(Bar(1).PrintContentWidth, 168.4667, 1e-3);
}

// A long text on a bar's last beat, "accelerando poco a poco al fine, forte!" in the texts' font (Arial
// 8 italic, some 53 units wide): it starts half a "C" (c) left of its beat and ends Right = w - c + 0.5
// (its last letter's lean) right of it, and keeps 0.5 and two pixels (2 / 3.78) from what follows it.
// Bars of four quarters take 28, their last beat at 21.
class LongTextPrintTest : public PrintLayoutTest
{
protected:
    static double UnitsWide(const std::string& text)
    {
        TCanvas canvas;
        canvas.Font().SetName("Arial");
        canvas.Font().SetPixelsPerInch(96);
        canvas.Font().SetSize(8);
        canvas.Font().SetStyle(fsItalic);
        return canvas.TextWidth(text) / PixelsPerUnit;
    }
    void Write(int bar, int beat, const std::string& text)
    {
        Score().CellAt(bar, 1)->Beats[static_cast<std::size_t>(beat)]->Text() =
            std::make_unique<cTexte>(cTexte{text});
    }

    const std::string LongText = "accelerando poco a poco al fine, forte!";
    const double C = std::nearbyint(UnitsWide("C") * PixelsPerUnit / 2) / PixelsPerUnit;
    const double Right = UnitsWide(LongText) - C + 0.5;
    // What the text needs right of its beat, and what it reaches past its bar's end line when the bar
    // keeps its 28.
    const double Need = Right + 0.5 + 2 / PixelsPerUnit;
    const double Past = Need - 7;
};

TEST_F(LongTextPrintTest, BarsWithALongTextShareTheirSystem)
{
    // The text reaches past bar 1 by some 46, which bars 2 and 3 (5 + 28 each) leave it: bar 1 keeps
    // its 28, and bars 1 to 5 make the first system as without the text (170.5 at their natural
    // widths), stretched alike. Ended inside its bar, the text would have widened bar 1 to some 210,
    // more than a system holds.
    ASSERT_GT(Past, 33);
    ASSERT_LT(Past, 66);
    FillBars(10, FourQuarters);
    Write(1, 4, LongText);
    Write(3, 4, LongText);
    EXPECT_EQ(DrawPrintSystem(1, false), 5);
    const double stretch = (178.9667 - 30.5) / 140;
    for (int bar = 1; bar <= 5; ++bar) {
        SCOPED_TRACE(bar);
        EXPECT_NEAR(Bar(bar).PrintContentWidth, 28 * stretch, 1e-3);
    }
    EXPECT_NEAR(BeatX(1, 4), 21 * stretch, 1e-3);

    // Printed, bar 1's text runs on over bar 2, where nothing else stands within a pixel of its ink,
    // and is printed whole: bar 1 takes the same width without it.
    std::vector<TColor> with;
    std::vector<TColor> without;
    for (std::vector<TColor>* picture : {&with, &without}) {
        Render(1);
        for (int y = 0; y < 1080; ++y)
            for (int x = 0; x < 752; ++x)
                picture->push_back(Page.Canvas().Pixels(x, y));
        Score().CellAt(1, 1)->Beats[4]->Text().reset();
    }
    const PixelBox text = DifferenceBox(with, without, 752);
    ASSERT_LE(text.Left, text.Right);
    EXPECT_GE(text.Right - text.Left + 1, UnitsWide(LongText) * PixelsPerUnit - 3) << "the text is cut";
    const int barTwo = static_cast<int>(std::lround((10 + 10.5 + 28 * stretch) * PixelsPerUnit));
    EXPECT_GT(text.Right, barTwo) << "the text ends inside bar 1";
    for (int y = text.Top; y <= text.Bottom; ++y)
        for (int x = text.Left - 1; x <= text.Right + 1; ++x)
            ASSERT_EQ(without[static_cast<std::size_t>(y * 752 + x)], clWhite) << x << ", " << y;
}

TEST_F(LongTextPrintTest, ABarWidensUpToTheNextTextOrTheScoresEnd)
{
    // A paper wide enough for the bars to end the score at their natural widths (a line of 380).
    PaperWidthMM = 400;
    ASSERT_GT(Past, 33);
    FillBars(3, FourQuarters);
    // Bar 3's first beat has a text, C left of it: 5 + 28 + 5 - C after bar 1's end line, where bar 1's
    // text must end: its last quarter, 7 wide, grows by what the text would reach past that.
    Write(1, 4, LongText);
    Write(3, 1, "rit.");
    EXPECT_EQ(DrawPrintSystem(1, false), 3);
    EXPECT_NEAR(Bar(1).PrintContentWidth, 28 * (Need - (38 - C)) / 7, 1e-9);
    EXPECT_NEAR(Bar(2).PrintContentWidth, 28, 1e-9);

    // The score's last bar ends its system: its text ends inside it, a pixel's slack before its end.
    // The other texts gone, the bars still end the score at their natural widths (253.7 and 22.5 on
    // 380).
    Score().CellAt(1, 1)->Beats[4]->Text().reset();
    Score().CellAt(3, 1)->Beats[1]->Text().reset();
    Write(3, 4, LongText);
    EXPECT_EQ(DrawPrintSystem(1, false), 3);
    EXPECT_NEAR(Bar(3).PrintContentWidth, 28 * (Right + 0.5 + 1 / PixelsPerUnit) / 7, 1e-9);
}

// A chord diagram stands as high as the texts of the beats before it: a text ends before it, rather than
// run on through it, in its bar or the next.
TEST_F(LongTextPrintTest, ATextEndsBeforeTheDiagramOfALaterBeat)
{
    PaperWidthMM = 400;
    FillBars(2, FourQuarters);
    Write(1, 1, LongText);
    cAccord& chordBeat = *Score().CellAt(1, 1)->Beats[3];
    chordBeat.Diagram() = std::make_unique<cDiagramme>();
    chordBeat.Diagram()->Chord.Name = "E";
    chordBeat.Diagram()->Chord.Frets = {0, 0, 0, 1, 2, 2, 0, -1};
    // The diagram's grid of six strings 1.6 apart is centred on its beat, 4 left of it: the text from
    // beat 1 keeps 0.5 and a pixel's slack from it, 14 further on, and the bar widens by as much.
    EXPECT_EQ(DrawPrintSystem(1, false), 2);
    EXPECT_NEAR(Bar(1).PrintContentWidth, 28 * (Right + 4 + 0.5 + 1 / PixelsPerUnit) / 14, 1e-9);
}

TEST_F(PrintLayoutTest, PagesHoldTheSystemsThatFit)
{
    // Without the notation staff a six-string band is 30 + 5 x 2.75 = 43.75 high. The music ends
    // above the footer: 285.75 - 10 - 3.44 (its 13 pixels) - 1 = 271.31. The first system starts at
    // 15 + 55 - 8 = 62, the next pages' 10 below the top margin, at 25 (no text stands above
    // them). A system's marks run 22 below its last string line, so it fits while its top + 13.75 +
    // 22 stays within 271.31: four systems on page 1 (62 to 193.25), five on the next pages (25 to
    // 200). Ten systems of four bars: three pages.
    ParamImp.ForcerNbMesuresParLigne = 4;
    FillBars(40, FourQuarters);
    EXPECT_EQ(Render(99), 3);
    EXPECT_TRUE(HasInk(0, 0, 751, 1079)); // the last page is drawn, not only found
    EXPECT_EQ(Render(3), 3);
    EXPECT_EQ(Cleared, 3);
    EXPECT_EQ(Render(2), 0);
    EXPECT_EQ(Cleared, 2);

    // With the staff a band is 83.75 and its marks run 22 below the staff's bottom line, 48 below
    // the first string line: two systems on page 1 (62, 145.75) and three on the others (25,
    // 108.75, 192.5; a fourth at 276.25 would reach 346.25), so ten systems make 2 + 3 + 3 + 2: four
    // pages. Asking for page 9 renders the last one.
    Affichage->ShowNotation = 1;
    EXPECT_EQ(Render(9), 4);
    EXPECT_EQ(Render(3), 0);
    EXPECT_EQ(Cleared, 3);
}

// Systems are spaced by what they print above and below their staff. One bar a system: bar 1 sings
// five lyric lines, bar 2 holds a chord diagram on each quarter under an alternate ending.
class SystemSpacingTest : public PrintLayoutTest
{
protected:
    void SetUp() override
    {
        PrintLayoutTest::SetUp();
        ParamImp.ForcerNbMesuresParLigne = 1;
        FillBars(2, FourQuarters);
        for (cAccord* beat = Score().CellAt(1, 1)->FirstBeat; beat; beat = beat->Next)
            for (int line = 1; line <= cAccord::LyricLines; ++line)
                beat->SetLyric(line, "la");
    }
    void AddDiagrams(int bar, int track = 1)
    {
        Bar(bar).AlternateEnding = 1;
        for (cAccord* beat = Score().CellAt(bar, track)->FirstBeat; beat; beat = beat->Next) {
            beat->Diagram() = std::make_unique<cDiagramme>();
            beat->Diagram()->Chord.Name = "Am";
            beat->Diagram()->Chord.Frets = {0, 0, 1, 2, 2, 0, -1, -1};
        }
    }
    std::vector<TColor> Rows(int top, int bottom)
    {
        std::vector<TColor> pixels;
        for (int y = top; y <= bottom; ++y)
            for (int x = 0; x < 752; ++x)
                pixels.push_back(Page.Canvas().Pixels(x, y));
        return pixels;
    }
    // The rows from the first system's string line, at 62, to the end of its lyrics. They start 6 x
    // 2.75 + 4 + 1 + 1.5 + 1.3 = 24.3 under it, and five lines 0.9 of a line's height apart end 4 x
    // 0.9 + 1 line heights lower: past where the 20-unit diagrams over a string line 43.75 lower
    // would reach.
    std::vector<TColor> FirstLyricsRows()
    {
        TCanvas canvas;
        canvas.Font().SetName("Arial");
        canvas.Font().SetPixelsPerInch(96);
        canvas.Font().SetSize(8);
        const double lineHeight = canvas.TextHeight("A") / PixelsPerUnit;
        EXPECT_GT(62 + 24.3 + 4.6 * lineHeight, 62 + 43.75 - 20) << "the lyrics end above a diagram's reach";
        return Rows(static_cast<int>(std::floor(62 * PixelsPerUnit)),
                    static_cast<int>(std::ceil((62 + 24.3 + 4.6 * lineHeight) * PixelsPerUnit)));
    }
};

TEST_F(SystemSpacingTest, TheNextSystemsDiagramsStayClearOfTheLyrics)
{
    Render(1);
    const std::vector<TColor> alone = FirstLyricsRows();
    AddDiagrams(2);
    Render(1);
    EXPECT_TRUE(FirstLyricsRows() == alone) << "the second system prints into the first one's lyrics";
}

TEST_F(SystemSpacingTest, ABandsDiagramsStayClearOfTheLyricsOfTheBandAbove)
{
    // Two six-string tracks in multitrack view: the first band stands where the first system does.
    // The second band's string line is 43.75 lower, and the diagrams and ending of its first bar
    // would reach into the first band's lyrics unless the band moves down.
    AddTracks(1);
    Affichage->MultitrackView = 1;
    for (int n = 1; n <= 2; ++n)
        SetBeats(Score().CellAt(n, 2), FourQuarters);
    Render(1);
    const std::vector<TColor> alone = FirstLyricsRows();
    AddDiagrams(1, 2);
    Render(1);
    EXPECT_TRUE(FirstLyricsRows() == alone) << "the second band prints into the first one's lyrics";
}

TEST_F(SystemSpacingTest, ABandsTextsStayClearOfTheTupletNumbersOfTheBandAbove)
{
    // The first band's bar 1 holds a triplet of eighths and no lyrics: its number is centred 6 x 2.75
    // + 4 + 1 + 1.5 = 23 under the string line at 62, a text height of Arial 8 (3.5 units at most)
    // high. The second band's string line is 43.75 lower; over its first beat a beat text stands on a
    // diagram about 20 units high and an ending over them, which reach past the number unless the band
    // moves down: half a unit under the number stays blank.
    AddTracks(1);
    Affichage->MultitrackView = 1;
    SetBeats(Score().CellAt(1, 1), {{dcEighth, tuTriplet},
                                    {dcEighth, tuTriplet},
                                    {dcEighth, tuTriplet},
                                    {dcQuarter},
                                    {dcQuarter},
                                    {dcQuarter}});
    for (int n = 1; n <= 2; ++n)
        SetBeats(Score().CellAt(n, 2), FourQuarters);
    const auto tupletRows = [this] {
        return Rows(static_cast<int>(std::floor(62 * PixelsPerUnit)),
                    static_cast<int>(std::ceil((62 + 23 + 3.5 / 2 + 0.5) * PixelsPerUnit)));
    };
    Render(1);
    const std::vector<TColor> alone = tupletRows();
    AddDiagrams(1, 2);
    Score().CellAt(1, 2)->FirstBeat->Text() = std::make_unique<cTexte>(cTexte{"let ring"});
    Render(1);
    EXPECT_TRUE(tupletRows() == alone) << "the second band prints into the first one's tuplet number";
}

TEST_F(SystemSpacingTest, TheFirstSystemsDiagramsStayClearOfTheChordList)
{
    // A chord list of one: its diagram stands over its anchor at 15 + 50 - 8 = 57 units, its marks
    // 8 + 1.5 higher, and its name under it within 5 x 1.6 x 2/3 = 5.333, so all of it between 47
    // and 62.333 units (177 and 235 px). The first system's string line is 15 + 55 - 8 + 15 = 77
    // units down: the diagrams and ending of its bar, 20 over it, would reach into the list.
    ChordRecord chord;
    chord.Name = "Am";
    chord.Frets = {0, 0, 1, 2, 2, 0, -1, -1};
    ChordTable.assign(1, chord);
    Render(1);
    const std::vector<TColor> alone = Rows(177, 235);
    AddDiagrams(1);
    Render(1);
    EXPECT_TRUE(Rows(177, 235) == alone) << "the first system prints into the chord list";
}

TEST_F(SystemSpacingTest, ALaterPagesFirstSystemKeepsItsDiagramsInsideTheMargin)
{
    // Ten systems without lyrics: four on page 1 (as in PagesHoldTheSystemsThatFit), so bar 5 opens
    // page 2. Its diagrams and ending stand over 10 units high; nothing of it may print above the top
    // margin of 15.
    for (cAccord* beat = Score().CellAt(1, 1)->FirstBeat; beat; beat = beat->Next)
        for (int line = 1; line <= cAccord::LyricLines; ++line)
            beat->SetLyric(line, "");
    FillBars(10, FourQuarters);
    AddDiagrams(5);
    ASSERT_EQ(Render(2), 0); // page 3 follows
    EXPECT_FALSE(HasInk(0, 0, 751, static_cast<int>(15 * PixelsPerUnit) - 1));
    EXPECT_TRUE(HasInk(0, static_cast<int>(15 * PixelsPerUnit), 751, 1079));
}

TEST_F(SystemSpacingTest, SystemsMovedDownByLyricsStayAboveTheBottomMargin)
{
    // Twelve systems: each one's five lyric lines push the next one's diagrams and ending down,
    // which may leave too little room for a system that plain spacing would still fit on its page.
    FillBars(12, FourQuarters);
    for (int n = 1; n <= 12; ++n) {
        if (n % 2 == 0) {
            AddDiagrams(n);
            continue;
        }
        for (cAccord* beat = Score().CellAt(n, 1)->FirstBeat; beat; beat = beat->Next)
            for (int line = 1; line <= cAccord::LyricLines; ++line)
                beat->SetLyric(line, "la");
    }
    const int pages = Render(99);
    ASSERT_GT(pages, 1);
    // The bottom margin of 10 starts at pixel 1080 - 37.8 = 1042.2.
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        Render(page);
        EXPECT_FALSE(HasInk(0, 1043, 751, 1079));
    }
}

TEST_F(PrintLayoutTest, MultitrackPagesStackTheShownTracks)
{
    // Two six-string tracks shown: a system is 87.5 high and its second band's marks reach 43.75 +
    // 35.75 below its top. Page 1 takes the systems at 62 and 149.5 (the next, at 237, would reach
    // 316.5, past 271.31, and goes whole to the next page); later pages two (25, 112.5). Five
    // systems make three pages; hiding the second track brings back the one-track figures of four
    // and five, two pages.
    AddTracks(1);
    Affichage->MultitrackView = 1;
    ParamImp.ForcerNbMesuresParLigne = 4;
    FillBars(20, FourQuarters); // five systems
    for (int n = 1; n <= 20; ++n)
        SetBeats(Score().CellAt(n, 2), FourQuarters);
    EXPECT_EQ(Render(99), 3);
    Score().Tracks[2]->ShownInMultitrack = 0;
    EXPECT_EQ(Render(99), 2);
}

// Bars per system and systems per page for a few scores, on the page above: 178.967 units of line,
// the first system at y 62, the next pages' at 25, and a system following while its last band's
// marks, 22 below its staff, end within 271.31.
// - Quarters: 28 a bar plus 5 before it; bar 1 also 2 + 3.5 for its place and time signature. Bars
//   1-5 take 170.5 (a sixth would make 203.5), 6-10 take 165, 11-12 end the score at their natural
//   spacing. Bands of 43.75: the three systems stand at 62, 105.75 and 149.5 on one page.
// - Sixteen sixteenths: 80 a bar, so two bars a system (90.5 + 85 = 175.5). Page 1 holds the four
//   systems at 62 ... 193.25 (the next would reach 237 + 35.75), page 2 five, page 3 the last.
// - Quarters with the staff: every system's first bar makes room for the clef (4.5 + 2, and bar 1
//   takes the larger of that and the time signature's 3.5, plus 2): 41.5 + 4 x 33 = 173.5, then
//   39.5 + 4 x 33 = 171.5. Bands of 83.75: page 1 takes the systems at 62 and 145.75 (the next would
//   reach 229.5 + 48 + 22 = 299.5), page 2 the last.
// - Four tracks (6, 6, 4 and 6 strings) in multitrack view, quarters everywhere: the same bars a
//   system, but a system 3 x 43.75 + 38.25 = 169.5 high, so one a page.
// - Sixteenths over quarters in multitrack view: with strictly proportional spacing the sixteenths
//   get 1.25 against the quarter's 5 and need four times that, so every bar takes 80 and a system two
//   bars. Two six-string bands make 87.5: two systems on page 1, the third whole on page 2.
// - A system taller than a page under another: two six-string tracks, one bar a system, on a paper
//   131 high, whose music ends by 131 - 10 - 3.44 - 1 = 116.56. With the spaces under the title at
//   their least, -40 each, the first system stands at 15 + 55 - 20 - 20 - 8 = 22; with the space
//   between the staves at its least a band is 30 - 20 + 13.75 = 23.75. Bar 1 stands at 22; its
//   first band's stems, which end 5 x 2.75 + 4 = 20.5 under its first string line, keep a unit
//   clear of the 10 the second band prints over its own at least: the first band is 31.5 high, the
//   second stands at 53.5 and its stems end at 74. Bar 2 sings five lines under track 1, ending
//   24.3 + 4.6 x 3.44 = 40.1 under its string line, and prints over track 2 a diagram reaching 8.5
//   + 1.6 x (5 + 1/3 + 3/3.5) = 18.4 high with a text 3.44 high over it, 21.8 in all: its first
//   band is 40.1 + 1 + 21.8 = 62.9 high and the system 62.9 + 35.75 = 98.65 deep. It stands a unit
//   and 10 under bar 1's stems, at 85, where its first band's lyrics would end at 125.1: that band
//   goes to page 2, at 25, whole; no page holds the system whole (25 + 98.65 = 123.65), so it is
//   split there and its second band goes on to page 3.
struct PaginationCase
{
    const char* Name;
    bool Multitrack;
    bool Notation;
    int Bars;
    std::vector<int> Strings;                 // per track
    std::vector<std::vector<BeatSpec>> Beats; // per track
    std::vector<int> SystemEnds;
    int Pages;
    int LastSystemOfPageOne; // its first bar
    double PaperHeight = Paper.Height;
    // The marks and settings the case adds to the score it built.
    void (*Dress)(cPartition&) = nullptr;
};

// Bar 2 sings five lyric lines under track 1 and prints a chord diagram and a text over every beat
// of track 2; one bar a system, and the spaces under the title and between the staves at their
// least.
void SingUnderAndChordOverTheSecondBar(cPartition& score)
{
    ParamImp.ForcerNbMesuresParLigne = 1;
    ParamImp.Esp_Titre_Auteur_Prt = -40;
    ParamImp.Esp_Auteur_Tab_Prt = -40;
    ParamImp.EspPortees_Prt = -40;
    for (cAccord* beat = score.CellAt(2, 1)->FirstBeat; beat; beat = beat->Next)
        for (int line = 1; line <= cAccord::LyricLines; ++line)
            beat->SetLyric(line, "la");
    for (cAccord* beat = score.CellAt(2, 2)->FirstBeat; beat; beat = beat->Next) {
        beat->Diagram() = std::make_unique<cDiagramme>();
        beat->Diagram()->Chord.Name = "Am";
        beat->Diagram()->Chord.Frets = {0, 0, 1, 2, 2, 0, -1, -1};
        beat->Text() = std::make_unique<cTexte>(cTexte{"rit."});
    }
}

void PrintTo(const PaginationCase& c, std::ostream* os)
{
    *os << c.Name;
}

class PrintPagination : public PrintLayoutTest, public testing::WithParamInterface<PaginationCase>
{
};

TEST_P(PrintPagination, FillsSystemsAndPagesAsFarAsTheyGo)
{
    const PaginationCase& c = GetParam();
    AddTracks(static_cast<int>(c.Strings.size()) - 1);
    GrowTo(c.Bars);
    Affichage->MultitrackView = c.Multitrack;
    Affichage->ShowNotation = c.Notation;
    for (std::size_t t = 0; t < c.Strings.size(); ++t) {
        const int track = static_cast<int>(t) + 1;
        Score().Tracks[static_cast<std::size_t>(track)]->StringCount = c.Strings[t];
        for (int n = 1; n <= c.Bars; ++n)
            SetBeats(Score().CellAt(n, track), c.Beats[t]);
    }
    if (c.Dress)
        c.Dress(Score());
    PaperSize.Height = c.PaperHeight;

    EXPECT_EQ(SystemEnds(c.Bars), c.SystemEnds);
    EXPECT_EQ(Render(99), c.Pages);
    Render(1);
    EXPECT_EQ(SystemFirstBar, c.LastSystemOfPageOne);
}

INSTANTIATE_TEST_SUITE_P(
    Print, PrintPagination,
    testing::Values(PaginationCase{"quarters", false, false, 12, {6}, {FourQuarters}, {5, 10, 12}, 1, 11},
                    PaginationCase{"sixteenths",
                                   false,
                                   false,
                                   20,
                                   {6},
                                   {SixteenSixteenths},
                                   {2, 4, 6, 8, 10, 12, 14, 16, 18, 20},
                                   3,
                                   7},
                    PaginationCase{
                        "quarters_with_the_staff", false, true, 12, {6}, {FourQuarters}, {5, 10, 12}, 2, 6},
                    PaginationCase{"four_tracks",
                                   true,
                                   false,
                                   8,
                                   {6, 6, 4, 6},
                                   {FourQuarters, FourQuarters, FourQuarters, FourQuarters},
                                   {5, 8},
                                   2,
                                   1},
                    PaginationCase{"sixteenths_over_quarters",
                                   true,
                                   false,
                                   6,
                                   {6, 6},
                                   {SixteenSixteenths, FourQuarters},
                                   {2, 4, 6},
                                   2,
                                   3},
                    PaginationCase{"a_system_taller_than_a_page_under_another",
                                   true,
                                   false,
                                   2,
                                   {6, 6},
                                   {FourQuarters, FourQuarters},
                                   {1, 2},
                                   3,
                                   1,
                                   131,
                                   SingUnderAndChordOverTheSecondBar}),
    [](const auto& info) { return std::string(info.param.Name); });

// Bars sung on sixteenths take a system with the bars their width leaves room for: a bar is widened for
// its lyrics at their least size, 6 points (8 pixels to the em), where a syllable needs room up to the
// third after it, the line's rows under it taking those between; it is not widened until they fit one
// row at full size. On the page above, a syllable starts half an "A" left of its beat and three
// sixteenths take its width, a blank's (2 pixels) and a pixel for rounding. Arial is Liberation Sans
// (2048 units to the em); a text ends at its last glyph's place and that glyph's advance, each rounded.
// - Long words: "internationalisation" on the first fourteen sixteenths (i l 455 units, t 569, r 682,
//   s 1024, n o a e 1139: 15,939 before its last n, 62.3 pixels, 62, and the n 4), 66 pixels, so 23 a
//   sixteenth, 97.37 units a bar; "la" on the last two. Bar 1 takes 97.37 + 5 + 5.5 = 107.87 and two bars
//   of quarters 33 each: 173.87 (a fourth would make 206.87); bar 4, bar 5 sung (102.37) and bar 6 take
//   168.37; bars 7-8 end the score. At full size a sixteenth would take some 25 units, the bar a line.
// - Short words: "three" (18 pixels at 6 points) and "two" (12) need no more than the sixteenths' own 5
//   units, so that sung bars take 80 a bar and two a system, as plain sixteenths do (see above), in page
//   view and over quarters in multitrack view; at full size "three" took 7.67 units a sixteenth and
//   each bar a system.
struct SungSystemCase
{
    const char* Name;
    bool Multitrack; // a second track plays quarters under the sung one
    int Bars;
    std::vector<int> SungBars;          // sixteenths with a syllable each; the other bars four quarters
    std::vector<const char*> Syllables; // sung over and over
    std::vector<int> SystemEnds;
};

void PrintTo(const SungSystemCase& c, std::ostream* os)
{
    *os << c.Name;
}

class SungSystemTest : public PrintLayoutTest, public testing::WithParamInterface<SungSystemCase>
{
};

TEST_P(SungSystemTest, TakesTheBarsThatFitWithTheLyricsAtTheirLeastSize)
{
    const SungSystemCase& c = GetParam();
    GrowTo(c.Bars);
    if (c.Multitrack) {
        AddTracks(1);
        for (int n = 1; n <= c.Bars; ++n)
            SetBeats(Score().CellAt(n, 2), FourQuarters);
    }
    Affichage->MultitrackView = c.Multitrack;
    for (int n = 1; n <= c.Bars; ++n) {
        const bool sung = std::find(c.SungBars.begin(), c.SungBars.end(), n) != c.SungBars.end();
        SetBeats(Score().CellAt(n, 1), sung ? SixteenSixteenths : FourQuarters);
        std::size_t i = 0;
        for (cAccord* beat = Score().CellAt(n, 1)->FirstBeat; sung && beat; beat = beat->Next, ++i)
            beat->SetLyric(1, c.Syllables[i % c.Syllables.size()]);
    }

    EXPECT_EQ(SystemEnds(c.Bars), c.SystemEnds);
}

// Fourteen long words, then "la" on the bar's last two sixteenths.
std::vector<const char*> LongWordsThenLa()
{
    std::vector<const char*> words(14, "internationalisation");
    words.insert(words.end(), 2, "la");
    return words;
}

INSTANTIATE_TEST_SUITE_P(
    Print, SungSystemTest,
    testing::Values(
        SungSystemCase{"long_words_beside_quarters", false, 8, {1, 5}, LongWordsThenLa(), {3, 6, 8}},
        SungSystemCase{"short_words", false, 6, {1, 2, 3, 4, 5, 6}, {"three", "two"}, {2, 4, 6}},
        SungSystemCase{
            "short_words_over_quarters", true, 6, {1, 2, 3, 4, 5, 6}, {"three", "two"}, {2, 4, 6}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PrintLayoutTest, NothingIsDrawnRightOfOrBelowThePrintZone)
{
    // Margins of 10 right and bottom: pixel 752 - 37.8 = 714.2 and 1080 - 37.8 = 1042.2. Full
    // systems with repeats and endings at their right ends, and the footer in the corner.
    Affichage->ShowNotation = 1;
    ParamImp.ForcerNbMesuresParLigne = 4;
    FillBars(24, FourQuarters);
    for (int n = 4; n <= 24; n += 4) {
        Bar(n - 1).AlternateEnding = 1;
        Bar(n).RepeatEnd = 3;
        Bar(n).Key = -3;
    }
    for (const int page : {1, 2}) {
        SCOPED_TRACE(page);
        Render(page);
        EXPECT_TRUE(HasInk(38, 0, 714, 1042));
        EXPECT_FALSE(HasInk(715, 0, 751, 1079));
        EXPECT_FALSE(HasInk(0, 1043, 751, 1079));
    }
}

// The string lines inside a staff break off behind the time signature's digits, which they would cross,
// whatever the strings' count: on a bass's four strings each digit stands on an inner line. Between the
// staff's start and the first beat each inner line has a blank column each side of the digits; the outer
// lines run whole.
class PrintedTimeSignatureTest : public PrintLayoutTest, public testing::WithParamInterface<int>
{
};

TEST_P(PrintedTimeSignatureTest, TheInnerStringLinesBreakOffBehindItsDigits)
{
    const int strings = GetParam();
    Score().FirstTrack->StringCount = strings;
    FillBars(2, FourQuarters);
    Render(1);
    const TCanvas& page = Page.Canvas();
    // The string lines are the first rows inked between the first two beats.
    const int between = (PrintColumn(BeatX(1, 1)) + PrintColumn(BeatX(1, 2))) / 2;
    std::vector<int> lines;
    for (int y = 1; y < 1080 && static_cast<int>(lines.size()) < strings; ++y)
        if (page.Pixels(between, y) != clWhite && page.Pixels(between, y - 1) == clWhite)
            lines.push_back(y);
    ASSERT_EQ(static_cast<int>(lines.size()), strings);
    // The staff starts where the first string's line does, right of the tuning letters.
    const int right = PrintColumn(BeatX(1, 1)) - 6;
    int left = right;
    while (left > 0 && page.Pixels(left - 1, lines[0]) != clWhite)
        --left;
    ASSERT_LT(left + 20, right);
    for (int s = 1; s <= strings; ++s) {
        int blank = 0;
        for (int x = left; x < right; ++x)
            blank += page.Pixels(x, lines[static_cast<std::size_t>(s - 1)]) == clWhite ? 1 : 0;
        if (s == 1 || s == strings)
            EXPECT_EQ(blank, 0) << "string " << s;
        else
            EXPECT_GE(blank, 2) << "string " << s;
    }
}

INSTANTIATE_TEST_SUITE_P(Print, PrintedTimeSignatureTest, testing::Values(4, 5, 6, 7),
                         [](const auto& info) { return std::to_string(info.param) + "_strings"; });

TEST_F(PrintLayoutTest, AOneBarScoreIsOnePageWithoutAFooter)
{
    // The footer's corner above the bottom right margin stays white; a second page has it.
    EXPECT_EQ(Render(1), 1);
    EXPECT_EQ(Cleared, 1);
    EXPECT_FALSE(HasInk(500, 1000, 714, 1042));

    ParamImp.ForcerNbMesuresParLigne = 1;
    FillBars(12, FourQuarters);
    ASSERT_EQ(Render(2), 0); // four systems on page 1, five on page 2, the last three on page 3
    EXPECT_TRUE(HasInk(500, 1000, 714, 1042));
}

TEST_F(PrintLayoutTest, TheFrameOfACentredZoneIsTheSameAtAnyProportion)
{
    // A zone of 100 x 100 centred: right margin 198.967 - 100 = 98.967, bottom 285.75 - 105 =
    // 180.75; centred, left and right become 54.483, top and bottom 97.875. The frame runs from
    // (54.483 - 10, 97.875 - 15) to (198.967 - 54.483 + 10, 285.75 - 97.875 + 10) units: pixels
    // 168, 313, 584, 748 (its right column and bottom row one less). Proportion 2 doubles the scale
    // and halves the margins in units, so the frame stays where it was.
    ParamImp.FullPage = false;
    for (const int proportion : {0, 20}) {
        SCOPED_TRACE(proportion);
        ParamImp.GlobalProportions_Prt = proportion;
        Render(1);
        const auto black = [&](int x, int y) { return Page.Canvas().Pixels(x, y) == clBlack; };
        EXPECT_TRUE(black(168, 700));
        EXPECT_FALSE(black(167, 700));
        EXPECT_TRUE(black(583, 700));
        EXPECT_FALSE(black(584, 700));
        EXPECT_TRUE(black(400, 313));
        EXPECT_FALSE(black(400, 312));
        EXPECT_TRUE(black(400, 747));
        EXPECT_FALSE(black(400, 748));
        EXPECT_EQ(ParamImp.MargeGaucheLignes, 10); // the user's margins come back
        EXPECT_EQ(ParamImp.MargeBassePart, 10);
    }
    // A whole-page zone has no frame.
    ParamImp.FullPage = true;
    ParamImp.GlobalProportions_Prt = 0;
    Render(1);
    EXPECT_NE(Page.Canvas().Pixels(168, 700), clBlack);
}

TEST_F(PrintLayoutTest, TheChordGridTakesRowsOfDiagrams)
{
    // A diagram pitch is 1.6 x 5 x 5/3 = 13.333: a 178.967 line takes 13 to a row, so 14 chords make
    // two rows and the grid is 13.333 + 15 high. A zone narrower than one diagram (20 wide less the
    // right margin of 10) still takes one to a row: three chords make three rows, 2 x 13.333 + 15.
    ChordTable.assign(14, ChordRecord{});
    Render(1);
    EXPECT_NEAR(ParamImp.ChordGridHeight_Prt, 13.3333 + 15, 1e-3);

    ChordTable.assign(3, ChordRecord{});
    ParamImp.FullPage = false;
    ParamImp.Largeur_Prt = 20;
    Render(1);
    EXPECT_NEAR(ParamImp.ChordGridHeight_Prt, 2 * 13.3333 + 15, 1e-3);

    ParamImp.AffListChord_Prt = false;
    Render(1);
    EXPECT_EQ(ParamImp.ChordGridHeight_Prt, 0);
}

TEST_F(PrintLayoutTest, TheLastRowOfTheChordGridIsCentredOnItsOwnCount)
{
    // 14 chords at 13 to a row: the second row holds one diagram, centred on the line's middle,
    // 10 + 178.967 / 2 = 99.48 units = 376 px, not where the first row's first one stands (x =
    // 99.48 - 6 x 13.333 = 19.48 units = 74 px). A diagram stands above its anchor: the first row's
    // anchor is at 15 + 50 - 8 = 57 units (215 px), the second's 13.333 units (50 px) lower.
    ChordTable.assign(14, ChordRecord{});
    Render(1);
    EXPECT_TRUE(HasInk(370, 220, 382, 265));
    EXPECT_FALSE(HasInk(0, 220, 340, 265));
    EXPECT_FALSE(HasInk(412, 220, 751, 265));
}

} // namespace
