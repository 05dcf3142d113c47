#pragma once

#include "platform/ui/Classes.h"
#include "platform/ui/IniFiles.h"
#include "platform/ui/Listeners.h"
#include "toolbars/TB2Item.h"

#include <functional>
#include <string>
#include <vector>

class TTBMRUList;

// The entries of a recent-files list, the newest first. Every change goes through here so that the
// list's entry items follow the strings one for one, at the same index.
class TTBMRUListStrings
{
public:
    explicit TTBMRUListStrings(TTBMRUList& list) : list(list) {}

    int Count() const { return static_cast<int>(strings.size()); }
    const std::string& Get(int index) const { return strings.at(static_cast<std::size_t>(index)); }
    const std::vector<std::string>& Strings() const { return strings; }
    // The first entry naming the same file, letter case aside; -1 when there is none.
    int IndexOf(const std::string& text) const;

    void Insert(int index, const std::string& text);
    void Delete(int index);
    void Move(int curIndex, int newIndex);
    void Put(int index, const std::string& text);
    void Clear();

private:
    // After every change: the list trims itself, renumbers the captions and tells of the change.
    void Changed();

    TTBMRUList& list;
    std::vector<std::string> strings;
};

// The list of recently used files, most recent first, each shown as an item of Container() with
// its number as access key. A click on such an item moves its file to the top and reports it.
class TTBMRUList : public TComponent
{
public:
    explicit TTBMRUList(TComponent* AOwner);
    ~TTBMRUList() override;

    // Add expands names to full paths.
    bool AddFullPath() const { return addFullPath; }
    void SetAddFullPath(bool value) { addFullPath = value; }
    // The captions show the file's name without its folder.
    bool HidePathExtension() const { return hidePathExtension; }
    void SetHidePathExtension(bool value);
    // The entries kept and the settings keys read and written; lowering it drops entries at once.
    int MaxItems() const { return maxItems; }
    void SetMaxItems(int value);
    // The settings keys are the prefix followed by the entry's number from 1.
    const std::string& Prefix() const { return prefix; }
    void SetPrefix(const std::string& value) { prefix = value; }

    const std::vector<std::string>& Items() const { return strings.Strings(); }
    TTBMRUListStrings& Strings() { return strings; }
    // The hidden parent of the entry items; menus show its children through TTBMRUListItem.
    TTBCustomItem* Container() { return &container; }

    // Puts the file at the top under the name as now given; an entry of the same file, letter
    // case aside, moves there instead of coming twice.
    void Add(const std::string& fileName);

    // Replaces the entries by the non-empty values of the keys Prefix 1 to Prefix MaxItems of the
    // section, in that order. The entries are stored as paths (TMemIniFile::WritePath), so that a
    // name the settings' code page cannot hold still names its file.
    void LoadFromIni(const TMemIniFile& ini, const std::string& section);
    // Writes Prefix n for each entry n and deletes the keys of the numbers after the last entry,
    // up to MaxItems, so that no older entry comes back at the next load.
    void SaveToIni(TMemIniFile& ini, const std::string& section) const;

    // After every change of the entries.
    TNotifyEvent OnChange;
    // A chosen entry: the list as sender and the entry's name.
    std::function<void(TObject* Sender, const std::string& fileName)> OnClick;

    // Told when the list goes, so that the items showing it let go of it.
    void AddFreeListener(const void* key, std::function<void()> listener)
    {
        freeListeners.Add(key, std::move(listener));
    }
    void RemoveFreeListener(const void* key) { freeListeners.Remove(key); }

private:
    friend class TTBMRUListStrings;

    // A click on an entry item: that entry goes to the top, then OnClick.
    void ClickItem(TObject* sender);
    // Drops the entries beyond MaxItems and captions each item with its access key and name.
    void UpdateMenuCaptions();
    std::string ShownName(const std::string& fileName) const;

    bool addFullPath = true;
    bool hidePathExtension = true;
    int maxItems = 4;
    std::string prefix = "MRU";
    TTBCustomItem container{nullptr};
    TTBMRUListStrings strings{*this};
    TListeners<> freeListeners;
};

// Shows the entries of a recent-files list inline in place of itself, in any menu or toolbar.
class TTBMRUListItem : public TTBCustomItem
{
public:
    explicit TTBMRUListItem(TComponent* AOwner);
    ~TTBMRUListItem() override;

    TTBMRUList* MRUList() const { return list; }
    void SetMRUList(TTBMRUList* value);

private:
    TTBMRUList* list = nullptr;
};
