// The rich five-track score printed in multitrack view and in page view, on an A4 page picture of 794 x
// 1123 pixels at 96 pixels per inch: a print unit (a millimetre) is 96 / 25.4 = 3.7795 pixels. With the
// notation its multitrack systems are taller than a page, so they are split between their bands;
// without it they fit a page and stay whole. Every band must
// reach the paper whole and in order, with its bar number, inside the margins and clear of the footer.
#include "RichScoreFixture.h"
#include "render/uEtiquettes.h"
#include "render/uImpression.h"
#include "render/uImpressionEtiquettes.h"
#include "render/uImpressionPage.h"
#include "score/uMesure.h"
#include "score/uMesurePiste.h"
#include "tests/support/TextInk.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr double MultitrackPixelsPerUnit = 96 / 25.4;
constexpr int PageWidth = 794;
constexpr int PageHeight = 1123;
constexpr TPaperSize Paper{PageWidth / MultitrackPixelsPerUnit, PageHeight / MultitrackPixelsPerUnit};

int Pixel(double units)
{
    return static_cast<int>(std::lround(units * MultitrackPixelsPerUnit));
}

// Margins of 10 left, right and bottom and 15 at the top: the left margin's column is 38, the
// right one's 756 (794 - 37.8), the top one's row 57 and the bottom one's row 1085 (1123 - 37.8).
constexpr int LeftMargin = 38;
constexpr int RightMargin = 756;
constexpr int TopMargin = 57;
constexpr int BottomMargin = 1085;

class MultitrackPrintTest : public RichScoreFixture
{
protected:
    void SetUp() override
    {
        RichScoreFixture::SetUp();
        BuildRichScore();
        ParamImp = TZoneImpression();
        ParamImp.ScreenRendering = true;
        ResetPrintLayout();
        Page.SetSize(PageWidth, PageHeight);
    }
    void TearDown() override
    {
        ChordTable.clear();
        PrintCanvas = nullptr;
        ParamImp = TZoneImpression();
        RichScoreFixture::TearDown();
    }

    int Render(int page)
    {
        return RenderPrintPage(Page.Canvas(), PageWidth, PageHeight, Paper, page, [this] {
            Page.Canvas().Brush().SetStyle(bsSolid);
            Page.Canvas().Brush().SetColor(clWhite);
            Page.Canvas().FillRect(TRect{0, 0, PageWidth, PageHeight});
        });
    }
    bool Ink(int x, int y) const { return Page.Canvas().Pixels(x, y) != clWhite; }
    bool HasInk(int left, int top, int right, int bottom) const
    {
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (Ink(x, y))
                    return true;
        return false;
    }

    // The staves of a page, found by their lines: rows inked over a third of the line between the
    // margins and over two thirds of the longest row within 25 pixels, which holds another line of the
    // same staff (fret numbers clear the string line behind them, a beam spans a half bar at most;
    // the score's last system, at its natural spacing, may fill less of the line than the others),
    // grouped where they lie less than 12 pixels apart (string lines are 10.4 apart, notation lines
    // 7.6, the staves of a band 98 and bands 30 or more); fewer than four are beams. Gives each
    // staff's first row and its lines.
    struct Staff
    {
        int Top;
        int Lines;
    };
    std::vector<Staff> Staves() const
    {
        std::vector<int> inked(PageHeight, 0);
        for (int y = 0; y < PageHeight; ++y)
            for (int x = LeftMargin; x <= RightMargin; ++x)
                inked[static_cast<std::size_t>(y)] += Ink(x, y);
        const auto longestNear = [&](int y) {
            const auto from = inked.begin() + std::max(0, y - 25);
            const auto to = inked.begin() + std::min(PageHeight, y + 26);
            return *std::max_element(from, to);
        };
        std::vector<Staff> staves;
        int lastLine = -100;
        bool previousRowIsLine = false;
        for (int y = 0; y < PageHeight; ++y) {
            const int here = inked[static_cast<std::size_t>(y)];
            const bool line = here * 3 >= RightMargin - LeftMargin && here * 3 >= longestNear(y) * 2;
            if (line && !previousRowIsLine) {
                if (y - lastLine < 12 && !staves.empty())
                    ++staves.back().Lines;
                else
                    staves.push_back({y, 1});
                lastLine = y;
            }
            previousRowIsLine = line;
        }
        std::erase_if(staves, [](const Staff& staff) { return staff.Lines < 4; });
        return staves;
    }

