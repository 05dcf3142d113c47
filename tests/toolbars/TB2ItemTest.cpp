/*
 * Exercises the tree of toolbar items without showing a toolbar: items are put under a root,
 * changed, and judged by their own state and by what their views are told. A recorder subscribed
 * to an item turns each notification into a line of text, so that order, index and relaying can be
 * compared in one go. Handlers that append to local vectors show in the same way what clicks,
 * shortcuts and opening submenus run, and in which order. Posted clicks need the message queue
 * pumped before they take effect. The last test covers how the image list cuts its strip.
 */
#include "toolbars/TB2Item.h"

#include "platform/ui/Forms.h"
#include "platform/ui/Messages.h"
#include "platform/ui/VirtualKeys.h"
#include "tests/platform/PumpMessages.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
// What the views of an item heard, one line per notification: kind, item's caption, index, and
// "relayed" with the caption of the item that started it when it came from an embedded group.
class HeardItems
{
public:
    // Subscribes at once, so a recorder is created after the preparation whose notifications a
    // test doesn't want to see. The item must outlive it, since the destructor unsubscribes from
    // it.
    explicit HeardItems(TTBCustomItem& item) : item(item)
    {
        item.AddViewLink(this, [this](TTBCustomItem* sender, bool relayed, TTBCustomItem* changed, int index,
                                      TTBItemChangeKind kind) {
            // The kind is used as the index, so the order must be that of the TTBItemChangeKind
            // values; a new kind needs its name at the same place.
            static const char* const names[] = {"inserted", "deleting",      "subitems",  "begin",
                                                "end",      "invalidate",    "remeasure", "recreate",
                                                "name",     "submenu images"};
            // A notification about no particular item shows a dash, so the start of an update with
            // index -1 reads "begin - -1".
            std::string line = std::string(names[kind]) + " " + (changed ? changed->Caption() : "-") + " " +
                               std::to_string(index);
            if (relayed)
                line += " relayed " + sender->Caption();
            lines.push_back(line);
        });
    }
    ~HeardItems() { item.RemoveViewLink(this); }
    // The subscription is tied to this object's address, both as its key and inside the callback,
    // so a copy would carry the lines but hear nothing.
    HeardItems(const HeardItems&) = delete;
    HeardItems& operator=(const HeardItems&) = delete;

    std::vector<std::string> lines;

private:
    TTBCustomItem& item;
};

// An item whose children stand in its parent's views in its place.
class TGroupItem : public TTBCustomItem
{
public:
    TGroupItem(TComponent* AOwner, const std::string& caption) : TTBCustomItem(AOwner)
    {
        // Added to the flags the base constructor left, not put in their place.
        itemStyle |= sfEmbeddedGroup;
        SetCaption(caption);
    }
};

TTBItem* NewItem(TComponent& owner, TTBCustomItem& parent, const std::string& caption)
{
    auto* item = new TTBItem(&owner);
    item->SetCaption(caption);
    // Added last, so that the parent's views already find the caption in the insertion and hear no
    // separate change for it.
    parent.Add(item);
    return item;
}

// Gives the message as text so that cases can be compared in a table. Other kinds of exception
// pass through and fail the test.
std::string ErrorText(const std::function<void()>& call)
{
    try {
        call();
    } catch (const ETBItemError& e) {
        return e.what();
    }
    return "no error";
}
} // namespace

