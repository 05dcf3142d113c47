#include "toolbars/TB2FloatingWindow.h"

#include "platform/ui/SimulatedInput.h"
#include "platform/ui/SystemSettings.h"
#include "platform/ui/VirtualKeys.h"
#include "tests/platform/PumpMessages.h"
#include "tests/toolbars/FakeDockableWindow.h"
#include "toolbars/TB2Dock.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// A form with a window of 80 x 30 that floats with its frame at (300, 200). The frame's border is
// 4 pixels on each side (3 when it does not size the window) and its caption 16 high, the line
// below it included: a sizing frame with a caption is 88 x 54 and its client area starts at
// (4, 20) of the frame.
struct FloatingFixture : ::testing::Test
{
    TForm form{nullptr};
    TFakeWindow* window = new TFakeWindow(&form);
    std::vector<std::string> events;

    FloatingFixture()
    {
        form.SetBounds(100, 50, 400, 300);
        window->SetParent(&form);
        window->base = TSize{80, 30};
        window->SetBounds(0, 0, 80, 30);
        window->SetCaption("Tools");
        window->SetFloatPoint(Point(300, 200));
        window->OnCloseQuery = [this](TObject*, bool&) { events.push_back("window close query"); };
        window->OnClose = [this](TObject*) { events.push_back("window close"); };
        form.OnCloseQuery = [this](TObject*, bool& canClose) {
            events.push_back("form close query");
            canClose = false;
        };
        form.Show();
    }

    TTBFloatingWindowParent& Float()
    {
        window->SetFloating(true);
        return *window->FloatingWindowParent();
    }

    // At, in the frame's window coordinates, as a frame's client point (negative over the band).
    static TPoint ClientPoint(TPoint at) { return Point(at.X - 4, at.Y - 20); }
};

struct HitCase
{
    bool showCaption;
    bool resizable;
    TPoint at; // window coordinates
    LRESULT code;
};

class FrameHitTest : public testing::TestWithParam<HitCase>
{
};
} // namespace

TEST_F(FloatingFixture, FloatingPutsTheWindowInAToolWindowFrameAboveItsForm)
{
    TTBFloatingWindowParent& frame = Float();
    EXPECT_TRUE(window->Floating());
    EXPECT_EQ(window->Parent(), &frame);
    EXPECT_EQ(frame.ToolWindowOwner(), &form);
    EXPECT_EQ(window->ToolWindowParentForm(), &form);
    EXPECT_EQ(frame.BoundsRect(), Rect(300, 200, 388, 254));
    EXPECT_EQ(window->ClientToScreen(Point(0, 0)), Point(304, 220));
    EXPECT_EQ(frame.GetCaptionRect(true, false), Rect(4, 4, 84, 19));
    EXPECT_EQ(frame.GetCaptionRect(false, true), Rect(0, 0, 65, 15));
    EXPECT_EQ(frame.GetCloseButtonRect(true), Rect(69, 4, 84, 19));

    window->SetFloating(false);
    EXPECT_FALSE(window->Floating());
    EXPECT_EQ(window->Parent(), &form);
    EXPECT_EQ(window->FloatingWindowParent(), nullptr);
}

TEST_F(FloatingFixture, TheFramePaintsItsCaptionAndTheLineBelowIt)
{
    TTBFloatingWindowParent& frame = Float();
    EXPECT_EQ(ShownPixel(frame, ClientPoint(Point(60, 5))), ColorToRGB(clActiveCaption));
    EXPECT_EQ(ShownPixel(frame, ClientPoint(Point(30, 19))), ColorToRGB(clBtnFace));
    // Right of the close button, the caption's colour.
    EXPECT_EQ(ShownPixel(frame, ClientPoint(Point(83, 10))), ColorToRGB(clActiveCaption));
    window->SetShowCaption(false);
    EXPECT_EQ(frame.NonClientInsets(), Rect(4, 4, 4, 4));
    EXPECT_NE(ShownPixel(frame, Point(56, 1)), ColorToRGB(clActiveCaption));
}

TEST_P(FrameHitTest, AnswersCaptionCloseButtonAndSizingEdges)
{
    const HitCase& hit = GetParam();
    TForm form(nullptr);
    auto* window = new TFakeWindow(&form);
    window->base = TSize{80, 30};
    window->SetParent(&form);
    window->SetShowCaption(hit.showCaption);
    window->SetResizable(hit.resizable);
    window->SetFloatPoint(Point(300, 200));
    window->SetFloating(true);
    TTBFloatingWindowParent& frame = *window->FloatingWindowParent();
    EXPECT_EQ(frame.Perform(WM_NCHITTEST, 0, PointToLParam(300 + hit.at.X, 200 + hit.at.Y)), hit.code);
}

