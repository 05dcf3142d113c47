#include "toolbars/TB2Item.h"

#include <gtest/gtest.h>
#include <vector>

TEST(ToolbarItem, AnUnboundItemKeepsItsOwnStateABoundOneSharesItsAction)
{
    TComponent owner(nullptr);
    auto* action = new TAction(&owner);
    action->SetCaption("-3-");
    action->SetImageIndex(8);
    auto* item = new TTBCustomItem(&owner);
    item->SetCaption("Beat Duration");
    item->SetImageIndex(2);
    item->SetEnabled(false);
    EXPECT_EQ(item->Caption(), "Beat Duration");
    EXPECT_EQ(item->ImageIndex(), 2);

    item->SetAction(action);
    EXPECT_EQ(item->Caption(), "-3-");
    EXPECT_EQ(item->ImageIndex(), 8);
    EXPECT_TRUE(item->Enabled());

    // What is set on a bound item reaches the action, so every item of that action shows it.
    item->SetChecked(true);
    item->SetEnabled(false);
    item->SetImageIndex(9);
    EXPECT_TRUE(action->Checked());
    EXPECT_FALSE(action->Enabled());
    EXPECT_EQ(action->ImageIndex(), 9);

    item->SetAction(nullptr);
    EXPECT_EQ(item->ImageIndex(), 2);
    EXPECT_FALSE(item->Checked());
}

TEST(ToolbarItem, ASubmenuHoldsTheItemsItMadeUntilCleared)
{
    TTBCustomItem submenu(nullptr);
    std::vector<int> clicked;
    for (int tag : {1, 2}) {
        TTBCustomItem* item = submenu.AddItem();
        item->SetTag(tag);
        item->OnClick = [&clicked](TObject* sender) {
            clicked.push_back(static_cast<TComponent*>(sender)->Tag());
        };
    }
    ASSERT_EQ(submenu.Count(), 2);
    submenu.Items(1)->Click();
    submenu.Items(0)->SetEnabled(false);
    submenu.Items(0)->Click(); // a disabled item does nothing
    EXPECT_EQ(clicked, std::vector<int>{2});

    submenu.Clear();
    EXPECT_EQ(submenu.Count(), 0);
}