TEST(ToolbarItem, InsertRefusesAnItemThatHasAParentFirstThenAnIndexOutsideTheCount)
{
    TComponent owner(nullptr);
    TTBRootItem root;
    TTBItem* a = NewItem(owner, root, "a");
    TTBItem* b = NewItem(owner, root, "b");
    auto* other = new TTBItem(&owner);
    other->SetCaption("c");
    struct
    {
        TTBCustomItem* item;
        int index;
        const char* error;
    } const cases[] = {
        {a, 5, "Toolbar item already inserted"}, // even though the index is bad too
        {a, 0, "Toolbar item already inserted"},
        {other, 3, "Toolbar item index out of range"},
        {other, -1, "Toolbar item index out of range"},
    };
    HeardItems heard(root);
    for (const auto& c : cases)
        EXPECT_EQ(ErrorText([&] { root.Insert(c.index, c.item); }), c.error) << c.index;
    // A refused insertion is silent: the checks come before the "begin" notification, so no view
    // is left with an unfinished update.
    EXPECT_TRUE(heard.lines.empty());
    EXPECT_EQ(other->Parent(), nullptr);
    ASSERT_EQ(root.Count(), 2);

    root.Insert(2, other); // Count itself appends
    EXPECT_EQ(root.GetItem(2), other);
    EXPECT_EQ(other->Parent(), &root);
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"begin - -1", "inserted c 2", "end - -1"}));
    for (int index : {-1, 3})
        EXPECT_EQ(ErrorText([&] { root.GetItem(index); }), "Toolbar item index out of range");
    // With three items the valid indexes are 0 to 2. Only an insertion accepts 3 as well, as the
    // place after the last item.
    EXPECT_EQ(ErrorText([&] { root.Delete(3); }), "Toolbar item index out of range");
    EXPECT_EQ(ErrorText([&] { root.Move(0, 3); }), "Toolbar item index out of range");

    heard.lines.clear();
    // The target index counts after the item has been taken out: a, b, c becomes b, c and then,
    // with a put in at 2, b, c, a.
    root.Move(0, 2);
    EXPECT_EQ(root.GetItem(0), b);
    EXPECT_EQ(root.GetItem(2), a);
    // The outer pair encloses the whole move, the inner one belongs to the insertion. Views that
    // hold back their work until "end" therefore have to count nested pairs.
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"begin - -1", "deleting a 0", "begin - -1",
                                                     "inserted a 2", "end - -1", "end - -1"}));
}

TEST(ToolbarItem, ClearAndRemoveWithNothingToTakeDoNothing)
{
    TComponent owner(nullptr);
    TTBRootItem root;
    TTBItem* child = NewItem(owner, root, "child");
    auto* stranger = new TTBItem(&owner);
    HeardItems heardRoot(root);
    HeardItems heardChild(*child);
    // Nothing to clear means not even a "begin" and "end" pair.
    child->Clear();
    root.Remove(stranger);
    EXPECT_EQ(root.Count(), 1);
    EXPECT_TRUE(heardRoot.lines.empty());
    EXPECT_TRUE(heardChild.lines.empty());
}

TEST(ToolbarItem, DestroyingAnItemDestroysItsChildrenAndTakesItOutOfItsParent)
{
    TComponent owner(nullptr);
    TTBRootItem root;
    auto* middle = new TTBSubmenuItem(&owner);
    middle->SetCaption("middle");
    root.Add(middle);
    NewItem(owner, *middle, "leaf");
    NewItem(owner, *middle, "leaf 2");
    // The submenu and its two leaves; the root was created without an owner and doesn't count.
    ASSERT_EQ(owner.ComponentCount(), 3);
    HeardItems heard(root);
    delete middle;
    EXPECT_EQ(root.Count(), 0);
    EXPECT_EQ(owner.ComponentCount(), 0);
    // The root's views hear of the submenu only. Its leaves go without a line, because a submenu's
    // children aren't shown in its parent's views.
    EXPECT_EQ(heard.lines, std::vector<std::string>{"deleting middle 0"});
}

TEST(ToolbarItem, CheckingAnItemUnchecksTheCheckedSiblingsOfItsGroupOnly)
{
    // Group 0 means no group, so checking an item there leaves every sibling checked, even the one
    // that also has 0. In groups 1 and 2 just the sibling with the same number loses its mark.
    struct
    {
        int group;
        std::vector<bool> checkedAfter; // siblings in groups 0, 1, 2
    } const cases[] = {
        {0, {true, true, true}},
        {1, {true, false, true}},
        {2, {true, true, false}},
    };
    for (const auto& c : cases) {
        TComponent owner(nullptr);
        TTBRootItem root;
        std::vector<TTBItem*> siblings;
        for (int group : {0, 1, 2}) {
            TTBItem* item = NewItem(owner, root, "sibling");
            item->SetGroupIndex(group);
            // The three siblings are in different groups, so checking one doesn't uncheck those
            // before it.
            item->SetChecked(true);
            siblings.push_back(item);
        }
        TTBItem* chosen = NewItem(owner, root, "chosen");
        chosen->SetGroupIndex(c.group);
        chosen->SetChecked(true);
        for (size_t i = 0; i < siblings.size(); ++i)
            EXPECT_EQ(siblings[i]->Checked(), c.checkedAfter[i]) << "group " << c.group << " sibling " << i;
        EXPECT_TRUE(chosen->Checked());
    }
}

