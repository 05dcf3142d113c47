#include "audio/MMSlider.h"

#include "platform/ui/VirtualKeys.h"

#include <gtest/gtest.h>

namespace {

// A slider the test drives by keys, mouse and paint itself. The default bevel (a border of 5
// and a lowered bevel of 1) keeps 6 pixels on each side.
class TTestSlider : public TMMCustomSlider
{
public:
    explicit TTestSlider(int width = 123, int height = 40) : TMMCustomSlider(nullptr)
    {
        SetBounds(0, 0, width, height);
        OnTrack = [this](TObject*) { ++tracks; };
    }
    using TMMCustomSlider::KeyDown;
    using TMMCustomSlider::MouseDown;
    using TMMCustomSlider::MouseMove;
    using TMMCustomSlider::MouseUp;
    using TMMCustomSlider::Paint;

    void Key(WORD key) { KeyDown(key, 0); }
    TColor ShownAt(int x, int y)
    {
        Paint();
        TBitmap shown;
        PaintTo(shown);
        return shown.Canvas().Pixels(x, y);
    }

    int tracks = 0;
};

TEST(MMSlider, AnEmptyRangeGetsOneStep)
{
    TTestSlider slider;
    slider.SetRange(5, 5);
    EXPECT_EQ(slider.Min(), 5);
    EXPECT_EQ(slider.Max(), 6);
    EXPECT_EQ(slider.Position(), 5);
}

// The track is 111 wide from x = 6; the thumb of 11 has 100 pixels to move in.
TEST(MMSlider, TheThumbMovesOverTheFreeTrackLength)
{
    TTestSlider slider;
    EXPECT_EQ(slider.TrackRect(), Rect(6, 6, 117, 34));
    const struct
    {
        int raw, left;
    } cases[] = {{0, 6}, {5, 56}, {10, 106}};
    for (const auto& c : cases) {
        slider.SetRawPosition(c.raw);
        // Centred across the track of 28: 6 + 14 - 11.
        EXPECT_EQ(slider.ThumbRect(), Rect(c.left, 9, c.left + 11, 32)) << c.raw;
    }
}

// An upright slider of 40 x 123: a track of 28 x 111 from (6, 6), Max at the top. The thumb keeps
// its size, 11 x 23, and has 88 pixels to move in.
TEST(MMSlider, AnUprightSliderHasMaxAtTheTop)
{
    TTestSlider slider(40, 123);
    const struct
    {
        int raw, top;
    } cases[] = {{0, 94}, {5, 50}, {10, 6}};
    for (const auto& c : cases) {
        slider.SetRawPosition(c.raw);
        // Centred across: 6 + 14 - 5.
        EXPECT_EQ(slider.ThumbRect(), Rect(15, c.top, 26, c.top + 23)) << c.raw;
    }
}

TEST(MMSlider, TheThumbStandsAwayFromASingleScale)
{
    TTestSlider slider;
    slider.Scale().SetVisible(true);
    const struct
    {
        TMMCustomSlider::TScalePosition position;
        int top;
    } cases[] = {
        {TMMCustomSlider::spBelowRight, 6}, {TMMCustomSlider::spAboveLeft, 11}, {TMMCustomSlider::spBoth, 9}};
    for (const auto& c : cases) {
        slider.SetScalePosition(c.position);
        EXPECT_EQ(slider.ThumbRect().Top, c.top) << c.position;
    }
}

TEST(MMSlider, AClickJumpsAndADragMovesByTheDistance)
{
    TTestSlider slider;
    // The middle of the track: 6 + 11 div 2 + 50.
    slider.MouseDown(mbLeft, ssLeft, 61, 20);
    slider.MouseUp(mbLeft, 0, 61, 20);
    EXPECT_EQ(slider.Position(), 5);
    // Half the free length, 50 pixels, is half the range.
    slider.MouseDown(mbLeft, ssLeft, 61, 20);
    slider.MouseMove(ssLeft, 111, 20);
    EXPECT_EQ(slider.Position(), 10);
    slider.MouseUp(mbLeft, 0, 111, 20);
    slider.MouseMove(ssLeft, 61, 20);
    EXPECT_EQ(slider.Position(), 10);
}

TEST(MMSlider, DraggingOnATrackNoLongerThanTheThumbGoesToMin)
{
    // A track of 11 x 11 and the thumb of 11 x 23 over it at (6, 0).
    TTestSlider slider(23, 23);
    slider.SetRange(3, 10);
    slider.SetRawPosition(7);
    slider.MouseDown(mbLeft, ssLeft, 10, 10);
    slider.MouseMove(ssLeft, 15, 10);
    EXPECT_EQ(slider.RawPosition(), 3);
    slider.SetRawPosition(7);
    EXPECT_EQ(slider.PositionFromPoint(15, 10), 3);
}

TEST(MMSlider, KeysStepPageAndJumpToTheEnds)
{
    TTestSlider slider;
    slider.SetPosition(8);
    slider.Key(VK_PRIOR);
    EXPECT_EQ(slider.Position(), 10);
    const int tracks = slider.tracks;
    slider.Key(VK_RIGHT);
    EXPECT_EQ(slider.Position(), 10);
    EXPECT_EQ(slider.tracks, tracks);
    slider.Key(VK_NEXT);
    EXPECT_EQ(slider.Position(), 5);
    slider.Key(VK_LEFT);
    EXPECT_EQ(slider.Position(), 4);
    slider.Key(VK_END);
    EXPECT_EQ(slider.Position(), 10);
    slider.Key(VK_HOME);
    EXPECT_EQ(slider.Position(), 0);

    TTestSlider upright(40, 200);
    upright.SetPosition(4);
    upright.Key(VK_END);
    EXPECT_EQ(upright.Position(), 0);
    upright.Key(VK_HOME);
    EXPECT_EQ(upright.Position(), 10);
}

TEST(MMSlider, TheLogarithmicMappingSpansTwentyFourDecibels)
{
    TTestSlider slider;
    slider.SetRange(0, 100);
    slider.SetLogarithmic(true);
    slider.SetPosition(100);
    EXPECT_EQ(slider.RawPosition(), 100);
    EXPECT_EQ(slider.Position(), 100);
    // 20 log10(0.06) = -24.4 dB, below the range.
    slider.SetPosition(6);
    EXPECT_EQ(slider.RawPosition(), 0);
    EXPECT_EQ(slider.Position(), 0);

    // Half the span is -6.02 dB: 100 x 17.98 / 24 = 74.9 of the track; back, 10^(-6/20) x 100.
    slider.SetLogarithmic(false);
    slider.SetPosition(50);
    slider.SetLogarithmic(true);
    EXPECT_EQ(slider.RawPosition(), 75);
    EXPECT_EQ(slider.Position(), 50);
}

TEST(MMSlider, SlidersOfOneSizeShareTheirBitmap)
{
    TTestSlider a;
    TTestSlider b;
    ASSERT_NE(a.Bitmap(), nullptr);
    EXPECT_EQ(a.Bitmap(), b.Bitmap());
    b.SetBounds(0, 0, 124, 40);
    EXPECT_NE(a.Bitmap(), b.Bitmap());
    EXPECT_EQ(b.Bitmap()->Width(), 124);
}

// The thumb at raw 0 covers (6, 9)-(17, 32): its frame, the 3D ring inside it from (7, 10) to
// (15, 30), and the face from (8, 11) to (14, 29).
TEST(MMSlider, PaintsTheGrooveAndTheThumb)
{
    TTestSlider slider;
    slider.SetThumbColor(clBlue);
    slider.SetGrooveColor(clRed);
    const TColor light = ColorToRGB(clBtnHighlight);
    const TColor dark = ColorToRGB(clBtnShadow);
    const struct
    {
        int x, y;
        TColor color;
    } cases[] = {
        {6, 9, ColorToRGB(clWindowFrame)},
        {7, 10, light},
        {15, 10, light},
        {7, 30, light},
        {15, 30, dark},
        {10, 30, dark},
        {15, 20, dark},
        {8, 11, clBlue},
        {9, 11, clBlue},
        // The groove: 3 plus its bevel on each side, centred on row 20.
        {60, 19, clRed},
        {60, 21, clRed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(slider.ShownAt(c.x, c.y), c.color) << c.x << "," << c.y;
    EXPECT_NE(slider.ShownAt(60, 18), clRed);
    EXPECT_NE(slider.ShownAt(60, 22), clRed);
}

// On a slider of 123 x 60 with the scale below, the thumb stands at the track's top, 6, and the
// groove of 5 around its centre line, 6 + 23 div 2 = 17, covers rows 15 to 19. The scale of 8
// (7 and its connecting line) lies 10 + 1 below: rows 31 to 38 between x = 11 and 112, its
// line on row 39 and its first large tick down column 11 from row 32.
TEST(MMSlider, TheScaleStandsBesideTheGroove)
{
    TTestSlider slider(123, 60);
    slider.Scale().SetVisible(true);
    slider.SetGrooveColor(clRed);
    EXPECT_EQ(slider.ShownAt(60, 16), clRed);
    EXPECT_EQ(slider.ShownAt(60, 39), clBlack);
    EXPECT_EQ(slider.ShownAt(11, 33), clBlack);
    EXPECT_NE(slider.ShownAt(12, 33), clBlack);
    EXPECT_NE(slider.ShownAt(60, 40), clBlack);
}

TEST(MMSlider, EndImagesShortenTheTrack)
{
    TTestSlider slider;
    TBitmap image;
    image.SetSize(10, 8);
    slider.SetStartImage(image);
    image.SetSize(4, 8);
    slider.SetEndImage(image);
    EXPECT_EQ(slider.TrackRect(), Rect(16, 6, 113, 34));
}

TEST(MMSlider, ADisabledThumbIsDottedWhite)
{
    TTestSlider slider;
    slider.SetThumbColor(clBlue);
    slider.SetEnabled(false);
    // Pixels whose row and column are both even or both odd.
    EXPECT_EQ(slider.ShownAt(8, 12), clWhite);
    EXPECT_EQ(slider.ShownAt(9, 11), clWhite);
    EXPECT_EQ(slider.ShownAt(8, 11), clBlue);
    EXPECT_EQ(slider.ShownAt(9, 12), clBlue);
}

} // namespace
