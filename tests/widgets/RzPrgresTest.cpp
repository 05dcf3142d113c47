#include "widgets/RzPrgres.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr TColor Bar = clBlue;
constexpr TColor Back = clWhite;

// A bar without borders in plain colours, whose painting the test runs itself.
class PaintedBar : public TRzProgressBar
{
public:
    PaintedBar(TBarStyle style, int width, int height) : TRzProgressBar(nullptr)
    {
        SetBarStyle(style);
        SetBorderOuter(fsNone);
        SetInteriorOffset(0);
        SetBarColor(Bar);
        SetBackColor(Back);
        SetBounds(0, 0, width, height);
    }
    using TRzProgressBar::Paint;

    // The lengths of the runs of bar colour along row y, left to right.
    std::vector<int> BarRuns(int y)
    {
        std::vector<int> runs;
        bool inRun = false;
        for (int x = 0; x < Width(); ++x) {
            const bool lit = Canvas().Pixels(x, y) == Bar;
            if (lit && !inRun)
                runs.push_back(0);
            if (lit)
                ++runs.back();
            inRun = lit;
        }
        return runs;
    }
};

} // namespace

TEST(ProgressBar, PartsCompleteGivePercentRoundingHalvesToEven)
{
    struct Case
    {
        long total;
        long complete;
        int percent;
        long keptComplete;
    };
    for (const Case& c : {Case{3, 1, 33, 1}, Case{3, 5, 100, 3}, Case{8, 1, 12, 1}, Case{8, 3, 38, 3},
                          Case{8, 5, 62, 5}, Case{0, 4, 0, 0}}) {
        TRzProgressBar bar(nullptr);
        bar.SetTotalParts(c.total);
        bar.SetPartsComplete(c.complete);
        EXPECT_EQ(bar.Percent(), c.percent) << c.complete << " of " << c.total;
        EXPECT_EQ(bar.PartsComplete(), c.keptComplete) << c.complete << " of " << c.total;
    }
}

TEST(ProgressBar, WritingTheTotalStartsAgainAndTellsOfTheChange)
{
    TRzProgressBar bar(nullptr);
    std::vector<int> heard;
    bar.OnChange = [&](TObject*, int percent) { heard.push_back(percent); };
    bar.SetTotalParts(4);
    EXPECT_TRUE(heard.empty()); // Percent was 0 already
    bar.SetPartsComplete(2);
    bar.SetPartsComplete(2);
    bar.SetTotalParts(10);
    EXPECT_EQ(bar.PartsComplete(), 0);
    EXPECT_EQ(bar.Percent(), 0);
    EXPECT_EQ(heard, (std::vector<int>{50, 0}));
}

TEST(ProgressBar, StyleAndShapeDecideTextMarginAndDirection)
{
    TRzProgressBar bar(nullptr);
    EXPECT_EQ(bar.Orientation(), orHorizontal);
    bar.SetBarStyle(bsLED);
    EXPECT_FALSE(bar.ShowPercent());
    EXPECT_EQ(bar.InteriorOffset(), 1);
    bar.SetBarStyle(bsTraditional);
    EXPECT_TRUE(bar.ShowPercent());
    EXPECT_EQ(bar.InteriorOffset(), 0);
    bar.SetBounds(0, 0, 20, 100);
    EXPECT_EQ(bar.Orientation(), orVertical);
    bar.SetBounds(0, 0, 100, 100);
    EXPECT_EQ(bar.Orientation(), orHorizontal);
}

TEST(ProgressBar, SegmentsFillTheRoomLeft)
{
    struct Case
    {
        int length;
        int percent;
        // Each lit segment shows its inside: its width less the two gap pixels of its outline.
        std::vector<int> litInsides;
        int firstLitX;
    };
    for (const Case& c :
         {// 20 of 7 pixels leave 10, room for a 21st; 3 left over put 1 before the first.
          Case{150, 100, std::vector<int>(21, 5), 2}, Case{150, 50, std::vector<int>(10, 5), 2},
          // A short bar shows 10 segments of 6 pixels instead of 20 of 3.
          Case{60, 100, std::vector<int>(10, 4), 1}}) {
        PaintedBar bar(bsLED, c.length, 10);
        bar.SetInteriorOffset(0);
        bar.SetPercent(c.percent);
        bar.Paint();
        EXPECT_EQ(bar.BarRuns(5), c.litInsides) << c.length << " pixels at " << c.percent << "%";
        EXPECT_EQ(bar.Canvas().Pixels(c.firstLitX - 1, 5), Back) << c.length;
        EXPECT_EQ(bar.Canvas().Pixels(c.firstLitX, 5), Bar) << c.length;
    }
}

TEST(ProgressBar, AVerticalBarLightsItsSegmentsFromTheBottom)
{
    PaintedBar bar(bsLED, 10, 60);
    bar.SetInteriorOffset(0);
    bar.SetPercent(50);
    bar.Paint();
    // 10 segments of 6 pixels: the lower 5 lit, their insides at rows 31..34, ..., 55..58.
    EXPECT_EQ(bar.Canvas().Pixels(5, 28), Back);
    EXPECT_EQ(bar.Canvas().Pixels(5, 31), Bar);
    EXPECT_EQ(bar.Canvas().Pixels(5, 58), Bar);
    EXPECT_EQ(bar.Canvas().Pixels(5, 59), Back);
}

TEST(ProgressBar, ThePercentTextChangesColourWhereTheBarEnds)
{
    PaintedBar bar(bsTraditional, 100, 30);
    bar.SetPercent(50);
    bar.Paint();
    EXPECT_EQ(bar.Canvas().Pixels(2, 2), Bar);
    EXPECT_EQ(bar.Canvas().Pixels(49, 2), Bar);
    EXPECT_EQ(bar.Canvas().Pixels(50, 2), Back);
    EXPECT_EQ(bar.Canvas().Pixels(97, 27), Back);
    // "50%" is centred on x = 50: text in the back colour over the bar, in the bar colour beyond.
    bool backOnBar = false;
    bool barOnBack = false;
    for (int y = 0; y < 30; ++y) {
        for (int x = 30; x < 50; ++x)
            backOnBar = backOnBar || bar.Canvas().Pixels(x, y) != Bar;
        for (int x = 50; x < 70; ++x)
            barOnBack = barOnBack || bar.Canvas().Pixels(x, y) != Back;
    }
    EXPECT_TRUE(backOnBar);
    EXPECT_TRUE(barOnBack);
    // Nothing beyond the text's reach.
    for (int y = 0; y < 30; ++y) {
        EXPECT_EQ(bar.Canvas().Pixels(10, y), Bar) << y;
        EXPECT_EQ(bar.Canvas().Pixels(90, y), Back) << y;
    }
}
