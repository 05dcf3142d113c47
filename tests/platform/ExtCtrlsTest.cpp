/*
 * Drives timers, paint boxes, shapes, a custom control and a splitter through the running message
 * loop, and checks what they report and what shows on screen. Handlers count into local variables,
 * and PumpMessagesUntil runs the loop until a count is reached. Where nothing should happen, a
 * second control or timer serves as witness: once it has fired, the loop has surely run, so
 * silence from the first one means something. Counters are set back to zero between steps so that
 * each expectation covers only the step before it.
 */
#include "platform/ui/ExtCtrls.h"

#include "PumpMessages.h"
#include "platform/ui/Forms.h"
#include "platform/ui/SimulatedInput.h"
#include "tests/support/PlaceControl.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

TEST(Timer, FiresOnTheInterfaceThreadWhileEnabled)
{
    TTimer timer(nullptr);
    timer.SetInterval(5);
    const std::thread::id interfaceThread = std::this_thread::get_id();
    int ticks = 0;
    bool offThread = false;
    timer.OnTimer = [&](TObject* sender) {
        // Once set, the flag stays set, so one tick on a wrong thread or with a wrong sender is
        // still seen after the loop ends.
        offThread = offThread || std::this_thread::get_id() != interfaceThread || sender != &timer;
        if (++ticks == 3)
            timer.SetEnabled(false);
    };
    ASSERT_TRUE(PumpMessagesUntil([&] { return ticks >= 3; }));
    EXPECT_FALSE(offThread);

    // Disabled from its own handler: no tick after that one, however long the loop runs.
    bool laterTick = false;
    timer.OnTimer = [&](TObject*) { laterTick = true; };
    TTimer witness(nullptr);
    // Six times the timer's interval of 5: two witness ticks leave room for about twelve ticks of
    // a timer that was still running.
    witness.SetInterval(30);
    int witnessTicks = 0;
    witness.OnTimer = [&](TObject*) { ++witnessTicks; };
    ASSERT_TRUE(PumpMessagesUntil([&] { return witnessTicks >= 2; }));
    EXPECT_FALSE(laterTick);
}

TEST(Timer, AZeroIntervalStopsIt)
{
    TTimer timer(nullptr);
    timer.SetInterval(0);
    bool ticked = false;
    timer.OnTimer = [&](TObject*) { ticked = true; };
    TTimer witness(nullptr);
    // The timer under test was never disabled, so only its zero interval can keep it silent while
    // the witness ticks twice.
    witness.SetInterval(20);
    int witnessTicks = 0;
    witness.OnTimer = [&](TObject*) { ++witnessTicks; };
    ASSERT_TRUE(PumpMessagesUntil([&] { return witnessTicks >= 2; }));
    EXPECT_FALSE(ticked);
}

TEST(PaintBox, PaintsWhenAskedAndKeepsWhatIsDrawnBetweenPaints)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 200);
    auto* box = new TPaintBox(&form);
    box->SetParent(&form);
    int paints = 0;
    box->OnPaint = [&](TObject* sender) {
        ++paints;
        EXPECT_EQ(sender, box);
        box->Canvas().Rectangle(0, 0, 10, 10);
    };
    form.Show();
    // Showing the form brings a paint of its own. It has to be over before the count is reset, or
    // it would pass for the answer to Invalidate.
    ASSERT_TRUE(PumpMessagesUntil([&] { return paints >= 1; }));
    paints = 0;
    box->Invalidate();
    ASSERT_TRUE(PumpMessagesUntil([&] { return paints >= 1; }));
    // Drawing outside a paint stays on the surface and asks for no OnPaint.
    paints = 0;
    box->Canvas().Brush().SetColor(clRed);
    // Pixel (25, 25) lies well away from the 10 by 10 rectangle that OnPaint draws, so its red can
    // only come from this fill.
    box->Canvas().FillRect(Rect(20, 20, 30, 30));
    EXPECT_EQ(box->Canvas().Pixels(25, 25), clRed);
    // Handles what is already waiting, so a paint asked for by the drawing above would be counted
    // here.
    Application->ProcessMessages();
    EXPECT_EQ(paints, 0);
    EXPECT_EQ(box->Canvas().Pixels(25, 25), clRed);
}

TEST(PaintBox, WaitsForTheLastLockOfItsParentsDrawing)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 200);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetBounds(0, 0, 100, 100);
    auto* box = new TPaintBox(panel);
    box->SetParent(panel);
    box->SetBounds(10, 10, 50, 50);
    // Beside the panel: the window paints both in one pass.
    auto* witness = new TPaintBox(&form);
    witness->SetParent(&form);
    witness->SetBounds(120, 120, 50, 50);
    int paints = 0;
    int witnessPaints = 0;
    box->OnPaint = [&](TObject*) { ++paints; };
    witness->OnPaint = [&](TObject*) { ++witnessPaints; };
    form.Show();
    ASSERT_TRUE(PumpMessagesUntil([&] { return paints >= 1 && witnessPaints >= 1; }));

    // Locks are counted: two calls here need two unlocks before the box may paint again.
    panel->LockDrawing();
    panel->LockDrawing();
    paints = 0;
    box->Invalidate();
    // One lock is still held, so the Invalidate made under the locks must stay unanswered.
    panel->UnlockDrawing();
    witnessPaints = 0;
    witness->Invalidate();
    // The witness being painted proves that the window had a paint pass while the box was held
    // back.
    ASSERT_TRUE(PumpMessagesUntil([&] { return witnessPaints >= 1; }));
    EXPECT_EQ(paints, 0);

    // No new Invalidate follows: the one made under the locks has to be remembered and answered
    // now.
    panel->UnlockDrawing();
    ASSERT_TRUE(PumpMessagesUntil([&] { return paints >= 1; }));
}

