#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/SimulatedInput.h"
#include "tests/support/CaseName.h"
#include "tests/support/PlaceControl.h"

#include <gtest/gtest.h>

namespace {
// A 200 x 100 scroll box on a shown form, with a child placed at 10, 20 of the content.
class ScrollBoxTest : public testing::Test
{
protected:
    ScrollBoxTest()
    {
        form.SetBounds(0, 0, 400, 300);
        box = PlaceControl<TScrollBox>(form, 0, 0, 200, 100);
        child = PlaceControl<TPanel>(*box, 10, 20, 30, 30);
        form.Show();
    }

    TForm form{nullptr};
    TScrollBox* box = nullptr;
    TPanel* child = nullptr;
};

struct BarCase
{
    int horzRange;
    int vertRange;
    int clientWidth;
    int clientHeight;
};

class ScrollBoxBars : public ScrollBoxTest, public testing::WithParamInterface<BarCase>
{
};
} // namespace

// A bar takes its 17 pixels only while the range does not fit, and the room it takes may make
// the other range no longer fit.
TEST_P(ScrollBoxBars, TakeRoomOnlyWhileTheRangeDoesNotFit)
{
    box->HorzScrollBar().SetRange(GetParam().horzRange);
    box->VertScrollBar().SetRange(GetParam().vertRange);
    EXPECT_EQ(box->ClientWidth(), GetParam().clientWidth);
    EXPECT_EQ(box->ClientHeight(), GetParam().clientHeight);
}

INSTANTIATE_TEST_SUITE_P(ScrollBox, ScrollBoxBars,
                         testing::Values(BarCase{0, 0, 200, 100}, BarCase{200, 100, 200, 100},
                                         BarCase{201, 0, 200, 83}, BarCase{0, 101, 183, 100},
                                         BarCase{190, 101, 183, 83}, BarCase{201, 90, 183, 83},
                                         BarCase{190, 90, 200, 100}),
                         [](const testing::TestParamInfo<BarCase>& info) {
                             return CaseName("Horz", info.param.horzRange, "Vert", info.param.vertRange);
                         });

TEST_F(ScrollBoxTest, PositionsStayInRangeAndMoveTheChildrenBack)
{
    box->HorzScrollBar().SetRange(500);
    box->VertScrollBar().SetRange(50);
    // 500 across a client area 200 wide: up to 300; the vertical range fits in 83.
    box->HorzScrollBar().SetPosition(-5);
    EXPECT_EQ(box->HorzScrollBar().Position(), 0);
    box->HorzScrollBar().SetPosition(30);
    EXPECT_EQ(child->Left(), -20);
    box->HorzScrollBar().SetPosition(1000);
    EXPECT_EQ(box->HorzScrollBar().Position(), 300);
    EXPECT_EQ(child->Left(), -290);
    box->VertScrollBar().SetPosition(10);
    EXPECT_EQ(box->VertScrollBar().Position(), 0);
    EXPECT_EQ(child->Top(), 20);

    // Wider, the box lets the content scroll only 500 - 450 = 50, and the child follows.
    box->SetWidth(450);
    EXPECT_EQ(box->HorzScrollBar().Position(), 50);
    EXPECT_EQ(child->Left(), -40);
    // A smaller range brings the position back with it.
    box->HorzScrollBar().SetRange(460);
    EXPECT_EQ(box->HorzScrollBar().Position(), 10);
    EXPECT_EQ(child->Left(), 0);
}

TEST_F(ScrollBoxTest, TheWheelScrollsTheChildrenAsTheProgramDoes)
{
    box->VertScrollBar().SetRange(1000);
    // Over the box itself, beside the child: one notch towards the user scrolls down.
    SimulateWheel(form, -120, Point(100, 80));
    const int scrolled = box->VertScrollBar().Position();
    EXPECT_GT(scrolled, 0);
    EXPECT_EQ(child->Top(), 20 - scrolled);
}

TEST_F(ScrollBoxTest, ResizesAreToldOnceTheBarsFitTheNewSize)
{
    box->SetAlign(alClient);
    box->HorzScrollBar().SetRange(350);
    box->VertScrollBar().SetRange(250);
    std::vector<std::pair<int, int>> told;
    box->OnResize = [&](TObject* sender) {
        EXPECT_EQ(sender, box);
        told.emplace_back(box->ClientWidth(), box->ClientHeight());
    };
    form.SetBounds(0, 0, 360, 260);
    form.SetBounds(0, 0, 300, 260);
    // 360 x 260 holds both ranges; at 300 the horizontal bar shows, and with it 243 rows leave
    // the vertical range too tall.
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{360, 260}, {283, 243}}));
}
