// Every entry of every menu of the menu bar, reached with the keys and chosen, and whatever it opens
// closed again with Escape; and the menus used with the mouse, then left to the keys.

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

// An entry by the captions of the menus down to it: entries may make the menus anew (the language
// and toolbar commands do), so the items are looked up again each time.
using Path = std::vector<std::string>;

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
            if (!item->Visible() || dynamic_cast<TTBSeparatorItem*>(item) ||
                dynamic_cast<TTBMRUListItem*>(item))
                continue;
            if (item->Action() && item->Action() == MainFormLink.Action(TMainAction::Fichier_Quitter))
                continue;
            Path inner = path;
            inner.push_back(item->Caption());
            if (dynamic_cast<TTBSubmenuItem*>(item) && item->Count() > 0)
                CollectEntries(*item, inner, entries);
            else
                entries.push_back(inner);
        }
    }

    static std::string Named(const Path& path)
    {
        std::string name;
        for (const std::string& caption : path)
            name += (name.empty() ? "" : " > ") + caption;
        return name;
    }

    // The items of the path in the menus as they are now; empty when one is gone.
    static std::vector<TTBCustomItem*> Items(const Path& path)
    {
        std::vector<TTBCustomItem*> items;
        TTBCustomItem* menu = MainForm->Toolbar(TMainToolbar::TBToolbar_MainMenu)->Items();
        for (const std::string& caption : path) {
            TTBCustomItem* found = nullptr;
            for (int i = 0; i < menu->Count() && !found; ++i)
                if (menu->GetItem(i)->Caption() == caption)
                    found = menu->GetItem(i);
            if (!found)
                return {};
            items.push_back(found);
            menu = found;
        }
        return items;
    }

    // Goes to the entry with the keys and chooses it; an entry found disabled is passed over.
    void Choose(const std::vector<TTBCustomItem*>& path, std::shared_ptr<bool> passedOver)
    {
        // The menu's accelerator, or the first letter of a caption without one.
        const std::string& top = path.front()->Caption();
        const auto accelerator = top.find('&');
        Press(std::string("Alt+") + top[accelerator == std::string::npos ? 0 : accelerator + 1]);
        for (std::size_t level = 1; level < path.size(); ++level) {
            TTBCustomItem* target = path[level];
            if (level > 1)
                Add({"open the submenu", [passedOver] {
                         if (!*passedOver)
                             QueueKey(*MainForm, VK_RIGHT, 0);
                         return true;
                     }});
            auto downs = std::make_shared<int>(0);
            Add({"Down to " + target->Caption(),
                 [target, passedOver, downs] {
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
                 },
                 100});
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
        Add({"close what " + entry + " opened",
             [this, entry, state] {
                 ++state->rounds;
                 if (TForm* form = ModalForm()) {
                     state->quiet = 0;
                     if (form != state->escaped) {
                         state->escaped = form;
                         state->rounds = 0;
                         QueueKey(*form, VK_ESCAPE, 0);
                     } else if (state->rounds > 20) {
                         Faults.push_back("\"" + form->Caption() + "\" (from " + entry +
                                          ") does not close with Escape");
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
    // Two notes, so that the commands on notes and beats have something to work on.
    Start();
    for (const char* key : {"5", "Right", "7", "Left"})
        Press(key);
    ASSERT_TRUE(Go());
    std::vector<Path> entries;
    CollectEntries(*MainForm->Toolbar(TMainToolbar::TBToolbar_MainMenu)->Items(), {}, entries);
    ASSERT_GT(entries.size(), 150u);
    int chosen = 0;
    for (const Path& entry : entries) {
        const std::vector<TTBCustomItem*> items = Items(entry);
        if (items.empty())
            continue;
        auto passedOver = std::make_shared<bool>(false);
        Choose(items, passedOver);
        CloseWhatOpened(Named(entry));
        ASSERT_TRUE(Go()) << Named(entry);
        chosen += *passedOver ? 0 : 1;
        ASSERT_TRUE(MainForm && MainForm->Visible()) << "the window went with " << Named(entry);
    }
    EXPECT_GT(chosen, 100);
    EXPECT_TRUE(Faults.empty()) << testing::PrintToString(Faults);
}

TEST_F(MenuWalkJourney, AMenuOpenedWithTheMouseAndClosedWithEscapeLeavesTheKeysToTheScore)
{
    Start();
    ClickMenuBar("File");
    WaitFor("the File menu opens", [] { return OpenedMenu() == "File"; });
    // One Escape, and the window has the keys again: its shortcut opens the chooser.
    Press("Escape");
    Press("Ctrl+O");
    WaitFor("the Open chooser comes", [this] { return !ChoosersAsked.empty(); });
    // Two notes, the cursor on the first.
    for (const char* key : {"5", "Right", "7", "Left"})
        Press(key);
    ASSERT_TRUE(Go());
    EXPECT_EQ(ChoosersAsked.size(), 1u);
    const std::string written = Tablature(1);

    // On the menu bar, N would open the Note menu and Return insert a beat with its first entry; the
    // score does nothing on N and goes on to the second beat on Return.
    ClickMenuBar("File");
    WaitFor("the File menu opens again", [] { return OpenedMenu() == "File"; });
    Press("Escape");
    Type("n");
    Press("Return");
    ExpectNoDialog();
    ASSERT_TRUE(Go());
    EXPECT_EQ(Tablature(1), written);
    EXPECT_EQ(Score().CursorBeatNumber, 2);
}

TEST_F(MenuWalkJourney, ReturnOnOpenWhoseRecentFilesTheMouseShowedAsksForTheScore)
{
    WriteSettings("[Config]\r\nPremMidiSetup=0\r\nMRUFiles1=" + Folder.File("song.fs4") + "\r\n");
    Start();
    ClickMenuBar("File");
    WaitFor("the File menu opens", [] { return OpenedMenu() == "File"; });
    Hover("Open...");
    WaitFor("the recent files show beside it", [] { return OpenedMenu() == "Open..."; });
    Press("Return");
    WaitFor("the Open chooser comes", [this] { return !ChoosersAsked.empty(); });
    ExpectNoDialog();
    ASSERT_TRUE(Go());
    ASSERT_EQ(ChoosersAsked.size(), 1u);
    EXPECT_NE(ChoosersAsked[0].Filter.find("*.fs4"), std::string::npos);
}

} // namespace
