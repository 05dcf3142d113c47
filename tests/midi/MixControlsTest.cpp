/*
 * Tests the small controls of the mixer, a gauge and a check box, together with the colour
 * arithmetic they paint with. Each fixture puts one control on a form and counts its OnChange
 * calls, so a test can tell a new value from a report of it. Simulated mouse events go in at
 * control coordinates, and results are read from the control's state or from single pixels. The
 * gauge has two views with different rules: the extended one is a slider 67 wide, the other a
 * number box 27 wide that steps by itself while the mouse button is held.
 */
#include "midi/FS_Common.h"
#include "midi/FS_Jauge.h"
#include "midi/FS_MixCheckBox.h"
#include "platform/ui/Forms.h"
#include "platform/ui/SimulatedInput.h"
#include "tests/support/PlaceControl.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Colours hold red in the lowest byte, then green, then blue. Scaling works on each part and stops
// at 255: 0x80 * 1.5 gives 0xC0, while 0xC0 * 2 would be 384 and becomes 0xFF. Splitting ignores
// the top byte, here 0x7F.
TEST(MixColours, ScaleSplitAndMake)
{
    EXPECT_EQ(ScaleColor(0x00808080, 1.5), 0x00C0C0C0);
    EXPECT_EQ(ScaleColor(0x00C0C0C0, 2), 0x00FFFFFF);
    EXPECT_EQ(MakeColor(0x12, 0x34, 0x56), 0x563412);
    const TColorParts parts = SplitColor(0x7F563412);
    EXPECT_EQ(parts.Red, 0x12);
    EXPECT_EQ(parts.Green, 0x34);
    EXPECT_EQ(parts.Blue, 0x56);
}

// A gauge on a form, painted once, so that later changes mend its picture.
class JaugeTest : public testing::Test
{
protected:
    JaugeTest()
    {
        // The form is larger than the gauge, which sits at (10,10). The coordinates used in the
        // tests are the gauge's own.
        form.SetBounds(0, 0, 200, 100);
        gauge = PlaceControl<TFS_Jauge>(form, 10, 10, 67, 18);
        gauge->OnChange = [this](TObject*) { ++changes; };
    }

    // Called for the painting that ShownPixel brings about; the colour it returns is dropped.
    void Paint() { ShownPixel(*gauge, Point(0, 0)); }
    // Reads the gauge's own canvas and asks for no paint, so a test can see what a change of
    // position drew by itself.
    TColor Pixel(int x, int y) { return gauge->Canvas().Pixels(x, y); }

    // A press is sent with no button in the shift state, since the button is not yet down, and the
    // other actions with the left button held.
    void Mouse(TMouseAction action, int x, int y, TMouseButton button = mbLeft)
    {
        SimulateMouse(*gauge, action, button, action == maDown ? 0 : ssLeft, Point(x, y));
    }

    // The timer the gauge runs while the mouse holds its number, if any.
    TTimer* RepeatTimer()
    {
        // The timer is found among the components the gauge owns. A null result is meaningful:
        // after the button is released the tests expect no timer at all, not merely a stopped one.
        for (int i = 0; i < gauge->ComponentCount(); ++i)
            if (auto* timer = dynamic_cast<TTimer*>(gauge->Components(i)))
                return timer;
        return nullptr;
    }

    TForm form{nullptr};
    TFS_Jauge* gauge = nullptr;
    int changes = 0;
};

// The scale runs from 0 to 48, and a new gauge stands at 39.
TEST_F(JaugeTest, ClampsItsPositionToTheScale)
{
    EXPECT_EQ(gauge->Position(), 39);
    gauge->SetPosition(60);
    EXPECT_EQ(gauge->Position(), 48);
    gauge->SetPosition(-5);
    EXPECT_EQ(gauge->Position(), 0);
}

// The two views differ in when they call OnChange. The slider reports the second setting to 20 as
// well, giving 2 calls, while the number box compares the clamped value with the current one, so
// 60 after 48 is silent.
TEST_F(JaugeTest, TheSliderTellsEverySettingAndTheNumberOnlyAChange)
{
    gauge->SetPosition(20);
    gauge->SetPosition(20);
    EXPECT_EQ(changes, 2);

    gauge->SetExtendedView(false);
    EXPECT_EQ(gauge->Width(), 27);
    // Counting starts afresh here, so that the figures below belong to the number view alone.
    changes = 0;
    gauge->SetPosition(30);
    gauge->SetPosition(30);
    EXPECT_EQ(changes, 1);
    gauge->SetPosition(48);
    gauge->SetPosition(60); // clamped to where it is
    EXPECT_EQ(changes, 2);
}

