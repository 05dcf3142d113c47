#pragma once

#include "platform/vcl/ActnList.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Listeners.h"
#include "platform/vcl/Types.h"
#include "toolbars/TB2ImageList.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// What changed in an item, as its views hear it: what it shows (caption, hint, image, states, its
// action), its children or its image list, or its end.
enum TTBItemChange
{
    tbcState,
    tbcChildren,
    tbcFreed
};

// A menu or toolbar item. Items belong to whoever makes them (the main window, so that it finds
// them by name) and are placed in a tree of their own: a submenu's entries, a toolbar's buttons.
// Freeing an item takes it out of its parent and leaves its children without a parent.
//
// An item bound to an action has no state of its own: it shows its action's caption, hint, image,
// shortcut and states, and what is set on it is set on the action. An unbound item (a submenu, a
// drop-down button that carries no command) keeps its own.
class TTBCustomItem : public TComponent
{
public:
    explicit TTBCustomItem(TComponent* AOwner) : TComponent(AOwner) {}
    ~TTBCustomItem() override;

    TAction* Action() const { return action; }
    void SetAction(TAction* value);

    const std::string& Caption() const { return action ? action->Caption() : caption; }
    void SetCaption(const std::string& value);
    const std::string& Hint() const { return action ? action->Hint() : hint; }
    void SetHint(const std::string& value);
    bool Enabled() const { return action ? action->Enabled() : enabled; }
    void SetEnabled(bool value);
    bool Visible() const { return action ? action->Visible() : visible; }
    void SetVisible(bool value);
    bool Checked() const { return action ? action->Checked() : checked; }
    void SetChecked(bool value);
    int ImageIndex() const { return action ? action->ImageIndex() : imageIndex; }
    void SetImageIndex(int value);
    // Only a bound item has a shortcut: the action's keys run it from anywhere.
    TShortCut ShortCut() const { return action ? action->ShortCut() : 0; }

    // A click on an auto-check item inverts its check mark first; a radio item is checked instead,
    // and unchecks the radio items of its group index among its siblings.
    bool AutoCheck() const { return autoCheck; }
    void SetAutoCheck(bool value) { autoCheck = value; }
    bool RadioItem() const { return radioItem; }
    void SetRadioItem(bool value) { radioItem = value; }
    int GroupIndex() const { return groupIndex; }
    void SetGroupIndex(int value) { groupIndex = value; }

    // The item's own image list, or else its parent's.
    TTBImageList* Images() const;
    void SetImages(TTBImageList* value);

    TTBCustomItem* Parent() const { return parent; }
    int Count() const { return static_cast<int>(children.size()); }
    TTBCustomItem* Items(int index) const { return children.at(static_cast<size_t>(index)); }
    int IndexOf(const TTBCustomItem* item) const;
    // Places the item at the end, or before the child at index (0..Count(), else
    // std::out_of_range). An item that has a parent leaves it first; an item cannot hold itself
    // or an item above it (std::invalid_argument).
    void Add(TTBCustomItem* item) { Insert(Count(), item); }
    void Insert(int index, TTBCustomItem* item);
    // Takes the child out of the tree without freeing it; an item that is no child is ignored.
    void Remove(TTBCustomItem* item);
    // Removes and frees every child.
    void Clear();
    // Makes a plain item owned by this one and adds it as the last child.
    TTBCustomItem* AddItem();

    // A click on a disabled item does nothing. Otherwise an auto-check item changes its check mark,
    // then a bound item executes its action and an unbound one runs OnClick with itself as sender.
    TNotifyEvent OnClick;
    virtual void Click();

    // An item whose children a menu shows in its place, as entries of the menu it stands in (the
    // recent-files list), rather than as a submenu.
    virtual bool ShowsChildrenInPlace() const { return false; }

    // The views of the item (buttons, toolbars) hear of its changes; the key lets them leave again.
    using TChangeListener = std::function<void(TTBCustomItem& Item, TTBItemChange Change)>;
    void AddChangeListener(const void* key, TChangeListener listener)
    {
        listeners.Add(key, std::move(listener));
    }
    void RemoveChangeListener(const void* key) { listeners.Remove(key); }

private:
    template <class T> void Change(T& field, const T& value);
    void Changed(TTBItemChange change) { listeners.Call(*this, change); }

    TAction* action = nullptr;
    std::string caption;
    std::string hint;
    bool enabled = true;
    bool visible = true;
    bool checked = false;
    int imageIndex = -1;
    bool autoCheck = false;
    bool radioItem = false;
    int groupIndex = 0;
    TTBImageList* images = nullptr;
    TTBCustomItem* parent = nullptr;
    std::vector<TTBCustomItem*> children;
    TListeners<TTBCustomItem&, TTBItemChange> listeners;
};

// A command: a menu entry or a toolbar button.
class TTBItem : public TTBCustomItem
{
public:
    using TTBCustomItem::TTBCustomItem;
};

// A submenu. On a toolbar it is a drop-down button; with DropdownCombo, which an item carrying an
// action always has, it is a split button whose button part clicks the item and whose arrow drops
// the submenu down.
class TTBSubmenuItem : public TTBCustomItem
{
public:
    using TTBCustomItem::TTBCustomItem;

    bool DropdownCombo() const { return dropdownCombo || Action(); }
    void SetDropdownCombo(bool value) { dropdownCombo = value; }

private:
    bool dropdownCombo = false;
};

// A line between groups of items.
class TTBSeparatorItem : public TTBCustomItem
{
public:
    using TTBCustomItem::TTBCustomItem;
};

// The top of an item tree that a toolbar or a popup menu holds and shows.
class TTBRootItem : public TTBCustomItem
{
public:
    TTBRootItem() : TTBCustomItem(nullptr) {}
};

// Shows the visible children of parent as a menu at the screen point and, once it has closed,
// clicks the chosen item. Returns when the menu has closed.
void PopupItems(TTBCustomItem& parent, TPoint at);

// A menu that pops up on demand (a right-click menu).
class TTBPopupMenu : public TComponent
{
public:
    explicit TTBPopupMenu(TComponent* AOwner) : TComponent(AOwner) {}

    TTBRootItem* Items() { return &items; }
    void SetImages(TTBImageList* value) { items.SetImages(value); }
    // Shows the menu at the screen point, clicks the chosen item after the menu closed and returns.
    void Popup(int X, int Y) { PopupItems(items, TPoint{X, Y}); }

private:
    TTBRootItem items;
};
