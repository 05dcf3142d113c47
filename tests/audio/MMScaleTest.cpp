/*
 * Draws scales into small bitmaps and checks single pixels, which pins down tick positions,
 * lengths and colours exactly. TScaleOnBitmap joins a scale to a bitmap's canvas, a step that has
 * to come before drawing, while the tests of depth, clamping and change events need only a bare
 * scale. The last test leaves scales aside and follows shared bitmaps in their cache from the
 * first request to the last release.
 */
#include "audio/MMScale.h"

#include "audio/MMBCache.h"
#include "tests/support/FilledBitmap.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A scale drawing in black onto a white bitmap of the size.
struct TScaleOnBitmap
{
    TScaleOnBitmap(int width, int height)
    {
        FillBitmap(bitmap, width, height, clWhite);
        scale.SetCanvas(&bitmap.Canvas());
    }
    bool Black(int x, int y) const { return bitmap.Canvas().Pixels(x, y) == clBlack; }
    // The rows of column x that are black.
    std::vector<int> BlackRows(int x) const
    {
        std::vector<int> rows;
        for (int y = 0; y < bitmap.Height(); ++y)
            if (Black(x, y))
                rows.push_back(y);
        return rows;
    }

    // Declared before the scale, so it is built first and destroyed last: the scale is given a
    // pointer to its canvas.
    TBitmap bitmap;
    TMMScale scale;
};

TEST(MMScale, AHorizontalScaleSpacesItsTicksOverTheWholeWidth)
{
    // 11 ticks over 100 pixels, at the bottom edge: the 1st, 6th and 11th are 7 long, the
    // others 3; the last stands on x = right.
    TScaleOnBitmap s(101, 11);
    // The last tick stands on column 100, the rectangle's right edge, so the bitmap is one pixel
    // wider. The bottom edge is exclusive: the ticks end on row 9.
    s.scale.Draw(Rect(0, 0, 100, 10), true);
    for (int x = 0; x <= 100; ++x) {
        SCOPED_TRACE(x);
        if (x % 50 == 0)
            EXPECT_EQ(s.BlackRows(x), (std::vector<int>{3, 4, 5, 6, 7, 8, 9}));
        else if (x % 10 == 0)
            EXPECT_EQ(s.BlackRows(x), (std::vector<int>{7, 8, 9}));
        else
            EXPECT_TRUE(s.BlackRows(x).empty());
    }
}

TEST(MMScale, AVerticalScaleRoundsItsPositionsHalfToEven)
{
    // 30 / 4 = 7.5 apart: 0, 7.5, 15, 22.5, 30 land on rows 0, 8, 15, 22, 30. Far from the side
    // asked for, the ticks stand at the left edge.
    TScaleOnBitmap s(11, 31);
    s.scale.SetTickCount(5);
    s.scale.SetEnlargeEvery(2);
    s.scale.Draw(Rect(0, 0, 10, 30), false);
    for (int y = 0; y <= 30; ++y) {
        // Half to even takes 7.5 up to 8 but 22.5 down to 22; rounding halves up would put the
        // fourth tick on row 23.
        const bool tick = y == 0 || y == 8 || y == 15 || y == 22 || y == 30;
        EXPECT_EQ(s.Black(0, y), tick) << y;
        EXPECT_EQ(s.Black(2, y), tick) << y;
        // Large ticks at 0, 15 and 30 reach column 6, small ones column 2 only.
        EXPECT_EQ(s.Black(6, y), y == 0 || y == 15 || y == 30) << y;
        EXPECT_FALSE(s.Black(7, y)) << y;
    }
}

TEST(MMScale, TooFewTicksBecomeTwoAtBothEnds)
{
    TScaleOnBitmap s(51, 11);
    s.scale.SetTickCount(0);
    // The spacing is the length over the count less one, so a single tick would mean dividing by
    // zero.
    EXPECT_EQ(s.scale.TickCount(), 2);
    s.scale.Draw(Rect(0, 0, 50, 10), true);
    for (int x = 0; x <= 50; ++x)
        EXPECT_EQ(s.Black(x, 9), x == 0 || x == 50) << x;
}