// Half a text's width rounded as the program rounds, a half to the even neighbour.
int RoundedHalf(int width)
{
    // Integer division rounds a half down, which is already the even neighbour for a width of 5
    // (2.5 becomes 2). A remainder of 3 after dividing by 4 marks the widths whose half must go
    // up, as 7 does (3.5 becomes 4).
    return width / 2 + (width % 4 == 3 ? 1 : 0);
}

// A level is three positions, and the number is (position + minimum) / 3 rounded to the nearest
// whole: 2 / 3 shows 1, 1 / 3 shows 0, and (1 - 24) / 3 = -7.67 shows -8.
TEST_F(JaugeTest, TheNumberShowsThePositionPlusTheMinimumInLevels)
{
    struct Case
    {
        int Position;
        int MinValue;
        const char* Shown;
    };
    const Case cases[] = {
        {48, 0, "16"},  {39, 0, "13"},  {1, 0, "0"},    {2, 0, "1"},
        {0, -24, "-8"}, {1, -24, "-8"}, {24, -24, "0"}, {48, -24, "8"},
    };
    gauge->SetExtendedView(false);
    for (const Case& c : cases) {
        gauge->SetMinValue(c.MinValue);
        gauge->SetPosition(c.Position);
        Paint();
        // The number as the box should show it: centred on x 13, its top at y 2, in the window-text
        // colour on the button face.
        TBitmap expected;
        expected.SetSize(27, 18);
        TCanvas& canvas = expected.Canvas();
        canvas.Brush().SetColor(ColorToRGB(clBtnFace));
        canvas.FillRect(Rect(0, 0, 27, 18));
        // A clear brush leaves the background around the letters as filled above.
        canvas.Brush().SetStyle(bsClear);
        canvas.Font().SetName("MS Sans Serif");
        canvas.Font().SetSize(8);
        canvas.Font().SetColor(ColorToRGB(clWindowText));
        // The font has to be set by now, because the centring depends on the text's measured
        // width.
        canvas.TextOut(13 - RoundedHalf(canvas.TextWidth(c.Shown)), 2, c.Shown);
        int differing = 0;
        // The whole box is compared, 27 x 18 = 486 pixels, so a shift of the text by one pixel
        // shows up as well as a wrong digit.
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 27; ++x)
                differing += Pixel(x, y) != canvas.Pixels(x, y);
        EXPECT_EQ(differing, 0) << c.Position << " with minimum " << c.MinValue << " should show " << c.Shown;
    }
}

// The thumb's centre lies 9 to the right of the position, so x 30 gives 30 - 9 = 21, x 3 gives -6
// held at 0, and x 60 gives 51 held at 48. A move to the same position is silent although setting
// the slider directly is not. Releasing at another x does not move the thumb.
TEST_F(JaugeTest, TheSliderPutsTheThumbsCentreUnderThePointerWhileHeld)
{
    Paint();
    Mouse(maDown, 3, 9);
    EXPECT_EQ(gauge->Position(), 0);
    EXPECT_EQ(changes, 1);
    Mouse(maMove, 30, 9);
    EXPECT_EQ(gauge->Position(), 21);
    // While held the thumb is framed in the click colour (blue); its frame's top left is at (23,3).
    EXPECT_EQ(Pixel(23, 3), 0xFF0000);
    Mouse(maMove, 30, 12); // the same position: nothing to tell
    EXPECT_EQ(changes, 2);
    Mouse(maUp, 60, 9);
    EXPECT_EQ(Pixel(23, 3), clBlack);
    Mouse(maMove, 40, 9); // no longer held
    EXPECT_EQ(gauge->Position(), 21);

    Mouse(maDown, 60, 9);
    Mouse(maUp, 60, 9);
    EXPECT_EQ(gauge->Position(), 48);
}

// Calling the timer's handler directly replaces waiting, so the test does not depend on the clock.
// The press itself makes the first step, of one level or 3 positions, and each tick makes another
// and shortens the wait by 30 until it reaches 50.
TEST_F(JaugeTest, AHeldNumberStepsAtOnceThenFasterDownToEveryFiftyMilliseconds)
{
    gauge->SetExtendedView(false);
    gauge->SetPosition(0);
    changes = 0;
    Mouse(maDown, 10, 4); // upper half
    EXPECT_EQ(gauge->Position(), 3);
    TTimer* timer = RepeatTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->Enabled());

    // The interval before each next step.
    std::vector<int> waits{timer->Interval()};
    std::vector<int> positions{gauge->Position()};
    for (int tick = 0; tick < 6; ++tick) {
        timer->OnTimer(timer);
        waits.push_back(timer->Interval());
        positions.push_back(gauge->Position());
    }
    EXPECT_EQ(waits, (std::vector<int>{200, 170, 140, 110, 80, 50, 50}));
    EXPECT_EQ(positions, (std::vector<int>{3, 6, 9, 12, 15, 18, 21}));

    // Moving the pointer changes the direction but not the position; the next tick takes 21 down
    // to 18. The 8 changes are the press, six ticks up and this one down.
    Mouse(maMove, 10, 14); // into the lower half: the steps go down
    timer->OnTimer(timer);
    EXPECT_EQ(gauge->Position(), 18);
    EXPECT_EQ(changes, 8);

    Mouse(maUp, 10, 14);
    EXPECT_EQ(RepeatTimer(), nullptr);
    EXPECT_EQ(gauge->Position(), 18);
}