    // The syllables of a cell as its bar's layout sized and staggered them, measured at that size.
    static void ExpectSyllablesApart(const cMesurePiste& cell)
    {
        const cMesure& bar = *cell.Bar;
        SCOPED_TRACE(testing::Message() << "bar " << bar.Number);
        EXPECT_GE(bar.PrintLyricScale, LeastPrintLyricScale);
        const TStaggeredLyrics staggered = StaggeredPrintLyrics(cell);
        const TLayoutMeasuring measuring;
        TCanvas canvas;
        SelectPrintFont(canvas, "FontLyrics_Prt", ParamImp.FontLyrics_Prt, bar.PrintLyricScale);
        const double blank = canvas.TextWidth(" ") / MultitrackPixelsPerUnit;
        const double halfA = canvas.TextWidth("A") / MultitrackPixelsPerUnit / 2;
        for (int line = 1; line <= cAccord::LyricLines; ++line) {
            // Where the last syllable of each row ends.
            std::vector<double> rowEnds;
            for (int n = 1; n <= cell.BeatCount; ++n) {
                cAccord& beat = *cell.Beats[static_cast<std::size_t>(n)];
                const std::string syllable = ShownSyllable(beat, line);
                if (syllable.empty())
                    continue;
                const auto row = static_cast<std::size_t>(staggered.Row(n, line));
                const double start = PrintValuesOf(beat).PrintX - halfA;
                const double end = start + canvas.TextWidth(syllable) / MultitrackPixelsPerUnit;
                if (row >= rowEnds.size())
                    rowEnds.resize(row + 1, -1000);
                EXPECT_GE(start - rowEnds[row], blank)
                    << syllable << " on row " << row << " of line " << line;
                EXPECT_LE(end, bar.PrintContentWidth) << syllable;
                rowEnds[row] = end;
            }
        }
    }

    TBitmap Page;
};

TEST_F(MultitrackPrintTest, EveryTrackReachesThePaperWholeInsideTheMarginsAndClearOfTheFooter)
{
    // Each system must show the bands of the five tracks in order: 6, 6, 4, 7 and 6 lines, with a
    // staff of 5 lines below each when the notation is shown. The page view prints the cursor's
    // track, the lead, alone, under the same rules.
    struct Case
    {
        bool Multitrack;
        bool Notation;
        std::vector<int> System;
    };
    for (const Case& c :
         {Case{true, false, {6, 6, 4, 7, 6}}, Case{true, true, {6, 5, 6, 5, 4, 5, 7, 5, 6, 5}},
          Case{false, false, {6}}, Case{false, true, {6, 5}}}) {
        SCOPED_TRACE(testing::Message() << (c.Multitrack ? "multitrack" : "page view")
                                        << (c.Notation ? " with the notation" : ", tablature only"));
        Affichage->MultitrackView = c.Multitrack;
        Affichage->ShowNotation = c.Notation;
        const int pages = Render(999);
        ASSERT_GT(pages, 1);
        std::vector<int> lines;
        for (int page = 1; page <= pages; ++page) {
            SCOPED_TRACE(page);
            Render(page);
            const std::vector<Staff> staves = Staves();
            // A system that fits a page whole but not under the title and chord list starts on page 2.
            if (staves.empty()) {
                EXPECT_EQ(page, 1) << "a page after the first holds no staff";
            }
            for (const Staff& staff : staves)
                lines.push_back(staff.Lines);
            // Every page's first band has its bar number just above it by the left margin.
            if (!staves.empty()) {
                EXPECT_TRUE(HasInk(LeftMargin - 8, staves.front().Top - Pixel(5), LeftMargin + 8,
                                   staves.front().Top - 1));
            }

            // The left margin holds the system's bracket and the tuning letters, 5 units at most.
            EXPECT_FALSE(HasInk(0, 0, LeftMargin - Pixel(5), PageHeight - 1));
            EXPECT_FALSE(HasInk(RightMargin + 1, 0, PageWidth - 1, PageHeight - 1));
            EXPECT_FALSE(HasInk(0, 0, PageWidth - 1, TopMargin - 1));
            // The footer, the untitled score's " - " and the page number in bold italic Arial 8 (13
            // pixels high), the page view's after the track's name, stands right-aligned on the
            // bottom margin; the music stops at least a row above its line.
            TCanvas footer;
            footer.Font().SetName("Arial");
            footer.Font().SetPixelsPerInch(96);
            footer.Font().SetSize(8);
            footer.Font().SetStyle(fsBold | fsItalic);
            const int footerTop = BottomMargin - footer.TextHeight("0");
            const std::string footerText =
                (c.Multitrack ? "" : " (Lead)") + std::string(" - ") + std::to_string(page);
            const int footerLeft = RightMargin - footer.TextWidth(footerText);
            EXPECT_FALSE(HasInk(0, footerTop - 1, footerLeft - 1, PageHeight - 1));
            EXPECT_FALSE(HasInk(footerLeft, footerTop - 1, PageWidth - 1, footerTop - 1));
            EXPECT_FALSE(HasInk(0, BottomMargin + 1, PageWidth - 1, PageHeight - 1));
        }
        ASSERT_EQ(lines.size() % c.System.size(), 0u);
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i], c.System[i % c.System.size()]) << "staff " << i + 1;
    }
}

