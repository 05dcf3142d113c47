#include "audio/MMLevel.h"

#include "FakeTimerService.h"

#include <gtest/gtest.h>

namespace {

// A bar whose frames the test paints itself. The default bevel, a lowered line of 1, keeps one
// pixel on each side: a bar of width w has an inner width w - 2.
class TTestLevel : public TMMCustomLevel
{
public:
    TTestLevel() : TMMCustomLevel(nullptr)
    {
        OnOverflow = [this](TObject*) { ++overflows; };
    }
    using TMMCustomLevel::Paint;

    // The pixel at (x, y) of the inner area once the frame is painted.
    TColor Shown(int x, int y)
    {
        Paint();
        return Canvas().Pixels(x + 1, y + 1);
    }

    int overflows = 0;
};

// 14637 is -7 dB, 20 of 25 segments; 1305 is -28 dB, 5 of them.
constexpr int TwentyOfTwentyFive = 14637;
constexpr int FiveOfTwentyFive = 1305;

// A bar of 25 segments of 3 pixels with an inner width of 100, each zone in a colour of its own.
struct TZonedBar
{
    TZonedBar()
    {
        level.SetBounds(0, 0, 102, 17);
        level.SetSegmentWidth(3);
        level.SetLevelColor(TMMCustomLevel::lcColor1, clLime);
        level.SetLevelColor(TMMCustomLevel::lcColor2, clBlue);
        level.SetLevelColor(TMMCustomLevel::lcColor3, clRed);
    }
    // Segment i starts at 4 (i - 1) on a bar without margin.
    TColor Segment(int i) { return level.Shown(4 * (i - 1), 5); }