TEST(ToolbarItem, ChangingTheGroupIndexOfACheckedItemUnchecksItsNewGroup)
{
    TComponent owner(nullptr);
    TTBRootItem root;
    TTBItem* member = NewItem(owner, root, "member");
    member->SetGroupIndex(3);
    member->SetChecked(true);
    TTBItem* joining = NewItem(owner, root, "joining");
    // Still in group 0 here, so both items may be checked at the same time. The conflict only
    // arises when the group index changes below.
    joining->SetChecked(true);
    EXPECT_TRUE(member->Checked());
    joining->SetGroupIndex(3);
    EXPECT_FALSE(member->Checked());
    EXPECT_TRUE(joining->Checked());
}

TEST(ToolbarItem, AChangeRepaintsOrRemeasuresAsItMayChangeTheSize)
{
    TComponent owner(nullptr);
    TTBRootItem root;
    TTBItem* item = NewItem(owner, root, "x");
    HeardItems heard(root);
    TTBImageList small(nullptr);
    TTBImageList alsoSmall(nullptr);
    TTBImageList large(nullptr);
    // The other two lists keep their common default size, so swapping one for the other needs a
    // repaint only, while changing to this one alters the item's size.
    large.SetWidth(20);
    TBitmap strip;
    // The list is 24 pixels wide when its row comes, so the strip gives two pictures. Their size
    // stays as it was, hence a repaint and no new measuring.
    strip.SetSize(48, 16);
    const std::string invalidate = "invalidate x -1";
    const std::string remeasure = "remeasure x -1";
    // All rows change the same item and each starts from the state the previous one left, so their
    // order matters. Setting image 5 again, for instance, is silent only because the row before
    // has set it.
    struct
    {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> heard;
    } const cases[] = {
        {"image 3", [item] { item->SetImageIndex(3); }, {remeasure}}, // from -1: gains an image
        {"image 3 to 5", [item] { item->SetImageIndex(5); }, {invalidate}},
        {"image 5 again", [item] { item->SetImageIndex(5); }, {}},
        {"image 5 to none", [item] { item->SetImageIndex(-1); }, {remeasure}},
        {"checked", [item] { item->SetChecked(true); }, {invalidate}},
        {"disabled", [item] { item->SetEnabled(false); }, {invalidate}},
        {"hidden", [item] { item->SetVisible(false); }, {remeasure}},
        {"text only", [item] { item->SetDisplayMode(nbdmTextOnly); }, {remeasure}},
        {"hint", [item] { item->SetHint("Hint"); }, {}},
        {"caption", [item] { item->SetCaption("x"); }, {}},
        {"toolbar style", [item] { item->SetOptions(tboToolbarStyle); }, {remeasure}},
        {"show hint", [item] { item->SetOptions(tboToolbarStyle | tboShowHint); }, {}},
        {"first image list", [&] { item->SetImages(&small); }, {remeasure}},
        {"list of the same size", [&] { item->SetImages(&alsoSmall); }, {invalidate}},
        {"larger list", [&] { item->SetImages(&large); }, {remeasure}},
        {"list grows", [&] { large.SetWidth(24); }, {remeasure}},
        {"list's pictures change", [&] { large.SetImagesBitmap(strip); }, {invalidate}},
        {"no list", [&] { item->SetImages(nullptr); }, {remeasure}},
    };
    for (const auto& c : cases) {
        // Keeps just the lines of this row; an empty expectation then means that the change told
        // the views nothing.
        heard.lines.clear();
        c.change();
        EXPECT_EQ(heard.lines, c.heard) << c.what;
    }
}