// A sizing frame with a caption is 88 x 54, its client area (4, 20) to (84, 50); the corners reach
// 16 + 4 - 1 = 19 pixels along each edge. The right and bottom edges begin one pixel inside the
// client area, which keeps its own answer.
INSTANTIATE_TEST_SUITE_P(
    Frames, FrameHitTest,
    testing::Values(
        HitCase{true, true, Point(10, 10), HTTBCaption}, HitCase{true, true, Point(68, 10), HTTBCaption},
        HitCase{true, true, Point(69, 4), HTTBCloseButton},
        HitCase{true, true, Point(83, 18), HTTBCloseButton}, HitCase{true, true, Point(84, 10), HTTOPRIGHT},
        HitCase{true, true, Point(30, 19), HTNOWHERE}, HitCase{true, true, Point(30, 30), HTCLIENT},
        HitCase{true, true, Point(0, 18), HTTOPLEFT}, HitCase{true, true, Point(0, 19), HTLEFT},
        HitCase{true, true, Point(0, 34), HTLEFT}, HitCase{true, true, Point(0, 35), HTBOTTOMLEFT},
        HitCase{true, true, Point(18, 1), HTTOPLEFT}, HitCase{true, true, Point(19, 1), HTTOP},
        HitCase{true, true, Point(69, 1), HTTOPRIGHT}, HitCase{true, true, Point(87, 30), HTRIGHT},
        HitCase{true, true, Point(30, 50), HTBOTTOM}, HitCase{true, true, Point(70, 53), HTBOTTOMRIGHT},
        // A fixed frame (86 x 52) answers nothing on its border.
        HitCase{true, false, Point(0, 30), HTNOWHERE}, HitCase{true, false, Point(10, 5), HTTBCaption},
        HitCase{true, false, Point(68, 5), HTTBCloseButton},
        // Without a caption (88 x 38) the top is border and client.
        HitCase{false, true, Point(10, 10), HTCLIENT}, HitCase{false, true, Point(30, 2), HTTOP},
        HitCase{false, false, Point(30, 2), HTNOWHERE}));

TEST_F(FloatingFixture, TheCloseButtonClosesOnlyWhenReleasedOverIt)
{
    TTBFloatingWindowParent& frame = Float();
    const TPoint button = ClientPoint(Point(75, 10));
    const TPoint outside = ClientPoint(Point(40, 10));
    // The press runs the button's loop, which takes what was queued before it.
    QueueMouse(frame, maMove, mbLeft, ssLeft, outside);
    QueueMouse(frame, maUp, mbLeft, ssLeft, outside);
    SimulateMouse(frame, maDown, mbLeft, 0, button);
    ASSERT_TRUE(HandleQueuedMessages());
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(window->Visible());
    EXPECT_FALSE(frame.CloseButtonDown());

    QueueMouse(frame, maMove, mbLeft, ssLeft, outside);
    QueueMouse(frame, maMove, mbLeft, ssLeft, button);
    QueueMouse(frame, maUp, mbLeft, ssLeft, button);
    SimulateMouse(frame, maDown, mbLeft, 0, button);
    ASSERT_TRUE(HandleQueuedMessages());
    EXPECT_EQ(events, (std::vector<std::string>{"window close query", "window close"}));
    EXPECT_FALSE(window->Visible());
}

TEST_F(FloatingFixture, AltF4InTheFrameClosesTheFormNotTheWindow)
{
    TTBFloatingWindowParent& frame = Float();
    QueueKey(frame, VK_F4, ssAlt);
    ASSERT_TRUE(HandleQueuedMessages());
    EXPECT_EQ(events, (std::vector<std::string>{"form close query"}));
    EXPECT_TRUE(frame.Visible());
    EXPECT_TRUE(window->Floating());
}

namespace {
// The fixture's window docked at the start of a top dock, which it remembers as its last dock.
struct DockedFloatingFixture : FloatingFixture
{
    TTBDock* dock = new TTBDock(&form);

    DockedFloatingFixture()
    {
        dock->SetParent(&form);
        window->SetCurrentDock(dock);
    }
};
} // namespace

