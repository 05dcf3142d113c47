#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/VirtualKeys.h"
#include "tests/platform/PumpMessages.h"
#include "tests/toolbars/FakeDockableWindow.h"
#include "toolbars/TB2Dock.h"
#include "toolbars/TB2FloatingWindow.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {
// Runs Probe once what was queued before it has been handled: inside a drag loop, at that step.
class TQueuedProbe
{
public:
    explicit TQueuedProbe(std::function<void()> Probe) : probe(std::move(Probe))
    {
        handle = AllocateHWnd([this](TMessage&) {
            probe();
            ran = true;
        });
        PostMessage(handle, WM_USER, 0, 0);
    }
    ~TQueuedProbe() { DeallocateHWnd(handle); }
    TQueuedProbe(const TQueuedProbe&) = delete;
    TQueuedProbe& operator=(const TQueuedProbe&) = delete;

    bool Ran() const { return ran; }

private:
    std::function<void()> probe;
    HWND handle = 0;
    bool ran = false;
};

// The main window's docks on a form whose client area is 600 x 400 at (100, 50) on the screen (it
// has no frame): top, bottom, left and right docks, and a bottom dock on a panel in the middle.
// Windows are 60 x 22 inside; docked with a single grip they are 70 x 26 along a row, and their grip
// lies 5 pixels left of their client area.
struct DockMoveFixture : ::testing::Test
{
    TForm form{nullptr};
    TTBDock* top = MakeDock(form, dpTop);
    TTBDock* bottom = MakeDock(form, dpBottom);
    TTBDock* left = MakeDock(form, dpLeft);
    TTBDock* right = MakeDock(form, dpRight);
    TPanel* middle = new TPanel(&form);
    TTBDock* middleDock = nullptr;
    TFakeWindow* a = MakeWindow();
    TFakeWindow* b = MakeWindow();

    DockMoveFixture()
    {
        form.SetBorderStyle(bsNone);
        form.SetBounds(100, 50, 600, 400);
        middle->SetParent(&form);
        middle->SetAlign(alClient);
        middleDock = MakeDock(*middle, dpBottom);
        Dock(a, top, 0, 0);
        Dock(b, top, 0, 100);
        form.Show();
    }

    TTBDock* MakeDock(TWinControl& parent, TTBDockPosition position)
    {
        auto* dock = new TTBDock(&form);
        dock->SetParent(&parent);
        dock->SetPosition(position);
        return dock;
    }
    TFakeWindow* MakeWindow(TSize base = TSize{60, 22})
    {
        auto* window = new TFakeWindow(&form);
        window->base = base;
        window->SetParent(&form);
        window->SetSmoothDrag(false);
        return window;
    }
    static void Dock(TFakeWindow* window, TTBDock* dock, int row, int pos)
    {
        window->SetCurrentDock(dock);
        window->SetDockRow(row);
        window->SetDockPos(pos);
    }

    // Presses the grip of a docked window, which runs the drag over what was queued: moves to the
    // screen points given, then the release at the last one.
    static void DragByGrip(TTBCustomDockableWindow& window, std::initializer_list<TPoint> screenPoints,
                           bool release = true)
    {
        TPoint last{};
        for (const TPoint at : screenPoints) {
            QueueMouse(window, maMove, mbLeft, ssLeft, window.ScreenToClient(at));
            last = at;
        }
        if (release)
            QueueMouse(window, maUp, mbLeft, ssLeft, window.ScreenToClient(last));
        SimulateMouse(window, maDown, mbLeft, 0, Point(-5, 5));
        ASSERT_TRUE(HandleQueuedMessages());
    }
};
} // namespace

TEST_F(DockMoveFixture, TheDocksStandWhereTheDragExpectsThem)
{
    EXPECT_EQ(top->ClientToScreen(Point(0, 0)), Point(100, 50));
    EXPECT_EQ(top->Height(), 26);
    EXPECT_EQ(b->ClientToScreen(Point(-5, 5)), Point(203, 57));
    EXPECT_EQ(bottom->ClientToScreen(Point(0, 0)), Point(100, 450));
}

