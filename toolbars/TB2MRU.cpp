#include "toolbars/TB2MRU.h"

#include "platform/os/Paths.h"

#include <algorithm>

namespace {

// The key of entry number (from 1).
std::string EntryKey(const std::string& prefix, int number)
{
    return prefix + std::to_string(number);
}

// A path shown in a menu keeps its '&' characters: a single one would mark an access key.
std::string MenuText(const std::string& path)
{
    std::string text;
    for (char c : path) {
        text += c;
        if (c == '&')
            text += '&';
    }
    return text;
}

} // namespace

TTBMRUList::~TTBMRUList()
{
    listeners.Call(true);
}

void TTBMRUList::PutFirst(const std::string& fileName)
{
    const std::string full = ExpandFileName(fileName);
    std::erase(items, full);
    items.insert(items.begin(), full);
    if (static_cast<int>(items.size()) > MaxItems)
        items.resize(static_cast<std::size_t>(std::max(MaxItems, 0)));
}

void TTBMRUList::Add(const std::string& fileName)
{
    PutFirst(fileName);
    listeners.Call(false);
}

void TTBMRUList::LoadFromIni(const TMemIniFile& ini, const std::string& section)
{
    items.clear();
    // From the last key to the first, each put at the top, so that entry 1 ends there and a
    // path found twice keeps its better place.
    for (int number = MaxItems; number >= 1; --number) {
        const std::string fileName = ini.ReadString(section, EntryKey(Prefix, number), "");
        if (!fileName.empty())
            PutFirst(fileName);
    }
    listeners.Call(false);
}

void TTBMRUList::SaveToIni(TMemIniFile& ini, const std::string& section) const
{
    const int count = static_cast<int>(items.size());
    for (int number = 1; number <= count; ++number)
        ini.WriteString(section, EntryKey(Prefix, number), items[static_cast<std::size_t>(number - 1)]);
    for (int number = count + 1; number <= MaxItems; ++number)
        ini.DeleteKey(section, EntryKey(Prefix, number));
}

void TTBMRUList::Click(const std::string& fileName)
{
    if (OnClick)
        OnClick(this, fileName);
}

TTBMRUListItem::TTBMRUListItem(TComponent* AOwner) : TTBCustomItem(AOwner)
{
    itemStyle |= sfEmbeddedGroup;
}

TTBMRUListItem::~TTBMRUListItem()
{
    SetMRUList(nullptr);
}

void TTBMRUListItem::SetMRUList(TTBMRUList* value)
{
    if (value == list)
        return;
    if (list)
        list->RemoveChangeListener(this);
    list = value;
    if (list)
        list->AddChangeListener(this, [this](bool freed) {
            if (freed)
                list = nullptr;
            Rebuild();
        });
    Rebuild();
}

void TTBMRUListItem::Rebuild()
{
    Clear();
    if (!list)
        return;
    int number = 0;
    for (const std::string& path : list->Items()) {
        auto* entry = new TTBItem(this);
        Add(entry);
        entry->SetCaption("&" + std::to_string(++number) + " " + MenuText(path));
        entry->OnClick = [this, path](TObject*) {
            // The handler may change the list, which frees this entry and its copy of the path
            // while it runs: it gets a path of its own.
            const std::string chosen = path;
            if (list)
                list->Click(chosen);
        };
    }
}
