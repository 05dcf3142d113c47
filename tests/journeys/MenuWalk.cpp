#include "tests/journeys/MenuWalk.h"

#include "platform/ui/ActnList.h"
#include "platform/ui/SimulatedInput.h"
#include "platform/ui/Tracking.h"
#include "score/Variables.h"
#include "score/uFichierFST.h"
#include "shell/Main.h"
#include "shell/MainActions.h"
#include "toolbars/TB2Item.h"
#include "toolbars/TB2MRU.h"
#include "toolbars/TB2Toolbar.h"

#include <gtest/gtest.h>

void MenuWalkJourney::SetUp()
{
    Journey::SetUp();
    WriteSettings("[Config]\r\nPremMidiSetup=0\r\n");
}

// The entries the user can choose, depth first: submenus are gone into, separators, hidden entries
// and the recent files passed over, and leaving the program kept for the end.
void MenuWalkJourney::CollectEntries(TTBCustomItem& menu, Path path, std::vector<Path>& entries)
{
    for (int i = 0; i < menu.Count(); ++i) {
        TTBCustomItem* item = menu.GetItem(i);
        if (!item->Visible() || dynamic_cast<TTBSeparatorItem*>(item) || dynamic_cast<TTBMRUListItem*>(item))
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

std::string MenuWalkJourney::Named(const Path& path)
{
    std::string name;
    for (const std::string& caption : path)
        name += (name.empty() ? "" : " > ") + caption;
    return name;
}

// The items of the path in the menus as they are now; empty when one is gone.
std::vector<TTBCustomItem*> MenuWalkJourney::Items(const Path& path)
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
void MenuWalkJourney::Choose(const std::vector<TTBCustomItem*>& path, std::shared_ptr<bool> passedOver)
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

// Closes with Escape whatever the entry opened: its dialogs one after another, a menu left open,
// the playback it started. Cancelled is set once a dialog has been escaped.
void MenuWalkJourney::CloseWhatOpened(const std::string& entry, std::shared_ptr<bool> cancelled)
{
    struct TState
    {
        TForm* seen = nullptr;
        TForm* escaped = nullptr;
        int rounds = 0;
        int quiet = 0;
    };
    auto state = std::make_shared<TState>();
    Add({"close what " + entry + " opened",
         [this, entry, state, cancelled] {
             ++state->rounds;
             if (TForm* form = ModalForm()) {
                 state->quiet = 0;
                 if (form != state->seen) {
                     state->seen = form;
                     state->rounds = 0;
                 }
                 // A dialog lays itself out as it activates: it is looked at once it has.
                 const bool settled = Screen->ActiveForm() == form && state->rounds > 1;
                 if (form != state->escaped && LookAtDialog && !settled && state->rounds <= 20)
                     return false;
                 if (form != state->escaped) {
                     state->escaped = form;
                     state->rounds = 0;
                     if (LookAtDialog)
                         LookAtDialog(*form, entry);
                     QueueKey(*form, VK_ESCAPE, 0);
                     *cancelled = true;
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

// The bytes a save would write now; the version in effect is left as it was, so that looking
// changes nothing of the program's own state.
std::string MenuWalkJourney::ScoreAsSaved()
{
    const int version = FileVersion;
    std::string bytes = ScoreFileBytes(Score(), Version406);
    FileVersion = version;
    return bytes;
}

MenuWalkJourney::TWalk MenuWalkJourney::WalkEveryEntry()
{
    std::vector<Path> entries;
    CollectEntries(*MainForm->Toolbar(TMainToolbar::TBToolbar_MainMenu)->Items(), {}, entries);
    TWalk walk{entries.size(), 0};
    for (const Path& entry : entries) {
        const std::vector<TTBCustomItem*> items = Items(entry);
        if (items.empty())
            continue;
        // The score as a file would hold it, and the choosers asked so far (none is answered).
        const std::string before = ScoreAsSaved();
        const std::size_t choosers = ChoosersAsked.size();
        auto passedOver = std::make_shared<bool>(false);
        auto cancelled = std::make_shared<bool>(false);
        Choose(items, passedOver);
        CloseWhatOpened(Named(entry), cancelled);
        if (!Go()) {
            ADD_FAILURE() << Named(entry);
            return walk;
        }
        walk.Chosen += *passedOver ? 0 : 1;
        if (!MainForm || !MainForm->Visible()) {
            ADD_FAILURE() << "the window went with " << Named(entry);
            return walk;
        }
        if ((*cancelled || ChoosersAsked.size() > choosers) && ScoreAsSaved() != before)
            Faults.push_back(Named(entry) + " changed the score though what it asked was cancelled");
    }
    return walk;
}