TEST_F(DockMoveFixture, ADropOverAnotherDockDocksTheWindowThereWhereItsOutlineWas)
{
    // Grabbed 3 pixels into its 70 x 26 frame and 7 down, at (203, 57); the outline under (300,
    // 445) starts at (297, 438), 197 pixels into the bottom dock.
    DragByGrip(*b, {Point(250, 200), Point(300, 445)});
    EXPECT_EQ(b->CurrentDock(), bottom);
    EXPECT_EQ(b->DockRow(), 0);
    EXPECT_EQ(b->DockPos(), 197);
    EXPECT_EQ(b->BoundsRect(), Rect(197, 0, 267, 26));
    EXPECT_EQ(bottom->Top(), 400 - 26);
    EXPECT_EQ(b->LastDock(), bottom);
    EXPECT_EQ(a->BoundsRect(), Rect(0, 0, 70, 26));
}

TEST_F(DockMoveFixture, TheRowOfADropComesFromWhereTheOutlineCrossesTheDockRows)
{
    // The top dock holds a in row 0 and c in row 1 (26 pixels each); b comes from the bottom
    // dock, grabbed at (3, 7) of its frame: its outline's middle lies cursor Y - 44 pixels into
    // the top dock. The outer 6 pixels of a row make a new row, the 14 between join it.
    struct Case
    {
        int y;
        int rowA, rowB, rowC;
    };
    for (const Case& c : {Case{47, 1, 0, 2}, Case{54, 0, 0, 1}, Case{72, 0, 1, 2}, Case{93, 0, 2, 1}}) {
        TFakeWindow* cw = MakeWindow();
        Dock(cw, top, 1, 0);
        Dock(a, top, 0, 0);
        Dock(b, bottom, 0, 0);
        ASSERT_EQ(top->Height(), 52);
        DragByGrip(*b, {Point(400, c.y)});
        EXPECT_EQ(b->CurrentDock(), top) << c.y;
        EXPECT_EQ(a->DockRow(), c.rowA) << c.y;
        EXPECT_EQ(b->DockRow(), c.rowB) << c.y;
        EXPECT_EQ(cw->DockRow(), c.rowC) << c.y;
        EXPECT_EQ(b->DockPos(), 297) << c.y;
        EXPECT_EQ(b->EffectiveRow(), c.rowB) << c.y;
        delete cw;
    }
}

TEST_F(DockMoveFixture, CtrlKeepsTheWindowFromDockingAndCountsAtOnceWithoutAMove)
{
    // Floating, the frame is 68 x 46: grabbed at (3, 7) of 70 x 26, its outline under (300, 445)
    // starts at (297, 432).
    struct Case
    {
        const char* name;
        bool ctrlBeforePress; // already held when the drag starts
        bool ctrlBeforeMove;
        bool ctrlAfterMove; // pressed when held before, released otherwise
        bool floats;
    };
    for (const Case& c : {Case{"held from before the press", true, true, false, true},
                          Case{"held throughout", false, true, false, true},
                          Case{"pressed over the dock", false, false, true, true},
                          Case{"released over the dock", false, true, true, false}}) {
        Dock(b, top, 0, 100);
        if (c.ctrlBeforeMove)
            QueueKeyChange(form, VK_CONTROL, true, 0);
        if (c.ctrlBeforePress) {
            ASSERT_TRUE(HandleQueuedMessages());
        }
        QueueMouse(*b, maMove, mbLeft, ssLeft | (c.ctrlBeforeMove ? ssCtrl : 0),
                   b->ScreenToClient(Point(300, 445)));
        if (c.ctrlAfterMove)
            QueueKeyChange(form, VK_CONTROL, !c.ctrlBeforeMove, c.ctrlBeforeMove ? ssCtrl : 0);
        const bool ctrlHeld = c.ctrlBeforeMove != c.ctrlAfterMove;
        QueueMouse(*b, maUp, mbLeft, ssLeft | (ctrlHeld ? ssCtrl : 0), b->ScreenToClient(Point(300, 445)));
        if (ctrlHeld)
            QueueKeyChange(form, VK_CONTROL, false, ssCtrl);
        SimulateMouse(*b, maDown, mbLeft, c.ctrlBeforePress ? ssCtrl : 0, Point(-5, 5));
        ASSERT_TRUE(HandleQueuedMessages()) << c.name;
        ASSERT_EQ(b->Floating(), c.floats) << c.name;
        if (c.floats) {
            EXPECT_EQ(b->FloatingWindowParent()->BoundsRect(), Rect(297, 432, 365, 478)) << c.name;
            EXPECT_EQ(b->LastDock(), top) << c.name;
            // Floating, it keeps the row and place it left, to dock back there.
            EXPECT_EQ(b->DockPos(), 100) << c.name;
        } else {
            EXPECT_EQ(b->CurrentDock(), bottom) << c.name;
        }
    }
}

