#include "toolbars/TB2Item.h"

#include "platform/vcl/Menus.h"
#include "platform/vcl/VirtualKeys.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

TEST(ToolbarItem, AnUnboundItemKeepsItsOwnStateABoundOneSharesItsAction)
{
    TComponent owner(nullptr);
    auto* action = new TAction(&owner);
    action->SetCaption("-3-");
    action->SetHint("Triplet");
    action->SetImageIndex(8);
    action->SetShortCut(scCtrl | 'T');
    auto* item = new TTBCustomItem(&owner);
    item->SetCaption("Beat Duration");
    item->SetHint("Duration of the beat");
    item->SetImageIndex(2);
    item->SetEnabled(false);
    EXPECT_EQ(item->Caption(), "Beat Duration");
    EXPECT_EQ(item->ImageIndex(), 2);
    EXPECT_EQ(item->ShortCut(), 0);

    item->SetAction(action);
    EXPECT_EQ(item->Caption(), "-3-");
    EXPECT_EQ(item->Hint(), "Triplet");
    EXPECT_EQ(item->ImageIndex(), 8);
    EXPECT_EQ(item->ShortCut(), scCtrl | 'T');
    EXPECT_TRUE(item->Enabled());

    // What is set on a bound item reaches the action, so every item of that action shows it.
    item->SetChecked(true);
    item->SetEnabled(false);
    item->SetImageIndex(9);
    item->SetHint("Tuplet");
    EXPECT_TRUE(action->Checked());
    EXPECT_FALSE(action->Enabled());
    EXPECT_EQ(action->ImageIndex(), 9);
    EXPECT_EQ(action->Hint(), "Tuplet");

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

TEST(ToolbarItem, ViewsHearOfRealChangesOnlyAndOfTheBoundActionsChanges)
{
    TComponent owner(nullptr);
    auto* action = new TAction(&owner);
    TTBItem item(&owner);
    std::vector<TTBItemChange> heard;
    item.AddChangeListener(&heard,
                           [&heard](TTBCustomItem&, TTBItemChange change) { heard.push_back(change); });

    item.SetCaption("Play");
    item.SetCaption("Play"); // unchanged
    item.SetAction(action);
    action->SetEnabled(false);
    action->SetEnabled(false); // unchanged
    item.SetChecked(true);     // through the action
    EXPECT_EQ(heard, (std::vector<TTBItemChange>{tbcState, tbcState, tbcState, tbcState}));

    // An action freed first leaves its items unbound, never dangling.
    heard.clear();
    delete action;
    EXPECT_EQ(heard, std::vector<TTBItemChange>{tbcState});
    EXPECT_EQ(item.Action(), nullptr);
    EXPECT_EQ(item.Caption(), "Play");
    item.RemoveChangeListener(&heard);
}

TEST(ToolbarItem, InsertPlacesItemsByIndexAndRefusesIndexesOutsideTheCount)
{
    TComponent owner(nullptr);
    TTBSubmenuItem submenu(&owner);
    auto* a = new TTBItem(&owner);
    auto* b = new TTBItem(&owner);
    auto* c = new TTBItem(&owner);
    submenu.Add(a);
    submenu.Insert(0, b);
    submenu.Insert(2, c); // Count() itself is the end
    ASSERT_EQ(submenu.Count(), 3);
    EXPECT_EQ(submenu.Items(0), b);
    EXPECT_EQ(submenu.Items(1), a);
    EXPECT_EQ(submenu.Items(2), c);
    EXPECT_EQ(a->Parent(), &submenu);

    auto* d = new TTBItem(&owner);
    for (int index : {-1, 4})
        EXPECT_THROW(submenu.Insert(index, d), std::out_of_range) << index;
    EXPECT_EQ(d->Parent(), nullptr);
    EXPECT_EQ(submenu.Count(), 3);

    // An item cannot hold itself nor what holds it.
    EXPECT_THROW(submenu.Add(&submenu), std::invalid_argument);
    a->Add(d);
    EXPECT_THROW(d->Add(a), std::invalid_argument);

    // Placing an item elsewhere moves it.
    submenu.Insert(0, d);
    EXPECT_EQ(a->Count(), 0);
    EXPECT_EQ(submenu.Items(0), d);
    submenu.Insert(4, d); // to the end of its own parent
    EXPECT_EQ(submenu.IndexOf(d), 3);
    EXPECT_EQ(submenu.Count(), 4);
}

TEST(ToolbarItem, AFreedItemLeavesItsParentAndItsChildren)
{
    TComponent owner(nullptr);
    auto* top = new TTBSubmenuItem(&owner);
    auto* middle = new TTBSubmenuItem(&owner);
    auto* leaf = new TTBItem(&owner);
    top->Add(middle);
    middle->Add(leaf);
    delete middle;
    EXPECT_EQ(top->Count(), 0);
    EXPECT_EQ(leaf->Parent(), nullptr);
    // The owner still holds the other two: the tree does not own.
    EXPECT_EQ(owner.ComponentCount(), 2);
}

TEST(ToolbarItem, ClearFreesEveryChildWhoeverOwnsIt)
{
    TComponent owner(nullptr);
    TTBSubmenuItem language(&owner);
    auto* english = new TTBItem(&owner);
    language.Add(english);
    language.Add(new TTBSeparatorItem(&owner));
    TTBCustomItem* made = language.AddItem(); // owned by the submenu itself
    made->SetCaption("Fran\u00E7ais");
    ASSERT_EQ(language.Count(), 3);
    ASSERT_EQ(owner.ComponentCount(), 3);

    language.Clear();
    EXPECT_EQ(language.Count(), 0);
    EXPECT_EQ(owner.ComponentCount(), 1); // the submenu alone
    EXPECT_EQ(language.ComponentCount(), 0);
}

TEST(ToolbarItem, ClickChecksAutoCheckItemsThenRunsTheActionOrOnClick)
{
    TComponent owner(nullptr);
    auto* action = new TAction(&owner);
    std::vector<std::string> ran;
    action->OnExecute = [&ran, action](TObject*) {
        ran.push_back(std::string("action checked=") + (action->Checked() ? "1" : "0"));
    };
    struct
    {
        bool bound;
        bool enabled;
        bool autoCheck;
        std::vector<std::string> ran;
        bool checkedAfter;
    } const cases[] = {
        {true, true, false, {"action checked=0"}, false},
        {true, true, true, {"action checked=1"}, true}, // the check mark changes first
        {true, false, true, {}, false},                 // disabled: nothing at all
        {false, true, false, {"OnClick"}, false},
        {false, true, true, {"OnClick"}, true},
        {false, false, false, {}, false},
    };
    for (const auto& c : cases) {
        TTBItem item(&owner);
        action->SetChecked(false);
        action->SetEnabled(true);
        item.OnClick = [&ran](TObject* sender) {
            EXPECT_NE(dynamic_cast<TTBItem*>(sender), nullptr);
            ran.push_back("OnClick");
        };
        if (c.bound)
            item.SetAction(action);
        item.SetEnabled(c.enabled);
        item.SetAutoCheck(c.autoCheck);
        ran.clear();
        item.Click();
        EXPECT_EQ(ran, c.ran) << c.bound << c.enabled << c.autoCheck;
        EXPECT_EQ(item.Checked(), c.checkedAfter) << c.bound << c.enabled << c.autoCheck;
    }
}

TEST(ToolbarItem, ARadioItemClickUnchecksItsGroupAmongItsSiblings)
{
    TComponent owner(nullptr);
    TTBSubmenuItem port(&owner);
    std::vector<TTBItem*> items;
    for (int group : {1, 1, 1, 2}) {
        auto* item = new TTBItem(&owner);
        item->SetAutoCheck(true);
        item->SetRadioItem(true);
        item->SetGroupIndex(group);
        item->SetChecked(true);
        port.Add(item);
        items.push_back(item);
    }
    items[1]->Click();
    items[1]->Click(); // a checked radio item stays checked
    EXPECT_FALSE(items[0]->Checked());
    EXPECT_TRUE(items[1]->Checked());
    EXPECT_FALSE(items[2]->Checked());
    EXPECT_TRUE(items[3]->Checked()); // another group
}

TEST(ToolbarItem, AnItemWithoutImagesUsesItsParents)
{
    TComponent owner(nullptr);
    TTBImageList standard(&owner);
    TTBImageList own(&owner);
    TTBSubmenuItem top(&owner);
    auto* child = new TTBItem(&owner);
    auto* grandchild = new TTBItem(&owner);
    top.Add(child);
    child->Add(grandchild);
    EXPECT_EQ(grandchild->Images(), nullptr);
    top.SetImages(&standard);
    EXPECT_EQ(grandchild->Images(), &standard);
    child->SetImages(&own);
    EXPECT_EQ(grandchild->Images(), &own);
    EXPECT_EQ(top.Images(), &standard);
}

// A strip of three images and a bit (56 x 16) on a ground of the default mask colour.
TEST(ToolbarImageList, CutsTheStripIntoWholeImagesWithTheMaskColourTransparent)
{
    TBitmap strip;
    strip.Canvas().Brush().SetColor(clFuchsia);
    strip.SetSize(56, 16);
    strip.Canvas().SetPixels(16 + 3, 5, clRed); // image 1 at (3, 5)
    strip.Canvas().SetPixels(47, 0, clBlue);    // image 2 at (15, 0)
    strip.Canvas().SetPixels(32, 15, clLime);   // image 2 at (0, 15)
    strip.Canvas().SetPixels(50, 8, clYellow);  // in the part too narrow for an image

    TComponent owner(nullptr);
    TTBImageList images(&owner);
    int heard = 0;
    images.AddChangeListener(&heard, [&heard](bool freed) { heard += freed ? 100 : 1; });
    images.SetImagesBitmap(strip);
    EXPECT_EQ(heard, 1);
    ASSERT_EQ(images.Count(), 3);
    const TBitmap& second = *images.Image(1);
    EXPECT_EQ(second.Width(), 16);
    EXPECT_EQ(second.Height(), 16);
    EXPECT_EQ(second.Canvas().Pixels(3, 5), clRed);
    EXPECT_EQ(second.Canvas().Pixels(4, 5), clFuchsia);
    EXPECT_EQ(images.Image(2)->Canvas().Pixels(15, 0), clBlue);
    EXPECT_EQ(images.Image(2)->Canvas().Pixels(0, 15), clLime);
    EXPECT_EQ(images.Image(0)->Canvas().Pixels(3, 5), clFuchsia);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(images.Image(i)->Transparent());
        // The mask colour, even where an image's own corner holds another one.
        EXPECT_EQ(images.Image(i)->TransparentColor(), clFuchsia);
    }
    EXPECT_EQ(images.Image(-1), nullptr);
    EXPECT_EQ(images.Image(3), nullptr);

    TBitmap flat; // too low for one image
    flat.SetSize(32, 15);
    images.SetImagesBitmap(flat);
    EXPECT_EQ(images.Count(), 0);
    EXPECT_EQ(heard, 2);
    images.RemoveChangeListener(&heard);
}

