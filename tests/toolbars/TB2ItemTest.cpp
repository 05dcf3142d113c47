#include "toolbars/TB2Item.h"

#include <gtest/gtest.h>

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