TEST_F(DockedFloatingFixture, ToggleDockFloatFloatsADockedWindowAndDocksItBackUnlessItCannotFloat)
{
    window->ToggleDockFloat();
    ASSERT_TRUE(window->Floating());
    EXPECT_EQ(window->CurrentDock(), nullptr);
    EXPECT_EQ(window->LastDock(), dock);
    EXPECT_EQ(window->FloatingWindowParent()->BoundsRect(), Rect(300, 200, 388, 254));
    EXPECT_TRUE(window->FloatingWindowParent()->Visible());

    window->ToggleDockFloat();
    EXPECT_EQ(window->CurrentDock(), dock);
    EXPECT_EQ(window->FloatingWindowParent(), nullptr);

    window->SetDockMode(dmCannotFloat);
    window->ToggleDockFloat();
    EXPECT_EQ(window->CurrentDock(), dock);
    EXPECT_FALSE(window->Floating());
}

TEST_F(DockedFloatingFixture, AFloatDropsTheFrameBackOntoTheWorkAreaOnlyWhenNoneOfItIsLeftThere)
{
    // The work area is (0, 0) to (800, 800); the frame is 88 x 54.
    struct Case
    {
        TPoint floatPoint;
        TPoint placed;
    };
    for (const Case& c : {Case{Point(760, 780), Point(760, 780)}, Case{Point(900, 100), Point(712, 100)},
                          Case{Point(-300, -500), Point(0, 0)}, Case{Point(5000, 5000), Point(712, 746)}}) {
        window->SetFloatPoint(c.floatPoint);
        window->ToggleDockFloat();
        const TRect placed = window->FloatingWindowParent()->BoundsRect();
        EXPECT_EQ(Point(placed.Left, placed.Top), c.placed) << c.floatPoint.X;
        window->ToggleDockFloat();
    }
}

TEST_F(FloatingFixture, TheFrameHidesWithItsMinimisedFormAndComesBackWithIt)
{
    window->SetHideWhenInactive(false);
    TTBFloatingWindowParent& frame = Float();
    ASSERT_TRUE(frame.Visible());
    form.SetWindowState(wsMinimized);
    EXPECT_TRUE(PumpMessagesUntil([&] { return !frame.Visible(); }));
    form.SetWindowState(wsNormal);
    EXPECT_TRUE(PumpMessagesUntil([&] { return frame.Visible(); }));
    form.Hide();
    EXPECT_FALSE(frame.Visible());
}

TEST_F(FloatingFixture, WithHideWhenInactiveTheFrameHidesWhileAnotherProgramIsActive)
{
    for (bool hideWhenInactive : {true, false}) {
        window->SetHideWhenInactive(hideWhenInactive);
        TTBFloatingWindowParent& frame = Float();
        ASSERT_TRUE(frame.Visible());
        SimulateOtherProgramActivated();
        EXPECT_EQ(frame.Visible(), !hideWhenInactive);
        SimulateProgramActivated();
        EXPECT_TRUE(frame.Visible());
        window->SetFloating(false);
    }
}

