#pragma once

#include "platform/vcl/Classes.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/Listeners.h"
#include "toolbars/TB2Item.h"

#include <functional>
#include <string>
#include <vector>

// The list of recently used files, the newest first, each file once under its full path. The items
// that show it in menus follow its changes.
class TTBMRUList : public TComponent
{
public:
    explicit TTBMRUList(TComponent* AOwner) : TComponent(AOwner) {}
    ~TTBMRUList() override;

    // The most entries kept; the oldest ones beyond it are dropped by the next change.
    int MaxItems = 10;
    // The settings keys are the prefix followed by the entry's number from 1.
    std::string Prefix = "MRUFiles";

    const std::vector<std::string>& Items() const { return items; }

    // Puts the file at the top under its full path; an entry of that path already present moves
    // there instead of coming twice.
    void Add(const std::string& fileName);

    // Replaces the list by the non-empty values of the keys Prefix 1 to Prefix MaxItems of the
    // section, entry 1 at the top.
    void LoadFromIni(const TMemIniFile& ini, const std::string& section);
    // Writes Prefix n for each entry n and deletes the keys of the numbers after the last entry,
    // up to MaxItems, so that no older entry comes back at the next load.
    void SaveToIni(TMemIniFile& ini, const std::string& section) const;

    // A chosen entry: the list as sender and the entry's full path.
    std::function<void(TObject* Sender, const std::string& fileName)> OnClick;
    // Runs OnClick for the entry, as a click on its menu item does.
    void Click(const std::string& fileName);

    // Told with Freed false when the entries changed, with Freed true when the list goes.
    using TChangeListener = std::function<void(bool Freed)>;
    void AddChangeListener(const void* key, TChangeListener listener)
    {
        listeners.Add(key, std::move(listener));
    }
    void RemoveChangeListener(const void* key) { listeners.Remove(key); }

private:
    // Adds without telling the listeners, so that a load tells them once.
    void PutFirst(const std::string& fileName);

    std::vector<std::string> items;
    TListeners<bool> listeners;
};

// The entries of a recent-files list as menu items: one child per entry, captioned with its number
// as access key and its path, rebuilt whenever the list changes. The entries stand in the menus
// and toolbars in place of the item (an embedded group). A click on a child passes the
// entry's path to the list's OnClick.
class TTBMRUListItem : public TTBCustomItem
{
public:
    explicit TTBMRUListItem(TComponent* AOwner);
    ~TTBMRUListItem() override;

    TTBMRUList* MRUList() const { return list; }
    void SetMRUList(TTBMRUList* value);

private:
    void Rebuild();

    TTBMRUList* list = nullptr;
};
