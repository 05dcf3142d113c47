/*
 * Keeps file names and the menu items that show them in step. Insertions, deletions and moves are
 * made both in the string vector and in the container, then Changed trims the list, rewrites the
 * captions and calls OnChange. A click on an entry comes back through ClickItem, which reorders
 * the list before reporting the name. Menu items that show a list link to its container and
 * register a free listener, through which the list's destructor detaches them.
 */
#include "toolbars/TB2MRU.h"

#include "platform/os/Codec1252.h"
#include "platform/os/Paths.h"

#include <algorithm>

namespace {

// The key of entry number (from 1).
std::string EntryKey(const std::string& prefix, int number)
{
    return prefix + std::to_string(number);
}

// The access key of the entry at the index: the digits first, then the letters, then none.
std::string AccessKey(int index)
{
    // Index 0 gives "1", 8 gives "9", 9 gives "A" and 34 gives "Z"; from 35 on there is no key.
    if (index < 9)
        return std::string(1, char('1' + index));
    if (index < 9 + 26)
        return std::string(1, char('A' + index - 9));
    return "";
}

} // namespace

int TTBMRUListStrings::IndexOf(const std::string& text) const
{
    const auto found = std::find_if(strings.begin(), strings.end(),
                                    [&text](const std::string& entry) { return AnsiSameText(entry, text); });
    return found == strings.end() ? -1 : static_cast<int>(found - strings.begin());
}

void TTBMRUListStrings::Insert(int index, const std::string& text)
{
    auto* item = new TTBCustomItem(list.Container());
    item->OnClick = [this](TObject* sender) { list.ClickItem(sender); };
    list.Container()->Insert(index, item);
    strings.insert(strings.begin() + index, text);
    // Only now, with item and string both in place, may the captions be rewritten: that loop reads
    // a string for each container item. In a full list it also deletes the last entry, which calls
    // Changed again, so OnChange runs twice.
    Changed();
}

void TTBMRUListStrings::Delete(int index)
{
    // No separate removal is made: the code relies on the item's destructor to leave the
    // container.
    delete list.Container()->GetItem(index);
    strings.erase(strings.begin() + index);
    Changed();
}

void TTBMRUListStrings::Move(int curIndex, int newIndex)
{
    if (curIndex == newIndex)
        return;
    std::string text = std::move(strings.at(static_cast<std::size_t>(curIndex)));
    strings.erase(strings.begin() + curIndex);
    // newIndex counts in the list without the moved entry: moving 2 to 0 in a, b, c, d gives c, a,
    // b, d.
    strings.insert(strings.begin() + newIndex, std::move(text));
    list.Container()->Move(curIndex, newIndex);
    Changed();
}

void TTBMRUListStrings::Put(int index, const std::string& text)
{
    strings.at(static_cast<std::size_t>(index)) = text;
    Changed();
}

void TTBMRUListStrings::Clear()
{
    // Goes backwards so that the indices still to come stay valid. OnChange runs once for each
    // entry dropped.
    for (int index = Count() - 1; index >= 0; --index)
        Delete(index);
}

void TTBMRUListStrings::Changed()
{
    list.UpdateMenuCaptions();
    if (list.OnChange)
        list.OnChange(&list);
}

TTBMRUList::TTBMRUList(TComponent* AOwner) : TComponent(AOwner) {}

TTBMRUList::~TTBMRUList()
{
    // Runs while the container member still exists, so the items can unlink from it first.
    freeListeners.Call();
}

void TTBMRUList::SetHidePathExtension(bool value)
{
    if (value == hidePathExtension)
        return;
    hidePathExtension = value;
    UpdateMenuCaptions();
}

void TTBMRUList::SetMaxItems(int value)
{
    // A negative limit becomes 0, which empties the list.
    maxItems = std::max(value, 0);
    UpdateMenuCaptions();
}

void TTBMRUList::Add(const std::string& fileName)
{
    const std::string name = addFullPath ? ExpandFileName(fileName) : fileName;
    const int index = strings.IndexOf(name);
    if (index < 0) {
        strings.Insert(0, name);
        return;
    }
    // For the top entry this returns without a change; the Put that follows still notifies.
    strings.Move(index, 0);
    // The same file, perhaps in other letters: the entry shows it as it was named last.
    strings.Put(0, name);
}

void TTBMRUList::LoadFromIni(const TMemIniFile& ini, const std::string& section)
{
    strings.Clear();
    // Empty values leave no gap: with only keys 1 and 3 set, their files become entries 0 and 1.
    for (int number = 1; number <= maxItems; ++number) {
        const std::string fileName = ini.ReadPath(section, EntryKey(prefix, number), "");
        if (!fileName.empty())
            strings.Insert(strings.Count(), fileName);
    }
}

void TTBMRUList::SaveToIni(TMemIniFile& ini, const std::string& section) const
{
    for (int number = 1; number <= maxItems; ++number) {
        if (number <= strings.Count())
            ini.WritePath(section, EntryKey(prefix, number), strings.Get(number - 1));
        else
            ini.DeleteKey(section, EntryKey(prefix, number));
    }
}

void TTBMRUList::ClickItem(TObject* sender)
{
    const int index = container.IndexOf(static_cast<TTBCustomItem*>(sender));
    if (index < 0)
        return;
    strings.Move(index, 0);
    // The handler may change the list: it gets a name of its own.
    const std::string fileName = strings.Get(0);
    if (OnClick)
        OnClick(this, fileName);
}

std::string TTBMRUList::ShownName(const std::string& fileName) const
{
    if (!hidePathExtension)
        return fileName;
    const std::string title = ExtractFileName(fileName);
    // A path that ends in a separator has no file part and is shown whole.
    return title.empty() ? fileName : title;
}

void TTBMRUList::UpdateMenuCaptions()
{
    while (strings.Count() > maxItems)
        strings.Delete(strings.Count() - 1);
    for (int index = 0; index < container.Count(); ++index) {
        const std::string key = AccessKey(index);
        const std::string shown = ShownName(strings.Get(index));
        container.GetItem(index)->SetCaption(key.empty() ? shown : "&" + key + " " + shown);
    }
}

TTBMRUListItem::TTBMRUListItem(TComponent* AOwner) : TTBCustomItem(AOwner)
{
    itemStyle |= sfEmbeddedGroup;
    SetCaption("(MRU List)");
}

TTBMRUListItem::~TTBMRUListItem()
{
    // Takes back the listener, which would otherwise call into a destroyed item.
    SetMRUList(nullptr);
}

void TTBMRUListItem::SetMRUList(TTBMRUList* value)
{
    if (value == list)
        return;
    if (list)
        list->RemoveFreeListener(this);
    list = value;
    if (!list) {
        SetLinkSubitems(nullptr);
        return;
    }
    list->AddFreeListener(this, [this] { SetMRUList(nullptr); });
    SetLinkSubitems(list->Container());
}
