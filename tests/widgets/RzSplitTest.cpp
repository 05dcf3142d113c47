#include "widgets/RzSplit.h"

#include "platform/ui/Forms.h"
#include "platform/ui/SimulatedInput.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
// A 400 x 300 window with one size panel, 100 high or 150 wide, filled by one child.
class SizePanel : public testing::Test
{
protected:
    void SetUp() override
    {
        form.SetBounds(0, 0, 400, 300);
        panel = new TRzSizePanel(&form);
        // Each case aligns it to its own side.
        panel->SetAlign(alNone);
        panel->SetBounds(0, 0, 150, 100);
        panel->SetSizeBarWidth(8);
        panel->SetParent(&form);
        content = new TPanel(panel);
        content->SetParent(panel);
        content->SetAlign(alClient);
        form.Show();
    }

    void Drag(TPoint from, const std::vector<TPoint>& moves, TMouseButton button = mbLeft)
    {
        const TShiftState held = button == mbLeft ? ssLeft : ssRight;
        SimulateMouse(form, maDown, button, 0, from);
        for (TPoint to : moves)
            SimulateMouse(form, maMove, button, held, to);
        SimulateMouse(form, maUp, button, held, moves.back());
    }

    TForm form{nullptr};
    TRzSizePanel* panel = nullptr;
    TPanel* content = nullptr;
};

struct LayoutCase
{
    const char* name;
    TAlign side;
    TAlign childAlign;
    TRect panelBounds;
    TRect childBounds;
};

class SizePanelLayout : public SizePanel, public testing::WithParamInterface<LayoutCase>
{
};
} // namespace

TEST_P(SizePanelLayout, TheChildrenShareTheAreaBesideTheBar)
{
    const LayoutCase& c = GetParam();
    content->SetAlign(alNone);
    content->SetHeight(30);
    content->SetWidth(40);
    content->SetAlign(c.childAlign);
    panel->SetAlign(c.side);
    EXPECT_EQ(panel->BoundsRect(), c.panelBounds);
    EXPECT_EQ(content->BoundsRect(), c.childBounds);
}

