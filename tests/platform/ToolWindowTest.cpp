// Tool windows (where toolbars float), a control moving between parents alive, Alt+F4, and the
// outline that follows a dragged window.

#include "platform/ui/Controls.h"
#include "platform/ui/DragOutline.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/VirtualKeys.h"
#include "tests/platform/FocusedEdit.h"
#include "tests/platform/PumpMessages.h"
#include "tests/support/PlaceControl.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

TEST(ToolWindows, AToolWindowStandsAboveItsOwnerAndLeavesTheFocusWhereItWas)
{
    // Held by pointer so that the owner can be destroyed in the middle of the test, while the tool
    // window lives on.
    auto owner = std::make_unique<TForm>(nullptr);
    TEdit* edit = ShowWithFocusedEdit(*owner);
    ASSERT_NE(edit, nullptr);

    TForm frame(nullptr);
    frame.MakeToolWindow(owner.get());
    EXPECT_FALSE(frame.Visible());
    EXPECT_EQ(frame.ToolWindowOwner(), owner.get());
    // A border style would give it the window system's frame again: it keeps its own.
    frame.SetBorderStyle(bsToolWindow);
    frame.SetBounds(300, 200, 60, 40);
    frame.Show();
    // Messages still queued could move the focus, so they are handled before each look at it.
    EXPECT_TRUE(HandleQueuedMessages());
    EXPECT_TRUE(edit->Focused()) << "after show";
    // The client area starts right at the window's bounds, with no frame between: 300 + 1 and 200
    // + 2.
    EXPECT_EQ(frame.ClientToScreen(Point(1, 2)), Point(301, 202));
    SimulateClick(frame, Point(5, 5));
    EXPECT_TRUE(HandleQueuedMessages());
    EXPECT_TRUE(edit->Focused());

    // Its owner going first leaves it whole and shown, owned by nothing.
    owner.reset();
    EXPECT_EQ(frame.ToolWindowOwner(), nullptr);
    EXPECT_TRUE(frame.Visible());
    EXPECT_EQ(frame.ClientToScreen(Point(0, 0)), Point(300, 200));
}

TEST(ToolWindows, AControlMovesBetweenParentsWithItsHandleChildrenAndMessages)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto* dock = PlaceControl<TPanel>(form, 0, 0, 300, 30);
    TForm frame(nullptr);
    frame.MakeToolWindow(&form);
    frame.SetBounds(400, 300, 120, 60);
    form.Show();
    frame.Show();

    TWinControl toolbar(nullptr);
    toolbar.SetParent(dock);
    toolbar.SetBounds(5, 3, 80, 22);
    auto* button = PlaceControl<TButton>(toolbar, 2, 2, 20, 18);
    // Taken before the first move. The loop compares against it, and the message posted below is
    // addressed to it, so a handle made anew by a move would fail both.
    const HWND handle = toolbar.Handle();
    int resized = 0;
    toolbar.OnResize = [&](TObject*) { ++resized; };
    std::vector<std::string> received;
    toolbar.SetMessageHandler(WM_USER, [&](TMessage& message) {
        received.push_back(toolbar.Parent() == &frame ? "in frame" : "elsewhere");
        message.Result = 1;
    });
    // Posted rather than performed, so it waits in the queue until the loop handles messages,
    // which is after the move into the frame.
    PostMessage(handle, WM_USER, 0, 0);

    // The toolbar starts in the dock, so each of the three steps is a real change of parent and
    // the last one brings it home.
    for (TWinControl* to : std::initializer_list<TWinControl*>{&frame, &form, dock}) {
        SCOPED_TRACE(to == &frame ? "frame" : to == dock ? "dock" : "form");
        toolbar.SetParent(to);
        EXPECT_EQ(toolbar.Parent(), to);
        EXPECT_EQ(dock->ControlCount(), to == dock ? 1 : 0);
        EXPECT_EQ(frame.ControlCount(), to == &frame ? 1 : 0);
        EXPECT_EQ(toolbar.Handle(), handle);
        EXPECT_EQ(FindControl(handle), &toolbar);
        EXPECT_EQ(button->Parent(), &toolbar);
        // At its own bounds in its new parent's client area.
        EXPECT_EQ(toolbar.ClientToScreen(Point(0, 0)), to->ClientToScreen(Point(5, 3)));
        // The button sits at 2, 2 of a toolbar at 5, 3, hence 7, 5 of the new parent.
        EXPECT_EQ(button->ClientToScreen(Point(0, 0)), to->ClientToScreen(Point(7, 5)));
        EXPECT_TRUE(toolbar.Visible());
        if (to == &frame) {
            EXPECT_TRUE(HandleQueuedMessages());
        }
    }
    // The message posted before the first move found the control in its frame.
    EXPECT_EQ(received, (std::vector<std::string>{"in frame"}));
    // The toolbar stays 80 x 22 throughout, and a change of parent alone must not count as a
    // resize.
    EXPECT_EQ(resized, 0);

    // A hidden control moves hidden and stays so: a click where it would stand is the frame's.
    toolbar.Hide();
    toolbar.SetParent(&frame);
    EXPECT_FALSE(toolbar.Visible());
    std::vector<std::string> pressed;
    frame.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { pressed.push_back("frame"); };
    button->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { pressed.push_back("button"); };
    // The toolbar covers 5, 3 to 85, 25 of the frame and its button 7, 5 to 27, 23, so 10, 8 is on
    // the button whenever the toolbar shows.
    QueueMouse(frame, maDown, mbLeft, 0, Point(10, 8));
    QueueMouse(frame, maUp, mbLeft, 0, Point(10, 8));
    // The toolbar is shown before any of the queued clicks is handled. The expected "frame" for
    // the first press therefore relies on its receiver being chosen when the click is queued.
    toolbar.Show();
    QueueMouse(frame, maDown, mbLeft, 0, Point(10, 8));
    QueueMouse(frame, maUp, mbLeft, 0, Point(10, 8));
    ASSERT_TRUE(HandleQueuedMessages());
    EXPECT_EQ(pressed, (std::vector<std::string>{"frame", "button"}));
    toolbar.SetParent(nullptr);
}

