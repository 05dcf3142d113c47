/*
 * Checks how actions and the lists that hold them behave when run, when a shortcut arrives, when
 * either side is deleted and when a property changes. Actions are built by the fixture's Make,
 * whose handler appends the name of the sender to a shared log, so a case reads from the log which
 * actions ran and in what order. Cases that need to see more than a name replace that handler. One
 * component owns the lists and actions, so a case deletes by hand just what it tests the deletion
 * of.
 */
#include "platform/ui/ActnList.h"

#include "platform/ui/VirtualKeys.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// An owner with one list and actions that log their runs by name.
class ActionListTest : public testing::Test
{
protected:
    TAction* Make(const std::string& name, TShortCut shortCut, TActionList* list)
    {
        auto* action = new TAction(&owner);
        action->SetName(name);
        action->SetShortCut(shortCut);
        action->SetActionList(list);
        // The cast relies on Execute passing the action itself as the sender.
        action->OnExecute = [this](TObject* sender) {
            runs.push_back(static_cast<TAction*>(sender)->Name());
        };
        return action;
    }

    // Stands before the list because members are initialised in the order of their declaration and
    // the list takes this owner's address.
    TComponent owner{nullptr};
    TActionList* list = new TActionList(&owner);
    std::vector<std::string> runs;
};

} // namespace

TEST_F(ActionListTest, ExecuteRunsTheHandlerWithTheActionAsSenderOnlyWhenEnabled)
{
    TAction* action = Make("Bar_Insert", 0, list);
    action->SetTag(7);
    int tagSeen = 0;
    action->OnExecute = [&tagSeen](TObject* sender) { tagSeen = static_cast<TAction*>(sender)->Tag(); };
    EXPECT_TRUE(action->Execute());
    EXPECT_EQ(tagSeen, 7);

    // Back to 0, so that a handler run by the disabled action would show as 7.
    tagSeen = 0;
    action->SetEnabled(false);
    EXPECT_FALSE(action->Execute());
    EXPECT_EQ(tagSeen, 0);

    action->SetEnabled(true);
    // An enabled action without a handler also answers false: the result tells that a handler ran,
    // not that the action was enabled.
    action->OnExecute = nullptr;
    EXPECT_FALSE(action->Execute());
}

TEST_F(ActionListTest, AnAutoCheckActionTogglesItsCheckMarkBeforeItsHandlerRuns)
{
    TAction* action = Make("Lecture_EnBoucle", 0, list);
    action->SetAutoCheck(true);
    std::vector<bool> seen;
    action->OnExecute = [action, &seen](TObject*) { seen.push_back(action->Checked()); };
    action->Execute();
    action->Execute();
    action->SetEnabled(false);
    action->Execute(); // a disabled action changes nothing
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(action->Checked());
}

TEST_F(ActionListTest, ShortcutRunsTheFirstActionThatCarriesItAndAGreyedFirstMatchHoldsTheKey)
{
    const TShortCut ctrlShiftLeft = scCtrl + scShift + 0x25;
    TAction* first = Make("Lecture_Debut", ctrlShiftLeft, list);
    Make("Bar_First", ctrlShiftLeft, list);
    Make("Beat_Insert", 0x2D, list);

    EXPECT_TRUE(list->IsShortCut(ctrlShiftLeft));
    EXPECT_TRUE(list->IsShortCut(0x2D));
    EXPECT_FALSE(list->IsShortCut(scCtrl + 0x2D));
    EXPECT_FALSE(list->IsShortCut(0)); // no shortcut is never a match
    // IsShortCut runs the action as well as answering. Of the four calls two found a match, and
    // Bar_First, added later with the same keys, did not run.
    EXPECT_EQ(runs, (std::vector<std::string>{"Lecture_Debut", "Beat_Insert"}));

    runs.clear();
    first->SetEnabled(false);
    // The search ends at the disabled first match instead of going on to Bar_First, which is
    // enabled and carries the same shortcut.
    EXPECT_FALSE(list->IsShortCut(ctrlShiftLeft));
    EXPECT_TRUE(runs.empty());
}

TEST_F(ActionListTest, ListAndActionForgetEachOtherWhicheverGoesFirst)
{
    TAction* a = Make("A", 0, list);
    TAction* b = Make("B", 0, list);
    auto* other = new TActionList(&owner);
    // Joining another list takes the action out of its old one, so the first list is left with one
    // action.
    b->SetActionList(other);
    ASSERT_EQ(list->ActionCount(), 1);
    EXPECT_EQ(list->Actions(0), a);
    EXPECT_EQ(other->Actions(0), b);

    delete a;
    EXPECT_EQ(list->ActionCount(), 0);

    delete other;
    EXPECT_EQ(b->ActionList(), nullptr);
    b->SetActionList(list); // still usable after its list went
    EXPECT_EQ(list->Actions(0), b);
}

TEST_F(ActionListTest, ListenersHearOfEveryRealChangeAndOfTheEnd)
{
    TAction* a = Make("A", 0, list);
    std::vector<std::string> heard;
    a->AddChangeListener(
        &heard, [&heard](TAction& action, bool freed) { heard.push_back(freed ? "freed" : action.Name()); });
    const std::vector<std::function<void()>> changes = {
        [a] { a->SetCaption("Play"); },  [a] { a->SetHint("Play from here"); }, [a] { a->SetEnabled(false); },
        [a] { a->SetVisible(false); },   [a] { a->SetChecked(true); },          [a] { a->SetImageIndex(4); },
        [a] { a->SetShortCut(VK_F11); },
    };
    for (const auto& change : changes) {
        heard.clear();
        change();
        change(); // the same value again tells nobody
        EXPECT_EQ(heard, std::vector<std::string>{"A"});
    }
    heard.clear();
    a->SetCategory("Sound"); // not shown by menus or buttons
    delete a;
    // The log was cleared before the category changed, so a single entry proves that the category
    // was silent and the deletion was told once.
    EXPECT_EQ(heard, std::vector<std::string>{"freed"});
}
