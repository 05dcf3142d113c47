#include "platform/vcl/ExtCtrls.h"

#include "PumpMessages.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/SimulatedInput.h"
#include "tests/support/PlaceControl.h"

#include <gtest/gtest.h>
#include <thread>

TEST(Timer, FiresOnTheInterfaceThreadWhileEnabled)
{
    TTimer timer(nullptr);
    timer.SetInterval(5);
    const std::thread::id interfaceThread = std::this_thread::get_id();
    int ticks = 0;
    bool offThread = false;
    timer.OnTimer = [&](TObject* sender) {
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
    ASSERT_TRUE(PumpMessagesUntil([&] { return paints >= 1; }));
    paints = 0;
    box->Invalidate();
    ASSERT_TRUE(PumpMessagesUntil([&] { return paints >= 1; }));
    // Drawing outside a paint stays on the surface and asks for no OnPaint.
    paints = 0;
    box->Canvas().Brush().SetColor(clRed);
    box->Canvas().FillRect(Rect(20, 20, 30, 30));
    EXPECT_EQ(box->Canvas().Pixels(25, 25), clRed);
    Application->ProcessMessages();
    EXPECT_EQ(paints, 0);
    EXPECT_EQ(box->Canvas().Pixels(25, 25), clRed);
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
    EXPECT_EQ(ShownPixel(*shape, Point(39, 29)), clBlue);
    EXPECT_EQ(ShownPixel(*shape, Point(1, 1)), clRed);
    // The form shows it where it stands.
    EXPECT_EQ(ShownPixel(form, Point(30, 25)), clRed);
}
