#include "toolbars/TB2Dock.h"

#include "platform/ui/Forms.h"
#include "platform/ui/SimulatedInput.h"
#include "tests/support/OpenMenu.h"
#include "tests/toolbars/FakeDockableWindow.h"
#include "toolbars/TB2Item.h"
#include "toolbars/TB2Toolbar.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {
// A window 400 x 300 with a dock on each side and toolbars that hold a control of a known size,
// so that each docked toolbar is that size plus its docked frame: 2 pixels all round and a grip of
// 6 at its leading side (left in a row, top in a column).
struct DockFixture : ::testing::Test
{
    TForm window{nullptr};
    TTBDock* top = NewDock("Dock_Top", dpTop);
    TTBDock* bottom = NewDock("Dock_Bottom", dpBottom);
    TTBDock* left = NewDock("Dock_Left", dpLeft);

    DockFixture() { window.SetBounds(0, 0, 400, 300); }

    TTBDock* NewDock(const std::string& name, TTBDockPosition position)
    {
        auto* dock = new TTBDock(&window);
        dock->SetName(name);
        dock->SetParent(&window);
        dock->SetPosition(position);
        return dock;
    }

    TTBToolbar* NewToolbar(const std::string& name, TTBDock* dock, int row, int pos, int contentWidth,
                           int contentHeight)
    {
        auto* toolbar = new TTBToolbar(&window);
        toolbar->SetName(name);
        auto* content = new TControl(&window);
        content->SetBounds(0, 0, contentWidth, contentHeight);
        content->SetParent(toolbar);
        toolbar->SetDockRow(row);
        toolbar->SetDockPos(pos);
        toolbar->SetCurrentDock(dock);
        return toolbar;
    }
};
} // namespace

TEST_F(DockFixture, RowsStackByDockRowAndToolbarsLineUpByDockPos)
{
    TTBToolbar* a = NewToolbar("A", top, 0, 1, 30, 20); // 40 x 24
    TTBToolbar* b = NewToolbar("B", top, 0, 0, 50, 10); // 60 x 14
    TTBToolbar* c = NewToolbar("C", top, 5, 0, 40, 30); // 50 x 34; rows between take no room
    // A row is as thick as its thickest window; A, wanted at 1, is pushed after B.
    EXPECT_EQ(b->BoundsRect(), Rect(0, 0, 60, 24));
    EXPECT_EQ(a->BoundsRect(), Rect(60, 0, 100, 24));
    EXPECT_EQ(c->BoundsRect(), Rect(0, 24, 50, 58));
    EXPECT_EQ(top->Height(), 58);
    EXPECT_EQ(top->Width(), 400);

    // A hidden toolbar gives up its place; its row is then as high as B.
    a->SetVisible(false);
    EXPECT_EQ(c->BoundsRect(), Rect(0, 14, 50, 48));
    EXPECT_EQ(top->Height(), 48);

    // The empty docks take no room.
    EXPECT_EQ(bottom->Height(), 0);
    EXPECT_EQ(left->Width(), 0);
    // Moving C to the bottom dock takes it out of the top one.
    c->SetCurrentDock(bottom);
    EXPECT_EQ(top->Height(), 14);
    EXPECT_EQ(bottom->Height(), 34);
    EXPECT_EQ(bottom->Top(), 300 - 34);
}

TEST_F(DockFixture, ASideDockStandsItsRowsAsColumns)
{
    TTBToolbar* a = NewToolbar("A", left, 0, 0, 20, 50); // 24 x 60
    TTBToolbar* b = NewToolbar("B", left, 0, 1, 30, 10); // 34 x 20
    TTBToolbar* c = NewToolbar("C", left, 1, 0, 10, 10); // 14 x 20
    EXPECT_EQ(a->BoundsRect(), Rect(0, 0, 34, 60));
    EXPECT_EQ(b->BoundsRect(), Rect(0, 60, 34, 80));
    EXPECT_EQ(c->BoundsRect(), Rect(34, 0, 48, 20));
    EXPECT_EQ(left->Width(), 48);
}