TEST_F(DockMoveFixture, EscapeOrAnotherLeftPressLeavesTheWindowWhereItWas)
{
    for (const bool escape : {true, false}) {
        QueueMouse(*b, maMove, mbLeft, ssLeft, b->ScreenToClient(Point(300, 445)));
        if (escape)
            QueueKey(form, VK_ESCAPE, 0);
        else
            QueueMouse(*b, maDown, mbLeft, ssLeft, b->ScreenToClient(Point(300, 445)));
        SimulateMouse(*b, maDown, mbLeft, 0, Point(-5, 5));
        ASSERT_TRUE(HandleQueuedMessages());
        EXPECT_EQ(b->CurrentDock(), top) << escape;
        EXPECT_EQ(b->DockPos(), 100) << escape;
        EXPECT_EQ(b->BoundsRect(), Rect(100, 0, 170, 26)) << escape;
        EXPECT_EQ(Screen->Cursor(), crDefault) << escape;
        // The press the second click made is over: the button is up again.
        if (!escape)
            SimulateMouse(*b, maUp, mbLeft, ssLeft, Point(0, 0));
    }
}

TEST_F(DockMoveFixture, AWindowThatCannotFloatShowsTheNoDropCursorAwayFromItsDocksAndStays)
{
    // (300, 300) is over no dock; the bottom dock is one the window may not change to.
    struct Case
    {
        TTBDockMode mode;
        TPoint to;
    };
    for (const Case& c :
         {Case{dmCannotFloat, Point(300, 300)}, Case{dmCannotFloatOrChangeDocks, Point(300, 300)},
          Case{dmCannotFloatOrChangeDocks, Point(300, 445)}}) {
        b->SetDockMode(c.mode);
        TCursor shown = crDefault;
        QueueMouse(*b, maMove, mbLeft, ssLeft, b->ScreenToClient(c.to));
        TQueuedProbe probe([&shown] { shown = Screen->Cursor(); });
        QueueMouse(*b, maUp, mbLeft, ssLeft, b->ScreenToClient(c.to));
        SimulateMouse(*b, maDown, mbLeft, 0, Point(-5, 5));
        ASSERT_TRUE(HandleQueuedMessages());
        EXPECT_TRUE(probe.Ran());
        EXPECT_EQ(shown, crNo) << c.mode << " " << c.to.Y;
        EXPECT_EQ(Screen->Cursor(), crDefault);
        EXPECT_EQ(b->CurrentDock(), top);
        EXPECT_EQ(b->BoundsRect(), Rect(100, 0, 170, 26));
    }
}

