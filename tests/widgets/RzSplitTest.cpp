#include "widgets/RzSplit.h"

#include "platform/vcl/Forms.h"
#include "platform/vcl/SimulatedInput.h"

#include <gtest/gtest.h>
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

// The bar is 8 pixels wide; a top-aligned child of a panel at a side stops at the bar.
INSTANTIATE_TEST_SUITE_P(
    Widgets, SizePanelLayout,
    testing::Values(LayoutCase{"Bottom", alBottom, alClient, Rect(0, 200, 400, 300), Rect(0, 8, 400, 100)},
                    LayoutCase{"Top", alTop, alClient, Rect(0, 0, 400, 100), Rect(0, 0, 400, 92)},
                    LayoutCase{"Left", alLeft, alClient, Rect(0, 0, 150, 300), Rect(0, 0, 142, 300)},
                    LayoutCase{"Right", alRight, alClient, Rect(250, 0, 400, 300), Rect(8, 0, 150, 300)},
                    LayoutCase{"LeftWithTopChild", alLeft, alTop, Rect(0, 0, 150, 300), Rect(0, 0, 142, 30)},
                    LayoutCase{"RightWithBottomChild", alRight, alBottom, Rect(250, 0, 400, 300),
                               Rect(8, 270, 150, 300)}),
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
// The moves are measured from the press, however the bar has moved in between. A drag stops at
// the bar's own width and at the parent's size less 20.
INSTANTIATE_TEST_SUITE_P(
    Widgets, SizePanelDrag,
    testing::Values(DragCase{"BottomUp", alBottom, {50, 203}, {{50, 180}, {50, 153}}, 150},
                    DragCase{"BottomDown", alBottom, {50, 203}, {{50, 230}, {50, 243}}, 60},
                    DragCase{"BottomPastTheParent", alBottom, {50, 203}, {{50, 100}, {50, -50}}, 280},
                    DragCase{"BottomPastItsBar", alBottom, {50, 203}, {{50, 260}, {50, 400}}, 8},
                    DragCase{"TopDown", alTop, {50, 95}, {{50, 120}, {50, 145}}, 150},
                    DragCase{"LeftRight", alLeft, {146, 50}, {{170, 50}, {196, 50}}, 200},
                    DragCase{"LeftPastTheParent", alLeft, {146, 50}, {{300, 50}, {1000, 50}}, 380},
                    DragCase{"RightLeft", alRight, {253, 50}, {{230, 50}, {203, 50}}, 200},
                    DragCase{"RightPastItsBar", alRight, {253, 50}, {{300, 50}, {500, 50}}, 8}),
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
    EXPECT_EQ(panel->BoundsRect(), Rect(0, 292, 400, 300));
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
    EXPECT_EQ(panel->Height(), 8);
    panel->RestoreHotSpot();
    EXPECT_EQ(panel->BoundsRect(), Rect(0, 226, 400, 300));
    EXPECT_EQ(content->BoundsRect(), Rect(0, 8, 400, 74));
}

TEST_F(SizePanel, DraggingAClosedPanelOpensIt)
{
    panel->SetAlign(alTop);
    panel->CloseHotSpot();
    // The bar is the whole panel now: y 0..7.
    Drag({50, 4}, {{50, 54}});
    EXPECT_FALSE(panel->HotSpotClosed());
    EXPECT_EQ(panel->Height(), 58);
}