TEST_F(FloatingFixture, AFrameThatStaysWhileAnotherProgramIsActiveDrawsItsCaptionInactive)
{
    window->SetHideWhenInactive(false);
    TTBFloatingWindowParent& frame = Float();
    // The caption left of the close button, and right of it beside the button.
    const TPoint points[] = {ClientPoint(Point(60, 5)), ClientPoint(Point(83, 10))};
    const auto captionIs = [&](TColor colour) {
        for (TPoint at : points)
            if (ShownPixel(frame, at) != ColorToRGB(colour))
                return false;
        return true;
    };
    // The colours along the row through the middle of the caption's text ("Tools", from x 6).
    const auto textRow = [&] {
        std::vector<TColor> row;
        for (int x = 6; x < 40; ++x)
            row.push_back(ShownPixel(frame, ClientPoint(Point(x, 11))));
        return row;
    };
    const auto textIn = [&](TColor colour) {
        const std::vector<TColor> row = textRow();
        return std::count(row.begin(), row.end(), ColorToRGB(colour));
    };
    ASSERT_NE(ColorToRGB(clActiveCaption), ColorToRGB(clInactiveCaption));
    ASSERT_NE(ColorToRGB(clCaptionText), ColorToRGB(clInactiveCaptionText));
    EXPECT_TRUE(captionIs(clActiveCaption));
    EXPECT_GT(textIn(clCaptionText), 0);
    EXPECT_EQ(textIn(clInactiveCaptionText), 0);
    SimulateOtherProgramActivated();
    ASSERT_TRUE(frame.Visible());
    EXPECT_TRUE(captionIs(clInactiveCaption));
    EXPECT_GT(textIn(clInactiveCaptionText), 0);
    EXPECT_EQ(textIn(clCaptionText), 0);
    SimulateProgramActivated();
    EXPECT_TRUE(captionIs(clActiveCaption));

    // A window that hides while the program is inactive does not take the inactive caption while
    // hidden, and comes back with an active one when the program is active again.
    SimulateOtherProgramActivated();
    window->SetHideWhenInactive(true);
    EXPECT_FALSE(frame.Visible());
    EXPECT_FALSE(window->InactiveCaption());
    SimulateProgramActivated();
    ASSERT_TRUE(frame.Visible());
    EXPECT_TRUE(captionIs(clActiveCaption));
    // Told to stay while the program is still inactive, it shows again at once, inactive.
    SimulateOtherProgramActivated();
    ASSERT_FALSE(frame.Visible());
    window->SetHideWhenInactive(false);
    EXPECT_TRUE(frame.Visible());
    EXPECT_TRUE(captionIs(clInactiveCaption));
    // One that stays docks and floats again with the caption the program's state gives.
    window->SetFloating(false);
    EXPECT_FALSE(window->InactiveCaption());
    TTBFloatingWindowParent& again = Float();
    EXPECT_EQ(ShownPixel(again, points[0]), ColorToRGB(clInactiveCaption));
    SimulateProgramActivated();
    EXPECT_EQ(ShownPixel(again, points[0]), ColorToRGB(clActiveCaption));
}

// With the desktop's gradient captions the caption shades from its colour at its left column to
// its gradient colour at its right one (x 4 to 68 of the frame), and the square round the close
// button (x 69 to 83) is of the gradient colour; without, all of it is of the caption's colour.
TEST_F(FloatingFixture, GradientCaptionsShadeTheCaptionTowardsTheCloseButton)
{
    struct Case
    {
        bool gradient;
        bool inactive;
        TColor left;
        TColor right;
    };
    const Case cases[] = {
        {false, false, clActiveCaption, clActiveCaption},
        {false, true, clInactiveCaption, clInactiveCaption},
        {true, false, clActiveCaption, clGradientActiveCaption},
        {true, true, clInactiveCaption, clGradientInactiveCaption},
    };
    ASSERT_NE(ColorToRGB(clActiveCaption), ColorToRGB(clGradientActiveCaption));
    ASSERT_NE(ColorToRGB(clInactiveCaption), ColorToRGB(clGradientInactiveCaption));
    window->SetHideWhenInactive(false);
    TTBFloatingWindowParent& frame = Float();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gradient ? "gradient" : "plain") +
                     (c.inactive ? ", inactive" : ", active"));
        SystemSettings().GradientCaptions = c.gradient;
        if (c.inactive)
            SimulateOtherProgramActivated();
        else
            SimulateProgramActivated();
        ASSERT_EQ(window->InactiveCaption(), c.inactive);
        const TColor left = ShownPixel(frame, ClientPoint(Point(4, 12)));
        const TColor middle = ShownPixel(frame, ClientPoint(Point(50, 16)));
        EXPECT_EQ(left, ColorToRGB(c.left));
        EXPECT_EQ(ShownPixel(frame, ClientPoint(Point(68, 12))), ColorToRGB(c.right));
        EXPECT_EQ(ShownPixel(frame, ClientPoint(Point(83, 10))), ColorToRGB(c.right));
        EXPECT_EQ(ShownPixel(frame, ClientPoint(Point(70, 4))), ColorToRGB(c.right));
        // Between the ends, right of the text, the shade is neither end's colour.
        if (c.gradient) {
            EXPECT_NE(middle, ColorToRGB(c.left));
            EXPECT_NE(middle, ColorToRGB(c.right));
        } else {
            EXPECT_EQ(middle, ColorToRGB(c.left));
        }
    }
    SystemSettings().GradientCaptions = false;
    SimulateProgramActivated();
}

