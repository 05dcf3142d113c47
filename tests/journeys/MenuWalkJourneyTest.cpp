// Every entry of every menu of the menu bar, reached with the keys and chosen, and whatever it opens
// closed again with Escape.

#include "platform/vcl/ActnList.h"
#include "platform/vcl/SimulatedInput.h"
#include "platform/vcl/Tracking.h"
#include "score/Variables.h"
#include "shell/Main.h"
#include "shell/MainActions.h"
#include "tests/journeys/Journey.h"
#include "toolbars/TB2Item.h"
#include "toolbars/TB2MRU.h"
#include "toolbars/TB2Toolbar.h"

#include <memory>

namespace {

using Path = std::vector<TTBCustomItem*>;

class MenuWalkJourney : public Journey
{
protected:
    void SetUp() override
    {
        Journey::SetUp();
        WriteSettings("[Config]\r\nPremMidiSetup=0\r\n");
    }

    // The entries the user can choose, depth first: submenus are gone into, separators, hidden
    // entries and the recent files passed over, and leaving the program kept for the end.
    static void CollectEntries(TTBCustomItem& menu, Path path, std::vector<Path>& entries)
    {
        for (int i = 0; i < menu.Count(); ++i) {
            TTBCustomItem* item = menu.GetItem(i);
            if (!item->Visible() || dynamic_cast<TTBSeparatorItem*>(item) || dynamic_cast<TTBMRUListItem*>(item))
                continue;
            if (item->Action() && item->Action() == MainFormLink.Action(TMainAction::Fichier_Quitter))
                continue;
            Path inner = path;
            inner.push_back(item);
            if (dynamic_cast<TTBSubmenuItem*>(item) && item->Count() > 0)
                CollectEntries(*item, inner, entries);
            else
                entries.push_back(inner);
        }
    }

    static std::string Named(const Path& path)
    {
        std::string name;
        for (const TTBCustomItem* item : path)
            name += (name.empty() ? "" : " > ") + item->Caption();
        return name;
    }

    // Goes to the entry with the keys and chooses it; an entry found disabled is passed over.
    void Choose(const Path& path, std::shared_ptr<bool> passedOver)
    {
        const std::string& top = path.front()->Caption();
        const auto accelerator = top.find('&');
        ASSERT_NE(accelerator, std::string::npos) << top;
        Press(std::string("Alt+") + top[accelerator + 1]);
        for (std::size_t level = 1; level < path.size(); ++level) {
            TTBCustomItem* target = path[level];
            if (level > 1)
                Add({"open the submenu", [passedOver] {
                         if (!*passedOver)
                             QueueKey(*MainForm, VK_RIGHT, 0);
                         return true;
                     }});
            auto downs = std::make_shared<int>(0);
            Add({"Down to " + target->Caption(), [target, passedOver, downs] {
                     if (*passedOver)
                         return true;
                     if (SelectedMenuItem() == target && target->Enabled())
                         return true;
                     // Disabled entries are passed over, by the arrows or by the walk.
                     if (++*downs > 80 || (SelectedMenuItem() == target && !target->Enabled())) {
                         *passedOver = true;
                         return true;
                     }
                     QueueKey(*MainForm, VK_DOWN, 0);
                     return false;
                 }});
        }
        Add({"Return", [passedOver] {
                 QueueKey(*MainForm, *passedOver ? VK_ESCAPE : VK_RETURN, 0);
                 return true;
             }});
    }

    // Closes with Escape whatever the entry opened: its dialogs one after another, a menu left
    // open, the playback it started.
    void CloseWhatOpened(const std::string& entry)
    {
        struct TState
        {
            TForm* escaped = nullptr;
            int rounds = 0;
            int quiet = 0;
        };
        auto state = std::make_shared<TState>();
        Add({"close what " + entry + " opened", [this, entry, state] {
                 ++state->rounds;
                 if (TForm* form = ModalForm()) {
                     state->quiet = 0;
                     if (form != state->escaped) {
                         state->escaped = form;
                         state->rounds = 0;
                         QueueKey(*form, VK_ESCAPE, 0);
                     } else if (state->rounds > 20) {
                         Faults.push_back("\"" + form->Caption() + "\" (from " + entry + ") does not close with Escape");
                         form->SetModalResult(mrCancel);
                         state->escaped = nullptr;
                     }
                     return false;
                 }
                 if (TrackingDepth() > 0 || IsPlaying()) {
                     state->quiet = 0;
                     QueueKey(*MainForm, VK_ESCAPE, 0);
                     return false;
                 }
                 return ++state->quiet > 3;
             },
             400});
    }

    std::vector<std::string> Faults;
};

TEST_F(MenuWalkJourney, EveryMenuEntryChosenWithTheKeysLeavesNothingOpenAfterEscape)
{
    Start();
    ASSERT_TRUE(Go());
    std::vector<Path> entries;
    CollectEntries(*MainForm->Toolbar(TMainToolbar::TBToolbar_MainMenu)->Items(), {}, entries);
    ASSERT_GT(entries.size(), 150u);
    int chosen = 0;
    for (const Path& entry : entries) {
        auto passedOver = std::make_shared<bool>(false);
        Choose(entry, passedOver);
        CloseWhatOpened(Named(entry));
        ASSERT_TRUE(Go()) << Named(entry);
        chosen += *passedOver ? 0 : 1;
        ASSERT_TRUE(MainForm && MainForm->Visible()) << "the window went with " << Named(entry);
    }
    EXPECT_GT(chosen, 100);
    EXPECT_TRUE(Faults.empty()) << testing::PrintToString(Faults);
}

} // namespace