// The 7-string's tuning (E B G D A E B from the first string, not a standard one) is printed before
// its first bar, the letters right-aligned 2 units before the staff. Printed before the left margin
// they reached 4 units past it, 6 from the paper's edge; the first system now starts its staves after
// them, and the margin of page 1, which holds that system, keeps nothing but the system's bracket,
// 0.6 units (2.3 pixels) left of the staves: nothing left of column 34.
// What a band prints under its staff (its rhythm row's stems, the stems and ledger lines hanging from
// its notation, its lyrics) and what the band under it prints above its own (the rhythm guitar's texts
// and chord diagrams at their largest, and the endings 1 to 3 over them in bars 18 to 20) stay apart: between
// a band's last staff line and the next band's first a blank row runs from margin to margin. The endings over
// the diagrams rose into the stems of the system above. A staff line is a row inked over half the line
// between the margins (its fret numbers clear it behind them); a band's lines lie 10.4 pixels apart at
// most, and fewer than four such rows together are beams; with the notation a band ends with the
// staff's five lines.
TEST_F(MultitrackPrintTest, ABlankRowPartsEveryBandFromTheNext)
{
    struct Case
    {
        const char* Name;
        bool Multitrack;
        bool Notation;
    };
    const Case cases[] = {{"the rhythm guitar", false, false},
                          {"the rhythm guitar with the notation", false, true},
                          {"every track", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Affichage->MultitrackView = c.Multitrack;
        Affichage->ShowNotation = c.Notation;
        PutCursor(1, Rhythm);
        // The largest diagrams, which rise highest.
        ParamImp.ChordSize_Prt = 40;
        const int pages = Render(999);
        int parted = 0;
        for (int page = 1; page <= pages; ++page) {
            SCOPED_TRACE(testing::Message() << "page " << page);
            Render(page);
            struct Lines
            {
                int Top;
                int Bottom;
                int Count;
            };
            std::vector<Lines> staves;
            for (int y = 0; y < PageHeight; ++y) {
                int inked = 0;
                for (int x = LeftMargin; x <= RightMargin; ++x)
                    inked += Ink(x, y);
                if (inked * 2 < RightMargin - LeftMargin ||
                    (!staves.empty() && staves.back().Bottom == y - 1))
                    continue;
                if (!staves.empty() && y - staves.back().Bottom <= 12) {
                    staves.back().Bottom = y;
                    ++staves.back().Count;
                } else {
                    staves.push_back({y, y, 1});
                }
            }
            // Fewer lines are beams.
            std::erase_if(staves, [](const Lines& lines) { return lines.Count < 4; });
            for (std::size_t k = 0; k + 1 < staves.size(); ++k) {
                if (c.Notation && staves[k].Count != 5)
                    continue;
                bool blankRow = false;
                for (int y = staves[k].Bottom + 1; y < staves[k + 1].Top && !blankRow; ++y)
                    blankRow = !HasInk(LeftMargin, y, RightMargin, y);
                EXPECT_TRUE(blankRow)
                    << "between the staves at rows " << staves[k].Top << " and " << staves[k + 1].Top;
                ++parted;
            }
        }
        EXPECT_GE(parted, 3);
    }
}

TEST_F(MultitrackPrintTest, TheTuningLettersStayInsideTheLeftMargin)
{
    Affichage->MultitrackView = true;
    for (bool notation : {false, true}) {
        SCOPED_TRACE(notation ? "with the notation" : "tablature only");
        Affichage->ShowNotation = notation;
        Render(1);
        EXPECT_FALSE(HasInk(0, 0, LeftMargin - 4, PageHeight - 1));
    }
}

// A multitrack system of tablature (bands of 6, 6, 4, 7 and 6 lines) fits a page whole: it is never
// split between pages, but starts on the next page where the page it would start on has no room left
// for it, under the title and chord list of the first page too. Each page so holds whole systems, with
// the default bottom margin of 10 and with one of 20, which leaves a page room for one system only.
TEST_F(MultitrackPrintTest, ASystemThatFitsAPageStartsOnTheNextPageRatherThanBeingSplit)
{
    Affichage->MultitrackView = true;
    Affichage->ShowNotation = false;
    const std::vector<int> system{6, 6, 4, 7, 6};
    for (double bottom : {10.0, 20.0}) {
        SCOPED_TRACE(bottom);
        ParamImp.MargeBassePart = bottom;
        const int pages = Render(999);
        ASSERT_GT(pages, 1);
        std::size_t systems = 0;
        for (int page = 1; page <= pages; ++page) {
            SCOPED_TRACE(page);
            Render(page);
            std::vector<int> lines;
            for (const Staff& staff : Staves())
                lines.push_back(staff.Lines);
            ASSERT_EQ(lines.size() % system.size(), 0u) << "a system split";
            for (std::size_t i = 0; i < lines.size(); ++i)
                EXPECT_EQ(lines[i], system[i % system.size()]) << "staff " << i + 1;
            systems += lines.size() / system.size();
        }
        // The 24 bars make 19 systems: bars 2-3, 6-7, 8-9, 18-19 and 22-23 share one.
        EXPECT_EQ(systems, 19u);
    }
}

// A system holds the bars its width takes, the lyrics' bars widened only as far as their syllables need
// at their least size, on their line and two rows under it, rather than until they fit one row at full
// size, which made every lyrics bar as wide as a line or more and printed one bar a system. The lead's
// bar 4 sings two lines of long syllables on its sixteenths: at 6 points (8 pixels to the em) the
// longest, "counterrevolutionary", is 72 pixels wide (17,532 units of 2048 before its y, 68.5, 68, and
// the y 4), which three sixteenths take with a blank's 2 pixels and a pixel for rounding: 25 pixels a
// sixteenth, 400 a bar, in both views (the lead's sixteenths set the bar's least spacing in both).
// A line is 190.08 units (210.08 - 20): bars 2, 6, 18 and 22 (grace notes, 61 units) share a system
// with the tuplets of the bar after them, bar 8 (sung) with bar 9's 7/8 in tablature; with the staff
// each system's first bar makes room for the clef and six sharps, and bars 8-9 and 18-19 no longer fit.
TEST_F(MultitrackPrintTest, ASystemHoldsTheBarsItsWidthTakes)
{
    struct Case
    {
        bool Multitrack;
        bool Notation;
        std::vector<int> SystemEnds;
    };
    const std::vector<int> tablature{1, 3, 4, 5, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 20, 21, 23, 24};
    // A system opening on six or seven sharps keeps its first chord's naturals clear of the last
    // sharp: bar 2 so widened leaves no room for bar 3.
    const std::vector<int> withStaff{1,  2,  3,  4,  5,  7,  8,  9,  10, 11, 12,
                                     13, 14, 15, 16, 17, 18, 19, 20, 21, 23, 24};
    // The rhythm guitar's close chords stagger their signs over further columns before them, which
    // widen bars 2-3 and 22-23 past a line, and its naturals after the key widen bars 6-7.
    std::vector<int> allWithStaff(RichBars);
    std::iota(allWithStaff.begin(), allWithStaff.end(), 1);
    for (const Case& c : {Case{true, false, tablature}, Case{true, true, allWithStaff},
                          Case{false, false, tablature}, Case{false, true, withStaff}}) {
        SCOPED_TRACE(testing::Message() << (c.Multitrack ? "multitrack" : "page view")
                                        << (c.Notation ? " with the notation" : ", tablature only"));
        Affichage->MultitrackView = c.Multitrack;
        Affichage->ShowNotation = c.Notation;
        Render(1);
        std::vector<int> ends;
        for (int first = 1; first <= RichBars; first = ends.back() + 1)
            ends.push_back(DrawPrintSystem(first, false));
        EXPECT_EQ(ends, c.SystemEnds);
        // Every system's lead lyrics, placed as the layout placed them: at the least size or more, and
        // on each row of a line a blank at least between two syllables, the last ending in the bar.
        for (int first = 1; first <= RichBars;) {
            const int last = DrawPrintSystem(first, false);
            for (int n = first; n <= last; ++n)
                ExpectSyllablesApart(*Score().CellAt(n, Lead));
            first = last + 1;
        }
        cMesure& sung = *Score().Bars[4];
        LayoutPrintBar(sung);
        EXPECT_NEAR(sung.PrintContentWidth, 400 / MultitrackPixelsPerUnit, 1e-9);
    }
}

// The preview lays the pages out as they print, measuring the texts at zoom 1, and draws them at its
// zoom: every syllable of the lead, at the size its bar's layout gave it, must ink no further right than
// the layout measured it, scaled to the zoom, and a pixel, or syllables laid side by side on sixteenths
// run into each other ("Extraordinarily" into "somewhat"). A size rounded to whole points at the zoom
// drew them up to a third wider, and advances rounded one by one several pixels more.
TEST_F(MultitrackPrintTest, ThePreviewDrawsNoSyllableWiderThanTheLayoutMeasuredItAtAnyZoom)
{
    Affichage->MultitrackView = false;
    Affichage->ShowNotation = true;
    TCanvas drawn;
    // The zooms the preview's buttons reach, from the least by steps of 1.3 to the largest.
    for (double zoom = 0.15;; zoom = std::min(zoom * 1.3, 2.0)) {
        SCOPED_TRACE(zoom);
        ParamImp.Zoom = zoom;
        // The whole score laid out as the preview lays it out at this zoom.
        const int pages = Render(999);
        ASSERT_GT(pages, 1);
        int syllables = 0;
        for (const cMesurePiste* cell = Score().CellAt(1, Lead); cell; cell = cell->NextInTrack)
            for (const cAccord* beat = cell->FirstBeat; beat; beat = beat->Next)
                for (int line = 1; line <= cAccord::LyricLines; ++line) {
                    const std::string syllable = ShownSyllable(*beat, line);
                    if (syllable.empty())
                        continue;
                    SCOPED_TRACE(syllable);
                    ++syllables;
                    SelectPrintFont(drawn, "FontLyrics_Prt", ParamImp.FontLyrics_Prt,
                                    cell->Bar->PrintLyricScale);
                    int measured = 0;
                    {
                        const TLayoutMeasuring measuring;
                        TCanvas measuringCanvas;
                        SelectPrintFont(measuringCanvas, "FontLyrics_Prt", ParamImp.FontLyrics_Prt,
                                        cell->Bar->PrintLyricScale);
                        measured = measuringCanvas.TextWidth(syllable);
                    }
                    // The measure is whole pixels at zoom 1, up to a pixel short of the design,
                    // which a zoom past 1 enlarges.
                    EXPECT_LE(InkRight(drawn.Font(), syllable) + 1, measured * zoom + std::max(1.0, zoom));
                }
        EXPECT_GT(syllables, 100);
        if (zoom == 2)
            break;
    }
}

} // namespace