namespace {
// Answers every popup menu in place of the user while it lives.
class MenuResponder
{
public:
    explicit MenuResponder(TPopupMenuResponder responder) { SetPopupMenuResponder(std::move(responder)); }
    ~MenuResponder() { SetPopupMenuResponder(nullptr); }
    MenuResponder(const MenuResponder&) = delete;
    MenuResponder& operator=(const MenuResponder&) = delete;
};
} // namespace

TEST(ToolbarPopupMenu, ShowsTheVisibleItemsAndClicksTheChosenOneAfterTheMenuClosed)
{
    TComponent owner(nullptr);
    TTBImageList images(&owner);
    TBitmap strip;
    strip.SetSize(32, 16);
    images.SetImagesBitmap(strip);

    auto* paste = new TAction(&owner);
    paste->SetCaption("&Paste");
    paste->SetShortCut(scCtrl | scShift | VK_INSERT);
    paste->SetImageIndex(1);
    paste->SetChecked(true);
    TTBPopupMenu menu(&owner);
    menu.SetImages(&images);
    auto* pasteItem = new TTBItem(&owner);
    pasteItem->SetAction(paste);
    auto* notes = new TTBSubmenuItem(&owner);
    notes->SetCaption("Note");
    auto* hidden = new TTBItem(&owner);
    hidden->SetCaption("Hidden");
    hidden->SetVisible(false);
    std::vector<std::string> clicked;
    for (const char* fret : {"0", "1"}) {
        TTBCustomItem* item = notes->AddItem();
        item->SetCaption(fret);
        item->OnClick = [&clicked, fret](TObject*) { clicked.push_back(fret); };
    }
    notes->Items(0)->SetEnabled(false);
    notes->Insert(0, hidden);
    menu.Items()->Add(pasteItem);
    menu.Items()->Add(new TTBSeparatorItem(&owner));
    menu.Items()->Add(notes);

    std::vector<TMenuEntry> shown;
    TPoint shownAt;
    MenuResponder responder([&](const std::vector<TMenuEntry>& entries, TPoint at) {
        shown = entries;
        shownAt = at;
        EXPECT_TRUE(clicked.empty()); // nothing runs while the menu is up
        return TMenuPath{2, 1};       // "Note" > "1", the hidden item not counted
    });
    menu.Popup(300, 200);

    EXPECT_EQ(shownAt, (TPoint{300, 200}));
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].Caption, "&Paste");
    EXPECT_EQ(shown[0].ShortCutText, "Ctrl+Shift+Ins");
    EXPECT_TRUE(shown[0].Checked);
    EXPECT_EQ(shown[0].Image, images.Image(1));
    EXPECT_TRUE(shown[1].Separator);
    EXPECT_EQ(shown[2].Caption, "Note");
    EXPECT_EQ(shown[2].Image, nullptr); // no image index
    ASSERT_EQ(shown[2].Entries.size(), 2u);
    EXPECT_EQ(shown[2].Entries[0].Caption, "0");
    EXPECT_FALSE(shown[2].Entries[0].Enabled);
    EXPECT_TRUE(shown[2].Entries[1].Enabled);
    EXPECT_EQ(clicked, std::vector<std::string>{"1"});
}

TEST(ToolbarPopupMenu, ClosingWithoutAChoiceOrOnAnEntryThatWentClicksNothing)
{
    TComponent owner(nullptr);
    TTBPopupMenu menu(&owner);
    int clicks = 0;
    TTBCustomItem* item = menu.Items()->AddItem();
    item->OnClick = [&clicks](TObject*) { ++clicks; };
    for (const TMenuPath& path : {TMenuPath{}, TMenuPath{1}, TMenuPath{0, 0}}) {
        MenuResponder responder([&path](const std::vector<TMenuEntry>&, TPoint) { return path; });
        menu.Popup(0, 0);
    }
    EXPECT_EQ(clicks, 0);
}