    TFakeTimerService service;
    TTestLevel level;
};

TEST(MMLevel, SegmentsFillTheBarCentred)
{
    TTestLevel level;
    const struct
    {
        int innerWidth, segments, firstLeft;
    } cases[] = {{100, 25, 0}, {101, 25, 1}};
    for (const auto& c : cases) {
        level.SetBounds(0, 0, c.innerWidth + 2, 17);
        level.SetSegmentWidth(3);
        EXPECT_EQ(level.SegmentCount(), c.segments);
        // Unlit: teal segments on black, a gap of one between them.
        EXPECT_EQ(level.Shown(c.firstLeft, 5), clTeal) << c.innerWidth;
        EXPECT_EQ(level.Shown(c.firstLeft + 2, 5), clTeal);
        EXPECT_EQ(level.Shown(c.firstLeft + 3, 5), clBlack);
        if (c.firstLeft > 0) {
            EXPECT_EQ(level.Shown(c.firstLeft - 1, 5), clBlack);
        }
    }
}

TEST(MMLevel, FullScaleLightsTheThreeZones)
{
    TZonedBar bar;
    bar.level.SetValue(32767);
    EXPECT_EQ(bar.level.Level(), 25);
    // z1 = 50 x 25 div 100 = 12, z2 = 85 x 25 div 100 = 21.
    EXPECT_EQ(bar.Segment(1), clLime);
    EXPECT_EQ(bar.Segment(12), clLime);
    EXPECT_EQ(bar.Segment(13), clBlue);
    EXPECT_EQ(bar.Segment(21), clBlue);
    EXPECT_EQ(bar.Segment(22), clRed);
    EXPECT_EQ(bar.Segment(25), clRed);
    EXPECT_EQ(bar.level.Shown(47, 5), clBlack);
}

TEST(MMLevel, ValuesMapOnTheDecibelOrTheLinearScale)
{
    TZonedBar bar;
    const struct
    {
        bool logarithmic;
        int value, level, overflows;
    } cases[] = {
        {true, 32767, 25, 0},
        {true, -32767, 25, 0},
        {true, 327, 0, 0},
        {true, 40000, 25, 1},
        {true, TwentyOfTwentyFive, 20, 0},
        // The linear scale starts at 32767 / 10^(35 / 20) = 582.7.
        {false, 582, 0, 0},
        {false, 32767, 25, 0},
        {false, 40000, 25, 1},
        // (16384 - 582.7) x 25 / 32184.3 = 12.27.
        {false, 16384, 12, 0},
    };
    for (const auto& c : cases) {
        bar.level.SetLogarithmic(c.logarithmic);
        bar.level.overflows = 0;
        bar.level.SetValue(c.value);
        EXPECT_EQ(bar.level.Level(), c.level) << c.value << (c.logarithmic ? " log" : " linear");
        EXPECT_EQ(bar.level.overflows, c.overflows) << c.value;
    }
}

TEST(MMLevel, APeakIsHeldFortyOneTicks)
{
    TZonedBar bar;
    bar.level.SetValue(TwentyOfTwentyFive);
    bar.level.SetValue(FiveOfTwentyFive);
    EXPECT_EQ(bar.level.Level(), 5);
    EXPECT_EQ(bar.level.Peak(), 20);
    bar.service.Fire(40);
    EXPECT_EQ(bar.level.Peak(), 20);
    // The marker: segment 20, lit in its zone's colour; those between it and the level unlit.
    EXPECT_EQ(bar.Segment(20), clBlue);
    EXPECT_EQ(bar.Segment(19), clTeal);
    EXPECT_EQ(bar.Segment(5), clLime);
    bar.service.Fire();
    EXPECT_EQ(bar.level.Peak(), 0);
    bar.level.SetValue(FiveOfTwentyFive);
    EXPECT_EQ(bar.Segment(20), clTeal);
}

TEST(MMLevel, PeakSegmentsRangeFromNoneToFive)
{
    TZonedBar bar;
    bar.level.SetPeakSegments(9);
    EXPECT_EQ(bar.level.PeakSegments(), 5);
    bar.level.SetValue(TwentyOfTwentyFive);
    bar.level.SetValue(FiveOfTwentyFive);
    // Segments 16 to 20 show the marker.
    EXPECT_EQ(bar.Segment(16), clBlue);
    EXPECT_EQ(bar.Segment(15), clTeal);

    bar.level.SetPeakSegments(0);
    bar.level.SetValue(0);
    bar.level.SetValue(TwentyOfTwentyFive);
    bar.level.SetValue(FiveOfTwentyFive);
    EXPECT_EQ(bar.Segment(20), clTeal);
}

TEST(MMLevel, TurningTheBarSwapsItsSides)
{
    TTestLevel level;
    level.SetOrientation(loVertical);
    EXPECT_EQ(level.Width(), 17);
    EXPECT_EQ(level.Height(), 200);
    // An inner height of 198 holds 99 segments of 1 lit from the bottom: the first on row 197,
    // the second on row 195.
    level.SetValue(32767);
    EXPECT_EQ(level.SegmentCount(), 99);
    level.SetLevelColor(TMMCustomLevel::lcColor1, clLime);
    EXPECT_EQ(level.Shown(5, 197), clLime);
    EXPECT_EQ(level.Shown(5, 196), clBlack);
    EXPECT_EQ(level.Shown(5, 195), clLime);
    level.SetOrientation(loHorizontal);
    EXPECT_EQ(level.Width(), 200);
}

TEST(MMLevel, AnInactiveBarShowsOnlyTheUnlitSegments)
{
    TZonedBar bar;
    bar.level.SetValue(32767);
    bar.level.SetActive(false);
    EXPECT_EQ(bar.level.Level(), 0);
    bar.level.SetValue(32767);
    EXPECT_EQ(bar.Segment(1), clTeal);
    EXPECT_EQ(bar.Segment(25), clMaroon);
    bar.level.SetActive(true);
    bar.level.SetValue(32767);
    EXPECT_EQ(bar.Segment(1), clLime);
}

TEST(MMLevel, AnOwnDrawingGetsTheInnerAreaTheLevelAndThePeak)
{
    TZonedBar bar;
    TRect drawn;
    int drawnLevel = -1;
    int drawnPeak = -1;
    bar.level.OnDrawLevel = [&](TMMCustomLevel*, TMMDIBCanvas&, const TRect& rect, int level, int peak) {
        drawn = rect;
        drawnLevel = level;
        drawnPeak = peak;
    };
    bar.level.SetValue(TwentyOfTwentyFive);
    bar.level.SetValue(FiveOfTwentyFive);
    bar.level.Paint();
    EXPECT_EQ(drawn, Rect(0, 0, 100, 15));
    EXPECT_EQ(drawnLevel, 5);
    EXPECT_EQ(drawnPeak, 20);
}

TEST(MMLevel, OnlyEightAndTwentyFourBitsAreTaken)
{
    TTestLevel level;
    EXPECT_THROW(level.SetBitsPerPixel(16), EMMDIBError);
    EXPECT_EQ(level.BitsPerPixel(), 8);
    level.SetBitsPerPixel(24);
    EXPECT_EQ(level.BitsPerPixel(), 24);
    level.SetValue(32767);
    // Segment 99 of 1 pixel, in the third zone, is column 196.
    EXPECT_EQ(level.Shown(196, 5), clRed);
}

} // namespace