TEST_F(DockMoveFixture, AFarDropLeavesTheFloatingCaptionInTheWorkArea)
{
    // The cursor is held in the 800 x 800 work area at (799, 0); the 68 x 46 outline then starts
    // at (796, -13) and is pulled back to end 8 pixels (border and 4) inside: left 792. Its top is
    // no higher than 0 - (4 + 16) + 4 = -16, so it stays.
    DragByGrip(*b, {Point(2000, -500)});
    ASSERT_TRUE(b->Floating());
    EXPECT_EQ(b->FloatingWindowParent()->BoundsRect(), Rect(792, -13, 860, 33));
}

TEST_F(DockMoveFixture, AlongItsOwnOverflowingRowTheWindowSqueezesInsteadOfPassingItsNeighbours)
{
    // Three windows of 260 along a row of 600: a at 0, b at 260, c at 520, shrunk to 80.
    struct Case
    {
        TTBShrinkMode mode;
        int width;
        int bLeft, cLeft;
    };
    // Overflowing, b dragged 300 to the right keeps its place between a and c. Fitting (three of
    // 160), b at 460 passes c: c keeps 320 less what b overlaps it, then both give back the row's
    // last 20 pixels of gap.
    for (const Case& c : {Case{smChevron, 250, 260, 520}, Case{smNone, 150, 440, 280}}) {
        delete a;
        delete b;
        a = MakeWindow(TSize{c.width, 22});
        b = MakeWindow(TSize{c.width, 22});
        TFakeWindow* cw = MakeWindow(TSize{c.width, 22});
        for (TFakeWindow* w : {a, b, cw}) {
            w->mode = c.mode;
            w->minShrink = 40;
        }
        const int length = c.width + 10;
        Dock(a, top, 0, 0);
        Dock(b, top, 0, length);
        Dock(cw, top, 0, 2 * length);
        const TPoint grip = b->ClientToScreen(Point(-5, 5));
        DragByGrip(*b, {Point(grip.X + 300, grip.Y)});
        EXPECT_EQ(b->Left(), c.bLeft) << c.mode;
        EXPECT_EQ(cw->Left(), c.cLeft) << c.mode;
        EXPECT_EQ(b->DockPos(), c.bLeft) << c.mode;
        delete cw;
    }
}

TEST_F(DockMoveFixture, TheFloatingCaptionDragsTheWindowBackIntoADockAndItsFrameGoes)
{
    b->SetFloatPoint(Point(300, 200));
    b->SetFloating(true);
    TTBFloatingWindowParent* frame = b->FloatingWindowParent();
    // The caption, 10 pixels into the 68 x 46 frame and 6 down, is client point (6, -14); the
    // frame's outline over the bottom dock at (400, 445) is its docked size, 70 x 26, grabbed at
    // the same share of it: (400 - 10, 445 - 3).
    QueueMouse(*frame, maMove, mbLeft, ssLeft, frame->ScreenToClient(Point(400, 445)));
    QueueMouse(*frame, maUp, mbLeft, ssLeft, frame->ScreenToClient(Point(400, 445)));
    SimulateMouse(*frame, maDown, mbLeft, 0, Point(6, -14));
    ASSERT_TRUE(HandleQueuedMessages());
    EXPECT_EQ(b->CurrentDock(), bottom);
    EXPECT_EQ(b->DockPos(), 290);
    EXPECT_EQ(b->FloatingWindowParent(), nullptr);
}

TEST_F(DockMoveFixture, DoubleClickingTheFloatingCaptionDocksTheWindowInItsLastDock)
{
    b->SetFloating(true);
    TTBFloatingWindowParent& frame = *b->FloatingWindowParent();
    SimulateMouse(frame, maDblClick, mbLeft, 0, Point(6, -14));
    ASSERT_TRUE(HandleQueuedMessages());
    EXPECT_EQ(b->CurrentDock(), top);
    EXPECT_EQ(b->BoundsRect(), Rect(100, 0, 170, 26));
}

