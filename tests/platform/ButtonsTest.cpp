/*
 * Checks speed buttons through the mouse input a user would give to a shown form. The group index
 * and AllowAllUp decide together how a click changes the down state, and a table runs three
 * settings of them through the same three clicks. Further cases set the state from code, put
 * several buttons in groups and release the mouse elsewhere. The last one paints a button with an
 * arrow into a bitmap and compares the pixels with rows of text.
 */
#include "platform/ui/Buttons.h"

#include "platform/ui/Forms.h"
#include "platform/ui/SimulatedInput.h"
#include "tests/support/PlaceControl.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// The expected states need one entry for each of the three clicks, and the last entry is also read
// as the final state, so the list must not be empty.
struct ToggleCase
{
    const char* name;
    int groupIndex;
    bool allowAllUp;
    // Down after each of three clicks of the user.
    std::vector<bool> downAfterClicks;
};

// The TEST_F cases share this fixture but have no parameter, so neither they nor SetUp may call
// GetParam.
class SpeedButtonToggle : public testing::TestWithParam<ToggleCase>
{
protected:
    void SetUp() override
    {
        form.SetBounds(0, 0, 200, 100);
        // Covers columns 10 to 32 and rows 10 to 31, so the clicks at (20, 20) land on it.
        button = PlaceControl<TSpeedButton>(form, 10, 10, 23, 22);
        form.Show();
    }

    TForm form{nullptr};
    TSpeedButton* button = nullptr;
};
} // namespace

TEST_P(SpeedButtonToggle, AClickTogglesAsTheGroupAllowsThenFiresOnClick)
{
    const ToggleCase& c = GetParam();
    button->SetGroupIndex(c.groupIndex);
    button->SetAllowAllUp(c.allowAllUp);
    std::vector<bool> seenInOnClick;
    button->OnClick = [&](TObject*) { seenInOnClick.push_back(button->Down()); };
    for (int i = 0; i < 3; ++i)
        SimulateClick(form, Point(20, 20));
    // The lengths are compared too, so OnClick must fire on every click, even when a grouped
    // button that is already down stays down. The states were read inside the handler, which shows
    // that the toggle comes first.
    EXPECT_EQ(seenInOnClick, c.downAfterClicks);
    EXPECT_EQ(button->Down(), c.downAfterClicks.back());
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, SpeedButtonToggle,
    testing::Values(ToggleCase{"NoGroupStaysUp", 0, true, {false, false, false}},
                    ToggleCase{"GroupStaysDown", 1, false, {true, true, true}},
                    ToggleCase{"GroupAllowingAllUpToggles", 1, true, {true, false, true}}),
    [](const testing::TestParamInfo<ToggleCase>& info) { return std::string(info.param.name); });

TEST_F(SpeedButtonToggle, SetDownFiresNothingAndNeedsAGroup)
{
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    // The button is in no group yet, so this has no effect.
    button->SetDown(true);
    EXPECT_FALSE(button->Down());
    button->SetGroupIndex(1);
    button->SetDown(true);
    EXPECT_TRUE(button->Down());
    button->SetDown(false); // without AllowAllUp a down button stays down
    EXPECT_TRUE(button->Down());
    button->SetAllowAllUp(true);
    button->SetDown(false);
    EXPECT_FALSE(button->Down());
    EXPECT_EQ(clicks, 0);
}

TEST_F(SpeedButtonToggle, ADownButtonRaisesTheOthersOfItsGroup)
{
    auto* other = PlaceControl<TSpeedButton>(form, 40, 10, 23, 22);
    auto* elsewhere = PlaceControl<TSpeedButton>(form, 70, 10, 23, 22);
    for (TSpeedButton* each : {button, other})
        each->SetGroupIndex(3);
    // Held down in another group, to show that a click in group 3 leaves it alone.
    elsewhere->SetGroupIndex(4);
    elsewhere->SetDown(true);
    button->SetDown(true);
    // Column 50 lies in the second button, which spans 40 to 62.
    SimulateClick(form, Point(50, 20));
    EXPECT_TRUE(other->Down());
    EXPECT_FALSE(button->Down());
    EXPECT_TRUE(elsewhere->Down());
}

TEST_F(SpeedButtonToggle, APressReleasedOutsideIsNoClick)
{
    button->SetGroupIndex(1);
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    SimulateMouse(form, maDown, mbLeft, 0, Point(20, 20));
    // Still inside the form but outside the button. In its group a full click would have put the
    // button down, so both checks below would notice one.
    SimulateMouse(form, maUp, mbLeft, ssLeft, Point(150, 80));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->Down());
}

// The ink of a spin button 15 x 10: a triangle four rows high, one pixel at its tip and seven at its
// base, centred on column 7 and on rows 3 to 6.
TEST(SpeedButtonArrow, AnArrowIsDrawnInPlaceOfTheCaption)
{
    const struct
    {
        TButtonArrow arrow;
        std::vector<std::string> rows;
    } cases[] = {
        {baUp, {".......#.......", "......###......", ".....#####.....", "....#######...."}},
        {baDown, {"....#######....", ".....#####.....", "......###......", ".......#......."}},
    };
    for (const auto& c : cases) {
        TForm form(nullptr);
        form.SetBounds(0, 0, 40, 30);
        TSpeedButton* button = PlaceControl<TSpeedButton>(form, 0, 0, 15, 10);
        // Any ink from this caption would break the exact match with the arrow's rows.
        button->SetCaption("+");
        button->SetArrow(c.arrow);
        TBitmap picture;
        form.PaintTo(picture);
        // A point of the form outside the button gives the background. Whatever differs from it
        // counts as ink, so a frame or a face of another colour would fail the comparison as well.
        const TColor ground = picture.Canvas().Pixels(30, 20);
        std::vector<std::string> rows;
        for (int y = 0; y < 10; ++y) {
            std::string row;
            for (int x = 0; x < 15; ++x)
                row += picture.Canvas().Pixels(x, y) == ground ? '.' : '#';
            rows.push_back(row);
        }
        const std::string blank(15, '.');
        const std::vector<std::string> expected = {blank,     blank,     blank, c.rows[0], c.rows[1],
                                                   c.rows[2], c.rows[3], blank, blank,     blank};
        EXPECT_EQ(rows, expected) << "arrow " << c.arrow;
    }
}