TEST_F(FloatingFixture, DraggingAnEdgeResizesTheFrameAndBelowTheMinimumTheOppositeEdgeStays)
{
    // A client of at least 40 x 20 makes a frame of at least 48 x 44.
    window->minClient = TSize{40, 20};
    struct Case
    {
        const char* name;
        TPoint at; // frame window coordinates
        TPoint by;
        bool escape;
        TRect frame;
    };
    const Case cases[] = {
        {"left edge outwards", Point(0, 30), Point(-20, 5), false, Rect(280, 200, 388, 254)},
        {"left edge past the minimum", Point(0, 30), Point(60, 0), false, Rect(340, 200, 388, 254)},
        {"top edge past the minimum", Point(30, 1), Point(0, 30), false, Rect(300, 210, 388, 254)},
        {"bottom-right corner", Point(87, 53), Point(20, 10), false, Rect(300, 200, 408, 264)},
        {"escape", Point(87, 53), Point(20, 10), true, Rect(300, 200, 388, 254)},
    };
    for (const Case& c : cases) {
        window->SetFloatPoint(Point(300, 200));
        TTBFloatingWindowParent& frame = Float();
        const TPoint to = ClientPoint(Point(c.at.X + c.by.X, c.at.Y + c.by.Y));
        QueueMouse(frame, maMove, mbLeft, ssLeft, to);
        if (c.escape)
            QueueKey(frame, VK_ESCAPE, 0);
        else
            QueueMouse(frame, maUp, mbLeft, ssLeft, to);
        SimulateMouse(frame, maDown, mbLeft, 0, ClientPoint(c.at));
        ASSERT_TRUE(HandleQueuedMessages()) << c.name;
        EXPECT_EQ(frame.BoundsRect(), c.frame) << c.name;
        // The window fills the frame's client area.
        EXPECT_EQ(window->Width(), c.frame.Width() - 8) << c.name;
        EXPECT_EQ(window->Height(), c.frame.Height() - 24) << c.name;
        window->SetFloating(false);
    }
}

TEST_F(DockedFloatingFixture, DoubleClickingTheGripFloatsTheWindow)
{
    // The docked window's grip: 2 pixels of frame, then 6 of grip, left of its client area.
    SimulateMouse(*window, maDblClick, mbLeft, 0, Point(-5, 5));
    EXPECT_TRUE(window->Floating());
    EXPECT_EQ(window->LastDock(), dock);
}

TEST_F(DockedFloatingFixture, MovesAreToldOnceTheWindowHasChangedParentAndWhileItChangesItIsHidden)
{
    window->OnMove = [this](TObject*) { events.push_back("move"); };
    window->OnDockChangingHidden = [this](TObject*, bool floating, TTBDock*) {
        const TTBFloatingWindowParent* frame = window->FloatingWindowParent();
        events.push_back(std::string(floating ? "to float" : "to dock") +
                         (frame && frame->Visible() ? ", frame shown" : ", frame hidden"));
    };
    window->OnDockChanged = [this](TObject*) { events.push_back("changed"); };

    // Floating places the window in its frame and the frame on the screen: one notice, after the
    // change, before the change is told.
    window->SetFloating(true);
    EXPECT_EQ(events, (std::vector<std::string>{"to float, frame hidden", "move", "changed"}));
    EXPECT_TRUE(window->FloatingWindowParent()->Visible());

    // The frame moving moves the window on the screen.
    events.clear();
    window->SetFloatPoint(Point(320, 210));
    EXPECT_EQ(events, (std::vector<std::string>{"move"}));
    events.clear();
    window->SetFloatPoint(Point(320, 210));
    EXPECT_EQ(events, (std::vector<std::string>{}));

    // Docking back: the frame is out of sight while the window leaves it.
    events.clear();
    window->SetCurrentDock(dock);
    EXPECT_EQ(events, (std::vector<std::string>{"to dock, frame hidden", "move", "changed"}));

    // Moving along the dock moves the window in it.
    events.clear();
    window->SetDockPos(50);
    EXPECT_EQ(events, (std::vector<std::string>{"move"}));
}

TEST_F(FloatingFixture, AFrameAboveAllFormsHasNoOwnerAndStaysOnTopExactlyWhileTheWindowIsEnabled)
{
    window->SetFloatingMode(fmOnTopOfAllForms);
    TTBFloatingWindowParent& frame = Float();
    EXPECT_EQ(frame.ToolWindowOwner(), nullptr);
    EXPECT_TRUE(frame.Visible());
    EXPECT_TRUE(frame.StaysOnTop());
    window->SetEnabled(false);
    EXPECT_FALSE(frame.StaysOnTop());
    EXPECT_TRUE(frame.Visible());
    window->SetEnabled(true);
    EXPECT_TRUE(frame.StaysOnTop());

    // Back above its form, the frame is owned by it and on top only as the form is.
    window->SetFloatingMode(fmOnTopOfParentForm);
    EXPECT_EQ(frame.ToolWindowOwner(), &form);
    EXPECT_FALSE(frame.StaysOnTop());
    EXPECT_TRUE(frame.Visible());
    form.SetFormStyle(fsStayOnTop);
    EXPECT_TRUE(PumpMessagesUntil([&] { return frame.StaysOnTop(); }));
    EXPECT_TRUE(frame.Visible());
}