TEST(Shape, FillsWithItsBrushInsideItsPen)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 200);
    auto* shape = PlaceControl<TShape>(form, 10, 10, 40, 30);
    shape->Brush().SetColor(clRed);
    shape->Pen().SetColor(clBlue);
    EXPECT_EQ(ShownPixel(*shape, Point(20, 15)), clRed);
    EXPECT_EQ(ShownPixel(*shape, Point(0, 0)), clBlue);
    // Points count from the shape's own corner, so (39, 29) is the last pixel of a 40 by 30 shape.
    // With (1, 1) already red, the pen's line is one pixel wide.
    EXPECT_EQ(ShownPixel(*shape, Point(39, 29)), clBlue);
    EXPECT_EQ(ShownPixel(*shape, Point(1, 1)), clRed);
    // The form shows it where it stands.
    EXPECT_EQ(ShownPixel(form, Point(30, 25)), clRed);
}

namespace {

// Paints itself red with a black dot where the mouse last went down, and keeps what it heard.
class TDotControl : public TCustomControl
{
public:
    using TCustomControl::TCustomControl;

    int paints = 0;
    // Outside the control until the first press, so the first paint shows plain red.
    TPoint down{-1, -1};
    std::vector<std::string> heard;

protected:
    void Paint() override
    {
        ++paints;
        Canvas().Brush().SetColor(clRed);
        Canvas().FillRect(Rect(0, 0, Width(), Height()));
        // Drawn after the fill, which would otherwise cover the dot.
        Canvas().SetPixels(down.X, down.Y, clBlack);
    }
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override
    {
        heard.push_back("down");
        // Only remembers the point and asks for no repaint; the test relies on the old picture
        // staying until it calls Invalidate.
        down = Point(X, Y);
        // The inherited method is what raises OnMouseDown; without this call the test's handler
        // would hear nothing. The same holds for the move and the release.
        TCustomControl::MouseDown(Button, Shift, X, Y);
    }
    void MouseMove(TShiftState Shift, int X, int Y) override
    {
        heard.push_back("move " + std::to_string(X));
        TCustomControl::MouseMove(Shift, X, Y);
    }
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override
    {
        heard.push_back("up");
        TCustomControl::MouseUp(Button, Shift, X, Y);
    }
};

} // namespace

TEST(CustomControl, PaintsItselfWhenInvalidatedAndHearsTheMouseBeforeItsEvents)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 200);
    auto* control = PlaceControl<TDotControl>(form, 10, 10, 40, 30);
    std::vector<std::string> events;
    control->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
        events.push_back("OnMouseDown");
    };
    control->OnMouseMove = [&](TObject*, TShiftState, int, int) { events.push_back("OnMouseMove"); };
    control->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) {
        events.push_back("OnMouseUp");
    };

    EXPECT_EQ(ShownPixel(*control, Point(5, 5)), clRed);
    EXPECT_EQ(control->paints, 1);

    SimulateMouse(*control, maDown, mbLeft, 0, Point(5, 6));
    SimulateMouse(*control, maMove, mbLeft, ssLeft, Point(7, 6));
    SimulateMouse(*control, maUp, mbLeft, ssLeft, Point(7, 6));
    EXPECT_EQ(control->heard, (std::vector<std::string>{"down", "move 7", "up"}));
    EXPECT_EQ(events, (std::vector<std::string>{"OnMouseDown", "OnMouseMove", "OnMouseUp"}));

    // The old picture stays until the control is invalidated.
    EXPECT_EQ(ShownPixel(*control, Point(5, 6)), clRed);
    control->Invalidate();
    // The dot is at (5, 6), where the button went down, not at (7, 6), where it was moved and
    // released.
    EXPECT_EQ(ShownPixel(*control, Point(5, 6)), clBlack);
    EXPECT_EQ(control->paints, 2);
}

TEST(Splitter, DraggingResizesTheControlBesideItWithinTheLeastSizes)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 500, 300);
    form.Show();
    auto* left = new TPanel(&form);
    left->SetParent(&form);
    left->SetAlign(alLeft);
    left->SetWidth(200);
    auto* splitter = new TSplitter(&form);
    splitter->SetParent(&form);
    // Placed at the left panel's right edge before it is aligned, so that it docks to the right of
    // that panel; the assertion below checks this.
    splitter->SetLeft(200);
    splitter->SetAlign(alLeft);
    splitter->SetMinSize(100);
    auto* rest = new TPanel(&form);
    rest->SetParent(&form);
    rest->SetAlign(alClient);
    ASSERT_EQ(splitter->Left(), 200);

    // Presses one pixel inside the splitter and releases the given distance away. Points are
    // relative to the splitter, so each drag starts from where the last one left it.
    const auto drag = [&](int by) {
        SimulateMouse(*splitter, maDown, mbLeft, 0, Point(1, 50));
        SimulateMouse(*splitter, maMove, mbLeft, ssLeft, Point(1 + by, 50));
        SimulateMouse(*splitter, maUp, mbLeft, ssLeft, Point(1 + by, 50));
    };
    drag(50);
    EXPECT_EQ(left->Width(), 250);
    EXPECT_EQ(splitter->Left(), 250);
    // Never less than 100, and 100 is left to the rest: 500 - 3 - 100 at most.
    drag(-400);
    EXPECT_EQ(left->Width(), 100);
    // From 100 this would ask for 1100; the width stops at 397, which leaves the 3 pixel splitter
    // and 100 for the rest.
    drag(1000);
    EXPECT_EQ(left->Width(), 397);
    EXPECT_EQ(rest->Width(), 100);
}
