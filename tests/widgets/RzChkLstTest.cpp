#include "widgets/RzChkLst.h"

#include "platform/vcl/SimulatedInput.h"

#include <gtest/gtest.h>

// Rows are 15 pixels: a click at y 20 is on the second item, and a click toggles its mark.
TEST(CheckList, KeepsItemsWithTheirMarksAndAClickTogglesTheItemUnderIt)
{
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    TRzCheckList list(&form);
    list.SetParent(&form);
    list.SetBounds(0, 0, 200, 100);
    list.Add("Guitar", true);
    list.Add("Bass", false);
    list.Add("Drums", true);
    form.Show();
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Items(1), "Bass");
    EXPECT_EQ(list.Items(3), "");
    EXPECT_FALSE(list.Checked(3));

    SimulateClick(list, TPoint{8, 20});
    EXPECT_EQ((std::vector<bool>{list.Checked(0), list.Checked(1), list.Checked(2)}),
              (std::vector<bool>{true, true, true}));
    SimulateClick(list, TPoint{8, 37});
    EXPECT_FALSE(list.Checked(2));
    list.SetChecked(0, false);
    EXPECT_FALSE(list.Checked(0));

    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    list.Add("Piano", false);
    EXPECT_EQ(list.Items(0), "Piano");
}