TEST(ToolbarItem, EffectiveOptionsInheritAllButDefaultAndDropToolbarSizeWithoutToolbarStyle)
{
    TComponent owner(nullptr);
    TTBRootItem root;
    auto* submenu = new TTBSubmenuItem(&owner);
    root.Add(submenu);
    TTBItem* child = NewItem(owner, *submenu, "child");
    submenu->SetOptions(tboDefault | tboShowHint | tboToolbarSize);
    // The size flag is dropped on writing, as the toolbar style isn't among the same options.
    EXPECT_EQ(submenu->Options(), tboDefault | tboShowHint);
    // The default flag marks one item and isn't handed down; the hint flag is.
    EXPECT_EQ(child->EffectiveOptions(), tboShowHint);
    child->SetMaskOptions(tboShowHint);
    child->SetOptions(tboToolbarStyle | tboToolbarSize);
    // The mask takes the inherited hint flag away, and the size flag stays because the style flag
    // comes with it.
    EXPECT_EQ(child->EffectiveOptions(), tboToolbarStyle | tboToolbarSize);
    child->SetMaskOptions(0);
    // With the mask cleared, the hint flag would come through again; switching inheritance off
    // keeps it out, so the result is the same as before.
    child->SetInheritOptions(false);
    EXPECT_EQ(child->EffectiveOptions(), tboToolbarStyle | tboToolbarSize);
}

TEST(ToolbarItem, ABoundItemCopiesItsActionAndFollowsItOnlyWhereItStillMirrorsIt)
{
    TComponent owner(nullptr);
    auto* action = new TAction(&owner);
    action->SetCaption("-3-");
    action->SetHint("Triplet");
    action->SetImageIndex(8);
    action->SetShortCut(scCtrl | 'T');
    TTBRootItem root;
    TTBItem* item = NewItem(owner, root, "Beat Duration");
    // Set against the action's state, so that the check after binding shows the action's value
    // replacing the item's.
    item->SetEnabled(false);

    item->SetAction(action);
    EXPECT_EQ(item->Caption(), "-3-");
    EXPECT_EQ(item->Hint(), "Triplet");
    EXPECT_EQ(item->ImageIndex(), 8);
    EXPECT_EQ(item->ShortCut(), scCtrl | 'T');
    EXPECT_TRUE(item->Enabled());

    // What the item sets stays its own: the action keeps its state.
    item->SetChecked(true);
    item->SetHint("Mine");
    EXPECT_FALSE(action->Checked());
    EXPECT_EQ(action->Hint(), "Triplet");

    // Subscribed only now: what binding and the item's own changes reported is not part of the
    // comparison.
    HeardItems heard(root);
    action->SetChecked(true);  // the item's own value already: nothing to follow
    action->SetHint("Tuplet"); // no longer mirrored
    action->SetEnabled(false);
    action->SetImageIndex(9);
    // The caption is stored before the views are told, so the line below carries the new text.
    // Enabled state and picture need a repaint, the caption a new measuring.
    action->SetCaption("-5-");
    EXPECT_EQ(item->Hint(), "Mine");
    EXPECT_FALSE(item->Enabled());
    EXPECT_EQ(item->ImageIndex(), 9);
    EXPECT_EQ(item->Caption(), "-5-");
    // Through the item's writers, so its views hear of each.
    EXPECT_EQ(heard.lines,
              (std::vector<std::string>{"invalidate -3- -1", "invalidate -3- -1", "remeasure -5- -1"}));

    action->SetChecked(false); // checked mirrored again: the item follows
    EXPECT_FALSE(item->Checked());

    // The item must let go of a freed action, but it keeps the values it last took from it.
    delete action;
    EXPECT_EQ(item->Action(), nullptr);
    EXPECT_EQ(item->Caption(), "-5-");
}

