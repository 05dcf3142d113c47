/*
 * Drives a tree view on a shown form and checks how opening, selection and focus affect one
 * another and what gets painted. The fixture gives each test two closed branches with one child
 * apiece. The behaviour tests read the tree's state or a log filled by its events; the painting
 * tests read back the pixels shown, using red as a marker colour. Focus changes are waited for by
 * pumping messages before anything that depends on them is checked.
 */
#include "widgets/RzTreeVw.h"

#include "platform/ui/Forms.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/StdCtrls.h"
#include "tests/platform/PumpMessages.h"

#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A shown tree of two branches, A (with A1) and B (with B1).
class KitTree : public testing::Test
{
protected:
    // The branches exist before this runs, made by the member initialisers while the tree still
    // has no parent. Their children are added once the form is shown.
    void SetUp() override
    {
        tree.SetParent(&form);
        form.Show();
        tree.AddChild(a, "A1");
        tree.AddChild(b, "B1");
    }

    // The order of these members matters: the tree takes the form's address, and both branches are
    // added through the tree, so each must be built after what it uses.
    TForm form{nullptr};
    TRzCustomTreeView tree{&form};
    TTreeNode* a = tree.AddChild(nullptr, "A");
    TTreeNode* b = tree.AddChild(nullptr, "B");
};

} // namespace

// Turning either switch on turns the other off, so the last one set wins. Both orders are tried.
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
    // One log takes the entries of all three handlers, so the comparison at the end checks their
    // order as well as their number. The open and close entries also record which node was
    // selected at that moment.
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
    // B is selected by now. Closing A first moves the selection to A, so the close handler already
    // finds A selected; on opening, the handler still sees the earlier selection.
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

namespace {

// Where the tree shows red: the box around those pixels, and whether they are just its border.
struct TRedPixels
{
    int count = 0;
    // Starts inside out, so the first red pixel sets all four edges. Right and Bottom hold the
    // last red column and row themselves, not one past them.
    TRect box{INT_MAX, INT_MAX, -1, -1};
    bool outline = true;
};

// Works in two passes, because the border is known only once the whole box is. With no red at all
// the second pass has nothing to walk and outline stays true, so outline tells something only when
// count is above zero.
TRedPixels RedPixels(TControl& control)
{
    TRedPixels red;
    std::vector<std::vector<bool>> isRed(control.Height(), std::vector<bool>(control.Width()));
    const std::vector<std::vector<TColor>> shown = ShownPixels(control);
    for (int y = 0; y < control.Height(); ++y) {
        for (int x = 0; x < control.Width(); ++x) {
            if (shown[y][x] != clRed)
                continue;
            isRed[y][x] = true;
            ++red.count;
            red.box = Rect(std::min(red.box.Left, x), std::min(red.box.Top, y), std::max(red.box.Right, x),
                           std::max(red.box.Bottom, y));
        }
    }
    for (int y = red.box.Top; y <= red.box.Bottom; ++y) {
        for (int x = red.box.Left; x <= red.box.Right; ++x) {
            const bool border =
                y == red.box.Top || y == red.box.Bottom || x == red.box.Left || x == red.box.Right;
            // Holds only if each border pixel is red and each inner one is not. A box 4 pixels
            // wide and 3 high needs its 10 border pixels red and its 2 inner ones in another
            // colour.
            red.outline = red.outline && isRed[y][x] == border;
        }
    }
    return red;
}

} // namespace

TEST_F(KitTree, AnUnfocusedTreeOutlinesItsSelectedNodesTextUnlessItHidesTheSelection)
{
    TEdit edit(&form);
    edit.SetParent(&form);
    edit.SetBounds(0, 60, 80, 20);
    tree.SetBounds(0, 0, 80, 56);
    TPen pen;
    pen.SetColor(clRed);
    tree.SetSelectionPen(pen);
    tree.SetHideSelection(false);
    tree.SetSelected(b);
    // The outline belongs to a tree without the focus, so the edit has to take it before the
    // pixels are read.
    edit.SetFocus();
    ASSERT_TRUE(PumpMessagesUntil([&] { return edit.Focused(); }));
    const TRedPixels onB = RedPixels(tree);
    ASSERT_GT(onB.count, 0);
    EXPECT_TRUE(onB.outline);
    // A short text, not the whole row.
    EXPECT_LT(onB.box.Width(), tree.Width() / 2);
    tree.SetSelected(a);
    const TRedPixels onA = RedPixels(tree);
    EXPECT_TRUE(onA.outline);
    // A stands above B, so the outline has to move up with the selection.
    EXPECT_LT(onA.box.Bottom, onB.box.Top);

    // With the focus the platform's colours alone show the selection.
    tree.SetFocus();
    ASSERT_TRUE(PumpMessagesUntil([&] { return tree.Focused(); }));
    EXPECT_EQ(RedPixels(tree).count, 0);
    edit.SetFocus();
    ASSERT_TRUE(PumpMessagesUntil([&] { return edit.Focused(); }));
    tree.SetHideSelection(true);
    EXPECT_EQ(RedPixels(tree).count, 0);
}

TEST_F(KitTree, PaintsTheKitsFrameInABandThatAFlatFrameTurnsWithTheFocus)
{
    // The pointer rests at the window's corner, over the edit rather than the tree.
    TEdit edit(&form);
    edit.SetParent(&form);
    edit.SetBounds(0, 0, 80, 20);
    tree.SetBounds(100, 0, 100, 100);
    tree.SetFrameColor(clRed);
    tree.SetFrameSides(SideBit(sdLeft));
    tree.SetFrameVisible(true);
    // A flat frame on the left side alone: the rest of both rings takes the colour of the nodes'
    // ground.
    const TColor ground = ColorToRGB(clWindow);
    struct Case
    {
        TPoint at;
        TColor shown;
    };
    // The tree is 100 x 100 and the band two pixels deep. Column 0 is the outer ring on the framed
    // side and column 1 the inner ring; column 99 and row 0 lie in the outer ring, row 98 in the
    // inner ring at the bottom.
    for (const Case& c : {Case{{0, 50}, clRed}, Case{{1, 50}, ground}, Case{{99, 50}, ground},
                          Case{{50, 0}, ground}, Case{{50, 98}, ground}}) {
        EXPECT_EQ(ShownPixel(tree, c.at), c.shown) << c.at.X << "," << c.at.Y;
    }
    tree.SetFrameVisible(false);
    EXPECT_NE(ShownPixel(tree, {0, 50}), clRed);

    // The frame was just hidden and limited to the left side. Making it flat shows it again, on
    // all sides, and from then on its style follows the focus.
    tree.SetFrameFlat(true);
    EXPECT_TRUE(tree.FrameVisible());
    EXPECT_EQ(tree.FrameSides(), sdAllSides);
    EXPECT_EQ(tree.FrameStyle(), fsStatus);
    tree.SetFocus();
    ASSERT_TRUE(PumpMessagesUntil([&] { return tree.Focused(); }));
    EXPECT_EQ(tree.FrameStyle(), fsLowered);
    edit.SetFocus();
    ASSERT_TRUE(PumpMessagesUntil([&] { return edit.Focused(); }));
    EXPECT_EQ(tree.FrameStyle(), fsStatus);
}