TEST_F(DockFixture, BeginUpdateHoldsTheArrangingUntilTheLastEndUpdate)
{
    TTBToolbar* a = NewToolbar("A", top, 0, 0, 30, 20); // 40 x 24
    TTBToolbar* b = NewToolbar("B", top, 0, 1, 30, 20);
    top->BeginUpdate();
    top->BeginUpdate();
    b->SetDockRow(1);
    a->SetDockPos(2);
    b->SetVisible(true);
    EXPECT_EQ(b->BoundsRect(), Rect(40, 0, 80, 24));
    top->EndUpdate();
    EXPECT_EQ(b->BoundsRect(), Rect(40, 0, 80, 24));
    EXPECT_EQ(top->Height(), 24);
    top->EndUpdate();
    // Alone in its row, B stands where it wants to: 1 pixel in.
    EXPECT_EQ(b->BoundsRect(), Rect(1, 24, 41, 48));
    EXPECT_EQ(top->Height(), 48);
    top->EndUpdate(); // one too many changes nothing
    EXPECT_EQ(top->Height(), 48);
}

TEST_F(DockFixture, VisibleChangedFiresOnAChangeOnlyOnceTheDockIsArranged)
{
    TTBToolbar* a = NewToolbar("A", top, 0, 0, 30, 20);
    std::vector<int> heightsSeen;
    a->OnVisibleChanged = [&](TObject* sender) {
        EXPECT_EQ(sender, a);
        heightsSeen.push_back(top->Height());
    };
    a->SetVisible(true); // unchanged
    a->SetVisible(false);
    a->SetVisible(false);
    a->Show();
    EXPECT_EQ(heightsSeen, (std::vector<int>{0, 24}));
}

TEST_F(DockFixture, ARightClickOnTheDockOrAToolbarPopsTheDocksMenuUp)
{
    TTBToolbar* a = NewToolbar("A", top, 0, 0, 30, 20);
    TTBPopupMenu menu(&window);
    auto* standard = new TTBItem(&window);
    standard->SetCaption("Standard");
    menu.Items()->Add(standard);
    top->SetPopupMenu(&menu);
    int shown = 0;
    for (TControl* clicked : std::initializer_list<TControl*>{top, a}) {
        TWhenMenuOpens opens([&](TTBPopupWindow& popup) {
            EXPECT_EQ(popup.View()->Viewers(0)->Item, standard);
            ++shown;
            QueueKey(window, VK_ESCAPE, 0);
        });
        clicked->OnMouseUp(clicked, mbRight, 0, 1, 1);
    }
    a->OnMouseUp(a, mbLeft, 0, 1, 1);
    EXPECT_EQ(shown, 2);
}

namespace {
// Fake windows without a grip: each is its base size plus 2 pixels all round. The top dock offers
// 400 pixels along.
struct LayoutFixture : DockFixture
{
    TFakeWindow* NewWindow(TTBDock* dock, int row, int pos, int width, int height,
                           TTBShrinkMode mode = smNone, int minShrink = 0)
    {
        auto* window = new TFakeWindow(&this->window);
        window->SetDragHandleStyle(dhNone);
        window->base = TSize{width, height};
        window->mode = mode;
        window->minShrink = minShrink;
        window->SetDockRow(row);
        window->SetDockPos(pos);
        window->SetCurrentDock(dock);
        return window;
    }
};
} // namespace

TEST_F(LayoutFixture, AnEmptyDockIsNoneThickOr1WithFixAlignAndBottomAndRightDocksKeepTheirOuterEdge)
{
    TTBDock* right = NewDock("Dock_Right", dpRight);
    EXPECT_EQ(top->Height(), 0);
    EXPECT_EQ(right->Width(), 0);
    for (TTBDock* dock : {top, bottom, left, right})
        dock->SetFixAlign(true);
    EXPECT_EQ(top->Height(), 1);
    EXPECT_EQ(bottom->BoundsRect(), Rect(0, 299, 400, 300));
    EXPECT_EQ(right->Left(), 399);
    EXPECT_EQ(left->Width(), 1);

    NewWindow(bottom, 0, 0, 50, 20);
    NewWindow(right, 0, 0, 20, 50);
    EXPECT_EQ(bottom->BoundsRect(), Rect(0, 276, 400, 300));
    EXPECT_EQ(right->Width(), 24);
    EXPECT_EQ(right->Left(), 376);
}