TEST_F(DockMoveFixture, DockableToAndOnRequestDockPassTheDropOnToTheNextDockOrTheFrame)
{
    // Under (300, 445) lie the bottom dock and, level with it, the middle dock at the bottom of
    // the panel: the form's docks come first.
    struct Case
    {
        TTBDockableTo dockableTo;
        bool bottomAccepts;
        TTBDock* DockMoveFixture::*dock; // none: floating
    };
    const Case cases[] = {{DockableToAll, true, &DockMoveFixture::bottom},
                          {DockableToAll, false, &DockMoveFixture::middleDock},
                          {DockableToBit(dpTop) | DockableToBit(dpLeft), true, nullptr}};
    for (const Case& c : cases) {
        Dock(b, top, 0, 100);
        b->SetDockableTo(c.dockableTo);
        bottom->OnRequestDock = [&c, this](TObject* sender, TTBCustomDockableWindow* bar, bool& accept) {
            EXPECT_EQ(sender, bottom);
            EXPECT_EQ(bar, b);
            accept = c.bottomAccepts;
        };
        DragByGrip(*b, {Point(300, 445)});
        EXPECT_EQ(b->CurrentDock(), c.dock ? this->*c.dock : nullptr);
        EXPECT_EQ(b->Floating(), c.dock == nullptr);
    }
}

TEST_F(DockMoveFixture, AnEmptySpotOfTheClientAreaDragsTheWindowAndADoubleClickThereFloatsIt)
{
    QueueMouse(*b, maMove, mbLeft, ssLeft, b->ScreenToClient(Point(300, 445)));
    QueueMouse(*b, maUp, mbLeft, ssLeft, b->ScreenToClient(Point(300, 445)));
    SimulateMouse(*b, maDown, mbLeft, 0, Point(5, 5));
    ASSERT_TRUE(HandleQueuedMessages());
    EXPECT_EQ(b->CurrentDock(), bottom);
    SimulateMouse(*b, maDblClick, mbLeft, 0, Point(5, 5));
    SimulateMouse(*b, maUp, mbLeft, ssLeft, Point(5, 5));
    EXPECT_TRUE(b->Floating());
}

TEST_F(DockMoveFixture, AChangeOfParentIsAnnouncedBeforeAndAfter)
{
    std::vector<std::string> events;
    const auto dockName = [this](TTBDock* dock) {
        return dock == bottom ? "bottom" : dock ? "other" : "none";
    };
    b->OnDockChanging = [&](TObject*, bool floating, TTBDock* to) {
        events.push_back(std::string("changing ") + (floating ? "floating " : "") + dockName(to));
    };
    b->OnRecreating = [&](TObject*) { events.push_back("recreating"); };
    b->OnDockChangingHidden = [&](TObject*, bool floating, TTBDock* to) {
        events.push_back(std::string("hidden ") + (floating ? "floating " : "") + dockName(to));
    };
    b->OnRecreated = [&](TObject*) { events.push_back("recreated"); };
    b->OnDockChanged = [&](TObject*) { events.push_back("changed"); };
    b->SetFloating(true);
    b->SetCurrentDock(bottom);
    // Already there: nothing is announced.
    b->SetCurrentDock(bottom);
    EXPECT_EQ(events,
              (std::vector<std::string>{"changing floating none", "recreating", "hidden floating none",
                                        "recreated", "changed", "changing bottom", "recreating",
                                        "hidden bottom", "recreated", "changed"}));
}

TEST_F(DockMoveFixture, AWindowForgetsItsDefaultDockWhenThatDockGoes)
{
    auto* extra = new TTBDock(&form);
    extra->SetParent(&form);
    b->SetDefaultDock(extra);
    a->SetDefaultDock(extra);
    delete extra;
    EXPECT_EQ(b->DefaultDock(), nullptr);
    EXPECT_EQ(a->DefaultDock(), nullptr);
}