TEST(ToolbarItem, ClickRunsTheActionUnlessTheItemHasAHandlerOfItsOwn)
{
    TComponent owner(nullptr);
    std::vector<std::string> ran;
    auto* action = new TAction(&owner);
    action->OnExecute = [&ran](TObject*) { ran.push_back("action"); };
    enum Handler
    {
        None,
        Copied,
        Own
    };
    struct
    {
        Handler before; // OnClick set before the item is bound
        Handler after;  // OnClick set after
        const char* ran;
    } const cases[] = {
        {None, None, "action"}, // copied from the action when bound
        {Own, None, "action"},  // binding at run time copies it over the item's own
        {None, Own, "OnClick"},
        {None, Copied, "action"},
    };
    for (const auto& c : cases) {
        // A fresh item for each row, as a handler left by an earlier row would decide the result.
        TTBItem item(&owner);
        const TNotifyEvent own = [&ran](TObject*) { ran.push_back("OnClick"); };
        if (c.before == Own)
            item.OnClick = own;
        item.SetAction(action);
        // Taken right after binding, while it is still what the action supplied. Setting this same
        // handler again must not count as a handler of the item's own.
        const TNotifyEvent copied = item.OnClick;
        if (c.after == Own)
            item.OnClick = own;
        if (c.after == Copied)
            item.OnClick = copied;
        ran.clear();
        item.Click();
        // The whole list is compared, so a click that ran both the handler and the action would
        // fail too.
        EXPECT_EQ(ran, std::vector<std::string>{c.ran}) << c.before << c.after;
    }
}

TEST(ToolbarItem, AnAutoCheckItemTogglesItsCheckMarkBeforeItsHandlerRuns)
{
    TComponent owner(nullptr);
    TTBItem item(&owner);
    item.SetAutoCheck(true);
    std::vector<bool> seen;
    item.OnClick = [&item, &seen](TObject* sender) {
        EXPECT_EQ(sender, &item);
        seen.push_back(item.Checked());
    };
    item.Click();
    item.Click();
    // The item starts unchecked, and each handler call already sees the new state: true, then
    // false.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    // Bound to an auto-check action, the action toggles itself and the item follows it.
    auto* action = new TAction(&owner);
    action->SetAutoCheck(true);
    action->OnExecute = [&action, &seen](TObject*) { seen.push_back(action->Checked()); };
    item.SetAction(action);
    seen.clear();
    item.Click();
    // Binding replaced the item's own handler, so there is one entry, made by the action after it
    // had toggled itself.
    EXPECT_EQ(seen, std::vector<bool>{true});
    EXPECT_TRUE(item.Checked());
}

TEST(ToolbarItem, OpeningASubmenuRunsOnPopupThenClicksItUnlessItIsASplitButton)
{
    TComponent owner(nullptr);
    TTBSubmenuItem submenu(&owner);
    std::vector<std::string> ran;
    submenu.OnPopup = [&ran](TTBCustomItem*, bool fromLink) {
        ran.push_back(fromLink ? "popup link" : "popup");
    };
    submenu.OnClick = [&ran](TObject*) { ran.push_back("click"); };
    submenu.DoPopup(&submenu, false);
    submenu.SetDropdownCombo(true);
    EXPECT_TRUE(submenu.ItemStyle() & sfCombo);
    submenu.DoPopup(&submenu, true);
    // The second opening adds only its own line: once the submenu is a split button, opening it no
    // longer clicks it.
    EXPECT_EQ(ran, (std::vector<std::string>{"popup", "click", "popup link"}));
}

TEST(ToolbarItem, AShortCutClicksTheFirstMatchDepthFirstInIndexOrder)
{
    TComponent owner(nullptr);
    TTBRootItem root;
    const TShortCut key = scCtrl | 'K';
    auto* file = new TTBSubmenuItem(&owner);
    file->SetCaption("file");
    root.Add(file);
    auto* recent = new TTBSubmenuItem(&owner);
    recent->SetCaption("recent");
    file->Add(recent);
    TTBItem* deep = NewItem(owner, *recent, "deep");     // first depth first
    TTBItem* shallow = NewItem(owner, *file, "shallow"); // after the recent submenu
    TTBItem* top = NewItem(owner, root, "top");          // after the file menu
    std::vector<std::string> ran;
    // All three get the same shortcut, so only the search order decides. The handlers take the
    // item by value because they outlive the loop variable.
    for (TTBItem* item : {deep, shallow, top}) {
        item->SetShortCut(key);
        item->OnClick = [&ran, item](TObject*) { ran.push_back(item->Caption()); };
    }
    for (TTBSubmenuItem* submenu : {file, recent})
        submenu->OnPopup = [&ran, submenu](TTBCustomItem*, bool) {
            ran.push_back("open " + submenu->Caption());
        };

    TTBCustomItem* topLevel = nullptr;
    EXPECT_EQ(root.FindItemByShortCut(key, topLevel), deep);
    // Reports the root's direct child that holds the match, not the match's own parent, which is
    // the "recent" submenu.
    EXPECT_EQ(topLevel, file);
    EXPECT_EQ(root.FindItemByShortCut(scCtrl | 'J', topLevel), nullptr);

    EXPECT_TRUE(root.IsShortCut(key));
    // The submenus on the way open from the outside in before the item is clicked. The plain
    // search above ran none of these handlers.
    EXPECT_EQ(ran, (std::vector<std::string>{"open file", "open recent", "deep"}));

    ran.clear();
    deep->SetEnabled(false);
    EXPECT_FALSE(root.IsShortCut(key)); // the first match is disabled: no other takes the key
    // Both submenus open even so, but no click follows, although the other two items with this key
    // are enabled.
    EXPECT_EQ(ran, (std::vector<std::string>{"open file", "open recent"}));
    EXPECT_FALSE(root.IsShortCut(scCtrl | 'J'));
}