// From 2 a step down would reach -1 and is held at 0, which is a change. The tick after it finds 0
// again and must stay silent.
TEST_F(JaugeTest, AHeldNumberStopsAtTheEndsOfTheScale)
{
    gauge->SetExtendedView(false);
    gauge->SetPosition(2);
    changes = 0;
    Mouse(maDown, 10, 12); // lower half
    RepeatTimer()->OnTimer(RepeatTimer());
    EXPECT_EQ(gauge->Position(), 0);
    EXPECT_EQ(changes, 1) << "a step that stays at 0 tells nothing";
    Mouse(maUp, 10, 12);
}

// The bar's colour at each of its rows: green at 0, yellow at 24, red at 48, darkened by a fifteenth
// for each row above the groove's bottom (rows 10 down to 7: x 14/15, 13/15, 12/15, 11/15).
TEST_F(JaugeTest, TheBarRunsFromGreenThroughYellowToRed)
{
    struct Case
    {
        int Position;
        TColor Row10;
        TColor Row7;
    };
    const Case cases[] = {
        {0, 0x00EE00, 0x00BB00},
        {24, 0x00EEEE, 0x00BBBB},
        {48, 0x0000EE, 0x0000BB},
        {12, 0x00EE77, 0x00BB5E}, // red 128 (127.5 to even): x 14/15 -> 119, x 11/15 -> 94
    };
    for (const Case& c : cases) {
        gauge->SetPosition(c.Position);
        Paint();
        // The bar runs from x 6 to 60 between the groove's lines; the thumb covers x position + 2
        // .. position + 16.
        const auto clear = [&](int x) { return x < c.Position + 2 || x > c.Position + 16; };
        // Points under the thumb are skipped, because they show the thumb and not the bar: at 0 it
        // covers x 2 to 16 and hides x 6, at 48 it covers 50 to 64 and hides x 60. The point at x
        // 45 is free in all four cases, so the bar is checked for each of them.
        for (int x : {6, 45, 60}) {
            if (!clear(x))
                continue;
            EXPECT_EQ(Pixel(x, 10), c.Row10) << c.Position << " at x " << x;
            EXPECT_EQ(Pixel(x, 7), c.Row7) << c.Position << " at x " << x;
        }
        if (clear(5)) {
            EXPECT_EQ(Pixel(5, 10), ColorToRGB(clBtnShadow)) << c.Position;
        }
        if (clear(61)) {
            EXPECT_EQ(Pixel(61, 10), ColorToRGB(clBtnHighlight)) << c.Position;
        }
        EXPECT_EQ(Pixel(45, 11), ColorToRGB(clBtnHighlight)) << c.Position;
    }
}

TEST_F(JaugeTest, OncePaintedAMoveMendsTheBarAndBothThumbsWithoutAWholePaint)
{
    gauge->SetPosition(39);
    Paint();
    // The thumb's left edge is position + 2, hence 41 here and 2 after the move.
    EXPECT_EQ(Pixel(41, 3), clBlack) << "the thumb's frame at 39";
    gauge->SetPosition(0);
    // Read from the control's own surface, with no paint in between.
    EXPECT_EQ(Pixel(41, 3), ColorToRGB(clBtnFace));
    EXPECT_EQ(Pixel(2, 3), clBlack);
    // This pixel was under the old thumb, which covered x 41 to 55, so the move has to uncover the
    // bar and also give it the green of position 0.
    EXPECT_EQ(Pixel(45, 10), 0x00EE00);
}

TEST_F(JaugeTest, ASelectedGaugeShadesItsBackgroundRowByRow)
{
    gauge->SetExtendedView(false);
    gauge->SetSelected(true);
    Paint();
    const TColor face = ColorToRGB(clBtnFace);
    // Row i in the face colour x (1.2 - (i - 2) / 30): x 1.2 at row 2, x 0.7 at row 17.
    EXPECT_EQ(Pixel(0, 2), ScaleColor(face, 1.2));
    // Row 8 is where the factor reaches 1.2 - 6 / 30 = 1, so it equals the plain face colour.
    EXPECT_EQ(Pixel(0, 8), face);
    EXPECT_EQ(Pixel(0, 17), ScaleColor(face, 0.7));
    gauge->SetSelected(false);
    Paint();
    EXPECT_EQ(Pixel(0, 17), face);
}