TEST_F(DockMoveFixture, ADoubleClickOnTheGripFloatsAWindowThatNeverFloatedWhereItStands)
{
    // The first press of the double click drags the window nowhere; the second floats it.
    QueueMouse(*b, maUp, mbLeft, ssLeft, Point(-5, 5));
    QueueMouse(*b, maDblClick, mbLeft, 0, Point(-5, 5));
    QueueMouse(*b, maUp, mbLeft, ssLeft, Point(-5, 5));
    SimulateMouse(*b, maDown, mbLeft, 0, Point(-5, 5));
    ASSERT_TRUE(HandleQueuedMessages());
    ASSERT_TRUE(b->Floating());
    EXPECT_EQ(b->FloatingWindowParent()->BoundsRect(), Rect(200, 50, 268, 96));
}

TEST_F(DockMoveFixture, AFloatingWindowDroppedWithThePointerOnARowJoinsIt)
{
    // a floats out of the start of a dock's one row, leaving b there at 100. Its caption is taken
    // 10 pixels into the 68 x 46 frame and 6 down. The docked outline stands across the dock centred
    // on the pointer (the caption has no place in a docked window), along it grabbed at the same
    // share. Pointed into the row's outer quarters it opens a row before or after it; between them,
    // on the empty start of its old row, it joins that row.
    // The top dock's row is 26 pixels high from 50 on the screen: a new row before it up to 55, one
    // after it from 70. The outline, 70 x 26, starts 10 pixels left of the pointer: at 110 - 100.
    // The left dock's column is 64 pixels wide from 100: a new column before it up to 115, one after
    // it from 148. The outline, 64 x 32 with the grip, starts 4 pixels above the pointer: at 66 - 50.
    struct Case
    {
        TTBDock* DockMoveFixture::*dock;
        TPoint pointer;
        int rowA, rowB;
        int thickness; // across the dock
        int pos;
    };
    const Case cases[] = {
        {&DockMoveFixture::top, Point(120, 55), 0, 1, 52, 10},
        {&DockMoveFixture::top, Point(120, 56), 0, 0, 26, 10},
        {&DockMoveFixture::top, Point(120, 63), 0, 0, 26, 10},
        {&DockMoveFixture::top, Point(120, 69), 0, 0, 26, 10},
        {&DockMoveFixture::top, Point(120, 70), 1, 0, 52, 10},
        {&DockMoveFixture::left, Point(115, 70), 0, 1, 128, 16},
        {&DockMoveFixture::left, Point(116, 70), 0, 0, 64, 16},
        {&DockMoveFixture::left, Point(130, 70), 0, 0, 64, 16},
        {&DockMoveFixture::left, Point(147, 70), 0, 0, 64, 16},
        {&DockMoveFixture::left, Point(148, 70), 1, 0, 128, 16},
    };
    for (const Case& c : cases) {
        TTBDock* dock = this->*c.dock;
        const auto thickness = [dock] { return dock->Vertical() ? dock->Width() : dock->Height(); };
        SCOPED_TRACE(std::to_string(c.pointer.X) + "," + std::to_string(c.pointer.Y));
        Dock(a, dock, 0, 0);
        Dock(b, dock, 0, 100);
        a->SetFloating(true);
        ASSERT_EQ(thickness(), dock->Vertical() ? 64 : 26);
        TTBFloatingWindowParent* frame = a->FloatingWindowParent();
        QueueMouse(*frame, maMove, mbLeft, ssLeft, frame->ScreenToClient(c.pointer));
        QueueMouse(*frame, maUp, mbLeft, ssLeft, frame->ScreenToClient(c.pointer));
        SimulateMouse(*frame, maDown, mbLeft, 0, Point(6, -14));
        ASSERT_TRUE(HandleQueuedMessages());
        ASSERT_EQ(a->CurrentDock(), dock);
        EXPECT_EQ(a->DockRow(), c.rowA);
        EXPECT_EQ(b->DockRow(), c.rowB);
        EXPECT_EQ(a->DockPos(), c.pos);
        EXPECT_EQ(thickness(), c.thickness);
    }
}