TEST_F(FloatingFixture, AFrameAboveAllFormsStaysWhenItsFormHidesAndAFrameAboveItsFormDoesNot)
{
    window->SetHideWhenInactive(false);
    window->SetFloatingMode(fmOnTopOfAllForms);
    TTBFloatingWindowParent& frame = Float();
    form.Hide();
    EXPECT_TRUE(PumpMessagesUntil([&] { return !form.Visible(); }));
    EXPECT_TRUE(frame.Visible());
    window->SetFloatingMode(fmOnTopOfParentForm);
    EXPECT_FALSE(frame.Visible());
    form.Show();
    EXPECT_TRUE(PumpMessagesUntil([&] { return frame.Visible(); }));
}

TEST_F(FloatingFixture, APressOnTheFrameActivatesItsFormOnlyWithActivateParentAndAboveIt)
{
    TForm other(nullptr);
    other.SetBounds(600, 50, 150, 100);
    other.Show();
    TTBFloatingWindowParent& frame = Float();
    struct Case
    {
        bool activateParent;
        TTBFloatingMode mode;
        bool formActivated;
    };
    for (const Case& c : {Case{false, fmOnTopOfParentForm, false}, Case{true, fmOnTopOfAllForms, false},
                          Case{true, fmOnTopOfParentForm, true}}) {
        window->SetActivateParent(c.activateParent);
        window->SetFloatingMode(c.mode);
        ASSERT_TRUE(frame.Visible());
        // The user works in the other window: what showing the frame queued is over by then.
        ASSERT_TRUE(HandleQueuedMessages());
        other.SetFocus();
        ASSERT_TRUE(PumpMessagesUntil([&] { return Screen->ActiveForm() == &other; }));
        // A press and release on the window's empty spot, which drags it nowhere.
        QueueMouse(*window, maDown, mbLeft, 0, Point(40, 15));
        QueueMouse(*window, maUp, mbLeft, ssLeft, Point(40, 15));
        ASSERT_TRUE(HandleQueuedMessages());
        if (c.formActivated) {
            EXPECT_TRUE(PumpMessagesUntil([&] { return Screen->ActiveForm() == &form; }));
        } else {
            // What an activation would have queued has been handled by then.
            ASSERT_TRUE(HandleQueuedMessages());
            EXPECT_EQ(Screen->ActiveForm(), &other) << c.activateParent << c.mode;
        }
        // The release the drag loop ended on comes round again once the loop is over.
        ASSERT_TRUE(HandleQueuedMessages());
        EXPECT_TRUE(window->Floating());
    }
}

TEST_F(FloatingFixture, WithoutAutoResizeAWindowOnItsFormKeepsItsSizeButAFloatingOneTakesItsContents)
{
    window->SetAutoResize(false);
    window->base = TSize{120, 40};
    window->Arrange();
    EXPECT_EQ(window->BoundsRect(), Rect(0, 0, 80, 30));
    window->SetAutoResize(true);
    EXPECT_EQ(window->BoundsRect(), Rect(0, 0, 120, 40));

    window->SetAutoResize(false);
    window->base = TSize{60, 20};
    Float();
    EXPECT_EQ(window->BoundsRect(), Rect(0, 0, 60, 20));
}

TEST_F(DockedFloatingFixture, SizeChangingHearsTheSizesTheProgramGivesButNotThePlacesTheDockGives)
{
    window->sizeChanges.clear();
    // The dock lays its rows out again: the window is placed, not resized by anyone.
    window->SetDockPos(30);
    window->base = TSize{90, 30};
    dock->LayOutRows();
    EXPECT_TRUE(window->sizeChanges.empty());

    window->SetCurrentDock(nullptr);
    window->sizeChanges.clear();
    window->SetBounds(10, 10, window->Width(), window->Height());
    window->SetBounds(10, 10, 50, 25);
    EXPECT_EQ(window->sizeChanges, (std::vector<TSize>{TSize{50, 25}}));
}
