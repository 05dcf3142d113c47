#include "toolbars/TB2Item.h"

#include "platform/vcl/Menus.h"

#include <algorithm>
#include <stdexcept>

TTBCustomItem::~TTBCustomItem()
{
    Changed(tbcFreed);
    if (parent)
        parent->Remove(this);
    for (TTBCustomItem* child : children)
        child->parent = nullptr;
    children.clear();
    SetAction(nullptr);
}

void TTBCustomItem::SetAction(TAction* value)
{
    if (value == action)
        return;
    if (action)
        action->RemoveChangeListener(this);
    action = value;
    if (action)
        action->AddChangeListener(this, [this](TAction&, bool freed) {
            if (freed)
                action = nullptr;
            Changed(tbcState);
        });
    Changed(tbcState);
}

template <class T> void TTBCustomItem::Change(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    Changed(tbcState);
}

void TTBCustomItem::SetCaption(const std::string& value)
{
    if (action)
        action->SetCaption(value);
    else
        Change(caption, value);
}

void TTBCustomItem::SetHint(const std::string& value)
{
    if (action)
        action->SetHint(value);
    else
        Change(hint, value);
}

void TTBCustomItem::SetEnabled(bool value)
{
    if (action)
        action->SetEnabled(value);
    else
        Change(enabled, value);
}

void TTBCustomItem::SetVisible(bool value)
{
    if (action)
        action->SetVisible(value);
    else
        Change(visible, value);
}

void TTBCustomItem::SetChecked(bool value)
{
    if (action)
        action->SetChecked(value);
    else
        Change(checked, value);
}

void TTBCustomItem::SetImageIndex(int value)
{
    if (action)
        action->SetImageIndex(value);
    else
        Change(imageIndex, value);
}

TTBImageList* TTBCustomItem::Images() const
{
    for (const TTBCustomItem* item = this; item; item = item->parent)
        if (item->images)
            return item->images;
    return nullptr;
}

void TTBCustomItem::SetImages(TTBImageList* value)
{
    if (value == images)
        return;
    images = value;
    Changed(tbcChildren);
}

int TTBCustomItem::IndexOf(const TTBCustomItem* item) const
{
    const auto found = std::find(children.begin(), children.end(), item);
    return found == children.end() ? -1 : static_cast<int>(found - children.begin());
}

void TTBCustomItem::Insert(int index, TTBCustomItem* item)
{
    if (index < 0 || index > Count())
        throw std::out_of_range("item index " + std::to_string(index) + " outside 0.." +
                                std::to_string(Count()));
    for (const TTBCustomItem* above = this; above; above = above->parent)
        if (above == item)
            throw std::invalid_argument("an item cannot hold itself");
    if (item->parent == this && IndexOf(item) < index)
        --index; // it leaves its old place before it takes the new one
    if (item->parent)
        item->parent->Remove(item);
    children.insert(children.begin() + index, item);
    item->parent = this;
    Changed(tbcChildren);
}

void TTBCustomItem::Remove(TTBCustomItem* item)
{
    const int index = IndexOf(item);
    if (index < 0)
        return;
    children.erase(children.begin() + index);
    item->parent = nullptr;
    Changed(tbcChildren);
}

void TTBCustomItem::Clear()
{
    // Each freed child leaves the list as it goes.
    while (!children.empty())
        delete children.back();
}

TTBCustomItem* TTBCustomItem::AddItem()
{
    auto* item = new TTBCustomItem(this);
    Add(item);
    return item;
}

void TTBCustomItem::Click()
{
    if (!Enabled())
        return;
    if (autoCheck && radioItem) {
        SetChecked(true);
        if (parent)
            for (TTBCustomItem* sibling : parent->children)
                if (sibling != this && sibling->radioItem && sibling->groupIndex == groupIndex)
                    sibling->SetChecked(false);
    } else if (autoCheck) {
        SetChecked(!Checked());
    }
    if (action)
        action->Execute();
    else if (OnClick)
        OnClick(this);
}

namespace {
void AddVisibleChildren(const TTBCustomItem& parent, std::vector<TTBCustomItem*>& shown)
{
    for (int i = 0; i < parent.Count(); ++i) {
        TTBCustomItem* item = parent.Items(i);
        if (!item->Visible())
            continue;
        if (item->ShowsChildrenInPlace())
            AddVisibleChildren(*item, shown);
        else
            shown.push_back(item);
    }
}

// The entries of the menu of parent, in order.
std::vector<TTBCustomItem*> VisibleChildren(const TTBCustomItem& parent)
{
    std::vector<TTBCustomItem*> shown;
    AddVisibleChildren(parent, shown);
    return shown;
}

std::vector<TMenuEntry> MenuEntries(const TTBCustomItem& parent)
{
    std::vector<TMenuEntry> entries;
    for (const TTBCustomItem* item : VisibleChildren(parent)) {
        TMenuEntry entry;
        entry.Separator = dynamic_cast<const TTBSeparatorItem*>(item) != nullptr;
        entry.Caption = item->Caption();
        entry.ShortCutText = ShortCutToText(item->ShortCut());
        entry.Image = item->Images() ? item->Images()->Image(item->ImageIndex()) : nullptr;
        entry.Enabled = item->Enabled();
        entry.Checked = item->Checked();
        entry.RadioItem = item->RadioItem();
        entry.Entries = MenuEntries(*item);
        entries.push_back(std::move(entry));
    }
    return entries;
}
} // namespace

void PopupItems(TTBCustomItem& parent, TPoint at)
{
    const TMenuPath path = PopupMenuAt(MenuEntries(parent), at);
    // The path is followed through the tree as it is now, not through pointers taken when the menu
    // was built: a handler that ran while the menu was up may have rebuilt a submenu and freed its
    // items. A path that leads nowhere any more is no choice.
    TTBCustomItem* chosen = &parent;
    for (int index : path) {
        const std::vector<TTBCustomItem*> shown = VisibleChildren(*chosen);
        if (index < 0 || index >= static_cast<int>(shown.size()))
            return;
        chosen = shown[static_cast<size_t>(index)];
    }
    if (chosen != &parent)
        chosen->Click();
}
