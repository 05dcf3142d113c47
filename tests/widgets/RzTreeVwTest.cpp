#include "widgets/RzTreeVw.h"

#include "platform/vcl/Forms.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A shown tree of two branches, A (with A1) and B (with B1).
class KitTree : public testing::Test
{
protected:
    void SetUp() override
    {
        tree.SetParent(&form);
        form.Show();
        tree.AddChild(a, "A1");
        tree.AddChild(b, "B1");
    }

    TForm form{nullptr};
    TRzCustomTreeView tree{&form};
    TTreeNode* a = tree.AddChild(nullptr, "A");
    TTreeNode* b = tree.AddChild(nullptr, "B");
};

} // namespace

TEST_F(KitTree, AutoSelectAndAutoExpandAreNeverOnTogether)
{
    EXPECT_FALSE(tree.AutoSelect());
    EXPECT_FALSE(tree.AutoExpand());
    tree.SetAutoExpand(true);
    tree.SetAutoSelect(true);
    EXPECT_TRUE(tree.AutoSelect());
    EXPECT_FALSE(tree.AutoExpand());
    tree.SetAutoExpand(true);
    EXPECT_FALSE(tree.AutoSelect());
    EXPECT_TRUE(tree.AutoExpand());
}

TEST_F(KitTree, AutoSelectSelectsANodeAfterItOpensAndBeforeItCloses)
{
    tree.SetAutoSelect(true);
    std::vector<std::string> heard;
    const auto selectedText = [&] { return tree.Selected() ? tree.Selected()->Text() : std::string("none"); };
    tree.OnExpanded = [&](TObject*, TTreeNode* node) {
        heard.push_back("opened " + node->Text() + ", " + selectedText());
    };
    tree.OnCollapsed = [&](TObject*, TTreeNode* node) {
        heard.push_back("closed " + node->Text() + ", " + selectedText());
    };
    tree.OnChange = [&](TObject*, TTreeNode* node) { heard.push_back("selected " + node->Text()); };
    a->SetExpanded(true);
    b->SetExpanded(true);
    a->SetExpanded(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"opened A, none", "selected A", "opened B, A", "selected B",
                                               "selected A", "closed A, A"}));
}

TEST_F(KitTree, WithoutAutoSelectOpeningSelectsNothing)
{
    a->SetExpanded(true);
    EXPECT_EQ(tree.Selected(), nullptr);
}

TEST_F(KitTree, AutoExpandKeepsOneBranchOpen)
{
    tree.SetAutoExpand(true);
    tree.SetSelected(a);
    EXPECT_TRUE(a->Expanded());
    // Below the open node it stays open.
    tree.SetSelected(a->Item(0));
    EXPECT_TRUE(a->Expanded());
    // Elsewhere, the branch left closes.
    tree.SetSelected(b);
    EXPECT_TRUE(b->Expanded());
    EXPECT_FALSE(a->Expanded());
    tree.SetSelected(a);
    EXPECT_TRUE(a->Expanded());
    EXPECT_FALSE(b->Expanded());
}