TEST(MMScale, TheDepthCountsTheConnectingLineAndItsGroove)
{
    struct TCase
    {
        bool connect;
        TMMScaleStyle style;
        // The large tick gives 7, the connecting line adds 1 and its groove another 1: 7 + 1 + 1 =
        // 9. Without the line the style adds nothing.
        int size;
    };
    const TCase cases[] = {
        {false, stLowered, 7}, {true, stColor, 8}, {true, stLowered, 9}, {true, stRaised, 9}};
    for (const TCase& c : cases) {
        TMMScale scale;
        scale.SetConnect(c.connect);
        scale.SetStyle(c.style);
        EXPECT_EQ(scale.GetScaleSize(), c.size);
    }
}

TEST(MMScale, AChangeIsToldOnceAndOutOfRangeValuesAreClamped)
{
    TMMScale scale;
    int told = 0;
    scale.OnChange = [&](TObject*) { ++told; };
    scale.SetSize(9);
    scale.SetSize(9);
    scale.SetStyle(stRaised);
    scale.SetStyle(stRaised);
    // Four calls make two changes, as setting the current value again is silent. The count is
    // checked before the calls below change more values.
    EXPECT_EQ(told, 2);
    scale.SetSize(-4);
    scale.SetEnlargeEvery(0);
    EXPECT_EQ(scale.Size(), 1);
    // With 1 every tick is large; 0 would leave no usable interval between large ticks.
    EXPECT_EQ(scale.EnlargeEvery(), 1);
}

TEST(MMScale, GroovedTicksHaveTheirPartnerBesideOrBelow)
{
    TScaleOnBitmap s(8, 8);
    // Gray replaces the white background, on which the light half of a groove could not be seen.
    FillBitmap(s.bitmap, 8, 8, clGray);
    s.scale.SetStyle(stLowered);
    // The colour passed in is not used for a groove: the line itself turns black and its partner
    // white.
    s.scale.DrawTick(2, 0, 2, 5, clRed);
    s.scale.DrawTick(4, 6, 8, 6, clRed);
    const TCanvas& pixels = s.bitmap.Canvas();
    for (int y = 0; y < 5; ++y) {
        EXPECT_EQ(pixels.Pixels(2, y), clBlack);
        EXPECT_EQ(pixels.Pixels(3, y), clWhite);
    }
    EXPECT_EQ(pixels.Pixels(5, 6), clBlack);
    EXPECT_EQ(pixels.Pixels(5, 7), clWhite);

    // A raised scale of size 1 has small ticks of no length: they draw nothing.
    TScaleOnBitmap r(21, 5);
    r.scale.SetStyle(stRaised);
    r.scale.SetSize(1);
    r.scale.SetTickCount(3);
    r.scale.SetEnlargeEvery(2);
    r.scale.Draw(Rect(0, 0, 20, 4), true);
    EXPECT_EQ(r.bitmap.Canvas().Pixels(10, 3), clWhite);
    // The ticks stand at 0, 10 and 20, and only the middle one is small. Raised reverses the pair,
    // so the dark half of the first large tick lies on column 1.
    EXPECT_EQ(r.bitmap.Canvas().Pixels(1, 3), clBlack);
}

TEST(MMScale, DrawingWithoutACanvasRaises)
{
    TMMScale scale;
    EXPECT_THROW(scale.Draw(Rect(0, 0, 10, 10), true), EMMScaleError);
    try {
        scale.DrawTick(0, 0, 1, 1, clBlack);
        FAIL();
    } catch (const EMMScaleError& error) {
        EXPECT_STREQ(error.what(), "Canvas needed for this operation");
    }
}

TEST(BitmapCache, BitmapsOfOneSizeAreSharedUntilTheirLastRelease)
{
    TBitmap* first = AcquireCachedBitmap(10, 5);
    TBitmap* second = AcquireCachedBitmap(10, 5);
    TBitmap* other = AcquireCachedBitmap(10, 6);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
    EXPECT_EQ(first->Width(), 10);
    EXPECT_EQ(other->Height(), 6);

    ReleaseCachedBitmap(first);
    // The release takes the pointer by reference but sets it to null only for the last user; here
    // second still holds the bitmap.
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->Height(), 5);
    ReleaseCachedBitmap(second);
    EXPECT_EQ(second, nullptr);
    // The cache exists as long as it holds a bitmap, and the one of 10 x 6 is still in use.
    EXPECT_NE(BitmapCache(), nullptr);
    ReleaseCachedBitmap(other);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(BitmapCache(), nullptr);

    TBitmap* none = nullptr;
    // Releasing null is allowed and must not create the cache anew.
    ReleaseCachedBitmap(none);
    EXPECT_EQ(BitmapCache(), nullptr);
}

} // namespace