TEST_F(LayoutFixture, AWindowThatDoesNotFitWrapsUnlessChevronWindowsCanShrinkToFit)
{
    struct Case
    {
        const char* name;
        TTBShrinkMode mode;
        int baseWidth;
        // What the second window gets.
        int row;
        TRect secondBounds;
        int firstWidth;
    };
    // Two windows at 0 and 50 in a row of 400.
    const Case cases[] = {
        // 250 each (246 + 4): wrapped alone into row 1, it stands where it wants to.
        {"plain", smNone, 246, 1, Rect(50, 14, 300, 28), 250},
        // Needing 100 each, both fit: the second, pushed over the first by 150, takes the 100 the
        // row lacks from the first.
        {"chevron", smChevron, 246, 0, Rect(150, 0, 400, 14), 150},
        // 200 each fill the row exactly: the second stays, pushed along to end where the row ends.
        {"exact fit", smNone, 196, 0, Rect(200, 0, 400, 14), 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFakeWindow* first = NewWindow(top, 0, 0, c.baseWidth, 10, c.mode, 100);
        TFakeWindow* second = NewWindow(top, 0, 50, c.baseWidth, 10, c.mode, 100);
        EXPECT_EQ(second->EffectiveRow(), c.row);
        EXPECT_EQ(second->BoundsRect(), c.secondBounds);
        EXPECT_EQ(first->Width(), c.firstWidth);
        delete first;
        delete second;
    }
}

TEST_F(LayoutFixture, LimitToOneRowWrapsNothingAndSqueezesFromTheRight)
{
    top->SetLimitToOneRow(true);
    TFakeWindow* a = NewWindow(top, 0, 0, 246, 10);
    TFakeWindow* b = NewWindow(top, 1, 300, 246, 10, smChevron, 200);
    // In row 0 together they lack 100: B gives up what it can, 50, and the rest overflows.
    EXPECT_EQ(b->DockRow(), 0);
    EXPECT_EQ(b->EffectiveRow(), 0);
    EXPECT_EQ(a->BoundsRect(), Rect(0, 0, 250, 14));
    EXPECT_EQ(b->BoundsRect(), Rect(250, 0, 450, 14));
    EXPECT_EQ(top->Height(), 14);
}

TEST_F(LayoutFixture, EmptyRowsCloseUpAndRowsWithoutThicknessTakeNoRoom)
{
    TFakeWindow* a = NewWindow(top, 0, 0, 10, 10);
    TFakeWindow* b = NewWindow(top, 2, 0, 0, 0); // empty content: a row 0 thick, no margin
    TFakeWindow* c = NewWindow(top, 5, 0, 10, 20);
    EXPECT_EQ(a->EffectiveRow(), 0);
    EXPECT_EQ(b->EffectiveRow(), 1);
    EXPECT_EQ(c->EffectiveRow(), 2);
    EXPECT_EQ(b->BoundsRect(), Rect(0, 14, 4, 14));
    EXPECT_EQ(c->BoundsRect(), Rect(0, 14, 14, 38));
    EXPECT_EQ(top->Height(), 38);
    EXPECT_EQ(top->GetRowThickness(1), 0);
    EXPECT_EQ(top->RowAtOffset(13), 0);
    EXPECT_EQ(top->RowAtOffset(14), 2);
    EXPECT_EQ(top->RowAtOffset(38), 3);
}

TEST_F(LayoutFixture, AFullSizeWindowTakesItsRowAloneAndAStretchWindowFillsItsGap)
{
    TFakeWindow* a = NewWindow(top, 0, 0, 96, 10);
    TFakeWindow* full = NewWindow(top, 0, 200, 46, 10);
    full->SetFullSize(true);
    TFakeWindow* c = NewWindow(top, 0, 300, 46, 10);
    EXPECT_EQ(full->BoundsRect(), Rect(0, 0, 400, 14));
    EXPECT_EQ(a->BoundsRect(), Rect(0, 14, 100, 28));
    EXPECT_EQ(c->BoundsRect(), Rect(300, 14, 350, 28));

    // Followed by C, A takes up the gap before it; last in its row, C reaches the row's end.
    a->SetStretch(true);
    EXPECT_EQ(a->BoundsRect(), Rect(0, 14, 300, 28));
    c->SetStretch(true);
    EXPECT_EQ(c->BoundsRect(), Rect(300, 14, 400, 28));
}

TEST_F(LayoutFixture, ChangingRowsWhileLayoutIsSuspendedLaysOutOnceAtEndUpdate)
{
    TFakeWindow* a = NewWindow(top, 0, 0, 10, 10);
    TFakeWindow* b = NewWindow(top, 0, 20, 10, 10);
    TFakeWindow* c = NewWindow(top, 0, 40, 10, 10);
    a->measured = 0;
    top->BeginUpdate();
    for (TFakeWindow* window : {a, b, c})
        window->SetDockRow(window->DockRow() + 1);
    EXPECT_EQ(a->measured, 0);
    top->EndUpdate();
    EXPECT_EQ(a->measured, 2);
    EXPECT_EQ(c->EffectiveRow(), 0);
}

TEST_F(LayoutFixture, ADockHoldingAToolbarKeepsItsPosition)
{
    NewToolbar("A", top, 0, 0, 10, 10);
    EXPECT_THROW(top->SetPosition(dpLeft), EInvalidOperation);
    EXPECT_EQ(top->Position(), dpTop);
    EXPECT_EQ(top->Align(), alTop);
    top->SetPosition(dpTop); // unchanged: allowed
}

TEST_F(LayoutFixture, TheDockedFrameAddsTheGripAlongTheDockAnd2PixelsAllRound)
{
    struct Case
    {
        const char* name;
        TTBDragHandleStyle style;
        bool closeButton;
        bool side;
        bool allowDrag;
        TSize size;
    };
    const Case cases[] = {
        // 2 pixels on each side, and the grip of 6 at the leading side.
        {"single grip", dhSingle, false, false, true, TSize{30 + 10, 20 + 4}},
        {"double grip", dhDouble, false, false, true, TSize{30 + 13, 20 + 4}},
        {"no grip", dhNone, false, false, true, TSize{30 + 4, 20 + 4}},
        {"close button", dhSingle, true, false, true, TSize{30 + 18, 20 + 4}},
        {"grip on top in a column", dhSingle, false, true, true, TSize{30 + 4, 20 + 10}},
        {"no dragging, no grip", dhSingle, false, false, false, TSize{30 + 4, 20 + 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTBDock* dock = c.side ? left : top;
        dock->SetAllowDrag(c.allowDrag);
        TFakeWindow* window = NewWindow(dock, 0, 0, 30, 20);
        window->SetDragHandleStyle(c.style);
        window->SetCloseButtonWhenDocked(c.closeButton);
        EXPECT_EQ((TSize{window->Width(), window->Height()}), c.size);
        EXPECT_EQ(window->ClientRect(), Rect(0, 0, 30, 20));
        delete window;
        dock->SetAllowDrag(true);
    }
}

TEST_F(LayoutFixture, TheDockedFrameIsARaisedEdgeOrAPlainOne)
{
    TFakeWindow* framed = NewWindow(top, 0, 0, 30, 20);
    window.Show();
    // The window's corners, 2 pixels out from its client area: light at the top left, shadowed
    // at the bottom right.
    EXPECT_EQ(ShownPixel(*framed, Point(-2, -2)), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(ShownPixel(*framed, Point(31, 21)), ColorToRGB(clBtnShadow));
    framed->SetBorderStyle(bsNone);
    EXPECT_EQ(ShownPixel(*framed, Point(-2, -2)), ColorToRGB(clBtnFace));
}

TEST_F(LayoutFixture, AWindowComesBackToItsLastDocksRowOrToTheStartOfItsDefaultDock)
{
    TFakeWindow* row0 = NewWindow(top, 0, 0, 10, 10);
    TFakeWindow* leaving = NewWindow(top, 1, 0, 10, 10);
    TFakeWindow* row2 = NewWindow(top, 2, 0, 10, 10);
    leaving->SetCurrentDock(nullptr);
    EXPECT_EQ(leaving->Parent(), &window);
    EXPECT_EQ(leaving->LastDock(), top);
    // Its row stays kept for it.
    EXPECT_EQ(row2->EffectiveRow(), 2);
    EXPECT_EQ(row2->Top(), 14);
    leaving->ToggleDockFloat();
    EXPECT_EQ(leaving->CurrentDock(), top);
    EXPECT_EQ(leaving->BoundsRect(), Rect(0, 14, 14, 28));

    // Without UseLastDock the dock forgets it as it leaves.
    leaving->SetUseLastDock(false);
    EXPECT_EQ(leaving->LastDock(), nullptr);
    leaving->SetCurrentDock(nullptr);
    EXPECT_EQ(row2->EffectiveRow(), 1);
    // Setting a last dock turns UseLastDock on.
    leaving->SetLastDock(bottom);
    EXPECT_TRUE(leaving->UseLastDock());
    EXPECT_EQ(leaving->LastDock(), bottom);

    // A window without a last dock goes to the start of its default dock's first row.
    leaving->SetUseLastDock(false);
    leaving->SetDefaultDock(top);
    leaving->ToggleDockFloat();
    EXPECT_EQ(leaving->CurrentDock(), top);
    EXPECT_EQ(leaving->DockPos(), -8);
    EXPECT_EQ(leaving->BoundsRect(), Rect(0, 0, 14, 14));
    EXPECT_EQ(row0->BoundsRect(), Rect(14, 0, 28, 14));
}

TEST_F(LayoutFixture, TheDockedCloseButtonClosesOnlyWhenReleasedOverIt)
{
    TFakeWindow* closing = NewWindow(top, 0, 0, 30, 20);
    closing->SetDragHandleStyle(dhSingle);
    closing->SetCloseButtonWhenDocked(true);
    window.Show();
    std::vector<std::string> events;
    closing->OnCloseQuery = [&](TObject*, bool&) { events.push_back("query"); };
    closing->OnClose = [&](TObject*) { events.push_back("close"); };
    // The client area starts 16 pixels in, after the frame and the 14-pixel grip; the close button
    // covers (3, 2) to (14, 13) of the window, the grip the rest of the band.
    const TPoint onClose = Point(5 - 16, 5 - 2);
    const TPoint onGrip = Point(-2, 18);
    const auto hitAt = [&](TPoint at) {
        const TPoint screen = closing->ClientToScreen(at);
        return closing->Perform(WM_NCHITTEST, 0, PointToLParam(screen.X, screen.Y));
    };
    EXPECT_EQ(hitAt(onClose), HTTBCloseButton);
    EXPECT_EQ(hitAt(onGrip), HTTBGrip);
    EXPECT_EQ(hitAt(Point(0, 0)), HTCLIENT);

    SimulateMouse(*closing, maDown, mbLeft, 0, onClose);
    SimulateMouse(*closing, maMove, mbLeft, ssLeft, onGrip);
    SimulateMouse(*closing, maUp, mbLeft, ssLeft, onGrip);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(closing->Visible());

    SimulateMouse(*closing, maDown, mbLeft, 0, onClose);
    SimulateMouse(*closing, maUp, mbLeft, ssLeft, onClose);
    EXPECT_EQ(events, (std::vector<std::string>{"query", "close"}));
    EXPECT_FALSE(closing->Visible());
    EXPECT_EQ(top->Height(), 0);
}

TEST_F(LayoutFixture, BoundLinesFrameADockThatShowsAWindow)
{
    top->SetBoundLines(blTop | blBottom);
    EXPECT_EQ(top->Height(), 0);
    NewWindow(top, 0, 0, 10, 10);
    window.Show();
    EXPECT_EQ(top->Height(), 1 + 14 + 1);
    EXPECT_EQ(ShownPixel(*top, Point(50, -1)), ColorToRGB(clBtnShadow));
    EXPECT_EQ(ShownPixel(*top, Point(50, 14)), ColorToRGB(clBtnHighlight));
}

namespace {
// Vertical stripes 5 pixels wide, red then blue, from the left edge of the rectangle it is given.
class TStripes : public TTBBasicBackground
{
public:
    using TTBBasicBackground::TTBBasicBackground;

    void PaintTo(TCanvas& Canvas, const TRect& Rect) override
    {
        for (int x = Rect.Left; x < Rect.Right; ++x) {
            Canvas.Brush().SetColor((x - Rect.Left) % 10 < 5 ? clRed : clBlue);
            Canvas.FillRect(::Rect(x, Rect.Top, x + 1, Rect.Bottom));
        }
    }
    void AddChangeHandler(const void* Key, std::function<void()> Handler) override
    {
        handlers[Key] = std::move(Handler);
    }
    void SysColorChanged() override { ++sysColorChanges; }
    void RemoveChangeHandler(const void* Key) override { handlers.erase(Key); }
    void Changed()
    {
        for (const auto& [key, handler] : handlers)
            handler();
    }
    bool IsActive() override { return active; }

    bool active = true;
    int sysColorChanges = 0;
    std::map<const void*, std::function<void()>> handlers;
};

// The stripe colour at x pixels from the form's client origin.
TColor StripeAt(int x)
{
    return x % 10 < 5 ? clRed : clBlue;
}
} // namespace

TEST_F(LayoutFixture, ABackgroundRunsOnFromTheDockIntoItsWindowsLinedUpWithTheForm)
{
    // A toolbar with one button in the top dock, a plain window in the left dock below it.
    auto* docked = new TTBToolbar(&window);
    auto* button = new TTBItem(&window);
    button->SetCaption("M");
    docked->Items()->Add(button);
    docked->SetCurrentDock(top);
    NewWindow(left, 0, 0, 20, 30);
    auto* stripes = new TStripes(&window);
    top->SetBackground(stripes);
    left->SetBackground(stripes);
    window.Show();
    ASSERT_TRUE(top->HasBackground());
    const TPoint dockAt = window.ScreenToClient(top->ClientToScreen(Point(0, 0)));
    const TPoint windowAt = window.ScreenToClient(docked->ClientToScreen(Point(0, 0)));
    const TPoint leftAt = window.ScreenToClient(left->ClientToScreen(Point(0, 0)));
    // Past the docked window, in the dock itself; in the window's client area and in its frame
    // below the grip; in the other dock.
    for (int x : {60, 61, 64, 65, 66, 69})
        EXPECT_EQ(ShownPixel(*top, Point(x, 5)), StripeAt(dockAt.X + x)) << "dock " << x;
    // The button's corner shows what lies behind it.
    for (int x : {0, 1, 2, 3, 4, 5})
        EXPECT_EQ(ShownPixel(*docked, Point(x, 1)), StripeAt(windowAt.X + x)) << "window " << x;
    // The frame's inner ring, inside its raised edge.
    const int below = docked->ClientHeight();
    EXPECT_EQ(ShownPixel(*docked, Point(3, below)), StripeAt(windowAt.X + 3)) << "frame";
    for (int x : {1, 2, 3})
        EXPECT_EQ(ShownPixel(*left, Point(x, 40)), StripeAt(leftAt.X + x)) << "left dock " << x;

    // Without BackgroundOnToolbars the window keeps its colour; an inactive background leaves the
    // dock its colour too.
    top->SetBackgroundOnToolbars(false);
    EXPECT_EQ(ShownPixel(*docked, Point(3, 1)), ColorToRGB(clBtnFace));
    EXPECT_EQ(ShownPixel(*docked, Point(3, below)), ColorToRGB(clBtnFace));
    EXPECT_EQ(ShownPixel(*top, Point(60, 5)), StripeAt(dockAt.X + 60));
    stripes->active = false;
    stripes->Changed();
    EXPECT_FALSE(top->HasBackground());
    EXPECT_EQ(ShownPixel(*top, Point(60, 5)), ColorToRGB(clBtnFace));

    // The desktop's colours reach the background through its docks; freeing it leaves none.
    top->Perform(CM_SYSCOLORCHANGE);
    EXPECT_EQ(stripes->sysColorChanges, 1);
    delete stripes;
    EXPECT_EQ(top->Background(), nullptr);
    EXPECT_EQ(left->Background(), nullptr);
}
