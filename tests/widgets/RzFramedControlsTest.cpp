// A frame controller reaches the kit's own framed controls: its settings go into each linked one
// that takes them, and the link goes when either side does.

#include "platform/ui/Forms.h"
#include "platform/ui/SimulatedInput.h"
#include "tests/support/PlaceControl.h"
#include "widgets/RzChkLst.h"
#include "widgets/RzCmboBx.h"
#include "widgets/RzCommon.h"
#include "widgets/RzFilSys.h"
#include "widgets/RzLstBox.h"
#include "widgets/RzPanel.h"
#include "widgets/RzTreeVw.h"

#include <gtest/gtest.h>
#include <type_traits>

namespace {

template <class T> class FramedControlTest : public testing::Test
{
protected:
    TForm form{nullptr};
    T* control = PlaceControl<T>(form, 10, 10, 150, 100);
};

using FramedKinds = testing::Types<TRzListBox, TRzCheckList, TRzCustomTreeView, TRzDirectoryTree,
                                   TRzFileListBox, TRzColorComboBox, TRzLineComboBox>;
TYPED_TEST_SUITE(FramedControlTest, FramedKinds);

} // namespace

TYPED_TEST(FramedControlTest, TakesTheControllersSettingsOnLinkingAndEachChangeWhileItUsesThem)
{
    auto* controller = new TRzFrameController(&this->form);
    controller->SetFrameStyle(fsRaised);
    controller->SetFrameColor(clRed);
    controller->SetFrameVisible(true);
    TypeParam* control = this->control;
    ASSERT_TRUE(control->UseFrameController());
    control->SetFrameController(controller);
    EXPECT_EQ(control->FrameController(), controller);
    EXPECT_EQ(controller->LinkCount(), 1);
    EXPECT_TRUE(control->FrameVisible());
    EXPECT_EQ(control->FrameStyle(), fsRaised);
    EXPECT_EQ(control->FrameColor(), clRed);

    controller->SetFrameSides(SideBit(sdLeft) | SideBit(sdBottom));
    EXPECT_EQ(control->FrameSides(), SideBit(sdLeft) | SideBit(sdBottom));
    controller->SetFrameFlatStyle(fsGroove);
    EXPECT_EQ(control->FrameFlatStyle(), fsGroove);
    // Flat: the frame shows the flat style while the control has neither the focus nor the mouse.
    controller->SetFrameFlat(true);
    EXPECT_TRUE(control->FrameFlat());

    control->SetUseFrameController(false);
    controller->SetFrameFocusStyle(fsBump);
    EXPECT_EQ(control->FrameFocusStyle(), fsLowered);
    control->SetUseFrameController(true);
    controller->SetFrameColor(clBlue);
    EXPECT_EQ(control->FrameColor(), clBlue);
}

TYPED_TEST(FramedControlTest, TheControllersColourGoesIntoTheControl)
{
    auto* controller = new TRzFrameController(&this->form);
    this->control->SetFrameController(controller);
    controller->SetColor(clYellow);
    EXPECT_EQ(this->control->Color(), clYellow);
}

// ParentColor: the control takes the colour of what it stands on, a panel's own colour or a form's
// face colour, until a colour of its own is written into it.
TYPED_TEST(FramedControlTest, WithParentColorTheControlTakesItsParentsColour)
{
    TypeParam* control = this->control;
    // Only the line combo box starts with its parent's colour.
    constexpr bool startsWithParents = std::is_same_v<TypeParam, TRzLineComboBox>;
    EXPECT_EQ(control->ParentColor(), startsWithParents);
    EXPECT_EQ(control->Color(), startsWithParents ? clBtnFace : clWindow);

    auto* controller = new TRzFrameController(&this->form);
    controller->SetParentColor(true);
    control->SetFrameController(controller);
    EXPECT_TRUE(control->ParentColor());
    EXPECT_EQ(control->Color(), clBtnFace);

    // Put on a panel of another colour, it takes the panel's.
    auto* panel = PlaceControl<TRzPanel>(this->form, 0, 0, 300, 200);
    panel->SetColor(clTeal);
    control->SetParent(panel);
    EXPECT_EQ(control->Color(), clTeal);

    // A colour written into the controller goes in as the control's own.
    controller->SetColor(clYellow);
    EXPECT_FALSE(controller->ParentColor());
    EXPECT_FALSE(control->ParentColor());
    EXPECT_EQ(control->Color(), clYellow);
    control->SetParent(&this->form);
    EXPECT_EQ(control->Color(), clYellow);

    // Turned on and off again: the parent's colour, then the controller's own again.
    controller->SetParentColor(true);
    EXPECT_EQ(control->Color(), clBtnFace);
    controller->SetParentColor(false);
    EXPECT_FALSE(control->ParentColor());
    EXPECT_EQ(control->Color(), clYellow);

    // A control that does not take the controller's settings keeps its own.
    control->SetUseFrameController(false);
    controller->SetParentColor(true);
    EXPECT_FALSE(control->ParentColor());
    EXPECT_EQ(control->Color(), clYellow);
}

// A panel that changes its colour once the control stands on it: a control with ParentColor takes
// the new colour, the rings of its frame with it; one with a colour of its own keeps it.
TYPED_TEST(FramedControlTest, APanelsLaterColourReachesTheControlsThatTakeTheirParentsColour)
{
    TypeParam* control = this->control;
    auto* panel = PlaceControl<TRzPanel>(this->form, 0, 0, 300, 200);
    panel->SetColor(clTeal);
    control->SetParent(panel);
    control->SetFrameVisible(true);
    control->SetFrameStyle(fsFlat);
    control->SetFrameSides(SideBit(sdLeft));
    control->SetParentColor(true);
    ASSERT_EQ(control->Color(), clTeal);

    panel->SetColor(clYellow);
    EXPECT_TRUE(control->ParentColor());
    EXPECT_EQ(control->Color(), clYellow);
    // The lists show it in the inner ring of their frame, on the top side that its flat line
    // leaves out, in the band round their entries; the combo boxes inside their own edge; the
    // trees below their nodes.
    constexpr bool combo = std::is_base_of_v<TRzCustomComboBox, TypeParam>;
    constexpr bool tree = std::is_base_of_v<TRzCustomTreeView, TypeParam>;
    const TPoint shows = combo ? Point(20, 1) : tree ? Point(140, 90) : Point(20, -1);
    EXPECT_EQ(ShownPixel(*control, shows), ColorToRGB(clYellow));

    control->SetColor(clRed);
    panel->SetColor(clAqua);
    EXPECT_FALSE(control->ParentColor());
    EXPECT_EQ(control->Color(), clRed);
}

TYPED_TEST(FramedControlTest, TheLinkGoesWithTheControllerAndWithTheControl)
{
    auto* controller = new TRzFrameController(&this->form);
    this->control->SetFrameController(controller);
    delete controller;
    EXPECT_EQ(this->control->FrameController(), nullptr);

    TRzFrameController kept(nullptr);
    this->control->SetFrameController(&kept);
    ASSERT_EQ(kept.LinkCount(), 1);
    // Another controller takes the control from the first.
    TRzFrameController other(nullptr);
    this->control->SetFrameController(&other);
    EXPECT_EQ(kept.LinkCount(), 0);
    EXPECT_EQ(other.LinkCount(), 1);
    delete this->control;
    EXPECT_EQ(other.LinkCount(), 0);
}