TEST(ToolbarItem, AShortCutWhoseMatchTheSubmenusKeepTakingAwayGivesUpAfter25Restarts)
{
    TComponent owner(nullptr);
    TTBRootItem root;
    auto* first = new TTBSubmenuItem(&owner);
    auto* second = new TTBSubmenuItem(&owner);
    root.Add(first);
    root.Add(second);
    TTBItem* wanderer = NewItem(owner, *first, "wanderer");
    wanderer->SetShortCut(scCtrl | 'W');
    int clicks = 0;
    wanderer->OnClick = [&clicks](TObject*) { ++clicks; };
    // Each submenu hands the item to the other as it opens, so the search from the submenu never
    // finds it and the one from the root always does.
    int popups = 0;
    first->OnPopup = [&](TTBCustomItem*, bool) {
        ++popups;
        // Taken out first, since an item that still has a parent can't be inserted elsewhere.
        first->Remove(wanderer);
        second->Add(wanderer);
    };
    second->OnPopup = [&](TTBCustomItem*, bool) {
        ++popups;
        second->Remove(wanderer);
        first->Add(wanderer);
    };
    // The root finds the item under the first submenu; opening that moves it to the second, so the
    // search from there fails and starts over at the root. The next round does the same the other
    // way about, with one opening per round.
    EXPECT_FALSE(root.IsShortCut(scCtrl | 'W'));
    EXPECT_EQ(popups, 26); // the first search and 25 restarts
    EXPECT_EQ(clicks, 0);
}

TEST(ToolbarItem, AShortCutStopsAtTwentyFiveLinks)
{
    TComponent owner(nullptr);
    TTBRootItem root;
    // A chain of submenus each showing the next one's children through LinkSubitems.
    std::vector<TTBSubmenuItem*> chain;
    for (int i = 0; i < 27; ++i) {
        chain.push_back(new TTBSubmenuItem(&owner));
        if (i > 0) {
            auto* holder = new TTBSubmenuItem(&owner);
            // The holder is an ordinary child of the previous submenu, and going through its link
            // is what counts as one step of depth.
            chain[static_cast<size_t>(i - 1)]->Add(holder);
            holder->SetLinkSubitems(chain.back());
        }
    }
    root.Add(chain[0]);
    TTBCustomItem* topLevel = nullptr;
    TTBItem* reachable = NewItem(owner, *chain[25], "25 links down");
    reachable->SetShortCut(scCtrl | '1');
    // Submenu 25 is reached over the links into submenus 1 to 25, which is exactly the limit.
    // Submenu 26 needs one more, so the search doesn't look inside it.
    EXPECT_EQ(root.FindItemByShortCut(scCtrl | '1', topLevel), reachable);
    TTBItem* tooDeep = NewItem(owner, *chain[26], "26 links down");
    tooDeep->SetShortCut(scCtrl | '2');
    EXPECT_EQ(root.FindItemByShortCut(scCtrl | '2', topLevel), nullptr);
}

TEST(ToolbarItem, TheShortCutTextComesAfterATabOrFromTheShortCut)
{
    TComponent owner(nullptr);
    TTBItem item(&owner);
    EXPECT_EQ(item.GetShortCutText(), "");
    item.SetShortCut(scCtrl | VK_INSERT);
    EXPECT_EQ(item.GetShortCutText(), "Ctrl+Ins");
    // The text after the tab wins, although the shortcut that really works for the item is still
    // Ctrl+Ins.
    item.SetCaption("Paste\tShift+Ins");
    EXPECT_EQ(item.GetShortCutText(), "Shift+Ins");
}