namespace {
// One set of modifiers held with F4 and whether it closes the window. Alt alone does; Shift or
// Ctrl added to it does not.
struct AltF4Case
{
    const char* name;
    TShiftState shift;
    bool closes;
};

class AltF4 : public testing::TestWithParam<AltF4Case>
{
};
} // namespace

TEST_P(AltF4, ClosesTheWindowItIsTypedInThroughItsCloseMessage)
{
    const AltF4Case& key = GetParam();
    TForm owner(nullptr);
    owner.Show();
    TForm frame(nullptr);
    frame.MakeToolWindow(&owner);
    frame.Show();
    // A floating toolbar's frame does not close: it hands the close to the form it belongs to.
    int frameCloses = 0;
    // This handler takes the place of the frame's own closing, which is why the frame is still
    // visible afterwards even when the owner has gone.
    frame.SetMessageHandler(WM_CLOSE, [&](TMessage&) {
        ++frameCloses;
        owner.Perform(WM_CLOSE);
    });

    QueueKey(frame, VK_F4, key.shift);
    ASSERT_TRUE(HandleQueuedMessages());
    EXPECT_EQ(frameCloses, key.closes ? 1 : 0);
    EXPECT_TRUE(frame.Visible());
    EXPECT_EQ(owner.Visible(), !key.closes);

    // In the case that closes, the owner was hidden by the first key. It is shown again so that
    // the same key can be typed into it directly.
    owner.Show();
    QueueKey(owner, VK_F4, key.shift);
    ASSERT_TRUE(HandleQueuedMessages());
    EXPECT_EQ(owner.Visible(), !key.closes);
}

INSTANTIATE_TEST_SUITE_P(ToolWindows, AltF4,
                         testing::Values(AltF4Case{"Alt", ssAlt, true}, AltF4Case{"None", 0, false},
                                         AltF4Case{"AltShift", ssAlt | ssShift, false},
                                         AltF4Case{"CtrlAlt", ssAlt | ssCtrl, false}),
                         [](const testing::TestParamInfo<AltF4Case>& info) { return info.param.name; });

TEST(DragOutline, ShowsAHalfToneRingOnTheScreensGridAndNothingInside)
{
    TDragOutline outline;
    EXPECT_EQ(outline.Bounds(), TRect{});
    // The colour clNone stands for a pixel the outline does not show, as everywhere before its
    // first move.
    EXPECT_EQ(ShownOutlinePixel(outline, Point(100, 50)), clNone);

    // Right and bottom are exclusive, so the last column is 159 and the last row 89. A ring 3 deep
    // leaves a hole from 103, 53 to 156, 86: the pixel at 156, 86 is empty, while 157, 70 is in
    // the ring and light, 227 being odd.
    outline.Move(Rect(100, 50, 160, 90), 3);
    EXPECT_EQ(outline.Bounds(), Rect(100, 50, 160, 90));
    struct Pixel
    {
        TPoint at;
        TColor shown;
    };
    // Dark where column + row is even, light where it is odd; the ring is 3 pixels deep.
    for (const Pixel& pixel :
         {Pixel{Point(100, 50), clBlack}, Pixel{Point(101, 50), clWhite}, Pixel{Point(102, 52), clBlack},
          Pixel{Point(102, 60), clBlack}, Pixel{Point(103, 53), clNone}, Pixel{Point(130, 70), clNone},
          Pixel{Point(156, 86), clNone}, Pixel{Point(157, 70), clWhite}, Pixel{Point(159, 89), clBlack},
          Pixel{Point(130, 88), clBlack}, Pixel{Point(160, 50), clNone}, Pixel{Point(99, 50), clNone}}) {
        SCOPED_TRACE(std::to_string(pixel.at.X) + "," + std::to_string(pixel.at.Y));
        EXPECT_EQ(ShownOutlinePixel(outline, pixel.at), pixel.shown);
    }

    // One pixel to the right, one pixel deep: the pattern stays on the screen's grid.
    outline.Move(Rect(101, 50, 161, 90), 1);
    EXPECT_EQ(ShownOutlinePixel(outline, Point(101, 50)), clWhite);
    EXPECT_EQ(ShownOutlinePixel(outline, Point(102, 51)), clNone);
    EXPECT_EQ(ShownOutlinePixel(outline, Point(100, 50)), clNone);
    EXPECT_EQ(ShownOutlinePixel(outline, Point(160, 51)), clWhite);

    // An empty rectangle takes the outline off the screen, back to the state it had before the
    // first move.
    outline.Move(TRect{}, 1);
    EXPECT_EQ(outline.Bounds(), TRect{});
    EXPECT_EQ(ShownOutlinePixel(outline, Point(101, 50)), clNone);
}

TEST(DragOutline, NeverTakesTheFocusFromTheActiveForm)
{
    TForm form(nullptr);
    TEdit* edit = ShowWithFocusedEdit(form);
    ASSERT_NE(edit, nullptr);
    TDragOutline outline;
    // This first move makes the outline appear, and the messages it may cause are handled before
    // the focus is checked.
    outline.Move(Rect(120, 60, 200, 100), 1);
    EXPECT_TRUE(HandleQueuedMessages());
    EXPECT_TRUE(edit->Focused());
}