class MixCheckBoxTest : public testing::Test
{
protected:
    MixCheckBoxTest()
    {
        form.SetBounds(0, 0, 100, 100);
        box = PlaceControl<TFS_MixCheckBox>(form, 10, 10, 12, 12);
        box->OnChange = [this](TObject*) { ++changes; };
    }

    TForm form{nullptr};
    TFS_MixCheckBox* box = nullptr;
    int changes = 0;
};

// A press and release turns the box over whichever button is used. The loop leaves it checked, so
// the setting after it repeats the current value and must still add a fourth call.
TEST_F(MixCheckBoxTest, AnyButtonTurnsItOverAndSettingAlwaysTells)
{
    EXPECT_FALSE(box->Checked());
    const bool after[] = {true, false, true};
    const TMouseButton buttons[] = {mbLeft, mbRight, mbMiddle};
    for (int i = 0; i < 3; ++i) {
        SimulateMouse(*box, maDown, buttons[i], 0, Point(5, 5));
        SimulateMouse(*box, maUp, buttons[i], 0, Point(5, 5));
        EXPECT_EQ(box->Checked(), after[i]) << "button " << i;
    }
    EXPECT_EQ(changes, 3);
    box->SetChecked(true);
    EXPECT_EQ(changes, 4) << "the same value tells too";
}

// The outer bevel follows the state in opposite ways: the mctView style is raised when checked,
// mctSolo is raised when unchecked. Points just past a stroke are expected in the face colour,
// which fixes where the letters end. Colours have red in the low byte, so 0x0000FF is red and
// 0xFF0000 is blue.
TEST_F(MixCheckBoxTest, PaintsItsBevelAndMarkByStyleAndState)
{
    const TColor face = ColorToRGB(clBtnFace);
    const TColor shadow = ColorToRGB(clBtnShadow);
    const TColor highlight = ColorToRGB(clBtnHighlight);
    const TColor unlit = shadow; // readable on any desktop
    struct Case
    {
        TMixCheckBoxType Style;
        bool Checked;
        TPoint At;
        TColor Expected;
        const char* What;
    };
    const Case cases[] = {
        {mctView, false, {5, 5}, 0x0000FF, "red lamp"},
        {mctView, true, {5, 5}, 0x00CC00, "green lamp"},
        {mctView, true, {8, 8}, 0x00CC00, "lamp's last pixel"},
        {mctView, false, {0, 5}, shadow, "sunk outer bevel, left"},
        {mctView, false, {11, 5}, highlight, "sunk outer bevel, right"},
        {mctView, false, {2, 5}, highlight, "lamp bevel, left"},
        {mctView, false, {9, 5}, shadow, "lamp bevel, right"},
        {mctView, true, {0, 5}, highlight, "raised outer bevel, left"},
        {mctView, true, {5, 11}, shadow, "raised outer bevel, bottom"},
        {mctView, true, {2, 5}, shadow, "lamp bevel, left"},
        {mctView, true, {0, 11}, face, "bottom-left corner"},
        {mctSolo, true, {4, 2}, 0xFF0000, "S top"},
        {mctSolo, true, {8, 2}, 0xFF0000, "S top's end"},
        {mctSolo, true, {9, 2}, face, "past S top"},
        {mctSolo, true, {3, 2}, face, "before S top"},
        {mctSolo, true, {4, 4}, 0xFF0000, "S left"},
        {mctSolo, true, {5, 4}, face, "inside S"},
        {mctSolo, true, {8, 7}, 0xFF0000, "S right"},
        {mctSolo, true, {0, 5}, shadow, "sunk when on"},
        {mctSolo, false, {4, 2}, unlit, "unlit S"},
        {mctSolo, false, {0, 5}, highlight, "raised when off"},
        {mctMute, true, {2, 9}, 0x0000FF, "M left leg"},
        {mctMute, true, {2, 10}, face, "below M"},
        {mctMute, true, {4, 3}, 0x0000FF, "M left stroke"},
        {mctMute, true, {4, 2}, face, "above M left stroke"},
        {mctMute, true, {5, 6}, 0x0000FF, "M middle"},
        {mctMute, true, {5, 7}, face, "below M middle"},
        {mctMute, false, {9, 5}, unlit, "unlit M"},
    };
    for (const Case& c : cases) {
        // One box serves the whole table, so style and state are both set anew for each row.
        box->SetStyle(c.Style);
        box->SetChecked(c.Checked);
        EXPECT_EQ(ShownPixel(*box, c.At), c.Expected) << c.What;
    }
}

} // namespace
