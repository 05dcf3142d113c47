/*
 * Cuts pictures from a strip, draws them on a small green bitmap and reads the pixels back to
 * judge the toolbar image list. The fixture's listener adds 1 to a counter for a change and 100
 * for a freed list, so one number tells both kinds apart. Variant lists for the checked, hot and
 * disabled states are linked by pointer; their tests look at which list gets drawn, how its
 * changes are relayed and what remains once either side is deleted. Tests concerned with later
 * changes set the counter back to 0 after their preparation.
 */
#include "toolbars/TB2ImageList.h"

#include "tests/support/FilledBitmap.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class ToolbarImageListTest : public testing::Test
{
protected:
    ToolbarImageListTest()
    {
        // Four pixels wider and higher than a picture, so drawing past the picture's edge shows up
        // on the green.
        FillBitmap(ground, 20, 20, clGreen);
        list.AddChangeListener(this, [this](bool freed) { heard += freed ? 100 : 1; });
    }
    // The listener captures the fixture, so it is removed before the members it writes to are
    // destroyed.
    ~ToolbarImageListTest() override { list.RemoveChangeListener(this); }

    TColor At(int x, int y) const { return ground.Canvas().Pixels(x, y); }

    TComponent owner{nullptr};
    // Declared after its owner and therefore destroyed first: an owner frees the components it
    // still has, which must not include a member.
    TTBImageList list{&owner};
    TBitmap ground;
    int heard = 0;
};

// Four pictures on a fuchsia ground; picture 2 has a red pixel at (5, 6), picture 3 a lime one at
// (0, 0).
void FourPictureStrip(TBitmap& strip)
{
    FillBitmap(strip, 64, 16, clFuchsia);
    // Pictures are 16 pixels wide, so picture 2 starts at x = 32 and picture 3 at x = 48.
    strip.Canvas().SetPixels(32 + 5, 6, clRed);
    strip.Canvas().SetPixels(48, 0, clLime);
}

TEST_F(ToolbarImageListTest, AStripOf64PixelsGivesFourPicturesWithFuchsiaLeftOut)
{
    // 16711935 is 0xFF00FF, red 255 plus blue 255 * 65536: fuchsia is the mask colour before
    // anyone sets one.
    EXPECT_EQ(list.ImagesBitmapMaskColor(), 16711935);
    TBitmap strip;
    FourPictureStrip(strip);
    list.SetImagesBitmap(strip);
    EXPECT_EQ(heard, 1);
    ASSERT_EQ(list.Count(), 4);
    strip.Canvas().SetPixels(0, 0, clBlue); // the list keeps a copy
    EXPECT_EQ(list.ImagesBitmap().Canvas().Pixels(0, 0), clFuchsia);

    // Picture 2 goes to (2, 1), so its red pixel at (5, 6) lands on (7, 7) and its last pixel on
    // (17, 16). The fuchsia ones leave the green alone.
    list.Draw(ground.Canvas(), 2, 1, 2);
    EXPECT_EQ(At(7, 7), clRed);
    EXPECT_EQ(At(8, 7), clGreen);
    EXPECT_EQ(At(2, 1), clGreen);
    EXPECT_EQ(At(17, 16), clGreen);
}

TEST_F(ToolbarImageListTest, AnEmptyBitmapKeepsThePictures)
{
    TBitmap strip;
    FourPictureStrip(strip);
    list.SetImagesBitmap(strip);
    // The stored strip becomes empty, but the pictures cut earlier stay and the listener hears
    // nothing.
    list.SetImagesBitmap(TBitmap{});
    EXPECT_EQ(list.ImagesBitmap().Width(), 0);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(heard, 1);
    list.Draw(ground.Canvas(), 0, 0, 3);
    EXPECT_EQ(At(0, 0), clLime);
}

TEST_F(ToolbarImageListTest, ANewMaskColourCutsTheStripAgain)
{
    TBitmap strip;
    FourPictureStrip(strip);
    list.SetImagesBitmap(strip);
    // Already the mask colour, so nothing is cut and the count stays at 1.
    list.SetImagesBitmapMaskColor(clFuchsia);
    EXPECT_EQ(heard, 1);

    list.SetImagesBitmapMaskColor(clLime);
    EXPECT_EQ(heard, 2); // once, not for the empty list between
    ASSERT_EQ(list.Count(), 4);
    list.Draw(ground.Canvas(), 0, 0, 3);
    EXPECT_EQ(At(0, 0), clGreen);
    EXPECT_EQ(At(1, 0), clFuchsia);
}

TEST_F(ToolbarImageListTest, ANewMaskColourWithoutAStripChangesNoPicture)
{
    TBitmap strip;
    FourPictureStrip(strip);
    // Added straight to the list, so no strip is stored that a new mask colour could cut again.
    list.AddMasked(strip, clFuchsia);
    heard = 0;
    list.SetImagesBitmapMaskColor(clLime);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(heard, 0);
}