TEST(ToolbarItem, TheHintTextIsTheShortHintWithTheActionsShortCut)
{
    TComponent owner(nullptr);
    TTBItem item(&owner);
    item.SetHint("Paste|Inserts the clipboard");
    // Only the part before the bar is the short hint.
    EXPECT_EQ(item.GetHintText(), "Paste");
    auto* action = new TAction(&owner);
    action->SetHint("Copy|Copies the selection");
    action->SetShortCut(scCtrl | 'C');
    item.SetAction(action);
    EXPECT_EQ(item.GetHintText(), "Copy (Ctrl+C)");
    // A setting of the whole application, so it is put back below; later tests in the same process
    // would otherwise see it switched off.
    Application->HintShortCuts = false;
    EXPECT_EQ(item.GetHintText(), "Copy");
    Application->HintShortCuts = true;
    // Without a hint the shortcut isn't shown alone, even though the action still has one.
    item.SetHint("");
    EXPECT_EQ(item.GetHintText(), "");
}

TEST(ToolbarItem, APostedClickRunsAfterTheCurrentHandlerAndNotAtAllOnceTheItemIsFreed)
{
    TComponent owner(nullptr);
    TTBRootItem root; // keeps the thread's click window alive
    std::vector<std::string> clicked;
    TTBItem* kept = NewItem(owner, root, "kept");
    kept->OnClick = [&clicked](TObject*) { clicked.push_back("kept"); };
    // Only queued: the handler runs when the messages are pumped, as the next check shows.
    kept->PostClick();
    EXPECT_TRUE(clicked.empty());
    ASSERT_TRUE(PumpMessagesUntil([&] { return !clicked.empty(); }));
    EXPECT_EQ(clicked, std::vector<std::string>{"kept"});

    TTBItem* freed = NewItem(owner, root, "freed");
    freed->OnClick = [&clicked](TObject*) { clicked.push_back("freed"); };
    freed->PostClick();
    // The click is still in the queue, so it must not reach the deleted item when its turn comes.
    delete freed;
    // A message posted after the click arrives after it.
    bool after = false;
    const HWND marker = AllocateHWnd([&after](TMessage&) { after = true; });
    PostMessage(marker, WM_USER, 0, 0);
    // Once the marker has arrived, the queue is past the freed item's click. Without this wait the
    // last check could succeed merely because the click had not been handled yet.
    ASSERT_TRUE(PumpMessagesUntil([&] { return after; }));
    DeallocateHWnd(marker);
    EXPECT_EQ(clicked, std::vector<std::string>{"kept"});
}

TEST(ToolbarItem, WhatAPostedClickThrowsGoesToTheApplicationsExceptionHandler)
{
    TComponent owner(nullptr);
    TTBRootItem root;
    TTBItem* failing = NewItem(owner, root, "failing");
    failing->OnClick = [](TObject*) { throw std::runtime_error("disk full"); };
    std::string reported;
    // The handler belongs to the whole application and captures a local string, so it has to be
    // removed before the test returns.
    Application->OnException = [&reported](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            reported = e.what();
        }
    };
    failing->PostClick();
    // A failure here must not end the test early, because the next line takes the handler back.
    EXPECT_TRUE(PumpMessagesUntil([&] { return !reported.empty(); }));
    Application->OnException = nullptr;
    EXPECT_EQ(reported, "disk full");
}

