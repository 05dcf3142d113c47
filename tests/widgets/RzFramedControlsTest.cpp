// A frame controller reaches the kit's own framed controls: its settings go into each linked one
// that takes them, and the link goes when either side does.

#include "platform/vcl/Forms.h"
#include "platform/vcl/SimulatedInput.h"
#include "tests/support/PlaceControl.h"
#include "widgets/RzChkLst.h"
#include "widgets/RzCmboBx.h"
#include "widgets/RzCommon.h"
#include "widgets/RzFilSys.h"
#include "widgets/RzLstBox.h"
#include "widgets/RzTreeVw.h"

#include <gtest/gtest.h>

namespace {

template <class T> class FramedControl : public testing::Test
{
protected:
    TForm form{nullptr};
    T* control = PlaceControl<T>(form, 10, 10, 150, 100);
};

using FramedKinds = testing::Types<TRzListBox, TRzCheckList, TRzCustomTreeView, TRzDirectoryTree,
                                   TRzFileListBox, TRzColorComboBox, TRzLineComboBox>;
TYPED_TEST_SUITE(FramedControl, FramedKinds);

// Whether a kind shows the controller's colour behind its entries. The tree views have no colour of
// their own: they keep the window's.
template <class T> constexpr bool TakesTheControllersColour = true;
template <> constexpr bool TakesTheControllersColour<TRzCustomTreeView> = false;
template <> constexpr bool TakesTheControllersColour<TRzDirectoryTree> = false;

} // namespace

TYPED_TEST(FramedControl, TakesTheControllersSettingsOnLinkingAndEachChangeWhileItUsesThem)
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

TYPED_TEST(FramedControl, TheControllersColourGoesIntoAControlThatHasOne)
{
    auto* controller = new TRzFrameController(&this->form);
    this->control->SetFrameController(controller);
    controller->SetColor(clYellow);
    if constexpr (TakesTheControllersColour<TypeParam>) {
        EXPECT_EQ(this->control->Color(), clYellow);
    } else {
        // Beside the entries, clear of the scroll bar: the window's colour, not the controller's.
        const TColor shown = ShownPixel(
            *this->control, Point(this->control->ClientWidth() - 24, this->control->ClientHeight() / 2));
        EXPECT_EQ(shown, ColorToRGB(clWindow));
    }
}

TYPED_TEST(FramedControl, TheLinkGoesWithTheControllerAndWithTheControl)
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