// The bar is 8 pixels wide and the children keep one more pixel clear of it; a top-aligned child of
// a panel at a side stops there.
INSTANTIATE_TEST_SUITE_P(
    Widgets, SizePanelLayout,
    testing::Values(LayoutCase{"Bottom", alBottom, alClient, Rect(0, 200, 400, 300), Rect(0, 9, 400, 100)},
                    LayoutCase{"Top", alTop, alClient, Rect(0, 0, 400, 100), Rect(0, 0, 400, 91)},
                    LayoutCase{"Left", alLeft, alClient, Rect(0, 0, 150, 300), Rect(0, 0, 141, 300)},
                    LayoutCase{"Right", alRight, alClient, Rect(250, 0, 400, 300), Rect(9, 0, 150, 300)},
                    LayoutCase{"LeftWithTopChild", alLeft, alTop, Rect(0, 0, 150, 300), Rect(0, 0, 141, 30)},
                    LayoutCase{"RightWithBottomChild", alRight, alBottom, Rect(250, 0, 400, 300),
                               Rect(9, 270, 150, 300)}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

namespace {
struct DragCase
{
    const char* name;
    TAlign side;
    TPoint from;
    std::vector<TPoint> moves;
    int extent;
};

class SizePanelDrag : public SizePanel, public testing::WithParamInterface<DragCase>
{
};
} // namespace

TEST_P(SizePanelDrag, DraggingTheBarResizesWithinTheParent)
{
    const DragCase& c = GetParam();
    panel->SetAlign(c.side);
    int resizes = 0;
    panel->OnResize = [&](TObject*) { ++resizes; };
    Drag(c.from, c.moves);
    const bool tall = c.side == alTop || c.side == alBottom;
    EXPECT_EQ(tall ? panel->Height() : panel->Width(), c.extent);
    EXPECT_GT(resizes, 0);
    // Released: moving on changes nothing.
    SimulateMouse(form, maMove, mbLeft, 0, Point(5, 5));
    EXPECT_EQ(tall ? panel->Height() : panel->Width(), c.extent);
}

// Bars: bottom panel y 200..207, top panel y 92..99, left panel x 142..149, right panel x 250..257.
// The moves are measured from the press. A drag stops at the bar and the pixel beside it (9), and at
// the parent's edge.
INSTANTIATE_TEST_SUITE_P(
    Widgets, SizePanelDrag,
    testing::Values(DragCase{"BottomUp", alBottom, {50, 203}, {{50, 180}, {50, 153}}, 150},
                    DragCase{"BottomDown", alBottom, {50, 203}, {{50, 230}, {50, 243}}, 60},
                    DragCase{"BottomPastTheParent", alBottom, {50, 203}, {{50, 100}, {50, -50}}, 300},
                    DragCase{"BottomPastItsBar", alBottom, {50, 203}, {{50, 260}, {50, 400}}, 9},
                    DragCase{"TopDown", alTop, {50, 95}, {{50, 120}, {50, 145}}, 150},
                    DragCase{"LeftRight", alLeft, {146, 50}, {{170, 50}, {196, 50}}, 200},
                    DragCase{"LeftPastTheParent", alLeft, {146, 50}, {{300, 50}, {1000, 50}}, 400},
                    DragCase{"RightLeft", alRight, {253, 50}, {{230, 50}, {203, 50}}, 200},
                    DragCase{"RightPastItsBar", alRight, {253, 50}, {{300, 50}, {500, 50}}, 9}),
    [](const testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

TEST_F(SizePanel, OnlyTheLeftButtonOnTheBarDrags)
{
    panel->SetAlign(alBottom);
    Drag({50, 203}, {{50, 153}}, mbRight);
    EXPECT_EQ(panel->Height(), 100);
    // On the child, beside the bar.
    Drag({50, 250}, {{50, 200}});
    EXPECT_EQ(panel->Height(), 100);
}

TEST_F(SizePanel, ADoubleClickOnTheBarAloneFiresOnDblClick)
{
    panel->SetAlign(alBottom);
    int panelClicks = 0;
    int contentClicks = 0;
    panel->OnDblClick = [&](TObject* sender) {
        EXPECT_EQ(sender, panel);
        ++panelClicks;
    };
    content->OnDblClick = [&](TObject*) { ++contentClicks; };
    for (TPoint at : {Point(50, 204), Point(50, 250)}) {
        SimulateClick(form, at);
        SimulateMouse(form, maDblClick, mbLeft, 0, at);
        SimulateMouse(form, maUp, mbLeft, ssLeft, at);
    }
    EXPECT_EQ(panelClicks, 1);
    EXPECT_EQ(contentClicks, 1);
}

TEST_F(SizePanel, TheHotSpotCollapsesToTheBarAndRestoresTheLastSizeSet)
{
    panel->SetAlign(alBottom);
    panel->CloseHotSpot();
    EXPECT_TRUE(panel->HotSpotClosed());
    // The bar and one pixel: 8 + 1.
    EXPECT_EQ(panel->BoundsRect(), Rect(0, 291, 400, 300));
    EXPECT_EQ(content->Height(), 0);
    panel->CloseHotSpot(); // closing twice keeps the first size
    panel->RestoreHotSpot();
    EXPECT_FALSE(panel->HotSpotClosed());
    EXPECT_EQ(panel->BoundsRect(), Rect(0, 200, 400, 300));

    // Restore, set the height, close: it stays closed and opens at the new height.
    panel->CloseHotSpot();
    panel->RestoreHotSpot();
    panel->SetHeight(74);
    panel->CloseHotSpot();
    EXPECT_TRUE(panel->HotSpotClosed());
    EXPECT_EQ(panel->Height(), 9);
    panel->RestoreHotSpot();
    EXPECT_EQ(panel->BoundsRect(), Rect(0, 226, 400, 300));
    EXPECT_EQ(content->BoundsRect(), Rect(0, 9, 400, 74));
}

TEST_F(SizePanel, DraggingAClosedPanelOpensIt)
{
    panel->SetAlign(alTop);
    panel->CloseHotSpot();
    // 9 high, the bar at y 1..8.
    Drag({50, 4}, {{50, 54}});
    EXPECT_FALSE(panel->HotSpotClosed());
    EXPECT_EQ(panel->Height(), 59);
}

TEST_F(SizePanel, FittingACollapsedPanelLeavesItCollapsedWithTheNewSizeToRestore)
{
    panel->SetAlign(alBottom);
    panel->SetHotSpotVisible(true);
    panel->CloseHotSpot();
    // As the track panel is fitted to four tracks: 4 x 20 + 54.
    panel->RestoreHotSpot();
    panel->SetHeight(134);
    panel->CloseHotSpot();
    EXPECT_EQ(panel->Height(), 9);
    EXPECT_EQ(panel->HotSpotPosition(), 134);
    // Nothing to do: already closed, then already open.
    panel->CloseHotSpot();
    EXPECT_EQ(panel->HotSpotPosition(), 134);
    int hotSpotClicks = 0;
    panel->OnHotSpotClick = [&](TObject*) { ++hotSpotClicks; };
    // The 400-pixel bar's hot spot: 160 pixels about x = 200, on the bar at y 291..298.
    Drag({200, 295}, {{200, 295}});
    EXPECT_FALSE(panel->HotSpotClosed());
    EXPECT_EQ(panel->BoundsRect(), Rect(0, 166, 400, 300));
    EXPECT_EQ(hotSpotClicks, 1);
    panel->RestoreHotSpot();
    EXPECT_EQ(panel->Height(), 134);
}

TEST_F(SizePanel, APressOnTheHotSpotThatDragsResizesWithoutToggling)
{
    panel->SetAlign(alBottom);
    panel->SetHotSpotVisible(true);
    panel->CloseHotSpot();
    // Up by 100 and back down onto the hot spot, 2 below the press: the drag grows the panel
    // (clearing the collapse) and then shrinks it to its least, 9; the release on the hot spot is
    // no click.
    Drag({200, 295}, {{200, 195}, {200, 297}});
    EXPECT_FALSE(panel->HotSpotClosed());
    EXPECT_EQ(panel->Height(), 9);

    panel->CloseHotSpot();
    Drag({200, 295}, {{200, 195}});
    EXPECT_FALSE(panel->HotSpotClosed());
    EXPECT_EQ(panel->Height(), 109);
}

TEST_F(SizePanel, TheMarginKeepsTheBarAway)
{
    panel->SetAlign(alLeft);
    panel->SetWidth(300);
    panel->SetMarginMin(200);
    // The bar at x 292..299; dragged to the left edge it stops at 200 + 8 + 1.
    Drag({295, 50}, {{0, 50}});
    EXPECT_EQ(panel->Width(), 209);
    panel->SetMarginMin(-5);
    EXPECT_EQ(panel->MarginMin(), 0);
    // A margin past the parent's room is cut to it: 400 pixels to the form's right edge.
    panel->SetMarginMin(1000);
    EXPECT_EQ(panel->MarginMin(), 400);
}

TEST_F(SizePanel, ADragLaysTheWindowOutOnceAtTheRelease)
{
    panel->SetAlign(alBottom);
    int resizes = 0;
    panel->OnResize = [&](TObject*) { ++resizes; };
    const TShiftState held = ssLeft;
    SimulateMouse(form, maDown, mbLeft, 0, Point(50, 203));
    for (int y : {190, 170, 150}) {
        SimulateMouse(form, maMove, mbLeft, held, Point(50, y));
        EXPECT_EQ(panel->Height(), 100) << y;
    }
    SimulateMouse(form, maUp, mbLeft, held, Point(50, 150));
    EXPECT_EQ(panel->Height(), 153);
    EXPECT_EQ(resizes, 1);
}

TEST(SizePanelHotSpot, ShowingItWidensTheBarAndHidingItForgetsTheCollapse)
{
    TRzSizePanel panel(nullptr);
    EXPECT_EQ(panel.SizeBarWidth(), 4);
    panel.SetHotSpotVisible(true);
    EXPECT_EQ(panel.SizeBarWidth(), 7);
    panel.SetBounds(0, 0, 150, 158);
    panel.CloseHotSpot();
    EXPECT_EQ(panel.Width(), 8);
    panel.SetHotSpotVisible(false);
    EXPECT_FALSE(panel.HotSpotClosed());
    EXPECT_EQ(panel.Width(), 8);
}

TEST(SizePanelHotSpot, TakesItsShareOfTheBarAboutItsMiddle)
{
    TRzSizePanel panel(nullptr);
    panel.SetAlign(alLeft);
    panel.SetSizeBarWidth(8);
    panel.SetBounds(0, 0, 150, 158);
    // 40 % of 158 is 63.2, rounded 63, halved 31: 62 pixels about y = 79.
    EXPECT_EQ(panel.GetSizeBarRect(), Rect(142, 0, 150, 158));
    EXPECT_EQ(panel.HotSpotRect(), Rect(142, 48, 150, 110));
}

TEST(SizePanelHotSpot, APanelWithoutAParentHasNoFreeArea)
{
    TRzSizePanel panel(nullptr);
    try {
        panel.GetParentFreeRect();
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "No parent specified");
    }
}

namespace {
class PaintedSizePanel : public TRzSizePanel
{
public:
    using TRzSizePanel::Paint;
    using TRzSizePanel::TRzSizePanel;
};
} // namespace

TEST(SizePanelHotSpot, IsDrawnOnTheBarAtTheInnerEdge)
{
    PaintedSizePanel panel(nullptr);
    panel.SetAlign(alLeft);
    panel.SetSizeBarWidth(7);
    panel.SetHotSpotVisible(true);
    panel.SetBounds(0, 0, 150, 115);
    panel.Paint();
    // 40 % of 115 is 46, halved 23, about y = 57: x 143..149, y 34..79, framed in the shadow colour
    // with a light inner line on the left and top.
    EXPECT_EQ(panel.HotSpotRect(), Rect(143, 34, 150, 80));
    const TColor shadow = ColorToRGB(clBtnShadow);
    EXPECT_EQ(panel.Canvas().Pixels(143, 50), shadow);
    EXPECT_EQ(panel.Canvas().Pixels(149, 50), shadow);
    EXPECT_EQ(panel.Canvas().Pixels(146, 34), shadow);
    EXPECT_EQ(panel.Canvas().Pixels(144, 50), ColorToRGB(clBtnHighlight));
    // Above it, the bar in the panel's colour.
    EXPECT_EQ(panel.Canvas().Pixels(146, 10), ColorToRGB(clBtnFace));
}

TEST_F(SizePanel, TheBarShowsItsOwnSizingCursorsWithAButtonOverTheHotSpot)
{
    // Across the middle of the cursor (row 15 across a vertical bar, column 15 across a
    // horizontal one): an arrow, the bar's two lines and their gap, the other arrow.
    const std::string across = ".##############.##############..";
    struct Case
    {
        TAlign align;
        TPoint onBar, onHotSpot;
    };
    // A left panel's bar is x 142..149, its hot spot 40 % of 300 about y = 150; a bottom panel's
    // bar is y 200..207, its hot spot 40 % of 400 about x = 200.
    for (const Case& c :
         {Case{alLeft, Point(146, 20), Point(146, 150)}, Case{alBottom, Point(20, 203), Point(200, 203)}}) {
        panel->SetAlign(alNone);
        panel->SetBounds(0, 0, 150, 100);
        panel->SetAlign(c.align);
        panel->SetHotSpotVisible(true);
        const bool vertical = c.align == alLeft;
        SimulateMouse(form, maMove, mbLeft, 0, c.onBar);
        const TShownCursor bar = ShownCursor(*panel);
        ASSERT_EQ(bar.Picture.size(), 32u) << c.align;
        EXPECT_EQ(bar.HotSpot, Point(15, 15));
        std::string middle;
        for (int i = 0; i < 32; ++i)
            middle += vertical ? bar.Picture[15][i] : bar.Picture[i][15];
        EXPECT_EQ(middle, across) << c.align;
        // Below the bar's middle (beside it, for a horizontal bar), nothing; the hot spot's
        // cursor has its round button there.
        const auto below = [vertical](const TShownCursor& cursor) {
            return vertical ? cursor.Picture[28][15] : cursor.Picture[15][28];
        };
        EXPECT_EQ(below(bar), '.') << c.align;
        SimulateMouse(form, maMove, mbLeft, 0, c.onHotSpot);
        EXPECT_EQ(below(ShownCursor(*panel)), '#') << c.align;
    }
}

TEST_F(SizePanel, ARealTimeDragResizesAtEachMoveWithTheLiveDragsExtraPixel)
{
    panel->SetAlign(alBottom);
    panel->SetRealTimeDrag(true);
    SimulateMouse(form, maDown, mbLeft, 0, Point(50, 203));
    // 23 pixels up: 100 + 23 and the extra pixel taken off, 122.
    SimulateMouse(form, maMove, mbLeft, ssLeft, Point(50, 180));
    EXPECT_EQ(panel->Height(), 122);
    // The panel has moved up under the pointer; the next 10 pixels still count from the press.
    SimulateMouse(form, maMove, mbLeft, ssLeft, Point(50, 170));
    EXPECT_EQ(panel->Height(), 132);
    SimulateMouse(form, maUp, mbLeft, ssLeft, Point(50, 170));
    EXPECT_EQ(panel->Height(), 132);
}

TEST(SizePanelHotSpot, GroovesAndBumpsWidenTheBarAndMeetInItsMiddle)
{
    // A 4-pixel bar becomes 6, x 144..149; the strips are x 144..146 and 147..149, each framed
    // dark then light for a groove, light then dark for a bump, with the face between.
    const TColor shadow = ColorToRGB(clBtnShadow);
    const TColor light = ColorToRGB(clBtnHighlight);
    const TColor face = ColorToRGB(clBtnFace);
    struct Case
    {
        TSplitterStyle style;
        std::vector<TColor> row; // x 144..149 at y = 50
    };
    for (const Case& c : {Case{ssGroove, {shadow, face, light, shadow, face, light}},
                          Case{ssBump, {light, face, shadow, light, face, shadow}}}) {
        PaintedSizePanel panel(nullptr);
        panel.SetAlign(alLeft);
        panel.SetBounds(0, 0, 150, 115);
        panel.SetSizeBarStyle(c.style);
        EXPECT_EQ(panel.SizeBarWidth(), 6);
        panel.Paint();
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(panel.Canvas().Pixels(144 + i, 50), c.row[static_cast<size_t>(i)])
                << c.style << " x " << 144 + i;
    }
}

namespace {
struct DockCase
{
    const char* name;
    TAlign side;
    // Where the docked panel stands, its caption bar left out.
    TRect docked;
    // The middle of its close button's cross; a point of the size bar; one of the caption bar.
    TPoint close;
    TPoint onBar;
    TPoint onCaption;
};

class SizePanelDocking : public SizePanel, public testing::WithParamInterface<DockCase>
{
};
} // namespace

TEST_P(SizePanelDocking, DockedControlsStayClearOfTheBar)
{
    const DockCase& c = GetParam();
    delete content;
    panel->SetAlign(c.side);
    panel->SetDockSite(true);
    panel->SetUseDockManager(true);
    auto* docked = new TPanel(&form);
    docked->SetCaption("Mixer");
    docked->ManualDock(panel);
    EXPECT_EQ(docked->BoundsRect(), c.docked);
    EXPECT_EQ(ShownPixel(*panel, c.onBar), ColorToRGB(clBtnFace));
    EXPECT_EQ(ShownPixel(*panel, c.onCaption), ColorToRGB(clActiveCaption));
    EXPECT_EQ(ShownPixel(*panel, c.close), ColorToRGB(clBlack));

    SimulateMouse(*panel, maDown, mbLeft, 0, c.close);
    SimulateMouse(*panel, maUp, mbLeft, ssLeft, c.close);
    EXPECT_FALSE(docked->Visible());
}

INSTANTIATE_TEST_SUITE_P(
    Sides, SizePanelDocking,
    testing::Values(
        // 150 x 300: a dock site's bar is 9 wide; the docked panel's zone is what the bar leaves,
        // under a caption bar 13 high whose close button ends a pixel short of the zone's right.
        // Right: bar (0, 0, 9, 300), zone (9, 0, 150, 300), button (136, 1, 149, 12).
        DockCase{"Right", alRight, Rect(9, 13, 150, 300), Point(142, 6), Point(4, 6), Point(100, 6)},
        // Left: bar (141, 0, 150, 300), zone (0, 0, 141, 300), button (127, 1, 140, 12).
        DockCase{"Left", alLeft, Rect(0, 13, 141, 300), Point(133, 6), Point(145, 6), Point(100, 6)}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {
struct UserSizeCase
{
    const char* name;
    std::function<void(TForm&, TRzSizePanel&)> act;
    bool sizedByUser;
};

class SizePanelUserSize : public SizePanel, public testing::WithParamInterface<UserSizeCase>
{
};
} // namespace

// Only a change the user makes counts as the user's size; the bottom panel's bar is at y 200..207,
// its hot spot in the middle of it.
TEST_P(SizePanelUserSize, CountsOnlyTheUsersChanges)
{
    const UserSizeCase& c = GetParam();
    panel->SetAlign(alBottom);
    panel->SetHotSpotVisible(true);
    c.act(form, *panel);
    EXPECT_EQ(panel->SizedByUser(), c.sizedByUser);
}

INSTANTIATE_TEST_SUITE_P(
    Widgets, SizePanelUserSize,
    testing::Values(UserSizeCase{"NothingDone", [](TForm&, TRzSizePanel&) {}, false},
                    UserSizeCase{"SizedByTheProgram",
                                 [](TForm&, TRzSizePanel& panel) { panel.SetHeight(60); }, false},
                    UserSizeCase{"CollapsedByTheProgram",
                                 [](TForm&, TRzSizePanel& panel) {
                                     panel.CloseHotSpot();
                                     panel.RestoreHotSpot();
                                 },
                                 false},
                    UserSizeCase{"BarPressedAndReleasedInPlace",
                                 [](TForm& form, TRzSizePanel&) {
                                     SimulateMouse(form, maDown, mbLeft, 0, Point(50, 203));
                                     SimulateMouse(form, maUp, mbLeft, ssLeft, Point(50, 203));
                                 },
                                 false},
                    UserSizeCase{"BarDragged",
                                 [](TForm& form, TRzSizePanel&) {
                                     SimulateMouse(form, maDown, mbLeft, 0, Point(50, 203));
                                     SimulateMouse(form, maMove, mbLeft, ssLeft, Point(50, 180));
                                     SimulateMouse(form, maUp, mbLeft, ssLeft, Point(50, 180));
                                 },
                                 true},
                    UserSizeCase{"HotSpotClicked",
                                 [](TForm& form, TRzSizePanel&) {
                                     SimulateMouse(form, maDown, mbLeft, 0, Point(200, 203));
                                     SimulateMouse(form, maUp, mbLeft, ssLeft, Point(200, 203));
                                 },
                                 true},
                    UserSizeCase{"DoubleClickThatResizes",
                                 [](TForm&, TRzSizePanel& panel) {
                                     panel.OnDblClick = [&panel](TObject*) { panel.SetHeight(74); };
                                     panel.DblClick();
                                 },
                                 true},
                    UserSizeCase{"DoubleClickThatKeepsTheSize",
                                 [](TForm&, TRzSizePanel& panel) {
                                     panel.OnDblClick = [](TObject*) {};
                                     panel.DblClick();
                                 },
                                 false}),
    [](const testing::TestParamInfo<UserSizeCase>& info) { return std::string(info.param.name); });