TEST(ToolbarItem, AnEmbeddedGroupRelaysItsChangesToItsParentsViews)
{
    TComponent owner(nullptr);
    TTBRootItem root;
    auto* submenu = new TTBSubmenuItem(&owner);
    submenu->SetCaption("submenu");
    root.Add(submenu);
    auto* group = new TGroupItem(&owner, "group");
    root.Add(group);
    // Another menu shows the children of a plain container through an embedded group linked to it.
    TTBRootItem otherMenu;
    auto* container = new TTBCustomItem(&owner);
    container->SetCaption("container");
    auto* linked = new TGroupItem(&owner, "linked");
    linked->SetLinkSubitems(container);
    otherMenu.Add(linked);

    HeardItems heard(root);
    HeardItems heardOther(otherMenu);
    // The submenu isn't an embedded group, so its new child is no business of the root's views.
    NewItem(owner, *submenu, "x"); // a submenu shows its children apart
    EXPECT_TRUE(heard.lines.empty());
    TTBItem* y = NewItem(owner, *group, "y");
    // The index is the one within the group: y is 0 there, although the group itself stands at 1
    // in the root.
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"begin - -1 relayed group", "inserted y 0 relayed group",
                                                     "end - -1 relayed group"}));
    heard.lines.clear();
    y->SetVisible(false);
    EXPECT_EQ(heard.lines, std::vector<std::string>{"remeasure y -1 relayed group"});

    // The container has no parent here; its change travels over the link to the embedded group,
    // which passes it on to the other menu as the sender.
    NewItem(owner, *container, "z");
    EXPECT_EQ(heardOther.lines,
              (std::vector<std::string>{"begin - -1 relayed linked", "inserted z 0 relayed linked",
                                        "end - -1 relayed linked"}));
}

TEST(ToolbarItem, AViewThatUnsubscribesWhileItIsToldLetsTheNextOneHearAllTheSame)
{
    TComponent owner(nullptr);
    TTBRootItem root;
    std::vector<std::string> told;
    // Only the addresses matter, as keys of the subscriptions; the values are never read.
    int first = 0, second = 0, third = 0;
    root.AddViewLink(&first, [&](TTBCustomItem*, bool, TTBCustomItem*, int, TTBItemChangeKind) {
        told.push_back("first");
        // Changes the list of subscriptions in the middle of a notification, which must neither
        // skip the second view nor call one twice.
        root.RemoveViewLink(&first);
    });
    root.AddViewLink(&second, [&](TTBCustomItem*, bool, TTBCustomItem*, int, TTBItemChangeKind) {
        told.push_back("second");
    });
    root.AddViewLink(&second, nullptr); // a second reference to the same subscription
    root.AddViewLink(&third, [&](TTBCustomItem*, bool, TTBCustomItem*, int, TTBItemChangeKind) {
        told.push_back("third");
    });
    root.NotifyViews(ickRecreateViewers, nullptr, -1);
    // The second view is told once in spite of its two references, which only count how many
    // removals it takes.
    EXPECT_EQ(told, (std::vector<std::string>{"first", "second", "third"}));

    told.clear();
    root.RemoveViewLink(&second); // one reference left
    root.NotifyViews(ickRecreateViewers, nullptr, -1);
    EXPECT_EQ(told, (std::vector<std::string>{"second", "third"}));
    root.RemoveViewLink(&second);
    root.RemoveViewLink(&third);
    told.clear();
    root.NotifyViews(ickRecreateViewers, nullptr, -1);
    EXPECT_TRUE(told.empty());
}

// A strip of three images and a bit (56 x 16) on a ground of the default mask colour.
TEST(ToolbarImageList, CutsTheStripIntoWholeImagesWithTheMaskColourTransparent)
{
    TBitmap strip;
    // Set before the size, so that the area the bitmap gains is filled with the mask colour.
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
    // 56 / 16 gives 3 whole images; the remaining 8 columns from x = 48 on, with the yellow pixel,
    // are left out.
    ASSERT_EQ(images.Count(), 3);
    // Image 1 begins at x = 16, so the red pixel at 19 in the strip is at 3 here. The reference is
    // the list's own and isn't used after the strip is replaced.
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
    // An index outside the list gives no image rather than an exception, unlike an item index
    // outside its parent's count.
    EXPECT_EQ(images.Image(-1), nullptr);
    EXPECT_EQ(images.Image(3), nullptr);

    TBitmap flat; // too low for one image
    flat.SetSize(32, 15);
    // A strip that has a size but is less than 16 high empties the list and is reported as a
    // change, whereas a bitmap without any size leaves the pictures as they are.
    images.SetImagesBitmap(flat);
    EXPECT_EQ(images.Count(), 0);
    EXPECT_EQ(heard, 2);
    images.RemoveChangeListener(&heard);
}
