#include "audio/MMMeter.h"

#include "FakeTimerService.h"

#include <gtest/gtest.h>

namespace {

// The default bevel keeps one pixel on each side of the 170 x 90 meter: an inner area of
// 168 x 88, the pivot at (84, 118) in it and needles of 104. At rest (45 degrees) a needle runs
// through (84 - k, 118 - k), full scale (135 degrees) through (84 + k, 118 - k): at k = 42 well
// inside the ticks, which start 10 pixels from the tip.
class TTestMeter : public TMMCustomMeter
{
public:
    TTestMeter() : TMMCustomMeter(nullptr)
    {
        OnOverflow = [this](TObject*) { ++overflows; };
    }
    using TMMCustomMeter::Paint;

    TColor At(int x, int y) { return Canvas().Pixels(x + 1, y + 1); }
    TColor AtRest() { return At(42, 76); }
    TColor AtFullScale() { return At(126, 76); }

    int overflows = 0;
};

// Values of -30 dB and just under -50 dB.
constexpr int Minus30 = 1036;
constexpr int BelowTheScale = 103;

TEST(MMMeter, ValuesSwingTheNeedleOverNinetyDegrees)
{
    TFakeTimerService service;
    TTestMeter meter;
    const struct
    {
        int value, needle, overflows;
    } cases[] = {
        {32767, 32767, 1},
        {40000, 32767, 1},
        {-32767, 32767, 1},
        {BelowTheScale, 0, 0},
        // 20 dB of 50 is 40 % of the arc: 19.998 x 32767 / 50 = 13105.8.
        {Minus30, 13106, 0},
    };
    for (const auto& c : cases) {
        meter.overflows = 0;
        meter.SetValue(c.value);
        EXPECT_EQ(meter.Needle(), c.needle) << c.value;
        EXPECT_EQ(meter.overflows, c.overflows) << c.value;
    }
}

TEST(MMMeter, TheNeedlesAreDrawnAtOnce)
{
    TFakeTimerService service;
    TTestMeter meter;
    meter.Paint();
    EXPECT_EQ(meter.AtRest(), clWhite);
    EXPECT_EQ(meter.AtFullScale(), clBlack);
    meter.SetValue(32767);
    EXPECT_EQ(meter.AtFullScale(), clWhite);
    EXPECT_EQ(meter.AtRest(), clBlack);
    // The peak stays red behind the needle's return for 41 ticks, then joins it.
    meter.SetValue(BelowTheScale);
    EXPECT_EQ(meter.AtRest(), clWhite);
    EXPECT_EQ(meter.AtFullScale(), clRed);
    service.Fire(40);
    meter.SetValue(BelowTheScale);
    EXPECT_EQ(meter.AtFullScale(), clRed);
    service.Fire();
    EXPECT_EQ(meter.Peak(), 0);
    meter.SetValue(BelowTheScale);
    EXPECT_EQ(meter.AtFullScale(), clBlack);
}

TEST(MMMeter, AnInactiveMeterRestsAndIgnoresValues)
{
    TFakeTimerService service;
    TTestMeter meter;
    meter.Paint();
    meter.SetValue(32767);
    meter.SetActive(false);
    EXPECT_EQ(meter.Needle(), 0);
    EXPECT_EQ(meter.Peak(), 0);
    meter.Paint();
    meter.SetValue(32767);
    EXPECT_EQ(meter.AtFullScale(), clBlack);
    meter.Paint();
    EXPECT_EQ(meter.AtFullScale(), clBlack);
    EXPECT_EQ(meter.AtRest(), clWhite);
    meter.SetActive(true);
    meter.SetValue(32767);
    EXPECT_EQ(meter.AtFullScale(), clWhite);
}

// The caption band ends 88 div 16 = 5 rows above the bottom, around the middle column 84.
TEST(MMMeter, AnEmptyCaptionDrawsNoText)
{
    const auto lit = [](TTestMeter& meter) {
        meter.Paint();
        int count = 0;
        for (int y = 60; y < 83; ++y)
            for (int x = 70; x < 100; ++x)
                count += meter.At(x, y) != clBlack;
        return count;
    };
    TFakeTimerService service;
    TTestMeter meter;
    EXPECT_GT(lit(meter), 0);
    meter.SetCaption("");
    EXPECT_EQ(lit(meter), 0);
}

} // namespace