// Appends one 16 x 16 picture of one colour.
void AddPicture(TCustomImageList& list, TColor colour)
{
    TBitmap picture;
    FillBitmap(picture, 16, 16, colour);
    list.AddMasked(picture, clFuchsia);
}

std::unique_ptr<TImageList> PictureList(TComponent& owner, TColor colour)
{
    auto list = std::make_unique<TImageList>(&owner);
    AddPicture(*list, colour);
    return list;
}

TEST_F(ToolbarImageListTest, DrawStateTakesTheDisabledThenCheckedThenHotVariant)
{
    AddPicture(list, clBlack);
    const auto disabledList = PictureList(owner, clBlue);
    const auto checkedList = PictureList(owner, clNavy);
    const auto hotList = PictureList(owner, clRed);
    list.SetCheckedImages(checkedList.get());
    list.SetHotImages(hotList.get());
    const TColor highlight = ColorToRGB(clBtnHighlight);
    const TColor shadow = ColorToRGB(clBtnShadow);

    // The rows fix the precedence: disabled beats checked, and checked beats hot.
    const struct
    {
        bool disabledListSet;
        bool enabled;
        bool hot;
        bool checked;
        TColor topLeft;    // the picture's own first pixel, at (0, 0)
        TColor belowRight; // (16, 16): only an embossed picture reaches it
    } cases[] = {
        {true, true, false, false, clBlack, clGreen},
        {true, true, true, false, clRed, clGreen},
        {true, true, true, true, clNavy, clGreen},
        {true, false, true, true, clBlue, clGreen}, // the disabled list in full colour
        {true, false, false, false, clBlue, clGreen},
        {false, false, false, false, shadow, highlight}, // the platform's embossing
        {false, false, true, true, shadow, highlight},   // of the checked picture
    };
    for (const auto& c : cases) {
        list.SetDisabledImages(c.disabledListSet ? disabledList.get() : nullptr);
        // Painted afresh, or a pixel left by the previous row could pass for this one's.
        FillBitmap(ground, 20, 20, clGreen);
        list.DrawState(ground.Canvas(), 0, 0, 0, c.enabled, c.hot, c.checked);
        SCOPED_TRACE(testing::Message() << c.disabledListSet << c.enabled << c.hot << c.checked);
        EXPECT_EQ(At(0, 0), c.topLeft);
        EXPECT_EQ(At(16, 16), c.belowRight);
    }
    list.SetCheckedImages(nullptr);
    list.SetHotImages(nullptr);
    list.SetDisabledImages(nullptr);
}

TEST_F(ToolbarImageListTest, TheListItselfIsNoVariantListAndAnUnchangedOneIsNoChange)
{
    list.SetHotImages(&list);
    EXPECT_EQ(list.HotImages(), nullptr);
    EXPECT_EQ(heard, 0);

    TImageList hot(&owner);
    list.SetHotImages(&hot);
    EXPECT_EQ(list.HotImages(), &hot);
    EXPECT_EQ(heard, 1);
    list.SetHotImages(&hot);
    EXPECT_EQ(heard, 1);
    // Naming the list itself counts as naming none: here it drops a real link, hence a change,
    // while above there was none to drop.
    list.SetHotImages(&list);
    EXPECT_EQ(list.HotImages(), nullptr);
    EXPECT_EQ(heard, 2);
}

TEST_F(ToolbarImageListTest, ALinkedListsChangesAreRelayedWhileItIsLinked)
{
    TImageList variants(&owner);
    TBitmap strip;
    FourPictureStrip(strip);
    // One list named for two variants is linked twice: unlinking one leaves the other.
    list.SetCheckedImages(&variants);
    list.SetDisabledImages(&variants);
    heard = 0;
    variants.AddMasked(strip, clFuchsia);
    // A single added strip is reported once for each of the two links.
    EXPECT_EQ(heard, 2);
    list.SetCheckedImages(nullptr);
    heard = 0;
    variants.Clear();
    EXPECT_EQ(heard, 1);
    list.SetDisabledImages(nullptr);
    heard = 0;
    variants.AddMasked(strip, clFuchsia);
    EXPECT_EQ(heard, 0);
}

TEST_F(ToolbarImageListTest, AFreedLinkedListBecomesNone)
{
    auto* hot = new TImageList(&owner);
    list.SetHotImages(hot);
    list.SetCheckedImages(hot);
    heard = 0;
    delete hot;
    EXPECT_EQ(list.HotImages(), nullptr);
    EXPECT_EQ(list.CheckedImages(), nullptr);
    // One plain change per link, not 100 each: the toolbar list itself was not freed.
    EXPECT_EQ(heard, 2);
}

TEST(ToolbarImageList, AFreedListLeavesTheListsItWasLinkedTo)
{
    TComponent owner(nullptr);
    TImageList disabled(&owner);
    auto* list = new TTBImageList(&owner);
    list->SetDisabledImages(&disabled);
    delete list;
    AddPicture(disabled, clRed); // would reach the freed list
    EXPECT_EQ(disabled.Count(), 1);
}

} // namespace
