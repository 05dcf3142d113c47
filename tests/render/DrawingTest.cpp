#include "DrawingFixture.h"
#include "render/uDessinPartition.h"

#include <cmath>
#include <string>

namespace {

constexpr TColor Magenta = MakeRGB(255, 0, 255);

// A single-track score of eight bars, four bars to a line.
class DrawingTest : public DrawingFixture
{
protected:
    void SetUp() override
    {
        DrawingFixture::SetUp();
        GrowTo(8);
        PutCursor(1, 1);
        SetViewHeight(900);
        Layout();
        // Room for the first four bars and no more.
        double width = 2;
        for (int b = 1; b <= 4; ++b) {
            width += Score().Bars[b]->ContentWidth + Score().Bars[b]->HeaderWidth;
        }
        SetAvailableWidth(static_cast<int>(width));
        Layout();
        ASSERT_EQ(Score().LastBar()->LineNumber, 2);
    }

    TCanvas& View() { return PaintBox->Canvas(); }
    // The view painted whole with the cursor on the bar, as a click leaves it, then scribbled over:
    // what a command paints again shows through.
    void ShownWithTheCursorOn(int bar)
    {
        PutCursor(bar, 1);
        Affichage->RelayoutCell(Score().CursorCell);
        Affichage->LastCursorCell = Score().CursorCell;
        Affichage->RedrawAll = 1;
        Affichage->DrawPage();
        Scribble();
    }
    void Scribble()
    {
        View().Brush().SetColor(Magenta);
        View().FillRect(Rect(0, 0, PaintBox->Width(), PaintBox->Height()));
    }
    // A pixel of the first string's line, in the middle of the view, of the row with that top. With
    // the default spacings the first string lies 100 / 2 + 20 = 70 below the row top, the others 10
    // apart.
    TColor StringPixel(int rowTop) { return View().Pixels(PaintBox->Width() / 2, rowTop + 70); }
};

TEST_F(DrawingTest, AFullRepaintDrawsEveryLineAndClearsBelowTheLast)
{
    Scribble();
    Affichage->RedrawAll = 1;
    Affichage->DrawPage();
    const int row = ParamEcran.LineHeight;
    EXPECT_EQ(StringPixel(0), ParamEcran.ColLines);
    EXPECT_EQ(StringPixel(row), ParamEcran.ColLines);
    EXPECT_EQ(View().Pixels(10, 2 * row + 2), ParamEcran.ColBackG);
    EXPECT_EQ(View().Pixels(10, PaintBox->Height() - 1), ParamEcran.ColBackG);
    EXPECT_EQ(Affichage->RedrawAll, 0);
}

TEST_F(DrawingTest, OnlyTheLineOfAChangedBarIsRepainted)
{
    Affichage->RedrawAll = 1;
    Affichage->DrawPage();
    Scribble();
    Score().Bars[6]->Changed = 1;
    Affichage->DrawPage();
    EXPECT_EQ(StringPixel(0), Magenta);
    EXPECT_EQ(StringPixel(ParamEcran.LineHeight), ParamEcran.ColLines);
    EXPECT_EQ(Score().Bars[6]->Changed, 0);
}

// A bar inserted on a line with room for it renumbers the bars of the lines after, which keep their
// place: they are painted again, or they would go on showing their old numbers.
TEST_F(DrawingTest, ABarInsertedRepaintsTheLinesWhoseBarsItRenumbers)
{
    // Bars of four quarters, 123 pixels (the first of a line 148) on 600: four bars a line, and room
    // left on each for a bar of one empty beat.
    GrowTo(12);
    for (cMesure* bar = Score().FirstBar; bar; bar = bar->Next) {
        SetBeats(bar->FirstCell, {BeatSpec{0}, BeatSpec{0}, BeatSpec{0}, BeatSpec{0}});
    }
    SetAvailableWidth(600);
    Layout();
    ASSERT_EQ(Score().Bars[5]->LineNumber, 2);
    ASSERT_EQ(Score().Bars[9]->LineNumber, 3);
    ShownWithTheCursorOn(2);

    Score().InsertBar();

    ASSERT_EQ(Score().Bars[2]->LineNumber, 1);
    ASSERT_EQ(Score().Bars[6]->LineNumber, 2);
    EXPECT_EQ(StringPixel(ParamEcran.LineHeight), ParamEcran.ColLines);
    EXPECT_EQ(StringPixel(2 * ParamEcran.LineHeight), ParamEcran.ColLines);
}

// A double bar on bar 6 moves no bar, but its line shows it: that line is painted again, not the
// other.
TEST_F(DrawingTest, ABarMarkRepaintsItsLine)
{
    ShownWithTheCursorOn(6);

    Score().ToggleDoubleBar();

    EXPECT_EQ(Score().Bars[6]->DoubleBar, 1);
    EXPECT_EQ(StringPixel(0), Magenta);
    EXPECT_EQ(StringPixel(ParamEcran.LineHeight), ParamEcran.ColLines);
}

TEST_F(DrawingTest, ScrollingSkipsRowsAboveTheViewAndPaintsTheRestOfTheLine)
{
    AddTracks(1);
    Score().Tracks[2]->StringCount = 4;
    Affichage->MultitrackView = 1;
    Affichage->CountVisibleTracks();
    Layout();
    ScrollV->SetPosition(1); // the first line's second row at the top
    Scribble();
    Affichage->RedrawAll = 1;
    Affichage->DrawPage();
    const int x = PaintBox->Width() / 2;
    EXPECT_EQ(View().Pixels(x, 100), ParamEcran.ColLines) << "the fourth string";
    EXPECT_NE(View().Pixels(x, 120), ParamEcran.ColLines) << "a four-string row";
    // The second line starts at 2 x 280, which the view shows at 280.
    EXPECT_EQ(StringPixel(280), ParamEcran.ColLines) << "the second line's first row";
}

// Five tracks, two lyric lines of track 2 under the staff: its row alone grows, to 280 + 31 = 311, and
// the rows under it follow it without a blank band: they start at 591, 871 and 1151, not at 622, 933
// and 1244 as rows all 311 high would.
TEST_F(DrawingTest, OnlyTheLyricsRowGrowsInTheMultitrackView)
{
    ShowFiveTracksWithLyricsOnTheSecond();
    SetViewHeight(1500);
    Layout();
    Scribble();
    Affichage->RedrawAll = 1;
    Affichage->DrawPage();
    for (const int top : {0, 280, 591, 871, 1151}) {
        SCOPED_TRACE(top);
        EXPECT_EQ(StringPixel(top), ParamEcran.ColLines);
        EXPECT_EQ(View().Pixels(PaintBox->Width() / 2, top + 65), ParamEcran.ColBackG) << "above the strings";
    }
    EXPECT_EQ(ParamEcran.LineHeight, 1431);
    EXPECT_EQ(Score().Bars[5]->LayoutY, 1431);
}

TEST_F(DrawingTest, NothingIsPaintedWhileDrawingIsSuspended)
{
    Scribble();
    Score().NoDraw = 1;
    Affichage->RedrawAll = 1;
    Affichage->DrawPage();
    EXPECT_EQ(StringPixel(0), Magenta);
    Score().NoDraw = 0;
}

TEST_F(DrawingTest, TheLinearViewPaintsTheBarsUnderTheScrolledLine)
{
    Affichage->PageView = 0;
    Layout();
    const cMesure& bar = *Score().Bars[5];
    ScrollH->SetPosition(static_cast<int>(bar.LayoutX));
    Scribble();
    Affichage->DrawPage();
    // Bar 5's start line moves left with the view; the string lines run from the left edge.
    ASSERT_GT(ScrollH->Position(), 0);
    const int middle = 95; // between the first string at 70 and the sixth at 120
    const int start = static_cast<int>(bar.LayoutX) + ParamEcran.MargeGaucheLignes - ScrollH->Position();
    EXPECT_EQ(View().Pixels(start, middle), ParamEcran.ColRythm);
    EXPECT_EQ(View().Pixels(0, 70), ParamEcran.ColLines);
    EXPECT_EQ(View().Pixels(0, ParamEcran.LineHeight + 5), ParamEcran.ColBackG);
    EXPECT_EQ(Score().CellAt(5, 1)->FirstBeat->ScreenX,
              BeatScreenX(*Score().CellAt(5, 1), *Score().CellAt(5, 1)->FirstBeat, -ScrollH->Position()));
}

// The string lines of the row that holds the last bar end at its final bar line, in both views: the
// thick line in the column after the bar's drawn width, the thin one three columns before it with the
// string line between them, blank beyond.
class StaffEndTest : public DrawingTest, public testing::WithParamInterface<bool>
{
};

TEST_P(StaffEndTest, TheStaffEndsAtTheFinalBarLine)
{
    const bool pageView = GetParam();
    Affichage->PageView = pageView ? 1 : 0;
    GrowTo(9); // in page view a third line of one bar, at its natural spacing
    Layout();
    int lineX = 0;
    if (!pageView) {
        ScrollH->SetPosition(ScrollH->Max());
        lineX = -ScrollH->Position();
    }
    Affichage->RedrawAll = 1;
    Affichage->DrawPage();
    const cMesure& last = *Score().LastBar();
    const int y = (pageView ? 2 * ParamEcran.LineHeight : 0) + 70;
    const int end =
        static_cast<int>(std::lround(ParamEcran.MargeGaucheLignes + last.LayoutX + last.DrawnWidth())) + 1 +
        lineX;
    ASSERT_LT(end + 8, PaintBox->Width()) << "the score fills the row: the case shows nothing";
    EXPECT_EQ(View().Pixels(end, y), ParamEcran.ColRythm);
    EXPECT_EQ(View().Pixels(end - 2, y), ParamEcran.ColLines);
    EXPECT_EQ(View().Pixels(end - 3, y), ParamEcran.ColRythm);
    for (const int x : {end + 1, end + 2, end + 8}) {
        EXPECT_EQ(View().Pixels(x, y), ParamEcran.ColBackG)
            << "column " << x - end << " after the final line";
    }
}

INSTANTIATE_TEST_SUITE_P(Views, StaffEndTest, testing::Values(true, false), [](const auto& info) {
    return std::string(info.param ? "PageView" : "LinearView");
});

} // namespace
